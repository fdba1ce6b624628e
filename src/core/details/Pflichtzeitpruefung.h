// Qualifying times of the competition details against an entry: a warning, never a refusal.
#pragma once
#include "core/details/Wettkampfdetails.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QString>
#include <optional>

namespace zr {

// Hundredths of an entry time in display form (" 1:05,30" or " 1:05:30,00"); nothing when
// the text is no time.
std::optional<qint64> hundertstelVonAnzeige(const QByteArray& anzeige);

// The qualifying time an entry in event `index` misses: for the swimmer's gender ('M'/'W') and
// year, the most lenient qualifying time that applies, when `meldezeit` is slower than it.
// Nothing when none applies, when it is met, or for the zero time (no time given).
std::optional<qint64> verfehltePflichtzeit(const Wettkampfdetails& d, int index, char geschlecht, int jahrgang,
                                           qint64 meldezeit);

// "Event 7: the entry time 1:12,50 is slower than the qualifying time 1:10,00." in the user's language.
QString pflichtzeitWarnung(const QString& wkNr, qint64 meldezeit, qint64 pflichtzeit);

// A time of hundredths as the entry dialog shows it: "1:10,00", "1:02:03,40".
QString zeitAnzeige(qint64 hundertstel);


// Every stored individual entry slower than its qualifying time, one line each
// ("Berg, Hans: Event 7: the entry time … qualifying time …"), read from the bound entry and
// event files of the program directory; empty when the directory has no details or no
// qualifying times. Raises IoFehler when a file cannot be read.
QStringList PflichtzeitVerstoesse(const Wettkampfdetails& d);

// "20.03.2027 20:00" (the time left out when the definition gives none); empty without a deadline.
QString meldeschlussText(const Wettkampfdetails& d);
// True when `jetzt` lies after the deadline (its whole day when no time is given).
bool meldeschlussVorbei(const Wettkampfdetails& d, const QDateTime& jetzt);

} // namespace zr
