// The data check over the foreign clubs' files: what is no regular file, and a report of many faults.
#include "core/details/Wettkampfdetails.h"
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

// The competition details are checked with the data files: a damaged Details.ini is named with
// what is wrong, and nothing is written from the directory; a missing one is no damage.
TEST(Datenpruefung, DamagedCompetitionDetailsAreNamedLikeAnyDataFile) {
    G().Sprache = 'E';
    const QByteArray heil = detailsText(Wettkampfdetails{});
    const struct {
        const char* was;
        std::optional<QByteArray> inhalt; // nothing: no file
        const char* schaden;              // empty: none
    } faelle[] = {
        {"none", std::nullopt, ""},
        {"as written", heil, ""},
        {"not UTF-8", heil + "Ort=K\xF6ln\n", "line 1: the text is not UTF-8"},
        {"another file", "[Details]\nOrt=Köln\n", "line 1: not a Zoriroda competition details file"},
        {"a line without a value", heil + "Lastschrift\n", "line %1: \"name=value\" expected"},
        {"a value out of range", heil + "Lastschrift=vielleicht\n", "line %1: the value \"vielleicht\" of Lastschrift is not valid"},
    };
    const int neueZeile = int(heil.count('\n')) + 1;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        auto dir = test::tempDir(QStringLiteral("small-club"));
        const QString d = pfad(*dir, "Details.ini");
        QFile::remove(d);
        if (f.inhalt)
            test::writeAll(d, *f.inhalt);
        const Datenbefund b = PruefeDatendateien(dir->path());
        const QString erwartet = QString::fromUtf8(f.schaden).replace(QStringLiteral("%1"), QString::number(neueZeile));
        if (erwartet.isEmpty()) {
            EXPECT_TRUE(b.schaeden.isEmpty()) << Schadensbericht(b).toStdString();
            EXPECT_NO_THROW(VerlangeHeileDaten(dir->path()));
            continue;
        }
        ASSERT_EQ(b.schaeden.size(), 1) << Schadensbericht(b).toStdString();
        EXPECT_EQ(b.schaeden[0].datei, QStringLiteral("Details.ini"));
        EXPECT_EQ(b.schaeden[0].text, erwartet);
        EXPECT_EQ(b.datei(QStringLiteral("Details.ini"))->zustand, Dateizustand::Beschaedigt);
        try {
            VerlangeHeileDaten(dir->path());
            ADD_FAILURE() << "not refused";
        } catch (const IoFehler& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("File \"%1\": %2.").arg(QDir::toNativeSeparators(d), erwartet)))
                << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QStringLiteral("Nothing has been written."))) << e.text().toStdString();
        }
    }
    G().Sprache = 0;
}

} // namespace
