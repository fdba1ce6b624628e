// Reader of a Lenex 3.0 meet or invitation file (the XML of a .lef).
#pragma once
#include "core/import/Definition.h"

#include <QByteArray>

namespace zr {

// Raises IoFehler naming the file and the line for damaged XML, a file without a meet,
// or an entry or result file instead of an invitation.
Definition leseLenexDefinition(const QByteArray& xml, const QString& datei);

} // namespace zr
