// The recorder's failures in a QtTest program.
#include "support/Hinweisprotokoll.h"

#include <QTest>

void zr::test::meldeTestfehler(const QString& was, const std::source_location& wo) {
    // A recorder made by std::optional::emplace is placed in the library's header: QtTest
    // names the test function anyway, so only a place in our own tree is given.
    const bool unser = QByteArray(wo.file_name()).startsWith(ZR_TEST_SOURCE_DIR);
    QTest::qFail(qPrintable(QStringLiteral("message recorder: ") + was), unser ? wo.file_name() : nullptr,
                 unser ? int(wo.line()) : 0);
}
