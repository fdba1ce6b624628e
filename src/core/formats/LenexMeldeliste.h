// The Lenex 3.0 entries file (.lef) of the club.
#pragma once
#include "core/formats/Exportmodell.h"

#include <QByteArray>
#include <QString>

namespace zr {

// The whole XML file, UTF-8.
QByteArray SchreibeLenexMeldeliste(const Exportmodell& m);

// 25 -> SCM, 50 -> LCM, 16/20/33 -> SCM16/SCM20/SCM33, FW -> OPEN; empty for anything else.
QString LenexBahn(const QString& bahnlaenge);

} // namespace zr
