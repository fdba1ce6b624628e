// The printed entry list: officials, swimmers and relay teams over as many pages as planned.
#pragma once
#include "core/documents/DruckPrimitive.h"
#include "core/transfer/LaufDaten.h"

#include <QByteArray>

namespace zr {

// The header of every list page; the lines below it begin at DruckZeilenmass.kopfstand.
struct Listenkopf {
    QByteArray Vereinsname, Partner, Strasse, PLZ, Ort, Land, Telefon, Fax, eMail, IdText;
    QByteArray Titelzeile1, Titelzeile2, Veranstaltungszeitraum;
    int Seiten = 1;
};
void DruckeListenkopf(Druck& d, const Listenkopf& kopf);

// Prints copy `Kopie` of `Kopien` as one print job titled "Meldeliste  (Kopie/Kopien)".
// Reads m_Verein.dat record 1, Veranst.Tit, WkTitel.dat, Kari.Dat, EMeldung.Dat and
// SMeldung.Dat through the shared bindings before the job begins, so that a failing
// file (IoFehler) prints nothing. The page count comes from the counters in `lauf`.
void DruckeMeldeliste(Zeichengeraet& dc, const TLaufDaten& lauf, int Kopie, int Kopien);

} // namespace zr
