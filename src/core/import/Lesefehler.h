// Refusals of a meet definition, naming the file and, where there is one, the line.
#pragma once
#include <QString>

namespace zr {

// Raises IoFehler: "File "x", line n: was" (line 0: without a line).
[[noreturn]] void definitionsfehler(const QString& datei, int zeile, const QString& was);

} // namespace zr
