// The club's own data files: created with their placeholder record when missing, and counted.
#pragma once
#include <QString>
#include <QStringList>

namespace zr {

// Creates each of EMeldung.Dat, SMeldung.Dat, Bemerk.Dat and Kari.Dat in `dir` that is missing:
// the entry files and the officials with their placeholder record 0 (left in G().EinzelSatz
// and G().StaffelSatz, as the forms expect), the remarks with `bemerkungen` as its lines.
// A file that exists is never touched. A failed write raises IoFehler naming the file.
void LegeFehlendeClubdateienAn(const QString& dir, const QStringList& bemerkungen);

// Records of the bound data files, record 0 included; what the main screen's buttons follow.
struct Satzzahlen {
    qint64 vereine = 0; // m_Verein.dat: more than 1 once the club is recorded
    qint64 einzel = 0;  // EMeldung.Dat
    qint64 staffel = 0; // SMeldung.Dat
};
Satzzahlen ZaehleSaetze();

} // namespace zr
