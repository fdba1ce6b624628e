/*
 * Checks that the details of a competition survive being written to a directory and read back, and
 * that damaged text is refused with a message that helps to find the spot. One function builds a
 * filled sample and another compares two samples field by field; the round trip uses both. The
 * tests for line breaks and damage parse text in memory, where the file name serves only the
 * messages. Qualifying times are whole hundredths of a second and have their own conversion tests.
 */
#include "core/details/Wettkampfdetails.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace zr;

namespace {

// The fields are set to values that differ from an empty object, so one that the writer or reader
// drops shows up. A new field belongs here and in gleich, or the round trip will not cover it.
Wettkampfdetails voll() {
    Wettkampfdetails d;
    d.definition = QStringLiteral("DSV8");
    d.ort = QStringLiteral("Köln-Süd");
    d.nation = QStringLiteral("GER");
    d.bahnlaenge = QStringLiteral("50");
    d.zeitmessung = QStringLiteral("AUTOMATISCH");
    d.lastschrift = true;
    d.meldeschlussDatum = QDate(2027, 1, 10);
    d.meldeschlussZeit = QTime(18, 0);
    d.formate = {Exportformat::Dsv8, Exportformat::Lenex};
    // The second section has only its start time. The two null times must come back as null and
    // not as midnight.
    d.abschnitte = {{1, QTime(9, 0), QTime(8, 0), QTime(8, 30)}, {2, QTime(14, 30), {}, {}}};
    d.wettkaempfe = {{1, QStringLiteral("V"), QStringLiteral("GL"), QStringLiteral("PRE"), 1001},
                     {2, QStringLiteral("F"), QStringLiteral("BE"), QStringLiteral("FIN"), 0}};
    // 7050 is 1:10.50. The second time, 360000 + 61, is one hour and 0.61 seconds, so the hour
    // part is covered as well.
    d.pflichtzeiten = {{1, 'W', 2010, 2012, 7050}, {2, 'X', 0, 0, 360000 + 61}};
    return d;
}

void gleich(const Wettkampfdetails& a, const Wettkampfdetails& b) {
    EXPECT_EQ(a.definition, b.definition);
    EXPECT_EQ(a.ort, b.ort);
    EXPECT_EQ(a.nation, b.nation);
    EXPECT_EQ(a.bahnlaenge, b.bahnlaenge);
    EXPECT_EQ(a.zeitmessung, b.zeitmessung);
    EXPECT_EQ(a.lastschrift, b.lastschrift);
    EXPECT_EQ(a.meldeschlussDatum, b.meldeschlussDatum);
    EXPECT_EQ(a.meldeschlussZeit, b.meldeschlussZeit);
    EXPECT_EQ(a.formate, b.formate);
    // ASSERT leaves gleich when the lengths differ, so the loop cannot index past the shorter
    // list. It does not end the calling test.
    ASSERT_EQ(a.abschnitte.size(), b.abschnitte.size());
    for (qsizetype i = 0; i < a.abschnitte.size(); ++i) {
        EXPECT_EQ(a.abschnitte[i].nr, b.abschnitte[i].nr);
        EXPECT_EQ(a.abschnitte[i].anfangszeit, b.abschnitte[i].anfangszeit);
        EXPECT_EQ(a.abschnitte[i].einlass, b.abschnitte[i].einlass);
        EXPECT_EQ(a.abschnitte[i].kampfrichtersitzung, b.abschnitte[i].kampfrichtersitzung);
    }
    ASSERT_EQ(a.wettkaempfe.size(), b.wettkaempfe.size());
    for (qsizetype i = 0; i < a.wettkaempfe.size(); ++i) {
        EXPECT_EQ(a.wettkaempfe[i].index, b.wettkaempfe[i].index);
        EXPECT_EQ(a.wettkaempfe[i].art, b.wettkaempfe[i].art);
        EXPECT_EQ(a.wettkaempfe[i].ausuebung, b.wettkaempfe[i].ausuebung);
        EXPECT_EQ(a.wettkaempfe[i].runde, b.wettkaempfe[i].runde);
        EXPECT_EQ(a.wettkaempfe[i].lenexEventId, b.wettkaempfe[i].lenexEventId);
    }
    ASSERT_EQ(a.pflichtzeiten.size(), b.pflichtzeiten.size());
    for (qsizetype i = 0; i < a.pflichtzeiten.size(); ++i) {
        EXPECT_EQ(a.pflichtzeiten[i].index, b.pflichtzeiten[i].index);
        EXPECT_EQ(a.pflichtzeiten[i].geschlecht, b.pflichtzeiten[i].geschlecht);
        EXPECT_EQ(a.pflichtzeiten[i].jahrgangVon, b.pflichtzeiten[i].jahrgangVon);
        EXPECT_EQ(a.pflichtzeiten[i].jahrgangBis, b.pflichtzeiten[i].jahrgangBis);
        EXPECT_EQ(a.pflichtzeiten[i].hundertstel, b.pflichtzeiten[i].hundertstel);
    }
}

} // namespace

TEST(Wettkampfdetails, WrittenFileReadsBackWholeAndNoneMeansFormat5Defaults) {
    auto dir = test::tempDir();
    EXPECT_FALSE(leseDetails(dir->path()).has_value());
    const Wettkampfdetails leer;
    // The list of formats itself stays empty; the fallback to Dsv5 is made by gewaehlteFormate.
    EXPECT_EQ(leer.gewaehlteFormate(), QList<Exportformat>{Exportformat::Dsv5});

    schreibeDetails(dir->path(), voll());
    const auto back = leseDetails(dir->path());
    ASSERT_TRUE(back.has_value());
    gleich(*back, voll());
    EXPECT_EQ(back->wettkampf(2)->runde, QStringLiteral("FIN"));
    EXPECT_EQ(back->abschnitt(2)->anfangszeit, QTime(14, 30));
    // The lookup goes by the section's number, and an unknown number gives a null pointer.
    EXPECT_EQ(back->abschnitt(3), nullptr);
}

TEST(Wettkampfdetails, LineBreaksInAFreeTextStayOnTheirLine) {
    Wettkampfdetails d;
    // If the break were written as it is, the rest would be read as a line of its own and set the
    // formats. CR and LF each become a blank, which gives the two blanks expected below.
    d.ort = QStringLiteral("Bonn\r\nFormate=lenex");
    const Wettkampfdetails back = parseDetails(detailsText(d), QStringLiteral("Details.ini"));
    EXPECT_EQ(back.ort, QStringLiteral("Bonn  Formate=lenex"));
    EXPECT_TRUE(back.formate.isEmpty());
}

TEST(Wettkampfdetails, DamagedFilesAreRefusedNamingFileAndLine) {
    struct Fall {
        const char* text;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {"Ort=Bonn\n", "line 1"},
        {"# Zoriroda Wettkampfdetails 1\nOrt Bonn\n", "line 2"},
        {"# Zoriroda Wettkampfdetails 1\nFormate=5,9\n", "\"9\""},
        {"# Zoriroda Wettkampfdetails 1\n\nAbschnitt=1;25:00;;\n", "line 3"},
        {"# Zoriroda Wettkampfdetails 1\nPflichtzeit=1;D;0;0;00:01:00,00\n", "Pflichtzeit"},
        {"# Zoriroda Wettkampfdetails 1\nPflichtzeit=1;M;0;0;00:61:00,00\n", "00:61:00,00"},
        {"# Zoriroda Wettkampfdetails 1\nMeldeschluss=2027-02-30\n", "Meldeschluss"},
        {"# Zoriroda Wettkampfdetails 1\nWettkampf=x;V;GL;PRE;0\n", "Wettkampf"},
    };
    G().Sprache = 'E';
    for (const Fall& f : faelle) {
        try {
            parseDetails(QByteArray(f.text), QStringLiteral("/x/Details.ini"));
            ADD_FAILURE() << f.text;
        } catch (const IoFehler& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("/x/Details.ini"))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(f.erwartet))) << e.text().toStdString();
        }
    }
    G().Sprache = 0;
}

TEST(Wettkampfdetails, QualifyingTimeTexts) {
    EXPECT_EQ(pflichtzeitText(7050), QStringLiteral("00:01:10,50"));
    // 720000 + 30000 + 3 hundredths are 2 hours, 5 minutes and 0.03 seconds.
    EXPECT_EQ(pflichtzeitText(360000 * 2 + 6000 * 5 + 3), QStringLiteral("02:05:00,03"));
    // A dot is read like the comma that the writer uses: 360000 + 39 * 6000 + 5999 = 599999. The
    // text below lacks the hours and is refused.
    EXPECT_EQ(pflichtzeitAusText(QStringLiteral("01:39:59.99")), 599999);
    EXPECT_FALSE(pflichtzeitAusText(QStringLiteral("1:05,30")).has_value());
}
