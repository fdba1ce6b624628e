// The program's font: Arial (or its metric twin) at a designed point size.
#pragma once
#include <QFont>

namespace zr {

inline QFont arial(int punkte, bool fett = true) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(punkte);
    f.setBold(fett);
    return f;
}

} // namespace zr
