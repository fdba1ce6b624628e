/*
 * Builds small file trees in a temporary folder and checks three start-up decisions against them:
 * whether a program path belongs to an installation, which competition folder is chosen, and what
 * a new folder receives. The tree tests lay their files with leg and compare returned paths or
 * folder contents; the choice of folder is tested on path strings alone. QTemporaryDir deletes its
 * folder when the pointer goes, so t must live until its test ends.
 */
#include "core/main/Installation.h"
#include "core/main/Fehler.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace zr;

namespace {
void leg(const QString& pfad, const QByteArray& inhalt = "x") {
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    test::writeAll(pfad, inhalt);
}
} // namespace

TEST(Installation, OnlyAProgramInBinWithItsSharedFilesCountsAsInstalled) {
    auto t = test::tempDir();
    const QString p = t->path();
    // The build tree's bundle: help files beside the program.
    leg(p + QStringLiteral("/bundle/Zoriroda"));
    leg(p + QStringLiteral("/bundle/Trans-D.hlp"));
    EXPECT_FALSE(erkenneInstallation(p + QStringLiteral("/bundle/Zoriroda")).has_value());
    // A bare build tree: nothing beside it and no share directory.
    leg(p + QStringLiteral("/build/src/app/Zoriroda"));
    EXPECT_FALSE(erkenneInstallation(p + QStringLiteral("/build/src/app/Zoriroda")).has_value());
    // Installed under a prefix.
    leg(p + QStringLiteral("/usr/bin/zoriroda"));
    // One help file under share is enough. The prefix /usr is found from the program's own path,
    // one level above bin.
    leg(p + QStringLiteral("/usr/share/zoriroda/help/Trans-D.hlp"));
    const auto inst = erkenneInstallation(p + QStringLiteral("/usr/bin/zoriroda"));
    ASSERT_TRUE(inst.has_value());
    EXPECT_EQ(inst->hilfeverzeichnis, p + QStringLiteral("/usr/share/zoriroda/help"));
    // No demo folder was laid, so its path is derived from the prefix and does not show that the
    // folder exists.
    EXPECT_EQ(inst->demoverzeichnis, p + QStringLiteral("/usr/share/zoriroda/demo/competition"));
}

TEST(Installation, TheFolderIsTheArgumentElseTheLastElseZorirodaInHome) {
    // The argument wins over the last folder, and its closing slash is dropped.
    EXPECT_EQ(waehleWettkampfordner({QStringLiteral("/m/a/")}, QStringLiteral("/m/b"), QStringLiteral("/h")),
              QStringLiteral("/m/a"));
    EXPECT_EQ(waehleWettkampfordner({}, QStringLiteral("/m/b"), QStringLiteral("/h")), QStringLiteral("/m/b"));
    EXPECT_EQ(waehleWettkampfordner({}, QString(), QStringLiteral("/h")), QStringLiteral("/h/Zoriroda"));
    EXPECT_EQ(waehleWettkampfordner({QStringLiteral("rel")}, QString(), QStringLiteral("/h")),
              QDir::cleanPath(QDir::current().absoluteFilePath(QStringLiteral("rel"))));
}

TEST(Installation, ANewFolderGetsAllFourDemoFilesAndAnUsedOneNothing) {
    auto t = test::tempDir();
    const QString demo = t->path() + QStringLiteral("/demo");
    const char* namen[] = {"Veranst.Tit", "WkTitel.dat", "MeldGeld.dat", "m_Verein.dat"};
    for (const char* n : namen)
        leg(demo + QLatin1Char('/') + QLatin1String(n), QByteArray("demo-") + n);
    // Neither neu nor Meet exists yet, so the parent folder has to be created too.
    const QString neu = t->path() + QStringLiteral("/neu/Meet");
    EXPECT_TRUE(richteWettkampfordnerEin(neu, demo));
    for (const char* n : namen)
        EXPECT_EQ(test::readAll(neu + QLatin1Char('/') + QLatin1String(n)), QByteArray("demo-") + n);

    // The organiser's own files stay as they are, even a single one (the start-up names the rest).
    const QString eigen = t->path() + QStringLiteral("/eigen");
    // The capitals differ from WkTitel.dat on purpose: a comparison by exact name would miss this
    // file and put a second one beside it.
    leg(eigen + QStringLiteral("/WKTITEL.DAT"), "organiser");
    EXPECT_FALSE(richteWettkampfordnerEin(eigen, demo));
    EXPECT_EQ(QDir(eigen).entryList(QDir::Files), QStringList{QStringLiteral("WKTITEL.DAT")});

    // A broken installation leaves a new folder without any of them.
    QFile::remove(demo + QStringLiteral("/m_Verein.dat"));
    const QString leer = t->path() + QStringLiteral("/leer");
    // Three of the four sources still exist, yet none of them may remain in the target after the
    // failure.
    EXPECT_THROW(richteWettkampfordnerEin(leer, demo), IoFehler);
    EXPECT_TRUE(QDir(leer).entryList(QDir::Files).isEmpty());

    // A file where the folder should be.
    leg(t->path() + QStringLiteral("/datei"));
    EXPECT_THROW(richteWettkampfordnerEin(t->path() + QStringLiteral("/datei"), demo), IoFehler);
}
