// The page-unit primitives over the recording surface: scaling, fonts, clipping, tabs.
#include "core/documents/DruckPrimitive.h"
#include "core/documents/DruckRahmen.h"
#include "core/documents/Logo.h"
#include "core/documents/ZeichenAufzeichnung.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

struct Rundung {
    double wert;
    int erwartet;
};

TEST(DruckPrimitive, RundetHalbeZurGeradenNachbarzahl) {
    // Exact halves go to the even neighbour, for negative values too: 2.5 and 1.5 both give 2,
    // -2.5 gives -2. The pair 2.4999 and 2.5001 shows that the rule touches nothing but the exact
    // half; other values go to the nearest integer.
    const Rundung faelle[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
                              {2.4999, 2}, {2.5001, 3}, {7.0, 7}, {-7.2, -7}, {-7.6, -8}};
    for (const Rundung& f : faelle)
        EXPECT_EQ(rundeGerade(f.wert), f.erwartet) << f.wert;
}

struct Skalierung {
    int dpi;
    int wert;
    int erwartet;
};

TEST(DruckPrimitive, SkaliertNachDerAufloesungDesGeraets) {
    // The factor is dpi / 300, so page units are device units at 300 dpi. At 72 dpi it is 0.24: 45
    // becomes 10.8 and rounds to 11, 2300 becomes exactly 552. Negative offsets scale the same
    // way, -3 to -6 at 600 dpi.
    const Skalierung faelle[] = {
        {300, 45, 45}, {600, 45, 90},  {1200, 45, 180}, {150, 45, 22}, // 22.5 goes to the even 22
        {150, 3, 2},   {150, 5, 2},    {450, 1, 2},     {450, 3, 4},   // 1.5 -> 2, 4.5 -> 4
        {72, 45, 11},  {72, 2300, 552}, {600, 0, 0},    {600, -3, -6},
    };
    for (const Skalierung& f : faelle) {
        ZeichenAufzeichnung dc(f.dpi, f.dpi);
        Druck d(dc);
        // Derives the factors from the device's resolution, so it comes before the first
        // SkaliereX() or SkaliereY().
        d.BerechneSkala();
        EXPECT_EQ(d.SkaliereX(f.wert), f.erwartet) << f.dpi << " dpi, " << f.wert;
        EXPECT_EQ(d.SkaliereY(f.wert), f.erwartet) << f.dpi << " dpi, " << f.wert;
    }
    // Each axis has its own resolution.
    ZeichenAufzeichnung dc(600, 300);
    // Unequal resolutions expose swapped axes: 100 must give 200 across and 100 down, which the
    // square devices above could not tell apart.
    Druck d(dc);
    d.BerechneSkala();
    EXPECT_EQ(d.SkaliereX(100), 200);
    EXPECT_EQ(d.SkaliereY(100), 100);
}

TEST(DruckPrimitive, GeschnittenerTextBei600DpiUndSeinRechteck) {
    ZeichenAufzeichnung dc(600, 600);
    dc.beginneDokument(QStringLiteral("t"));
    Druck d(dc);
    d.BerechneSkala();
    d.SchriftInit();
    // The third argument is the right edge on the page, not a width: 1150 becomes 2300 at 600 dpi,
    // whatever x is. The box is 90 high because the normal font of 45 is doubled.
    d.TextGeschnitten(200, 600, 1150, QStringLiteral("Ein sehr langer Vereinsname"));
    // A height of 50 is 100 device units, so the second box ends at 1200 + 100 = 1300 while its
    // other edges stay put.
    d.SchriftHoehe(50);
    d.TextGeschnitten(200, 600, 1150, QStringLiteral("x"));
    const auto t = dc.alle(Zeichenschritt::TextGeschnitten);
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].x, 400);
    EXPECT_EQ(t[0].y, 1200);
    EXPECT_EQ(t[0].kasten, (Kasten{400, 1200, 2300, 1200 + 90}));
    EXPECT_EQ(t[0].schrift.hoehe, 90);
    // The clip follows the current font height.
    EXPECT_EQ(t[1].kasten, (Kasten{400, 1200, 2300, 1300}));
}

TEST(DruckPrimitive, SchriftaenderungenBehaltenDieUebrigenEigenschaften) {
    ZeichenAufzeichnung dc(600, 600);
    dc.beginneDokument(QStringLiteral("t"));
    Druck d(dc);
    d.BerechneSkala();
    d.SchriftInit();
    EXPECT_EQ(d.DruckSchrift.hoehe, 90);
    EXPECT_EQ(d.DruckSchrift.gewicht, 400);
    EXPECT_FALSE(d.DruckSchrift.unterstrichen);
    EXPECT_EQ(d.DruckSchrift.name, QStringLiteral("Arial"));

    // The lambdas in the table capture nothing, which is what lets them convert to this plain
    // function pointer.
    struct Schritt {
        void (*tu)(Druck&);
        int hoehe, gewicht;
        bool unterstrichen;
    };
    // The rows build on one another and must keep their order: each changes one property and
    // expects the rest as the row before left it. Bold set in the second row therefore survives
    // underlining and the change to the small size, until SchriftNichtFett() ends it.
    // SchriftNormal() comes last because it resets height, weight and underlining together;
    // nothing is left to test after it.
    const Schritt schritte[] = {
        {[](Druck& x) { x.SchriftGross(); }, 160, 400, false},
        {[](Druck& x) { x.SchriftFett(); }, 160, 700, false},
        {[](Druck& x) { x.SchriftUnterstrichen(); }, 160, 700, true},
        {[](Druck& x) { x.SchriftKlein(); }, 80, 700, true},
        {[](Druck& x) { x.SchriftNichtFett(); }, 80, 400, true},
        {[](Druck& x) { x.SchriftHoehe(110); }, 220, 400, true},
        {[](Druck& x) { x.SchriftNichtUnterstrichen(); }, 220, 400, false},
        {[](Druck& x) { x.SchriftNormal(); }, 90, 400, false},
    };
    for (const Schritt& s : schritte) {
        s.tu(d);
        // Drawing makes the surface record the font in force, so the checks below see what reaches
        // the device and not just the fields of DruckSchrift.
        d.TextAus(0, 0, QStringLiteral("x"));
        const Zeichenschritt& t = dc.schritte().last();
        EXPECT_EQ(t.schrift.hoehe, s.hoehe);
        EXPECT_EQ(t.schrift.gewicht, s.gewicht);
        EXPECT_EQ(t.schrift.unterstrichen, s.unterstrichen);
    }
}

TEST(DruckPrimitive, ZahlenOhneFuehrendeNullenUndLinienSkaliert) {
    ZeichenAufzeichnung dc(600, 600);
    dc.beginneDokument(QStringLiteral("t"));
    Druck d(dc);
    d.BerechneSkala();
    d.SchriftInit();
    // Zero is the edge case here: dropping leading zeros must still leave one digit.
    d.ZahlAus(10, 20, 0);
    d.ZahlAus(10, 20, 1234);
    d.ZahlAus(10, 20, -7);
    const auto t = dc.texte();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0].text, QStringLiteral("0"));
    EXPECT_EQ(t[1].text, QStringLiteral("1234"));
    EXPECT_EQ(t[2].text, QStringLiteral("-7"));
    EXPECT_EQ(t[0].x, 20);
    EXPECT_EQ(t[0].y, 40);

    // Both corners of a line or box are scaled as absolute positions: 970 becomes 1940 and 2300
    // becomes 4600.
    d.Linie(100, 970, 2300, 970);
    d.Rechteck(1, 2, 3, 4);
    d.RundesRechteck(100, 290, 2300, 960);
    const auto l = dc.alle(Zeichenschritt::Linie);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].kasten, (Kasten{200, 1940, 4600, 1940}));
    EXPECT_EQ(dc.alle(Zeichenschritt::Rechteck).at(0).kasten, (Kasten{2, 4, 6, 8}));
    const auto r = dc.alle(Zeichenschritt::RundesRechteck).at(0);
    EXPECT_EQ(r.kasten, (Kasten{200, 580, 4600, 1920}));
    // The corner ellipse scales along with the box, 50 page units giving 100 at 600 dpi.
    EXPECT_EQ(r.ellipseB, 100);
    EXPECT_EQ(r.ellipseH, 100);
}

// One text and the pieces it should be split into. A tab draws nothing itself; it shows up as the
// offset of the piece after it.
struct Tabfall {
    const char* text;
    QList<QPair<int, QString>> teile; // x offset from the start, text
};

// Eight average widths make one tab step, 8 * 18 = 144. A second tab in a row moves on from 144 to
// 288, and a text already past 144 goes to 288 at once. An empty text still produces one empty
// drawing step.
TEST(DruckPrimitive, TabsSpringenZumNaechstenStoppVomTextanfang) {
    // The recording surface's font of 45 has an average width of 18: stops every 144,
    // characters 22 wide.
    const Tabfall faelle[] = {
        {"ohne Tab", {{0, QStringLiteral("ohne Tab")}}},
        {"ab\tc", {{0, QStringLiteral("ab")}, {144, QStringLiteral("c")}}},
        {"\tX", {{144, QStringLiteral("X")}}},
        {"a\t\tb", {{0, QStringLiteral("a")}, {288, QStringLiteral("b")}}},
        {"abcdefg\tz", {{0, QStringLiteral("abcdefg")}, {288, QStringLiteral("z")}}}, // 157 wide: past the first stop
        {"", {{0, QString()}}},
    };
    for (const Tabfall& f : faelle) {
        ZeichenAufzeichnung dc;
        dc.beginneDokument(QStringLiteral("t"));
        Druck d(dc);
        d.BerechneSkala();
        d.SchriftInit();
        // The start of 150 is no multiple of 144, so stops counted from the page edge would be
        // noticed: "c" in "ab\tc" must stand at 150 + 144 = 294.
        d.TextMitTabs(150, 2360, QString::fromUtf8(f.text));
        const auto t = dc.texte();
        // The count also excludes empty pieces around a tab: "\tX" may draw "X" and nothing else.
        // It guards the index into teile as well.
        ASSERT_EQ(t.size(), f.teile.size()) << f.text;
        for (int i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i].x, 150 + f.teile[i].first) << f.text;
            EXPECT_EQ(t[i].y, 2360) << f.text;
            EXPECT_EQ(t[i].text, f.teile[i].second) << f.text;
        }
    }
}

TEST(DruckPrimitive, RechtsbuendigerTabtextSchliesstAmBezugspunktAb) {
    ZeichenAufzeichnung dc;
    dc.beginneDokument(QStringLiteral("t"));
    Druck d(dc);
    d.BerechneSkala();
    d.SchriftInit();
    // The whole text is shifted as one block: 166 wide and ending at 1000, it starts at 834, and
    // "c" stands 144 further at 978. The pieces themselves are drawn left-aligned, since aligning
    // each one to the right would move it by its own width.
    d.Ausrichten(Ausrichtung::Rechts);
    d.TextMitTabs(1000, 0, QStringLiteral("ab\tc")); // 144 + 22 wide
    const auto t = dc.texte();
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].x, 1000 - 166);
    EXPECT_EQ(t[0].ausrichtung, Ausrichtung::Links);
    EXPECT_EQ(t[1].x, 1000 - 22);
    // One more text shows that the temporary left alignment has been undone for the caller.
    d.TextAus(0, 0, QStringLiteral("danach"));
    EXPECT_EQ(dc.schritte().last().ausrichtung, Ausrichtung::Rechts);
}

TEST(DruckRahmen, AuftragMitTitelSkalaSchriftUndTransparentemHintergrund) {
    ZeichenAufzeichnung dc(600, 600);
    {
        // The inner block ends the object's life before the checks. With exactly four steps and
        // Ende as the last, the destructor must not add an abort after a regular end.
        Druckauftrag a(dc, QStringLiteral("Meldebogen"), 1, 2);
        a.druck().TextAus(10, 10, QStringLiteral("x"));
        EXPECT_EQ(a.druck().SkalaX, 2.0);
        a.Ende();
    }
    EXPECT_EQ(dc.titel(), QStringList{QStringLiteral("Meldebogen  (1/2)")});
    const auto& s = dc.schritte();
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s[1].art, Zeichenschritt::Text);
    EXPECT_TRUE(s[1].transparent);
    EXPECT_EQ(s[1].schrift.hoehe, 90);
    EXPECT_EQ(s[2].art, Zeichenschritt::Nachrichten);
    EXPECT_EQ(s[3].art, Zeichenschritt::Ende);
    EXPECT_FALSE(dc.offen());
}

TEST(DruckRahmen, AbgebrochenerAuftragWirdVerworfen) {
    ZeichenAufzeichnung dc;
    try {
        // The exception leaves before Ende() is called, so the destructor has to cancel the job
        // during unwinding; it has already run when the catch block is entered.
        Druckauftrag a(dc, QStringLiteral("Meldeliste"), 2, 3);
        throw std::runtime_error("disk");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(dc.titel(), QStringList{QStringLiteral("Meldeliste  (2/3)")});
    EXPECT_EQ(dc.schritte().last().art, Zeichenschritt::Abbruch);
    EXPECT_TRUE(dc.alle(Zeichenschritt::Ende).isEmpty());
}

TEST(DruckRahmen, LogoZweimalAusGefuelltenRechteckenInSeinemKasten) {
    for (int dpi : {300, 600}) {
        ZeichenAufzeichnung dc(dpi, dpi);
        Druckauftrag a(dc, QStringLiteral("t"), 1, 1);
        ZeichneLogo(a.druck());
        // Both resolutions are multiples of 300, so the factor is exact, 1 or 2, and no rounding
        // enters the comparisons.
        const int f = dpi / 300;
        const auto r = dc.alle(Zeichenschritt::Rechteck);
        const QList<LogoRechteck>& figur = LogoFigur();
        // Stops the test on a wrong count, because the index below assumes two complete figures
        // one after the other.
        ASSERT_EQ(r.size(), 2 * figur.size());
        for (int i = 0; i < r.size(); ++i) {
            const Zeichenschritt& s = r[i];
            EXPECT_EQ(s.pinsel, Pinsel::Schwarz);
            EXPECT_EQ(s.stift, 6 * f);
            // The same figure as the RTF documents' logo, first at x = 100, then at 1860:
            // with half the pen on either side of the edges, the ink is the figure exactly.
            const int ox = i < figur.size() ? 100 : 1860;
            const LogoRechteck& t = figur[i % figur.size()];
            // The pen is 6 units wide and adds 3 outside each edge, so the recorded box is widened
            // by that before it is compared. An edge meant for x = 110 is thus drawn at 113 when
            // it is a left one and at 107 when it is a right one.
            const Kasten tinte{s.kasten.x1 - 3 * f, s.kasten.y1 - 3 * f, s.kasten.x2 + 3 * f, s.kasten.y2 + 3 * f};
            EXPECT_EQ(tinte, (Kasten{(ox + t.links) * f, (70 + t.oben) * f, (ox + t.rechts) * f, (70 + t.unten) * f}))
                << dpi << " dpi, rectangle " << i;
            // ... and stays in the 440 x 188 box.
            EXPECT_GE(tinte.x1, ox * f);
            // The second figure reaches 1860 + 440 = 2300 at most, level with the right edge of
            // the boxes on the page.
            EXPECT_LE(tinte.x2, (ox + 440) * f);
            EXPECT_GE(tinte.y1, 70 * f);
            EXPECT_LE(tinte.y2, (70 + 188) * f);
            // Moving the edges inwards takes 6 units off each side length, so a rectangle of the
            // figure must be more than 6 wide and high or it would vanish or turn inside out.
            EXPECT_LT(s.kasten.x1, s.kasten.x2);
            EXPECT_LT(s.kasten.y1, s.kasten.y2);
        }
        // Later boxes are outlines only.
        a.druck().RundesRechteck(100, 470, 2300, 1140);
        EXPECT_EQ(dc.schritte().last().pinsel, Pinsel::Hohl);
        a.Ende();
    }
}

struct Betrag {
    double wert;
    const char* text;
};

TEST(DruckRahmen, BetraegeRechtsbuendigInZehnZeichen) {
    // The number is padded to ten characters with two decimals: "12.50" gets five blanks,
    // 1234567.89 fits exactly, and one digit more widens the field instead of being cut. A tiny
    // negative remainder must not print as "-0.00". 0.125 is exact in binary and so a true half;
    // it goes up to 0.13, unlike rundeGerade(), which would choose the even neighbour.
    const Betrag faelle[] = {
        {12.5, "     12.50 Euro"}, {0, "      0.00 Euro"},       {38.5, "     38.50 Euro"},
        {1234567.891, "1234567.89 Euro"}, {12345678.0, "12345678.00 Euro"}, // wider than 10: the field grows
        {-1e-12, "      0.00 Euro"},   // total minus parts, a hair below zero
        {-3.25, "     -3.25 Euro"},
        // Exact halves away from zero, as on the RTF form and in the dialog.
        {0.125, "      0.13 Euro"},   {-0.125, "     -0.13 Euro"},
    };
    for (const Betrag& f : faelle)
        EXPECT_EQ(BetragText(f.wert), QString::fromLatin1(f.text)) << f.wert;
}

} // namespace
} // namespace zr
