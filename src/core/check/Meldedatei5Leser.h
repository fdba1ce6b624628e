// Reads a DSV entry list of format 5 ("Vereinsmeldeliste") by the file's own line rules.
#pragma once
#include "core/check/Meldestand.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zr {

struct Meldedatei5 {
    Meldestand stand;        // team numbers are the one digit the format carries; no team gender
    QStringList wettkaempfe; // the event numbers of the WETTKAMPF lines, in order
    QList<int> abschnitte;   // the section numbers of the ABSCHNITT lines, in order
};

// Raises IoFehler naming the file and the line when the file breaks a rule: lines not ended
// by CR LF, an unknown keyword, lines out of order, a wrong number of fields, a number or time
// that is none, a STARTS line missing after a swimmer or team, no DATEIENDE or anything after it.
Meldedatei5 LeseMeldedatei5(const QByteArray& inhalt, const QString& dateiname);
// The same from a file, bounded by its size.
Meldedatei5 LeseMeldedatei5(const QString& pfad);
// The same, the officials, swimmers and teams given to `e` in file order instead
// of kept in the result's `stand`. What `e` raises goes through.
Meldedatei5 LeseMeldedatei5(const QByteArray& inhalt, const QString& dateiname, StandEmpfaenger& e);
Meldedatei5 LeseMeldedatei5(const QString& pfad, StandEmpfaenger& e);

} // namespace zr
