// Reader of the DSV Wettkampfdefinitionsliste, Format 7 and 8.
#pragma once
#include "core/import/Definition.h"

#include <QByteArray>

namespace zr {

// Reads the file's bytes; `datei` is the name given in messages. Raises IoFehler naming the
// file and the line for anything that is no Format 7/8 meet definition or is damaged.
Definition leseDsvDefinition(const QByteArray& bytes, const QString& datei);

} // namespace zr
