// The association list in three languages, codes to entries and back, and the display text.
#include "VerbandErwartet.h"
#include "core/club/Verband.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Win1252.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

// One language and its table of expected entries. The pointer carries no length: the tests read 69
// entries from it.
struct Sprachliste {
    char sprache;
    const test::ErwarteterEintrag* eintraege;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Sprachliste. A
// failure then names the language instead of dumping the bytes of the struct.
void PrintTo(const Sprachliste& s, std::ostream* os) { *os << s.sprache; }

class VerbandListeTest : public ::testing::TestWithParam<Sprachliste> {
protected:
    // VerbandListe is told the language, but SetzeFINAKuerzel is not, so the global one is set to
    // match the list.
    void SetUp() override { G().Sprache = GetParam().sprache; }
    // The language is global and would otherwise carry over into tests that expect it unset.
    void TearDown() override { G().Sprache = 0; }
};

TEST_P(VerbandListeTest, EveryEntryInOrderWithItsCode) {
    const QStringList liste = VerbandListe(GetParam().sprache);
    // Has to stop the test on failure, because the loop indexes 69 entries without a further
    // check.
    ASSERT_EQ(liste.size(), 69);
    for (int i = 0; i < 69; ++i) {
        const auto& e = GetParam().eintraege[i];
        EXPECT_EQ(liste[i], QString::fromUtf8(e.text)) << "entry " << i;
        const QByteArray code = VerbandCodeAusEintrag(i, liste[i], "QQQ");
        // An entry without a code of its own has a null code in the table; for it the stored code
        // passed in, here "QQQ", must come back unchanged.
        EXPECT_EQ(code, QByteArray(e.code ? e.code : "QQQ")) << "entry " << i;
    }
}

TEST_P(VerbandListeTest, StoredCodeSelectsItsEntryAgain) {
    QStringList liste = VerbandListe(GetParam().sprache);
    // SetzeFINAKuerzel may change the list it is given, so a copy is kept to show that listed
    // codes leave it alone.
    const QStringList vorher = liste;
    for (int i = 0; i < 69; ++i) {
        const auto& e = GetParam().eintraege[i];
        if (!e.code)
            continue;
        const QByteArray code(e.code);
        // The two kinds of code are looked up differently: association numbers such as "#05" by
        // number alone, federation codes such as "AUT" by searching the list.
        const int gefunden = istVerbandNummer(code) ? VerbandEintragAusCode(code) : SetzeFINAKuerzel(liste, code);
        EXPECT_EQ(gefunden, i) << e.code;
    }
    EXPECT_EQ(liste, vorher) << "a listed code must not add a custom entry";
}

// The language letter becomes the end of each test name; such names have to be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(Sprachen, VerbandListeTest,
                         ::testing::Values(Sprachliste{'D', test::ListeD}, Sprachliste{'E', test::ListeE},
                                           Sprachliste{'F', test::ListeF}),
                         [](const auto& p) { return std::string(1, p.param.sprache); });

// 0 and an unknown letter both fall back to German, and the two constants have to be valid
// positions in that list.
TEST(VerbandListe, UnsetLanguageKeepsTheDesignedGermanList) {
    EXPECT_EQ(VerbandListe(0), VerbandListe('D'));
    EXPECT_EQ(VerbandListe('X'), VerbandListe('D'));
    EXPECT_EQ(VerbandListe('D')[VerbandVorgabe], QStringLiteral("DSV - Nordrhein-Westfalen"));
    EXPECT_EQ(VerbandListe('D')[VerbandTrenner], VerbandTrennerText());
}

TEST(VerbandEintrag, NumberMapping) {
    struct Fall {
        const char* code;
        int eintrag;
    };
    // Up to #08 the entry equals the number. #16 sits at 9, between #08 and #09, which pushes #09
    // to 10 and #15 to 16; #17 is level again. #98 is entry 18, and a number without an entry
    // gives -1. One digit is enough: #5 gives 5.
    const Fall faelle[] = {{"#00", 0},  {"#08", 8},  {"#09", 10}, {"#15", 16}, {"#16", 9},
                           {"#17", 17}, {"#98", 18}, {"#18", -1}, {"#97", -1}, {"#99", -1},
                           {"#5", 5}};
    for (const Fall& f : faelle)
        EXPECT_EQ(VerbandEintragAusCode(f.code), f.eintrag) << f.code;
}

// A number that is merely unknown gives -1, but a # without a clean number after it throws:
// nothing at all, letters, trailing letters or a blank. The exception is caught by hand because
// its text is checked too: it has to name the file and the code.
TEST(VerbandEintrag, HashCodeWithoutNumberIsAClearError) {
    for (const char* code : {"#", "#ab", "#1x", "# 1"}) {
        try {
            VerbandEintragAusCode(code);
            ADD_FAILURE() << code << " accepted";
        } catch (const IoFehler& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("M_Verein.dat"))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(code))) << e.text().toStdString();
        }
    }
}

// The tests set the language themselves; resetting it here also works when an ASSERT ends one of
// them early.
class CustomEntryTest : public ::testing::Test {
protected:
    void TearDown() override { G().Sprache = 0; }
};

TEST_F(CustomEntryTest, AtMostOneCustomEntryInTheCurrentLanguage) {
    struct Fall {
        char sprache;
        const char* wort;
    };
    for (const Fall f : {Fall{'D', "andere"}, Fall{'E', "other"}, Fall{'F', "autre"}}) {
        G().Sprache = f.sprache;
        QStringList liste = VerbandListe(f.sprache);
        // The fixed entries fill positions 0 to 68, so the custom one is added at 69 and the list
        // grows to 70.
        EXPECT_EQ(SetzeFINAKuerzel(liste, "XYZ"), 69);
        ASSERT_EQ(liste.size(), 70);
        EXPECT_EQ(liste[69], QString::fromLatin1(f.wort) + QStringLiteral("   ( XYZ )"));
        // For the custom entry the code is read back from the brackets in its text: "other   ( XYZ
        // )" gives XYZ, not the stored "#00".
        EXPECT_EQ(VerbandCodeAusEintrag(69, liste[69], "#00"), QByteArray("XYZ"));
        // Another unlisted code replaces the first one.
        EXPECT_EQ(SetzeFINAKuerzel(liste, "QRS"), 69);
        ASSERT_EQ(liste.size(), 70);
        EXPECT_EQ(liste[69], QString::fromLatin1(f.wort) + QStringLiteral("   ( QRS )"));
        // A listed code selects its own entry and leaves the custom one.
        EXPECT_EQ(liste[SetzeFINAKuerzel(liste, "AUT")].contains(QStringLiteral("( AUT )")), true);
        EXPECT_EQ(liste.size(), 70);
        // Only three characters count.
        EXPECT_EQ(SetzeFINAKuerzel(liste, "ABCD"), 69);
        EXPECT_EQ(liste[69], QString::fromLatin1(f.wort) + QStringLiteral("   ( ABC )"));
    }
}

TEST_F(CustomEntryTest, StoredAustriaShownInEachLanguage) {
    struct Fall {
        char sprache;
        const char* text;
    };
    for (const Fall f : {Fall{'D', "Österreich   ( AUT )"}, Fall{'E', "Austria   ( AUT )"},
                         Fall{'F', "Autriche   ( AUT )"}}) {
        G().Sprache = f.sprache;
        QStringList liste = VerbandListe(f.sprache);
        // Looked up by code, since the position of a country may differ with the language; the
        // text at the returned position is what counts.
        const int i = SetzeFINAKuerzel(liste, "AUT");
        EXPECT_EQ(liste[i], QString::fromUtf8(f.text));
    }
}

// Positions that stand for no code return the stored one, so choosing them cannot lose it: the
// separator, -1, and a position past the list whose text has no brackets to read a code from.
TEST(VerbandCode, SeparatorAndOutOfRangeKeepTheStoredCode) {
    const QStringList liste = VerbandListe('D');
    EXPECT_EQ(VerbandCodeAusEintrag(VerbandTrenner, liste[VerbandTrenner], "#05"), QByteArray("#05"));
    EXPECT_EQ(VerbandCodeAusEintrag(-1, QString(), "#05"), QByteArray("#05"));
    EXPECT_EQ(VerbandCodeAusEintrag(70, QStringLiteral("ohne Klammer"), "AUT"), QByteArray("AUT"));
}

TEST(VerbandText, EveryCode) {
    struct Fall {
        const char* code;
        const char* text; // UTF-8; stored as Windows-1252
    };
    // The bracketed number is the code plus one, so #00 shows [01] and #98 shows [99]. A number
    // that belongs to no association gives an empty text, while a code without # is quoted as it
    // is, even when it is empty.
    const Fall faelle[] = {
        {"#00", "DSV - Baden [01]"},
        {"#01", "DSV - Bayern [02]"},
        {"#02", "DSV - Berlin [03]"},
        {"#03", "DSV - Brandenburg [04]"},
        {"#04", "DSV - Bremen [05]"},
        {"#05", "DSV - Hamburg [06]"},
        {"#06", "DSV - Hessen [07]"},
        {"#07", "DSV - Mecklenburg/Vorpommern [08]"},
        {"#08", "DSV - Niedersachsen [09]"},
        {"#09", "DSV - Rheinland [10]"},
        {"#10", "DSV - Saarland [11]"},
        {"#11", "DSV - Sachsen [12]"},
        {"#12", "DSV - Sachsen-Anhalt [13]"},
        {"#13", "DSV - Schleswig-Holstein [14]"},
        {"#14", "DSV - Südwest [15]"},
        {"#15", "DSV - Thüringen [16]"},
        {"#16", "DSV - Nordrhein-Westfalen [17]"},
        {"#17", "DSV - Württemberg [18]"},
        {"#98", "Auswahlmannschaft DSV, LGrp. etc. [99]"},
        {"#18", ""},
        {"#99", ""},
        {"#50", ""},
        {"AUT", "FINA-Code:  \"AUT\""},
        {"XYZ", "FINA-Code:  \"XYZ\""},
        {"", "FINA-Code:  \"\""},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(ausCp1252(VerbandText(f.code)), QString::fromUtf8(f.text)) << f.code;
    // Stored as Windows-1252: the u-umlaut is one byte.
    EXPECT_EQ(VerbandText("#14"), QByteArray("DSV - S\xFC" "dwest [15]"));
}

TEST(VerbandText, EveryListedFederationHasItsOfficialNumber) {
    // The display text names the federation of the list entry with the code plus one.
    const QStringList liste = VerbandListe('D');
    for (int i = 0; i <= VerbandAuswahlteam; ++i) {
        // An empty stored code is passed in, so an entry without a code of its own would give an
        // empty one and fail the comparison below.
        const QByteArray code = VerbandCodeAusEintrag(i, liste[i], {});
        // Entry 9 has the code #16, so its text must end in [17]: the official number follows the
        // code, not the position in the list. Below it is padded to two digits, 1 becoming 01.
        const int amtlich = code.mid(1).toInt() + 1;
        EXPECT_EQ(ausCp1252(VerbandText(code)),
                  liste[i] + QStringLiteral(" [%1]").arg(amtlich, 2, 10, QLatin1Char('0')))
            << code.constData();
    }
}

TEST(VerbandText, ReadsTheClubRecordAndRefusesABrokenCode) {
    // Without an argument, VerbandText takes the code from the global club record.
    G().VereinSatz.setVerband("#16");
    EXPECT_EQ(VerbandText(), QByteArray("DSV - Nordrhein-Westfalen [17]"));
    G().VereinSatz.setVerband("#x6");
    EXPECT_THROW(VerbandText(), IoFehler);
    // Clears the global record, so that the broken code does not reach later tests; a failed
    // EXPECT_THROW does not skip this line.
    G().VereinSatz = {};
}

} // namespace
} // namespace zr
