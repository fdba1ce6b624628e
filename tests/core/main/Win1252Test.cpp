/*
 * Checks the way between QString and the one-byte code page Windows-1252. nachCp1252 and ausCp1252
 * convert, istCp1252 tells beforehand whether a text fits, and passeAnCp1252 turns any text into
 * one that fits while recording what it replaced and what it dropped.
 */
#include "core/main/Win1252.h"

#include <gtest/gtest.h>

using namespace zr;

TEST(Win1252, RoundTripOfGermanAndFrenchLettersAndEuro) {
    const QString s = QString::fromUtf8("Müller Straße Élodie €„“ œ");
    const QByteArray b = nachCp1252(s);
    // One byte per character, so position 21 is the euro sign in both forms.
    EXPECT_EQ(b.size(), s.size());
    EXPECT_EQ(static_cast<unsigned char>(b.at(1)), 0xFC);
    EXPECT_EQ(static_cast<unsigned char>(b.at(21)), 0x80);
    EXPECT_EQ(ausCp1252(b), s);
}

TEST(Win1252, RefusesWhatItCannotStore) {
    EXPECT_TRUE(istCp1252(QString::fromUtf8("Zoë Ångström")));
    EXPECT_FALSE(istCp1252(QString::fromUtf8("Łukasz")));
    EXPECT_FALSE(istCp1252(QString::fromUtf8("日本")));
    // The substitute looks like a real question mark, so a loss can only be noticed by asking
    // istCp1252 first.
    EXPECT_EQ(nachCp1252(QString::fromUtf8("Ł")), QByteArray("?"));
}

// Characters the files cannot store, with the plain form a volunteer would write instead.
struct Einfach {
    const char* eingabe;
    const char* text;
    QStringList ersetzt;
    const char* verworfen;
};

class Cp1252Einfach : public ::testing::TestWithParam<Einfach> {};

TEST_P(Cp1252Einfach, MapsWhatHasAPlainFormAndDropsTheRest) {
    const Einfach& e = GetParam();
    const Cp1252Anpassung a = passeAnCp1252(QString::fromUtf8(e.eingabe));
    EXPECT_EQ(a.text, QString::fromUtf8(e.text));
    EXPECT_EQ(a.ersetzt, e.ersetzt);
    EXPECT_EQ(a.verworfen, QString::fromUtf8(e.verworfen));
    EXPECT_TRUE(istCp1252(a.text));
    // Either kind of change counts; *e.verworfen is true when the string is not empty.
    EXPECT_EQ(a.geaendert(), !e.ersetzt.isEmpty() || *e.verworfen);
}

// Each replacement is listed once, in order of first appearance: ő occurs three times in the
// second row but gives one entry, while ű and Ű count separately. Spaces around dropped words
// stay, and the emoji, two QChar units long, is dropped and reported whole.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Cp1252Einfach,
    ::testing::Values(
        Einfach{"Łukasiewicz", "Lukasiewicz", {QString::fromUtf8("Ł→L")}, ""},
        Einfach{"Erdős Győző", "Erdös Gyözö", {QString::fromUtf8("ő→ö")}, ""},
        Einfach{"Szűcs Ű", "Szücs Ü", {QString::fromUtf8("ű→ü"), QString::fromUtf8("Ű→Ü")}, ""},
        Einfach{"Ștefănescu Țiriac", "Stefanescu Tiriac",
                {QString::fromUtf8("Ș→S"), QString::fromUtf8("ă→a"), QString::fromUtf8("Ț→T")}, ""},
        Einfach{"Dvořák Čech Đoković", "Dvorák Cech Dokovic",
                {QString::fromUtf8("ř→r"), QString::fromUtf8("Č→C"), QString::fromUtf8("Đ→D"),
                 QString::fromUtf8("ć→c")},
                ""},
        // Already storable: typographic quotes and dashes, š and ž, the euro sign.
        Einfach{"„Neptun“ – ‚SV‘ — Šimić’s € ž", "„Neptun“ – ‚SV‘ — Šimic’s € ž", {QString::fromUtf8("ć→c")}, ""},
        Einfach{"a‐b‑c−d", "a-b-c-d", {QString::fromUtf8("‐→-"), QString::fromUtf8("‑→-"), QString::fromUtf8("−→-")}, ""},
        Einfach{"Иван 日本 😀x", "  x", {}, "Иван日本\xF0\x9F\x98\x80"},
        Einfach{"", "", {}, ""}));

TEST(Win1252, PlainFormOfOneCharacter) {
    EXPECT_EQ(einfacheCp1252Form(QChar(0x0142)), QChar(u'l'));
    EXPECT_EQ(einfacheCp1252Form(QChar(u'ä')), QChar(u'ä'));
    // A null character means there is no plain form; a storable one comes back unchanged.
    EXPECT_TRUE(einfacheCp1252Form(QChar(0x0416)).isNull()); // Ж
    EXPECT_TRUE(einfacheCp1252Form(QChar(0x0081)).isNull()); // undefined in the code page
}
