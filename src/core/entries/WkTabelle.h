// WkTitel.dat (events) and MeldGeld.dat (fees): reading, lookup, date range, fee text.
// Each function opens the file it needs through the shared bindings and closes it again.
#pragma once
#include "core/records/WkTitelRecord.h"

#include <QByteArray>
#include <QString>

namespace zr {

qint32 AnzahlWettkaempfe();                 // records of WkTitel.dat minus 1
TWkTitelRecord LeseWettkampf(qint32 index); // index >= 1
// Index of the first record whose trimmed WkNr equals the trimmed text; leaves the
// record in G().WkTitelSatz. A number no record carries raises IoFehler.
qint32 SucheWkNrNum(const QByteArray& nummer);
// WkNr padded on the left with blanks to four characters; "   0" is no event.
QByteArray WkNrAngebot(const QByteArray& wkNr);
inline QByteArray KeinWettkampf() { return QByteArrayLiteral("   0"); }
// "u.ä." -> "1900" in JahrgangVon, "u.j." -> "2100" in JahrgangBis (working copy only).
void ErsetzeJahrgangsMarker(TWkTitelRecord& r);
// "dd.mm.yyyy  -  dd.mm.yyyy" over records 1..last.
QByteArray Veranstaltungszeitraum();

double Meldegeld(qint32 index); // MeldGeld.dat record index
double Grundbetrag();           // MeldGeld.dat record 0
// "12,50 Euro" ("12.50 Euro" when Sprache is 'E').
QString MeldegeldText(double betrag);

} // namespace zr
