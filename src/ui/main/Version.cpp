#include "ui/main/Version.h"

namespace zr {

QString Versionstext(double version) {
    // Written with a point whatever the regional settings are, like the original number text.
    QString s = QString::number(version, 'f', 3).rightJustified(10) + QStringLiteral("  ");
    const qsizetype punkt = s.indexOf(QLatin1Char('.'));
    if (punkt >= 0)
        s.insert(punkt + 2, QLatin1Char('.'));
    return s.trimmed();
}

QString Herstellerzeile() {
    return QStringLiteral("\u00A9 2026 ") + QString::fromUtf8(ZR_MAKER_NAME);
}

} // namespace zr
