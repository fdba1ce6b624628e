// zoriroda-cli as a real process: arguments, exit codes, UTF-8 on stdout.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>

using namespace zr;

namespace {
// An rc of -1 means the process did not start or did not finish in time, and -2 that it crashed;
// other values are its own exit code.
struct Ergebnis {
    int rc = -1;
    QByteArray out, err;
};
Ergebnis starte(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(ZR_CLI_PROGRAMM), args);
    Ergebnis e;
    // On a failed start or after 30 seconds the streams are not read, so out and err stay empty
    // and rc -1 is the only trace.
    if (!p.waitForFinished(30000))
        return e;
    e.rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    e.out = p.readAllStandardOutput();
    e.err = p.readAllStandardError();
    return e;
}
} // namespace

TEST(CliProzess, CreateTheDemoThenShowIt) {
    auto tmp = test::tempDir();
    const QString ziel = tmp->filePath(QStringLiteral("demo"));
    const Ergebnis c = starte({QStringLiteral("competition"), QStringLiteral("create"), QStringLiteral("--from"),
                               test::sourceDir() + QStringLiteral("/demo/competition.json"), ziel});
    ASSERT_EQ(c.rc, 0) << c.err.constData();
    const Ergebnis s = starte({QStringLiteral("show"), ziel});
    EXPECT_EQ(s.rc, 0) << s.err.constData();
    // The literal is split because a hex escape swallows the hex digits after it: unsplit, the c
    // of "cken" would be read as part of \xBC.
    EXPECT_TRUE(s.out.contains("100 m R\xC3\xBC" "cken")) << s.out.constData(); // UTF-8
    EXPECT_TRUE(s.out.contains("Problems: none"));
}

TEST(CliProzess, RefusalAndUsageExitCodes) {
    auto tmp = test::tempDir();
    test::writeAll(tmp->filePath(QStringLiteral("x.json")), "{\"events\": []}");
    const Ergebnis r = starte({QStringLiteral("competition"), QStringLiteral("create"), QStringLiteral("--from"),
                               tmp->filePath(QStringLiteral("x.json")), tmp->filePath(QStringLiteral("wk"))});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.err.contains("Titelzeile1: missing")) << r.err.constData();
    EXPECT_TRUE(r.err.contains("Meldeadresse: missing")) << r.err.constData();
    // Status 2 is wrong usage, here no command at all and then show without a directory. Status 1
    // above is a well-formed call whose content is refused.
    EXPECT_EQ(starte({}).rc, 2);
    EXPECT_EQ(starte({QStringLiteral("show")}).rc, 2);
}
