/*
 * Checks how a typed time is turned into its display form, judged, reduced to digits and converted
 * to the stored form and back. Two tables of Fall rows, one per time format, run through
 * pruefeTabelle, which also watches the messages collected in g. The format is a flag in the
 * global competition record and not a parameter, so a test sets it with format() before calling
 * the functions that depend on it.
 */
#include "core/entries/Zeit.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "support/Hinweisprotokoll.h"
#include "core/main/Win1252.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace zr;

namespace {

class ZeitTest : public ::testing::Test {
protected:
    void SetUp() override {
        G().zuruecksetzen();
        G().Sprache = 'D';
    }
    void TearDown() override { G().zuruecksetzen(); }
    static void format(bool lang) { G().VeranstSatz.setZeitenMitStunden(lang); }
    test::Hinweisprotokoll g;
};

// One row per typed input: what the mask reads back, the display form, whether it is valid,
// and for valid rows the digits of the display form and the stored form.
struct Fall {
    const char* eingabe;
    const char* anzeige;
    bool gueltig;
    const char* ziffern; // ZeitInZiffern(anzeige)
    QByteArray gespeichert;
};

// A trailing blank is dropped, a leading zero or missing first digit becomes a blank, and the six
// places split two by two: "10537" gives " 1", "05", "37". Minutes may reach 99, seconds only 59,
// so "59999" fails with 99 seconds.
const Fall kKurz[] = {
    {"10537", " 1:05,37", true, "10537", " 1:05,37"},
    {"010537", " 1:05,37", true, "10537", " 1:05,37"},
    {"10537 ", " 1:05,37", true, "10537", " 1:05,37"},
    {"123456", "12:34,56", true, "123456", "12:34,56"},
    {"123000", "12:30,00", true, "123000", "12:30,00"},
    {"00000 ", " 0:00,00", true, "00000", " 0:00,00"},
    {"995999", "99:59,99", true, "995999", "99:59,99"},
    {"59999", " 5:99,99", false, nullptr, {}},
    {"17537", " 1:75,37", false, nullptr, {}},
    {"006000", " 0:60,00", false, nullptr, {}},
    // Texts the mask cannot produce are refused, not read beyond their end.
    {"1a537", " 1:a5,37", false, nullptr, {}},
    {"123", " 1:23,", false, nullptr, {}},
    {"", " :,", false, nullptr, {}},
};

// The stored form packs the hours into one character, 64 plus the hours: 1 is 'A', 12 is 'L' and
// 99 is the byte 0xA3. With both colons gone it has eight characters like the short form. The
// literal "\xA3" is split from its digits because the hex escape would otherwise swallow them.
const Fall kLang[] = {
    {"1234567", " 1:23:45,67", true, "1234567", "A2345,67"},
    {"01234567", " 1:23:45,67", true, "1234567", "A2345,67"},
    {"1234567 ", " 1:23:45,67", true, "1234567", "A2345,67"},
    {"1053000", " 1:05:30,00", true, "1053000", "A0530,00"},
    {"12000000", "12:00:00,00", true, "12000000", "L0000,00"},
    {"0000000 ", " 0:00:00,00", true, "0000000", "@0000,00"},
    {"99595999", "99:59:59,99", true, "99595999", QByteArray("\xA3" "5959,99")},
    {"12634567", "12:63:45,67", false, nullptr, {}},
    {"1236700", " 1:23:67,00", false, nullptr, {}},
    {"1605900", " 1:60:59,00", false, nullptr, {}},
    {"x234567", " x:23:45,67", false, nullptr, {}},
    {"12345", " 1:23:45,", false, nullptr, {}},
};

void pruefeTabelle(const Fall* begin, const Fall* end, test::Hinweisprotokoll& g) {
    for (const Fall* f = begin; f != end; ++f) {
        SCOPED_TRACE(f->eingabe);
        // Messages of the preceding row would spoil the counts below.
        g.vergiss();
        // The silent check formats and judges alike and tells nobody.
        QByteArray still = f->eingabe;
        EXPECT_EQ(FormatiereZeiteingabe(still), f->gueltig);
        EXPECT_EQ(still, QByteArray(f->anzeige));
        EXPECT_EQ(g.gezeigt.size(), 0u);
        EXPECT_TRUE(g.hilfe.isEmpty());
        // Both functions rewrite their argument, so the second check needs a fresh copy of the
        // input.
        QByteArray text = f->eingabe;
        EXPECT_EQ(PruefeZeiteingabe(text), f->gueltig);
        EXPECT_EQ(text, QByteArray(f->anzeige));
        if (f->gueltig) {
            EXPECT_EQ(g.gezeigt.size(), 0u);
            EXPECT_TRUE(g.hilfe.isEmpty());
            EXPECT_EQ(ZeitInZiffern(text), QByteArray(f->ziffern));
            EXPECT_EQ(ZeitSpeicherform(text), f->gespeichert);
            EXPECT_EQ(ZeitAnzeigeform(f->gespeichert), text);
            // The editing digits typed again give the same time.
            QByteArray nochmal = ZeitInZiffern(text);
            EXPECT_TRUE(PruefeZeiteingabe(nochmal));
            EXPECT_EQ(nochmal, text);
        } else {
            // ASSERT, because reading element 0 of an empty list below would be undefined.
            ASSERT_EQ(g.gezeigt.size(), 1u);
            const test::Hinweis& h = g.gezeigt[0];
            EXPECT_EQ(h.text, QStringLiteral("Syntax-Error !\n\n\"") + QString::fromLatin1(f->anzeige) +
                                  QStringLiteral("\""));
            EXPECT_EQ(h.anzahl, 2);
            EXPECT_EQ(h.vorgabe, 1);
            EXPECT_EQ(h.knoepfe[0], KnopfOK);
            EXPECT_EQ(h.knoepfe[1], KnopfHelp);
            EXPECT_EQ(h.typ, 'E');
            EXPECT_EQ(g.hilfe, QStringList{QStringLiteral("Zeiteingabe")});
        }
    }
}

} // namespace

TEST_F(ZeitTest, KurzesFormat) {
    format(false);
    pruefeTabelle(std::begin(kKurz), std::end(kKurz), g);
    EXPECT_EQ(Nullzeit(), QByteArray(" 0:00,00"));
    // Six places stand before the first semicolon here and eight in the long format, the length of
    // the longest inputs in each table.
    EXPECT_EQ(ZeitMaske(), QByteArray("000009;1;_"));
}

TEST_F(ZeitTest, LangesFormat) {
    format(true);
    pruefeTabelle(std::begin(kLang), std::end(kLang), g);
    EXPECT_EQ(Nullzeit(), QByteArray(" 0:00:00,00"));
    EXPECT_EQ(ZeitMaske(), QByteArray("00000009;1;_"));
}

TEST_F(ZeitTest, SyntaxErrorTextIsTheSameInEveryLanguageAndHelpOpensWhicheverButton) {
    format(false);
    for (char sprache : {'D', 'E', 'F', char(0)}) {
        for (quint8 knopf : {KnopfOK, KnopfHelp}) { // OK, or Help (which closes nothing)
            G().Sprache = sprache;
            g.vergiss();
            g.drueckeImmer(knopf);
            QByteArray text = "17537";
            EXPECT_FALSE(PruefeZeiteingabe(text));
            ASSERT_EQ(g.gezeigt.size(), 1u);
            // Confirms that the recorder really pressed this button, so that the two rounds are
            // not the same case.
            EXPECT_EQ(g.gezeigt[0].antwort, ergebnisVon(knopf));
            EXPECT_EQ(g.gezeigt[0].text, QStringLiteral("Syntax-Error !\n\n\" 1:75,37\""));
            EXPECT_EQ(g.hilfe, QStringList{QStringLiteral("Zeiteingabe")});
        }
    }
}

// Nothing is parsed in the short format: even the long stored form "A0530,00" and plain junk pass
// through both ways.
TEST_F(ZeitTest, ShortFormatStoresAndShowsTheTextUnchanged) {
    format(false);
    for (const char* s : {" 1:05,37", "A0530,00", "", "junk"}) {
        EXPECT_EQ(ZeitSpeicherform(s), QByteArray(s));
        EXPECT_EQ(ZeitAnzeigeform(s), QByteArray(s));
    }
}

TEST_F(ZeitTest, LongFormatHoursThatAreNoNumberRaiseAClearError) {
    format(true);
    for (const char* s : {"xx:05:30,00", ":05:30,00", ""}) {
        try {
            ZeitSpeicherform(s);
            FAIL() << s;
        } catch (const IoFehler& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("Stundenzahl"))) << e.what();
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(s))) << e.what();
        }
    }
    // The opposite direction accepts an empty text and raises nothing.
    EXPECT_EQ(ZeitAnzeigeform(QByteArray()), QByteArray());
}

// A tab is not a blank here, so "\tab " loses its last character only.
TEST(EntferneLeerzeichen, RemovesBlanksOnlyAtBothEnds) {
    const struct {
        const char* ein;
        const char* aus;
    } faelle[] = {
        {"  ab  ", "ab"}, {"   ", ""}, {"", ""}, {" a b ", "a b"}, {"\tab ", "\tab"}, {" ab\t", "ab\t"},
        {"x", "x"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(EntferneLeerzeichen(f.ein), QByteArray(f.aus)) << f.ein;
}
