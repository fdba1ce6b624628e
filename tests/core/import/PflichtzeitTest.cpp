/*
 * Checks how entry times are measured against qualifying times, how display times and deadlines
 * are read and shown, and how stored entries that are too slow get listed. Times are integers in
 * hundredths of a second, so 7000 stands for 1:10,00. The first three tests work in memory; the
 * last imports a definition into a temporary directory, writes swimmers beside it and reads both
 * back. The message texts depend on the global language, which the fixture sets before each test
 * and resets afterwards.
 */
#include "core/details/Pflichtzeitpruefung.h"
#include "core/import/Einlesen.h"
#include "core/main/Global.h"
#include "core/main/Win1252.h"
#include "core/import/ImportTestSupport.h"
#include "support/Programmverzeichnis.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace zr;
using namespace zr::test;

namespace {

class PflichtzeitTest : public ::testing::Test {
protected:
    void SetUp() override { G().Sprache = 'E'; }
    void TearDown() override { G().zuruecksetzen(); }
};

TEST_F(PflichtzeitTest, TheMostLenientApplyingTimeDecidesAndNoTimeIsNoMiss) {
    Wettkampfdetails d;
    d.pflichtzeiten = {{1, 'W', 2009, 2012, 7000}, {1, 'W', 0, 2008, 6500}, {1, 'X', 2012, 0, 7500}, {2, 'M', 0, 0, 3000}};
    struct Fall {
        int index;
        char geschlecht;
        int jahr;
        qint64 zeit;
        std::optional<qint64> verfehlt;
    };
    // A year bound of 0 is open, and 'X' applies to both genders. For a woman born in 2012 both
    // 7000 and 7500 apply and the slower one decides: 7400 passes, while 7600 misses and 7500
    // comes back as the missed time.
    const Fall faelle[] = {
        {1, 'W', 2010, 7001, 7000},       // only the youth time applies
        {1, 'W', 2010, 7000, std::nullopt}, // equal is met
        {1, 'W', 2012, 7400, std::nullopt}, // 2012 also falls under the 7500 for both genders
        {1, 'W', 2012, 7600, 7500},
        {1, 'W', 2005, 6600, 6500},       // the open class
        {1, 'M', 2005, 9999, std::nullopt}, // no men's time for event 1 up to 2011
        {1, 'M', 2013, 7600, 7500},
        {2, 'M', 2000, 0, std::nullopt},  // no entry time given
        {3, 'W', 2010, 99999, std::nullopt},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.index << f.geschlecht << f.jahr << " " << f.zeit);
        EXPECT_EQ(verfehltePflichtzeit(d, f.index, f.geschlecht, f.jahr, f.zeit), f.verfehlt);
    }
    EXPECT_EQ(pflichtzeitWarnung(QStringLiteral("  7"), 7250, 7000),
              QStringLiteral("Event 7: the entry time 1:12,50 is slower than the qualifying time 1:10,00."));
    // 360000 is one hour, 12000 two minutes, and 340 the remaining 3,40 seconds.
    EXPECT_EQ(zeitAnzeige(360000 + 2 * 6000 + 340), QStringLiteral("1:02:03,40"));
}

TEST_F(PflichtzeitTest, DisplayTimesInBothForms) {
    EXPECT_EQ(hundertstelVonAnzeige(" 1:05,30"), 6530);
    EXPECT_EQ(hundertstelVonAnzeige("12:00,00"), 72000);
    EXPECT_EQ(hundertstelVonAnzeige(" 1:05:30,00"), 393000);
    EXPECT_EQ(hundertstelVonAnzeige(" 0:00,00"), 0);
    // Seconds above 59 are refused, not carried into the minutes. A zero time, as above, is a
    // value and differs from no value.
    EXPECT_EQ(hundertstelVonAnzeige(" 1:65,00"), std::nullopt);
    EXPECT_EQ(hundertstelVonAnzeige("abc"), std::nullopt);
}

TEST_F(PflichtzeitTest, DeadlineWithAndWithoutItsTime) {
    Wettkampfdetails d;
    EXPECT_FALSE(meldeschlussVorbei(d, QDateTime(QDate(2030, 1, 1), QTime(0, 0))));
    EXPECT_EQ(meldeschlussText(d), QString());
    d.meldeschlussDatum = QDate(2027, 3, 20);
    EXPECT_EQ(meldeschlussText(d), QStringLiteral("20.03.2027"));
    // With a date alone the whole day counts, so the deadline passes when the next day begins.
    // With a time, that minute itself is still accepted: 20:00 is in time, 20:01 is late.
    EXPECT_FALSE(meldeschlussVorbei(d, QDateTime(QDate(2027, 3, 20), QTime(23, 59))));
    EXPECT_TRUE(meldeschlussVorbei(d, QDateTime(QDate(2027, 3, 21), QTime(0, 0))));
    d.meldeschlussZeit = QTime(20, 0);
    EXPECT_EQ(meldeschlussText(d), QStringLiteral("20.03.2027 20:00"));
    EXPECT_FALSE(meldeschlussVorbei(d, QDateTime(QDate(2027, 3, 20), QTime(20, 0))));
    EXPECT_TRUE(meldeschlussVorbei(d, QDateTime(QDate(2027, 3, 20), QTime(20, 1))));
}

TEST_F(PflichtzeitTest, StoredEntriesSlowerThanTheirQualifyingTimesAreListed) {
    auto dir = tempDir();
    const Importergebnis erg = fuehreImportAus(planeImport(importDaten(QStringLiteral("gross.DSV8")), dir->path()), false);
    bindeProgramm(dir->path(), 'E');
    auto schwimmer = [](qint16 nr, const char* name, const char* vorname, const char* jahr, char g,
                        QList<std::pair<qint16, QByteArray>> starts) {
        TEinzelmeldungRecord r;
        r.setNummer(nr);
        r.setFamilienname(cp(name));
        r.setVorname(cp(vorname));
        r.setJahrgang(jahr);
        r.setGeschlecht(g);
        for (int k = 0; k < AnzahlMeldungen; ++k) {
            // Slots beyond the given starts are filled with index 0 and a zero time, so the record
            // has no entry there.
            r.setWkIndex(k, k < starts.size() ? starts[k].first : qint16(0));
            r.setMeldezeit(k, k < starts.size() ? starts[k].second : QByteArray(" 0:00,00"));
        }
        return r;
    };
    // Event 1 (record 1): women 2009-2012 within 1:10,00; event 6 (record 8): men within 20:00,00.
    test::Programmverzeichnis()
        .satz0(TEinzelmeldungRecord{})
        .schwimmer({
            schwimmer(1, "Berg", "von#Anna", "2010", 'W', {{1, " 1:12,50"}, {3, " 3:00,00"}}),
            schwimmer(2, "Kurz", "Lea", "2011", 'W', {{1, " 1:09,99"}}),
            schwimmer(3, "Lang", "Tim", "2000", 'M', {{8, "21:00,00"}, {2, " 1:30,00"}}),
        })
        .schreibe(dir->path());
    G().VeranstSatz = {};
    // 7250 exceeds 7000 and 126000 exceeds 120000, so these two are listed. 1:09,99 is 6999 and
    // stays out. The message names the event number, not the record index: record 8 appears as
    // event 6.
    EXPECT_EQ(PflichtzeitVerstoesse(*leseDetails(dir->path())),
              (QStringList{QStringLiteral("Berg, Anna: Event 1: the entry time 1:12,50 is slower than the qualifying time 1:10,00."),
                           QStringLiteral("Lang, Tim: Event 6: the entry time 21:00,00 is slower than the qualifying time 20:00,00.")}));
    Q_UNUSED(erg);
}

} // namespace
