// The recorder's failures in a QtTest program.
#include "support/Hinweisprotokoll.h"

#include <QTest>

void zr::test::meldeTestfehler(const QString& was, const std::source_location& wo) {
    QTest::qFail(qPrintable(QStringLiteral("message recorder: ") + was), wo.file_name(), int(wo.line()));
}
