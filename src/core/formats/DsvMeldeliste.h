// The DSV Vereinsmeldeliste of Format 7 and Format 8: one writer, the version's field list.
#pragma once
#include "core/formats/Exportmodell.h"

#include <QByteArray>
#include <QString>

namespace zr {

// The whole file, UTF-8 without BOM, CR LF after every line. `version` is 7 or 8.
QByteArray SchreibeDsvMeldeliste(const Exportmodell& m, int version);

// "JJJJ-MM-TT-Ort-Verein-Me.DSV8" (.DSV7): the date of the last section, the town cut to 8
// and the club to 16 characters, umlauts spelled out, nothing but letters and digits.
QString DsvDateiname(const Exportmodell& m, int version);
// The same stem with ".lef".
QString LenexDateiname(const Exportmodell& m);

} // namespace zr
