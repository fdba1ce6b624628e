// The printed entry list: officials, swimmers and relay teams over as many pages as planned.
#pragma once
#include "core/documents/Dokumentdaten.h"
#include "core/documents/DruckPrimitive.h"
#include "core/transfer/LaufDaten.h"

namespace zr {

// The header of page d.DruckSeite of `Seiten`; the lines below it begin at
// DruckZeilenmass.kopfstand.
void DruckeListenkopf(Druck& d, const Dokumentkopf& kopf, int Seiten);

// Prints copy `Kopie` of `Kopien` as one print job titled "Meldeliste  (Kopie/Kopien)".
// Reads m_Verein.dat, Veranst.Tit, WkTitel.dat, Kari.Dat, EMeldung.Dat and
// SMeldung.Dat through the shared bindings before the job begins, so that a failing
// file (IoFehler) prints nothing. The page count comes from the counters in `lauf`.
void DruckeMeldeliste(Zeichengeraet& dc, const TLaufDaten& lauf, int Kopie, int Kopien);

} // namespace zr
