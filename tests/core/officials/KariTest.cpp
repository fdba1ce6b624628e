// Kari.Dat: the section list, adding, changing and deleting officials.
#include "core/records/WkTitelRecord.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Pfade.h"
#include "core/main/Win1252.h"
#include "core/officials/Kari.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace zr {
namespace {

using test::readAll;
using test::writeAll;

// These two references only shorten calls: kari(name, group, sections) builds one official's
// record, and bytes(r) gives that record as it lies in the file.
constexpr auto& kari = test::kampfrichter;
constexpr auto& bytes = test::satzBytes<TKampfrichterRecord>;

// The bytes of record 0. A Kari.Dat without officials consists of just this record, so the
// expected contents below begin with it.
QByteArray platzhalter() { return bytes(test::kampfrichterPlatzhalter()); }

// Each test gets its own directory with a Kari.Dat that holds the placeholder record alone. The
// functions under test take no path; they find the file through the program binding made in SetUp,
// which is global state.
class KariDateiTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::tempDir();
        test::bindeProgramm(dir->path(), 'D');
        kariPfad = QDir(dir->path()).filePath(QStringLiteral("Kari.Dat"));
        neuPfad = QDir(dir->path()).filePath(QStringLiteral("Kari.Neu"));
        test::Programmverzeichnis().kampfrichter({}).schreibe(dir->path());
    }
    // Without the reset the next test would start with a binding to a directory that is deleted
    // together with this fixture.
    void TearDown() override { G().zuruecksetzen(); }

    // The number is taken by value and handed on by reference, so the caller gets back what the
    // call made of it: 0 appends and becomes the new record's number (1 in an empty list), a
    // number above 0 is rewritten in place and returned unchanged.
    qint32 speichere(qint32 satz, const TKampfrichterRecord& r) {
        EXPECT_EQ(SpeichereKampfrichter(satz, r), KariFehler::Keiner);
        return satz;
    }
    // One event record is written per pair, in the order given, so the order in a test's table is
    // the order in the file.
    void schreibeWkTitel(std::initializer_list<std::pair<int, const char*>> abschnitte) {
        QList<TWkTitelRecord> wk;
        for (auto [nr, datum] : abschnitte) {
            TWkTitelRecord r;
            r.setAbschnitt(quint8(nr));
            r.setDatum(datum);
            wk << r;
        }
        test::Programmverzeichnis().wettkaempfe(wk).schreibe(dir->path());
    }

    std::unique_ptr<QTemporaryDir> dir;
    QString kariPfad, neuPfad;
};

TEST_F(KariDateiTest, SectionsEnterWhenGreaterThanAllBefore) {
    struct Fall {
        std::initializer_list<std::pair<int, const char*>> wk;
        QList<Abschnitt> erwartet;
    };
    // The expected lists follow a running maximum that starts at 0. With sections 1, 3, 2 the 3
    // raises it to 3 and the later 2 is skipped. Of two events with the same section the first
    // gives the date, and section 0 does not enter because it is not greater than 0.
    const Fall faelle[] = {
        {{}, {}},
        {{{1, "12.05.2001"}, {2, "12.05.2001"}, {3, "13.05.2001"}},
         {{1, "12.05.2001"}, {2, "12.05.2001"}, {3, "13.05.2001"}}},
        {{{1, "12.05.2001"}, {3, "13.05.2001"}, {2, "12.05.2001"}}, {{1, "12.05.2001"}, {3, "13.05.2001"}}},
        {{{1, "01.01.2002"}, {1, "02.01.2002"}, {2, "03.01.2002"}, {2, "04.01.2002"}},
         {{1, "01.01.2002"}, {2, "03.01.2002"}}},
        {{{0, "01.01.2002"}, {1, "02.01.2002"}}, {{1, "02.01.2002"}}},
    };
    // The event file is rewritten in the same directory for each case, so a list kept from the
    // case before would show up as a wrong result.
    for (const Fall& f : faelle) {
        schreibeWkTitel(f.wk);
        EXPECT_EQ(AbschnittListe(), f.erwartet);
    }
}

TEST_F(KariDateiTest, SectionListOfTheForeignEventTable) {
    auto fremd = test::tempDir(QStringLiteral("big-club"));
    test::bindeProgramm(fremd->path(), 'D');
    const QList<Abschnitt> l = AbschnittListe();
    // An empty list would let both loops below pass without checking anything.
    ASSERT_FALSE(l.isEmpty());
    for (int i = 1; i < l.size(); ++i)
        EXPECT_GT(l[i].Nummer, l[i - 1].Nummer);
    for (const Abschnitt& a : l)
        EXPECT_EQ(a.Datum.size(), 10) << a.Datum.constData();
}

// There is no fixture here, so the language is set per case and put back to 0 by hand; a language
// left behind would change the texts in later tests.
TEST(KariTexte, LinesAndCountsInEachLanguage) {
    struct Fall {
        char sprache;
        const char* zeile;
        const char* anzahl;
    };
    const Fall faelle[] = {
        {'D', "Abschnitt 2\tam   12.05.2001", "1 von 3\nAbschnitt(en) ausgewählt"},
        {'E', "section 2\tat   12.05.2001", "1 of 3\nsection(s) selected"},
        {'F', "section 2\tle   12.05.2001", "1 sur 3\nsection(s) choisi(s)"},
    };
    for (const Fall& f : faelle) {
        G().Sprache = f.sprache;
        EXPECT_EQ(AbschnittZeile({2, "12.05.2001"}), QString::fromUtf8(f.zeile));
        EXPECT_EQ(AuswahlText(1, 3), QString::fromUtf8(f.anzahl));
    }
    G().Sprache = 0;
}

TEST(KariTexte, TabStopFollowsTheScreen) {
    struct Fall {
        qint32 zaehler, nenner;
        int tab;
    };
    // The result does not depend on the quotient alone: 800/640 and 600/480 are both 1.25, yet
    // they give 72 and 84. A denominator of 0 must give the basic 66 instead of a division.
    const Fall faelle[] = {{640, 640, 66}, {800, 640, 72}, {1024, 640, 73}, {600, 480, 84},
                           {1080, 480, 96}, {0, 0, 66}};
    for (const Fall& f : faelle)
        EXPECT_EQ(KariTabStop(f.zaehler, f.nenner), f.tab) << f.zaehler << "/" << f.nenner;
}

TEST_F(KariDateiTest, AddChangeAndListInFileOrder) {
    EXPECT_TRUE(LeseKampfrichterListe().isEmpty());
    EXPECT_EQ(speichere(0, kari("Schmidt", 1, {1, 2})), 1);
    EXPECT_EQ(speichere(0, kari("Albers", 3, {2})), 2);
    // The count includes the placeholder record, hence 3 for two officials.
    EXPECT_EQ(AnzahlKariSaetze(), 3);
    // Changing record 1 keeps its place.
    EXPECT_EQ(speichere(1, kari("Schmidt-Ott", 2, {3})), 1);
    const QList<KariEintrag> l = LeseKampfrichterListe();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].Satz, 1);
    EXPECT_EQ(l[0].Name, QByteArray("Schmidt-Ott"));
    EXPECT_EQ(l[1].Satz, 2);
    EXPECT_EQ(l[1].Name, QByteArray("Albers"));
    // The old section 1 must be gone as well: a change replaces the whole record and does not
    // merge the new sections into the old ones.
    const TKampfrichterRecord r = LeseKampfrichter(1);
    EXPECT_EQ(r.Gruppe(), 2);
    EXPECT_TRUE(r.Einsatz(3));
    EXPECT_FALSE(r.Einsatz(1));
    EXPECT_EQ(readAll(kariPfad).left(TKampfrichterRecord::Groesse), platzhalter());
}

TEST_F(KariDateiTest, RefusedOfficialsAreNotWritten) {
    struct Fall {
        TKampfrichterRecord r;
        KariFehler fehler;
    };
    // The last case breaks both rules and expects KeinAbschnitt, which fixes the order of the
    // checks: sections first, then the name. The case with blanks around it goes through
    // BaueKampfrichter, so it also covers the trimming before the comparison.
    const Fall faelle[] = {
        {kari("Schmidt", 1, {}), KariFehler::KeinAbschnitt},
        {kari("", 1, {1}), KariFehler::FalscherName},
        {kari("neuer Name", 1, {1}), KariFehler::FalscherName},
        {kari("new name", 1, {1}), KariFehler::FalscherName},
        {kari("nom nouveau", 1, {1}), KariFehler::FalscherName},
        {BaueKampfrichter("  new name  ", 1, {true}), KariFehler::FalscherName},
        {kari("", 1, {}), KariFehler::KeinAbschnitt},
    };
    G().Sprache = 'D'; // the English placeholder is refused in German too
    for (const Fall& f : faelle) {
        qint32 satz = 0;
        EXPECT_EQ(SpeichereKampfrichter(satz, f.r), f.fehler) << f.r.Name().constData();
        // A refusal must leave the caller's number at 0; otherwise a second attempt would be taken
        // for a change of an existing record.
        EXPECT_EQ(satz, 0);
    }
    EXPECT_EQ(readAll(kariPfad), platzhalter());
    // "New Name" is a real name (the comparison is exact).
    EXPECT_EQ(speichere(0, kari("New Name", 1, {1})), 1);
}

TEST_F(KariDateiTest, RecordFromTheDialog) {
    QList<bool> zeilen(300, false);
    // Row i of the dialog stands for section i + 1, so rows 0, 2 and 254 become sections 1, 3 and
    // 255. Row 299 would be section 300, for which the 256 flags have no place.
    zeilen[0] = zeilen[2] = zeilen[254] = zeilen[299] = true;
    const TKampfrichterRecord r = BaueKampfrichter("  " + QByteArray(40, 'n') + "  ", 3, zeilen);
    // The blanks are trimmed and the 40 letters cut to the 30 that the name field takes.
    EXPECT_EQ(r.Name(), QByteArray(30, 'n'));
    EXPECT_EQ(r.Gruppe(), 3);
    EXPECT_FALSE(r.Einsatz(0));
    EXPECT_TRUE(r.Einsatz(1));
    EXPECT_FALSE(r.Einsatz(2));
    EXPECT_TRUE(r.Einsatz(3));
    EXPECT_TRUE(r.Einsatz(255));
    // Counting all flags shows that row 299 was dropped: had section 300 wrapped around in a byte,
    // flag 44 would be set and the sum would be 4.
    int gesetzt = 0;
    for (int i = 0; i < 256; ++i)
        gesetzt += r.Einsatz(i);
    EXPECT_EQ(gesetzt, 3);
}

TEST_F(KariDateiTest, DeletingRenumbersAndReplacesTheFile) {
    const TKampfrichterRecord a = kari("A", 1, {1}), b = kari("B", 2, {2}), c = kari("C", 3, {1, 2}),
                              d = kari("D", 1, {3});
    for (const auto& r : {a, b, c, d})
        speichere(0, r);
    LoescheKampfrichter(2);
    // The expected bytes are the old file without b, so the records behind it move up by one and
    // C, once record 3, is now record 2.
    EXPECT_EQ(readAll(kariPfad), platzhalter() + bytes(a) + bytes(c) + bytes(d));
    EXPECT_FALSE(QFile::exists(neuPfad));
    const QList<KariEintrag> l = LeseKampfrichterListe();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[1].Satz, 2);
    EXPECT_EQ(l[1].Name, QByteArray("C"));
    // The binding still works for the next action.
    EXPECT_EQ(speichere(0, kari("E", 1, {1})), 4);
    // The order matters: deleting record 1 first would make E record 3, and record 4 would no
    // longer exist.
    LoescheKampfrichter(4);
    LoescheKampfrichter(1);
    EXPECT_EQ(readAll(kariPfad), platzhalter() + bytes(c) + bytes(d));
}

// The record number identifies an official, not the name. Changing and deleting the second Meier
// must therefore leave the first one's group at 1.
TEST_F(KariDateiTest, OfficialsOfTheSameNameKeepTheirOwnRecords) {
    speichere(0, kari("Meier", 1, {1}));
    speichere(0, kari("Meier", 3, {2}));
    const QList<KariEintrag> l = LeseKampfrichterListe();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].Name, l[1].Name);
    EXPECT_EQ(LeseKampfrichter(l[1].Satz).Gruppe(), 3);
    speichere(l[1].Satz, kari("Meier", 2, {2}));
    EXPECT_EQ(LeseKampfrichter(1).Gruppe(), 1);
    EXPECT_EQ(LeseKampfrichter(2).Gruppe(), 2);
    LoescheKampfrichter(2);
    ASSERT_EQ(LeseKampfrichterListe().size(), 1);
    EXPECT_EQ(LeseKampfrichter(1).Gruppe(), 1);
}

TEST_F(KariDateiTest, FailedDeleteLeavesKariDatWhole) {
    speichere(0, kari("A", 1, {1}));
    speichere(0, kari("B", 1, {1}));
    const QByteArray vorher = readAll(kariPfad);
    // A record that does not exist.
    for (qint32 satz : {0, 3, -1})
        EXPECT_THROW(LoescheKampfrichter(satz), IoFehler) << satz;
    EXPECT_EQ(readAll(kariPfad), vorher);
    // Kari.Neu cannot be created.
    ASSERT_TRUE(QDir(dir->path()).mkdir(QStringLiteral("Kari.Neu")));
    try {
        LoescheKampfrichter(1);
        ADD_FAILURE() << "deleted without a temporary file";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("Kari.Neu"))) << e.text().toStdString();
    }
    EXPECT_EQ(readAll(kariPfad), vorher);
    ASSERT_TRUE(QDir(dir->path()).rmdir(QStringLiteral("Kari.Neu")));
    // A stale Kari.Neu from an interrupted run is simply replaced.
    writeAll(neuPfad, "stale");
    LoescheKampfrichter(1);
    // The first record and everything from the third on remain, which is the old file without
    // record 1.
    EXPECT_EQ(readAll(kariPfad), vorher.left(TKampfrichterRecord::Groesse) + vorher.mid(2 * TKampfrichterRecord::Groesse));
    EXPECT_FALSE(QFile::exists(neuPfad));
}

// A directory name holding "%2" stays as it is in the message and takes no number's place.
TEST(KariMeldung, ArgumentMarkerImVerzeichnisnamenBleibtText) {
    auto basis = test::tempDir();
    // With chained QString::arg calls a marker inside inserted text is itself replaced by the next
    // argument. A path that contains %2 would then swallow the record number, which is why the
    // whole sentence is compared below.
    const QString dir = QDir(basis->path()).filePath(QStringLiteral("Cup %2 %3"));
    ASSERT_TRUE(QDir().mkpath(dir));
    test::bindeProgramm(dir, 'E');
    test::Programmverzeichnis().kampfrichter({}).schreibe(dir);
    try {
        LoescheKampfrichter(7);
        ADD_FAILURE() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(dir) + QStringLiteral("/Kari.Dat\": record 7 does not exist "
                                                                                 "(the file holds 1 records).")))
            << e.text().toStdString();
    }
    G().zuruecksetzen();
}

TEST_F(KariDateiTest, ReadingBeyondTheFileIsAnError) {
    EXPECT_THROW(LeseKampfrichter(1), IoFehler);
    // A number behind the end must not extend the file. 0 is the way to append.
    qint32 satz = 5;
    EXPECT_THROW(SpeichereKampfrichter(satz, kari("A", 1, {1})), IoFehler);
    EXPECT_EQ(readAll(kariPfad), platzhalter());
    // A missing file is an error, unlike a file with the placeholder alone, which gives an empty
    // list.
    QFile::remove(kariPfad);
    EXPECT_THROW(LeseKampfrichterListe(), IoFehler);
}

TEST_F(KariDateiTest, ForeignOfficialsFileDeletesWholeRecords) {
    auto fremd = test::tempDir(QStringLiteral("big-club"));
    test::bindeProgramm(fremd->path(), 'D');
    const QString pfad = loeseAuf(QDir(fremd->path()).filePath(QStringLiteral("Kari.Dat")));
    const QByteArray vorher = readAll(pfad);
    const QList<KariEintrag> l = LeseKampfrichterListe();
    ASSERT_EQ(l.size(), 8);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].Satz, i + 1);
        EXPECT_FALSE(l[i].Name.isEmpty());
    }
    LoescheKampfrichter(3);
    const int n = TKampfrichterRecord::Groesse;
    // The placeholder takes the first n bytes, so record 3 lies at 3 * n up to 4 * n; with 288
    // bytes per record these are bytes 864 to 1151.
    EXPECT_EQ(readAll(pfad), vorher.left(3 * n) + vorher.mid(4 * n));
}

TEST(KariTexte, PlaceholdersOfEveryLanguage) {
    for (char s : {'D', 'E', 'F'}) {
        G().Sprache = s;
        EXPECT_TRUE(istKariPlatzhalter(KariPlatzhalter()));
        // The check works on the bytes as stored in the record, so the text is converted to
        // Windows-1252 first.
        EXPECT_TRUE(istNeuerKariName(nachCp1252(NeuerKariName())));
    }
    G().Sprache = 0;
    EXPECT_FALSE(istKariPlatzhalter(QStringLiteral("Meier")));
    // The comparison respects case: the placeholder is "neuer Name", and "Neuer Name" counts as a
    // real name.
    EXPECT_FALSE(istNeuerKariName("Neuer Name"));
}

} // namespace
} // namespace zr
