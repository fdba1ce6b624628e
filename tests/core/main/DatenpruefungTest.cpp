// The data check over the foreign clubs' files: what is no regular file, and a report of many faults.
#include "core/main/Datenpruefung.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zr;

namespace {

QString pfad(const QTemporaryDir& d, const char* name) { return d.filePath(QLatin1String(name)); }

TEST(Datenpruefung, ForeignClubsAreWhole) {
    for (const char* club : {"small-club", "big-club"}) {
        auto dir = test::tempDir(QLatin1String(club));
        const Datenbefund b = PruefeDatendateien(dir->path());
        EXPECT_TRUE(b.schaeden.isEmpty()) << club << ": " << Schadensbericht(b).toStdString();
        EXPECT_NO_THROW(VerlangeHeileDaten(dir->path()));
        ASSERT_NE(b.datei(QStringLiteral("EMeldung.Dat")), nullptr);
        EXPECT_EQ(b.datei(QStringLiteral("EMeldung.Dat"))->zustand, Dateizustand::InOrdnung);
    }
}

// A link could lead out of the directory and a FIFO would block the read: neither is read.
TEST(Datenpruefung, LinksAndFifosAreNotRead) {
    auto aussen = test::tempDir();
    test::writeAll(pfad(*aussen, "fremd"), QByteArray(306 * 3, 'x'));
    for (const char* art : {"link", "fifo"}) {
        SCOPED_TRACE(art);
        auto dir = test::tempDir(QStringLiteral("small-club"));
        const QString e = pfad(*dir, "EMeldung.Dat");
        ASSERT_TRUE(QFile::remove(e));
        if (QLatin1String(art) == QLatin1String("link"))
            ASSERT_TRUE(QFile::link(pfad(*aussen, "fremd"), e));
        else
            ASSERT_EQ(mkfifo(QFile::encodeName(e).constData(), 0600), 0);
        const Datenbefund b = PruefeDatendateien(dir->path());
        EXPECT_EQ(b.datei(QStringLiteral("EMeldung.Dat"))->zustand, Dateizustand::Unlesbar);
        ASSERT_EQ(b.schaeden.size(), 1) << Schadensbericht(b).toStdString();
        EXPECT_EQ(b.schaeden[0].pfad, QDir::toNativeSeparators(e));
        EXPECT_TRUE(b.schaeden[0].text.contains(QStringLiteral("no regular file"))) << b.schaeden[0].text.toStdString();
    }
}

// Many faults: the message names the first eight with their files and says how many more there are,
// in the user's language.
TEST(Datenpruefung, ReportOfManyFaultsIsBoundedAndInTheUsersLanguage) {
    auto dir = test::tempDir(QStringLiteral("big-club"));
    QByteArray e = test::readAll(pfad(*dir, "EMeldung.Dat"));
    int kaputt = 0;
    for (qsizetype satz = 1; satz * 306 < e.size() && kaputt < 11; ++satz)
        if (e.at(satz * 306) != '\xFF') { // live swimmers only (deleted ones carry Nummer -1)
            e[satz * 306 + 28] = '\x7F';  // Vorname: length 127 of 25
            ++kaputt;
        }
    test::writeAll(pfad(*dir, "EMeldung.Dat"), e);
    G().Sprache = 'D';
    try {
        VerlangeHeileDaten(dir->path());
        ADD_FAILURE() << "no error";
    } catch (const IoFehler& f) {
        const QString t = f.text();
        EXPECT_TRUE(t.startsWith(QStringLiteral("Die Daten dieses Wettkampfs sind beschädigt:\n"))) << t.toStdString();
        EXPECT_EQ(t.count(QStringLiteral("Datei \"") + QDir::toNativeSeparators(pfad(*dir, "EMeldung.Dat"))), 8)
            << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Feld Vorname: Länge 127, höchstens 25"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("\n… und 3 weitere.\nEs wurde nichts geschrieben."))) << t.toStdString();
    }
    G().zuruecksetzen();
}

} // namespace
