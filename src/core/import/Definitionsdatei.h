// Reads a meet definition file of any of the accepted kinds, chosen by its extension
// (in any capitals): .DSV7, .DSV8, .DSV8z (a zip holding one .DSV8), .lef, .lxf (a zip
// holding one .lef).
#pragma once
#include "core/import/Definition.h"

namespace zr {

// File-dialog filter patterns of the accepted kinds.
QStringList definitionsMuster();

// Raises IoFehler naming the file (and the line) when it cannot be read or is refused.
Definition leseDefinition(const QString& pfad);

// The one file ending in `endung` (without regard to case) inside the zip bytes;
// `datei` names the zip in messages.
QByteArray ausZip(const QByteArray& zip, const QString& endung, const QString& datei, QStringList* hinweise = nullptr);

} // namespace zr
