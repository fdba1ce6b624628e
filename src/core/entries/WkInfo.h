// The three lines of event information beside an event row of the entry dialog.
#pragma once
#include "core/records/WkTitelRecord.h"

#include <QString>
#include <QStringList>

namespace zr {

// "männlich" / "weiblich" / "mixed" for 'M'/'m', 'W'/'w', 'X'/'x' in the current language; empty otherwise.
QString GeschlechtsWort(char wkGeschlecht);
// The admitted years from the stored limits ("u.ä." / "u.j." choose the wording).
QString JahrgangsText(const QByteArray& von, const QByteArray& bis);
// Title in the current language; gender word (individual mode: two tabs and the year text);
// date, ", ", section, a tab and the fee text ("4,50 Euro").
QStringList WkInformation(const TWkTitelRecord& wk, double meldegeld, bool einzelmodus);

} // namespace zr
