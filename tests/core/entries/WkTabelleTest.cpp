/*
 * Exercises the functions for the event table, the fee table and the birth-year markers, reading
 * files on disk instead of mocks. The fixture binds the global state G() to a temporary directory;
 * a test then writes its table there and calls functions that take no path, because they find the
 * files through G(). Events count from 1, since record 0 is no event. The last two tests read
 * prepared club directories without the fixture and therefore reset G() themselves.
 */
#include "core/entries/WkTabelle.h"
#include "core/entries/Zeit.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Real48.h"
#include "core/main/Win1252.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zr;

namespace {

struct Ereignis {
    const char* wkNr;
    const char* datum;
};

// A program directory with a WkTitel.dat and MeldGeld.dat; record 0 of the event table carries
// a date and the number "1", which must never count.
class WkTabelleTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::tempDir();
        test::bindeProgramm(dir->path(), 'D');
    }
    // G() outlives the test, so a directory or record left in it would reach the next one.
    void TearDown() override { G().zuruecksetzen(); }

    // Element i of the list becomes record i + 1. A second call in the same test replaces the
    // first table, which the date range cases rely on.
    void tabelle(const std::vector<Ereignis>& events) {
        QList<TWkTitelRecord> wk;
        for (const Ereignis& e : events) {
            TWkTitelRecord r;
            // Fields that no setter below fills hold 0xA5 instead of zero, so a function reading
            // one of them by mistake gets junk rather than a plausible zero.
            r.b.fill(char(0xA5));
            r.setWkNr(e.wkNr);
            r.setDatum(e.datum);
            r.setTitelD(QByteArray("Titel ") + e.wkNr);
            wk << r;
        }
        test::Programmverzeichnis().wettkaempfe(wk).schreibe(dir->path());
    }
    // The base fee first, then one per event.
    void gebuehren(const std::vector<double>& betraege) {
        // The list must hold at least the base fee, as front() on an empty vector is undefined.
        test::Programmverzeichnis()
            .meldegeld(betraege.front(), QList<double>(betraege.begin() + 1, betraege.end()))
            .schreibe(dir->path());
    }
    std::unique_ptr<QTemporaryDir> dir;
};

} // namespace

TEST_F(WkTabelleTest, SucheWkNrNumComparesTrimmedTextsAndTheLowerIndexWins) {
    // " 5" stands third and is found as 3. "3" stands second and fourth, and 2 is expected. Blanks
    // at the ends are ignored on both sides, but "1" must not match "12", "1a" or "1234".
    tabelle({{"1", "12.05.2001"}, {"3", "12.05.2001"}, {" 5", "12.05.2001"}, {"3", "13.05.2001"},
             {"12", "13.05.2001"}, {"1a", "13.05.2001"}, {"1234", "13.05.2001"}});
    const struct {
        const char* nummer;
        qint32 index;
    } faelle[] = {
        {"1", 1},  {"   1", 1}, {"3", 2},  {"  3 ", 2}, {"5", 3},       {"   5", 3},
        {"12", 5}, {"1a", 6},   {"1234", 7}, {"1234 ", 7},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.nummer);
        G().WkTitelSatz = {};
        EXPECT_EQ(SucheWkNrNum(f.nummer), f.index);
        EXPECT_EQ(G().WkTitelSatz.TitelD(), QByteArray("Titel ") + G().WkTitelSatz.WkNr());
        EXPECT_EQ(EntferneLeerzeichen(G().WkTitelSatz.WkNr()), EntferneLeerzeichen(f.nummer));
        // The lookup has to close the table again, whether it finds the number or, as in the next
        // test, throws.
        EXPECT_FALSE(G().WkTitelDatei.isOpen());
    }
}

TEST_F(WkTabelleTest, SucheWkNrNumWithANumberNoRecordCarriesNamesFileAndNumber) {
    tabelle({{"1", "12.05.2001"}, {"2", "12.05.2001"}});
    // "1A" begins with an existing number and "0" is the index of the excluded record; neither
    // counts as a hit, nor does an empty number.
    for (const char* nummer : {"99", "1A", "0", ""}) {
        SCOPED_TRACE(nummer);
        try {
            SucheWkNrNum(nummer);
            FAIL() << "no error";
        } catch (const IoFehler& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("WkTitel"))) << e.what();
            EXPECT_TRUE(e.text().contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(nummer)))) << e.what();
            EXPECT_TRUE(e.text().contains(QStringLiteral("Wettkämpfe in der Datei: 2"))) << e.what();
        }
        EXPECT_FALSE(G().WkTitelDatei.isOpen());
    }
}

TEST_F(WkTabelleTest, EmptyTableOffersNoEventAndItsRangeIsTheStartKeys) {
    tabelle({});
    EXPECT_EQ(AnzahlWettkaempfe(), 0);
    EXPECT_THROW(SucheWkNrNum("1"), IoFehler); // record 0 carries "1" but is no event
    // With no date to narrow it, the search keeps its initial limits, a lower one far in the
    // future and an upper one far in the past.
    EXPECT_EQ(Veranstaltungszeitraum(), QByteArray("31.12.3000  -  01.01.1800"));
    EXPECT_EQ(KeinWettkampf(), QByteArray("   0"));
}

TEST_F(WkTabelleTest, DateRangeOverAllEventsIgnoresRecordZero) {
    // Dates compare by calendar, not as text: as text 01.01.2025 would come before 15.06.2024, and
    // 31.12.2024 would be the latest.
    const struct {
        std::vector<Ereignis> events;
        const char* zeitraum;
    } faelle[] = {
        {{{"1", "13.05.2001"}, {"2", "12.05.2001"}, {"3", "13.05.2001"}}, "12.05.2001  -  13.05.2001"},
        {{{"1", "02.06.2024"}}, "02.06.2024  -  02.06.2024"},
        {{{"1", "31.12.2024"}, {"2", "01.01.2025"}, {"3", "15.06.2024"}}, "15.06.2024  -  01.01.2025"},
        {{{"1", "09.11.1999"}, {"2", "10.01.2000"}}, "09.11.1999  -  10.01.2000"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeitraum);
        tabelle(f.events);
        EXPECT_EQ(Veranstaltungszeitraum(), QByteArray(f.zeitraum));
        EXPECT_EQ(AnzahlWettkaempfe(), qint32(f.events.size()));
    }
}

TEST_F(WkTabelleTest, ATruncatedLastRecordIsNotAnEvent) {
    tabelle({{"1", "12.05.2001"}, {"2", "13.05.2001"}});
    QByteArray bytes = test::readAll(dir->filePath(QStringLiteral("WkTitel.dat")));
    // Record 2 loses its end, so just one whole record remains and its date alone makes up the
    // range.
    bytes.chop(100);
    test::writeAll(dir->filePath(QStringLiteral("WkTitel.dat")), bytes);
    EXPECT_EQ(AnzahlWettkaempfe(), 1);
    EXPECT_EQ(Veranstaltungszeitraum(), QByteArray("12.05.2001  -  12.05.2001"));
    try {
        LeseWettkampf(2);
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("WkTitel.dat"), Qt::CaseInsensitive)) << e.what();
        EXPECT_TRUE(e.text().contains(QStringLiteral("Satz 2"))) << e.what();
    }
    EXPECT_THROW(LeseWettkampf(0), IoFehler);
    EXPECT_EQ(LeseWettkampf(1).WkNr(), QByteArray("1"));
}

TEST_F(WkTabelleTest, MissingTableIsReportedWithItsName) {
    try {
        Veranstaltungszeitraum();
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("WkTitel.Dat"))) << e.what();
    }
}

// The text is right-aligned in four places: "12" gets two blanks, "1234" none, and an empty number
// becomes four blanks. Without the padding "12" would sort before "7".
TEST(WkNrAngebot, PadsTheStoredTextToFourPlaces) {
    const struct {
        const char* wkNr;
        const char* angebot;
    } faelle[] = {{"7", "   7"}, {"12", "  12"}, {" 5", "   5"}, {"1234", "1234"}, {"0", "   0"}, {"", "    "}};
    for (const auto& f : faelle)
        EXPECT_EQ(WkNrAngebot(f.wkNr), QByteArray(f.angebot)) << f.wkNr;
    // Plain text order of the offered forms is numeric order.
    EXPECT_LT(WkNrAngebot("7"), WkNrAngebot("12"));
}

// The comparison is exact: "u.a." without the umlaut and "U.J." in capitals stay. A marker in the
// wrong limit stays as well, so only "u.ä." as the lower limit becomes 1900 and only "u.j." as the
// upper one becomes 2100.
TEST(JahrgangsMarker, OnlyTheWholeMarkerTextIsReplaced) {
    const struct {
        QByteArray von, bis, vonDanach, bisDanach;
    } faelle[] = {
        {cp("u.ä."), cp("u.j."), "1900", "2100"},
        {cp("u.ä."), "1995", "1900", "1995"},
        {"2000", cp("u.j."), "2000", "2100"},
        {cp("u.j."), cp("u.ä."), cp("u.j."), cp("u.ä.")}, // each marker belongs to its own limit
        {"u.a.", "U.J.", "u.a.", "U.J."},
    };
    for (const auto& f : faelle) {
        TWkTitelRecord r;
        r.setJahrgangVon(f.von);
        r.setJahrgangBis(f.bis);
        ErsetzeJahrgangsMarker(r);
        EXPECT_EQ(r.JahrgangVon(), f.vonDanach);
        EXPECT_EQ(r.JahrgangBis(), f.bisDanach);
    }
}

TEST_F(WkTabelleTest, FeesByPositionAndTheirTextPerLanguage) {
    gebuehren({20.0, 4.5, 0.0, 12.5, 1234.5, 6.099999999998545, 0.125, 2.375});
    EXPECT_EQ(Grundbetrag(), 20.0);
    EXPECT_EQ(Meldegeld(1), 4.5);
    EXPECT_EQ(Meldegeld(3), 12.5);
    // Index 0 is the base fee. 0.125 is an exact binary half, so 0,13 rules out rounding to even,
    // which would give 0,12. Of the languages tried only 'E' uses a point; 'F' and an unset
    // language use the comma, and thousands are not grouped.
    const struct {
        char sprache;
        qint32 index;
        const char* text;
    } faelle[] = {
        {'D', 3, "12,50 Euro"},  {'F', 3, "12,50 Euro"}, {'E', 3, "12.50 Euro"}, {0, 3, "12,50 Euro"},
        {'D', 2, "0,00 Euro"},   {'E', 2, "0.00 Euro"},  {'D', 4, "1234,50 Euro"}, {'D', 5, "6,10 Euro"},
        {'D', 0, "20,00 Euro"},     {'D', 6, "0,13 Euro"},   {'E', 7, "2.38 Euro"}, // halves away from zero
    };
    for (const auto& f : faelle) {
        G().Sprache = f.sprache;
        EXPECT_EQ(MeldegeldText(Meldegeld(f.index)), QString::fromLatin1(f.text)) << f.text;
    }
    G().Sprache = 'E';
    try {
        // Eight amounts fill indices 0 to 7, so 8 is the first one past the end. The expected
        // wording is English because the language was just set to 'E'.
        Meldegeld(8);
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("MeldGeld"))) << e.what();
        EXPECT_TRUE(e.text().contains(QStringLiteral("record 8"))) << e.what();
    }
}

TEST(Fremddateien, SmallClub) {
    auto dir = test::tempDir(QStringLiteral("small-club"));
    test::bindeProgramm(dir->path(), 'D');
    EXPECT_EQ(AnzahlWettkaempfe(), 4);
    EXPECT_EQ(Veranstaltungszeitraum(), QByteArray("12.05.2001  -  13.05.2001"));
    // Numbers and indices differ here: number 14 is record 3. The lookup of "2" further down must
    // fail although a record 2 exists.
    EXPECT_EQ(SucheWkNrNum("14"), 3);
    EXPECT_EQ(G().WkTitelSatz.TitelD(), cp("50 m Rücken"));
    EXPECT_EQ(G().WkTitelSatz.WkGeschlecht(), 'W');
    EXPECT_EQ(SucheWkNrNum("  15"), 4);
    EXPECT_EQ(G().WkTitelSatz.Altersklasse(0), QByteArray("offen"));
    EXPECT_EQ(G().WkTitelSatz.Altersklasse(1), QByteArray("################"));
    TWkTitelRecord r = LeseWettkampf(1);
    EXPECT_EQ(r.JahrgangVon(), cp("u.ä."));
    ErsetzeJahrgangsMarker(r);
    EXPECT_EQ(r.JahrgangVon(), QByteArray("1900"));
    EXPECT_EQ(r.JahrgangBis(), QByteArray("2100"));
    EXPECT_EQ(MeldegeldText(Grundbetrag()), QStringLiteral("25,00 Euro"));
    EXPECT_EQ(MeldegeldText(Meldegeld(4)), QStringLiteral("12,00 Euro"));
    EXPECT_THROW(SucheWkNrNum("2"), IoFehler);
    G().zuruecksetzen();
}

TEST(Fremddateien, BigClub) {
    auto dir = test::tempDir(QStringLiteral("big-club"));
    test::bindeProgramm(dir->path(), 'E');
    EXPECT_EQ(AnzahlWettkaempfe(), 40);
    EXPECT_EQ(Veranstaltungszeitraum(), QByteArray("01.06.2024  -  02.06.2024"));
    for (qint32 i = 1; i <= 40; ++i)
        EXPECT_EQ(SucheWkNrNum(QByteArray::number(i)), i);
    EXPECT_TRUE(LeseWettkampf(17).NichtMeldbar());
    EXPECT_FALSE(LeseWettkampf(16).NichtMeldbar());
    EXPECT_EQ(LeseWettkampf(8).Altersklasse(2), QByteArray("AK 100"));
    EXPECT_EQ(MeldegeldText(Meldegeld(15)), QStringLiteral("6.10 Euro"));
    EXPECT_EQ(MeldegeldText(Grundbetrag()), QStringLiteral("20.00 Euro"));
    G().zuruecksetzen();
}
