// The printed entry list over the recording surface: header, lines, page breaks, page count.
#include "core/documents/DruckMeldeliste.h"
#include "core/documents/ZeichenAufzeichnung.h"
#include "core/main/Fehler.h"
#include "DruckTestdaten.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

using test::Testprogramm;

// The pointer stays valid until the next call (texte() hands out a copy).
const Zeichenschritt* finde(const ZeichenAufzeichnung& dc, const QString& text, int x, int y, int seite = 1) {
    // A static list keeps the copied steps alive after the return; a pointer into a local copy
    // would dangle. Two results cannot be held side by side, because a second call replaces the
    // list the first pointer refers to.
    static QList<Zeichenschritt> texte;
    texte = dc.texte();
    for (const Zeichenschritt& s : texte)
        if (s.text == text && s.x == x && s.y == y && s.seite == seite)
            return &s;
    return nullptr;
}

// Matches on the text alone, across pages and positions, so it can show that a name is absent (0)
// or that a heading is not repeated (1). finde() looks at one exact spot and could not show
// either.
int anzahl(const ZeichenAufzeichnung& dc, const QString& text) {
    int n = 0;
    for (const Zeichenschritt& s : dc.texte())
        n += s.text == text;
    return n;
}

// Compared with int(s->ausrichtung) below, so these numbers have to follow the numeric order of
// the alignment enumeration.
constexpr int L = 0, M = 1, R = 2;
struct Zeile {
    int x, y, hoehe;
    bool fett;
    int ausrichtung;
    int rechts; // clip edge, 0 when not clipped
    const char* text;
};

// Rows may stand in any order, since each is looked up by text and position. Page number and page
// count are both "1" here and differ by x alone, 400 and 700. The second heading lies at 1135
// because the first takes 90 from 1000 and one blank line of 45 follows it.
const Zeile kKopf[] = {
    {1200, 70, 110, true, M, 0, "Meldeliste"},
    {1200, 180, 45, false, M, 0, "Entering-List"},
    {1200, 225, 45, false, M, 0, "Liste d'inscriptions"},
    {200, 310, 50, false, L, 1150, "SV Blau-Weiß e.V."},
    {200, 360, 50, false, L, 1150, "Herr Trainer"},
    {200, 410, 50, false, L, 1150, "Beckenweg 7"},
    {200, 460, 50, true, L, 1150, "54321 Köln"},
    {200, 510, 50, true, L, 1150, "Deutschland"},
    {1300, 315, 45, false, L, 0, "Tel.:"},
    {1450, 315, 45, false, L, 2250, "0221 1111"},
    {1300, 365, 45, false, L, 0, "Fax:"},
    {1450, 365, 45, false, L, 2250, "0221 2222"},
    {1300, 415, 45, false, L, 0, "eMail:"},
    {1450, 415, 45, false, L, 2250, "sv@example.org"},
    {1300, 510, 45, false, L, 0, "DSV - Nordrhein-Westfalen [17]   ID: 1234"},
    {200, 610, 45, false, L, 0, "Veranstaltung"},
    {200, 660, 40, false, L, 0, "Competition"},
    {200, 710, 40, false, L, 0, "Organisation"},
    {600, 610, 45, false, L, 0, "Internationales Pfingstschwimmfest"},
    {600, 660, 45, false, L, 0, "12.05.2001  -  13.05.2001"},
    {600, 710, 45, false, L, 0, "Köln Sporthalle"},
    {200, 810, 45, false, L, 0, "Seite"},
    {500, 810, 45, false, L, 0, "von"},
    {400, 838, 80, false, M, 0, "1"},
    {700, 838, 80, false, M, 0, "1"},
    {1800, 810, 45, false, M, 0, "Wk-Nr."},
    {2110, 810, 45, false, M, 0, "Meldezeit"},
    {1800, 855, 40, false, M, 0, "Event-No"},
    {1800, 900, 40, false, M, 0, "No de compétition"},
    {2110, 855, 40, false, M, 0, "Entering Time"},
    {2110, 900, 40, false, M, 0, "temps d'inscription"},
    {200, 855, 40, false, L, 0, "Page"},
    {500, 855, 40, false, L, 0, "from"},
    {200, 900, 40, false, L, 0, "Page"},
    {500, 900, 40, false, L, 0, "sur"},
    // no officials, no entries: the two headings alone
    {150, 1000, 45, true, L, 0, "Kampfrichter / Officials / Arbitres"},
    {150, 1135, 45, true, L, 0, "Meldungen / Entries / Inscriptions"},
};

// Each expected text is checked for place, font and clipping, and the final count then rules out
// additional output, which the lookups alone would not notice.
TEST(DruckMeldeliste, LeereListeKopfUndZweiUeberschriften) {
    Testprogramm p;
    ZeichenAufzeichnung dc;
    TLaufDaten lauf = test::laufDaten();
    lauf.AnzahlEinzelstarts = lauf.AnzahlStaffelstarts = 0;
    DruckeMeldeliste(dc, lauf, 2, 3);
    EXPECT_EQ(dc.titel(), QStringList{QStringLiteral("Meldeliste  (2/3)")});
    EXPECT_EQ(dc.seiten(1), 1);
    for (const Zeile& z : kKopf) {
        // The literals hold umlauts and accents in UTF-8; read as Latin-1, "Köln" would become
        // five characters and match nothing.
        const Zeichenschritt* s = finde(dc, QString::fromUtf8(z.text), z.x, z.y);
        // Has to be an ASSERT, since s is dereferenced in the checks that follow.
        ASSERT_NE(s, nullptr) << "missing at (" << z.x << ", " << z.y << "): " << z.text;
        EXPECT_EQ(s->schrift.hoehe, z.hoehe) << z.text;
        EXPECT_EQ(s->schrift.fett(), z.fett) << z.text;
        EXPECT_EQ(int(s->ausrichtung), z.ausrichtung) << z.text;
        EXPECT_EQ(s->schrift.unterstrichen, z.y >= 1000) << z.text;
        // The clip box of a text ends one font height below its top: the club name at y = 310 with
        // height 50 gives {200, 310, 1150, 360}.
        if (z.rechts)
            EXPECT_EQ(s->kasten, (Kasten{z.x, z.y, z.rechts, z.y + z.hoehe})) << z.text;
        else
            EXPECT_EQ(s->art, Zeichenschritt::Text) << z.text;
    }
    EXPECT_EQ(dc.texte().size(), int(std::size(kKopf)));
    // Rounded header box and its three lines.
    const auto box = dc.alle(Zeichenschritt::RundesRechteck);
    ASSERT_EQ(box.size(), 1);
    EXPECT_EQ(box[0].kasten, (Kasten{100, 290, 2300, 960}));
    EXPECT_EQ(box[0].ellipseB, 50);
    EXPECT_EQ(box[0].pinsel, Pinsel::Hohl);
    QList<Kasten> linien;
    for (const Zeichenschritt& s : dc.alle(Zeichenschritt::Linie))
        linien.append(s.kasten);
    // Comparing whole lists fixes the drawing order too: the vertical divider at x = 1200 first,
    // then the separators at y = 580 and y = 770.
    EXPECT_EQ(linien, (QList<Kasten>{{1200, 290, 1200, 580}, {100, 580, 2300, 580}, {100, 770, 2300, 770}}));
}

TEST(DruckMeldeliste, KampfrichterSchwimmerUndStaffelnInIhrenSpalten) {
    Testprogramm p;
    // The second official has no sections; the label is still expected, followed by blanks alone.
    p.setzeKampfrichter({test::kampfrichter("Schmidt, Anna", 2, {1, 3}), test::kampfrichter("Ohne Einsatz", 1, {})});
    // Names carry stray blanks on purpose: "  Muster " and "Max " must come out as "Muster, Max".
    // A zero in the first slot drops the whole swimmer even though event 4 follows, while a later
    // zero skips just that slot.
    p.setzeSchwimmer({
        test::schwimmer(-1, "Geloescht", "Gerd", "1980", "9", {1}),      // deleted: not listed
        test::schwimmer(1, "  Muster ", "Max ", "1990", "12345", {3, 0, 5}), // slot 2 empty: skipped
        test::schwimmer(2, "Ohne", "Erste", "1991", "7", {0, 4}),         // first slot empty: not listed
    });
    p.setzeStaffeln({test::staffel(1, 2, " Jugend A ", {7})});
    ZeichenAufzeichnung dc;
    DruckeMeldeliste(dc, test::laufDaten(), 1, 1);

    struct Erwartet {
        int x, y;
        int ausrichtung;
        int rechts;
        const char* text;
    };
    // Traced by y: officials at 1090 and 1135, a blank line, the heading at 1225 and, 90 further
    // down, the first entry at 1315. The swimmer's two events use 1315 and 1360, 1405 stays blank,
    // and the relay starts at 1450. Swimmers' times end at x = 2190, relay times at 2180.
    const Erwartet faelle[] = {
        {200, 1090, L, 0, "Schmidt, Anna"},
        {800, 1090, L, 0, "( Gruppe 2 )"},
        {1100, 1090, L, 0, "Abschnitte: 1, 3"},
        {200, 1135, L, 0, "Ohne Einsatz"},
        {800, 1135, L, 0, "( Gruppe 1 )"},
        {1100, 1135, L, 0, "Abschnitte:   "},
        {150, 1225, L, 0, "Meldungen / Entries / Inscriptions"},
        {200, 1315, L, 1150, "Muster, Max"},
        {1200, 1315, L, 0, "(1990)   ID: 12345"},
        {1830, 1315, R, 0, "3"},
        {2190, 1315, R, 0, " 1:05,37"},
        {1830, 1360, R, 0, "5"},
        {2190, 1360, R, 0, " 1:05,37"},
        {200, 1450, L, 1150, "Mannschaft / Team / Équipe 2"},
        {1200, 1450, L, 0, "(Jugend A)"},
        {1830, 1450, R, 0, "7"},
        {2180, 1450, R, 0, " 4:10,00"},
    };
    for (const Erwartet& f : faelle) {
        const Zeichenschritt* s = finde(dc, QString::fromUtf8(f.text), f.x, f.y);
        ASSERT_NE(s, nullptr) << "missing at (" << f.x << ", " << f.y << "): " << f.text;
        EXPECT_EQ(int(s->ausrichtung), f.ausrichtung) << f.text;
        EXPECT_EQ(s->schrift.hoehe, 45) << f.text;
        EXPECT_EQ(s->schrift.fett(), f.y == 1225) << f.text;
        EXPECT_EQ(s->schrift.unterstrichen, f.y == 1225) << f.text;
        if (f.rechts) {
            EXPECT_EQ(s->kasten, (Kasten{f.x, f.y, f.rechts, f.y + 45})) << f.text;
        }
    }
    EXPECT_EQ(anzahl(dc, QStringLiteral("Geloescht, Gerd")), 0);
    EXPECT_EQ(anzahl(dc, QStringLiteral("Ohne, Erste")), 0);
    // The header, the officials' heading, and the rows above (the entries' heading among them).
    EXPECT_EQ(dc.texte().size(), int(std::size(kKopf)) - 1 + int(std::size(faelle)));
}

// Swimmers A and B of 20 events fill page 1 to y = 3115, where C's header stands.
void dreiSchwimmer(Testprogramm& p, int eventsC) {
    // Without officials the first swimmer starts at 1225. Twenty event lines and a blank one take
    // 21 * 45 = 945, which puts B at 2170 and C at 3115. A changed line height or heading position
    // moves C and upsets the page break tests built on it. D has a single event and shows where
    // the list resumes after C's block.
    p.setzeSchwimmer({test::schwimmer(1, "Anna", "A", "1990", "111", test::wkFolge(20)),
                      test::schwimmer(2, "Bert", "B", "1991", "222", test::wkFolge(20)),
                      test::schwimmer(3, "Carla", "C", "1992", "333", test::wkFolge(eventsC)),
                      test::schwimmer(4, "Dora", "D", "1993", "444", {9})});
}

TEST(DruckMeldeliste, ViertesEreignisAufDerWiederholtenKopfzeileDerZweitenSeite) {
    Testprogramm p;
    dreiSchwimmer(p, 20);
    TLaufDaten lauf = test::laufDaten();
    // The page estimate rests on these counts plus a fixed 4, not on the records: 4 + 61 + 0 + 4 =
    // 69. The 61 starts are three times 20 events and Dora's one.
    lauf.AnzahlSchwimmerStaffeln = 4;
    lauf.AnzahlEinzelstarts = 61;
    lauf.AnzahlStaffelstarts = 0; // c = 69: two pages
    ZeichenAufzeichnung dc;
    DruckeMeldeliste(dc, lauf, 1, 1);
    ASSERT_EQ(dc.seiten(1), 2);
    // C's first three events fit at 3115, 3160 and 3205. The next line would start at 3250, beyond
    // the limit of 3215, so event 4 has to open page 2.
    EXPECT_NE(finde(dc, QStringLiteral("Carla, C"), 200, 3115), nullptr);
    EXPECT_NE(finde(dc, QStringLiteral("(1992)   ID: 333"), 1200, 3115), nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(finde(dc, QString::number(i + 1), 1830, 3115 + 45 * i), nullptr) << i;
    // Page 2: the header again (page 2 of 2), the name and the year without "ID: ".
    EXPECT_NE(finde(dc, QStringLiteral("2"), 400, 838, 2), nullptr);
    EXPECT_NE(finde(dc, QStringLiteral("2"), 700, 838, 2), nullptr);
    EXPECT_NE(finde(dc, QStringLiteral("Carla, C"), 200, 1000, 2), nullptr);
    EXPECT_NE(finde(dc, QStringLiteral("(1992)   333"), 1200, 1000, 2), nullptr);
    EXPECT_NE(finde(dc, QStringLiteral("4"), 1830, 1000, 2), nullptr);
    // Events 4 to 20 take 17 lines, the last of them 16 steps below 1000. The 17th step stays
    // blank and Dora follows on the 18th.
    EXPECT_NE(finde(dc, QStringLiteral("20"), 1830, 1000 + 16 * 45, 2), nullptr);
    EXPECT_NE(finde(dc, QStringLiteral("Dora, D"), 200, 1000 + 18 * 45, 2), nullptr);
    // The headings are not repeated, and nothing on page 1 lies below the break.
    EXPECT_EQ(anzahl(dc, QStringLiteral("Meldungen / Entries / Inscriptions")), 1);
    for (const Zeichenschritt& s : dc.texte()) {
        if (s.seite == 1) {
            EXPECT_LE(s.y, 3205) << s.text.toStdString();
        }
    }
}

TEST(DruckMeldeliste, KeineWiederholteKopfzeileWennDerNaechstePlatzLeerIst) {
    Testprogramm p;
    // With three events C's block ends exactly on the last line of page 1. The break then falls
    // between two blocks, where a repeated name would stand above no events at all.
    dreiSchwimmer(p, 3);
    TLaufDaten lauf = test::laufDaten();
    lauf.AnzahlSchwimmerStaffeln = 4;
    // The starts again match the records, 20 + 20 + 3 + 1 = 44, and the estimate is 4 + 44 + 0 + 4
    // = 52.
    lauf.AnzahlEinzelstarts = 44; // c = 52: two pages
    lauf.AnzahlStaffelstarts = 0;
    ZeichenAufzeichnung dc;
    DruckeMeldeliste(dc, lauf, 1, 1);
    ASSERT_EQ(dc.seiten(1), 2);
    EXPECT_EQ(anzahl(dc, QStringLiteral("Carla, C")), 1);
    EXPECT_NE(finde(dc, QStringLiteral("3"), 1830, 3205), nullptr);
    // The empty line after the block is the first line of page 2.
    EXPECT_NE(finde(dc, QStringLiteral("Dora, D"), 200, 1045, 2), nullptr);
}

TEST(DruckMeldeliste, LetzteGeplanteSeiteWaechstUeber3215Hinaus) {
    Testprogramm p;
    dreiSchwimmer(p, 20);
    TLaufDaten lauf = test::laufDaten();
    // Zero counts leave an estimate of 4, hence one planned page. The last planned page takes all
    // remaining lines instead of breaking, however far down they run.
    lauf.AnzahlSchwimmerStaffeln = lauf.AnzahlEinzelstarts = lauf.AnzahlStaffelstarts = lauf.AnzahlKampfrichter = 0;
    ZeichenAufzeichnung dc;
    DruckeMeldeliste(dc, lauf, 1, 1);
    EXPECT_EQ(dc.seiten(1), 1);
    EXPECT_TRUE(dc.alle(Zeichenschritt::NeueSeite).isEmpty());
    // 3115 + 3 * 45 = 3250 is the very line that moves to page 2 when two pages are planned.
    EXPECT_NE(finde(dc, QStringLiteral("4"), 1830, 3250), nullptr);
    EXPECT_NE(finde(dc, QStringLiteral("20"), 1830, 3115 + 19 * 45), nullptr);
    EXPECT_NE(finde(dc, QStringLiteral("Dora, D"), 200, 3115 + 21 * 45), nullptr);
    EXPECT_EQ(anzahl(dc, QStringLiteral("Carla, C")), 1);
}

TEST(DruckMeldeliste, ZuGrosseSchaetzungZeigtTrotzdemAlleGeplantenSeiten) {
    Testprogramm p;
    p.setzeSchwimmer({test::schwimmer(1, "Anna", "A", "1990", "111", {1})});
    TLaufDaten lauf = test::laufDaten();
    // 200 + 0 + 7 + 4 = 211. The header shows the planned number of pages, so "5" appears although
    // the one entry fills a single page.
    lauf.AnzahlSchwimmerStaffeln = 200; // c = 211: five pages planned
    lauf.AnzahlEinzelstarts = 0;
    lauf.AnzahlStaffelstarts = 7;
    ZeichenAufzeichnung dc;
    DruckeMeldeliste(dc, lauf, 1, 1);
    EXPECT_EQ(dc.seiten(1), 1);
    EXPECT_NE(finde(dc, QStringLiteral("5"), 700, 838), nullptr);
}

TEST(DruckMeldeliste, SeitenwechselMittenInDenKampfrichtern) {
    Testprogramm p;
    QList<TKampfrichterRecord> k;
    // The temporary byte array lives until the end of the full expression, so the pointer from
    // constData() stays valid while kampfrichter() runs.
    for (int i = 0; i < 60; ++i)
        k.append(test::kampfrichter(QByteArray("Kari " + QByteArray::number(i)).constData(), 1, {1}));
    p.setzeKampfrichter(k);
    TLaufDaten lauf = test::laufDaten();
    // The 7 comes from the 3 individual and 4 relay starts that laufDaten() sets.
    lauf.AnzahlKampfrichter = 60; // c = 60 + 7 + 4 = 71: two pages
    ZeichenAufzeichnung dc;
    DruckeMeldeliste(dc, lauf, 1, 1);
    ASSERT_EQ(dc.seiten(1), 2);
    // The 48th official ends at 3250: the 49th opens page 2.
    EXPECT_NE(finde(dc, QStringLiteral("Kari 47"), 200, 1090 + 47 * 45, 1), nullptr);
    EXPECT_NE(finde(dc, QStringLiteral("Kari 48"), 200, 1000, 2), nullptr);
    // Kari 48 to Kari 59 take 12 lines from 1000, so the next free line is 1540; one blank line
    // puts the heading at 1585.
    EXPECT_NE(finde(dc, QStringLiteral("Meldungen / Entries / Inscriptions"), 150, 1000 + 12 * 45 + 45, 2), nullptr);
}

TEST(DruckMeldeliste, ZeitenMitStundenInAnzeigeform) {
    Testprogramm p;
    TVeranstaltungRecord v;
    v.setTitelzeile1("Langstrecke");
    v.setZeitenMitStunden(true);
    p.setzeVeranstaltung(v);
    p.setzeSchwimmer({test::schwimmer(1, "Lang", "L", "1980", "1", {2}, "A0530,00")});
    // setzeVeranstaltung() has also filled this global. Left in place, it could supply the hours
    // flag and the test would pass without the file being read.
    G().VeranstSatz = TVeranstaltungRecord{}; // the list reads the header itself
    ZeichenAufzeichnung dc;
    DruckeMeldeliste(dc, test::laufDaten(), 1, 1);
    // The stored "A0530,00" must appear with its hour written out. Without officials the first
    // entry line is at 1135 + 90 = 1225.
    EXPECT_NE(finde(dc, QStringLiteral(" 1:05:30,00"), 2190, 1225), nullptr);
}

TEST(DruckMeldeliste, WettkampfJenseitsDerTabelleDrucktNichts) {
    Testprogramm p;
    // Event 1 is valid and stands before 25, so a list that printed while checking would already
    // have opened a job. The job count of zero at the end shows that the error comes first.
    p.setzeSchwimmer({test::schwimmer(1, "Anna", "A", "1990", "111", {1, 25})});
    ZeichenAufzeichnung dc;
    try {
        DruckeMeldeliste(dc, test::laufDaten(), 1, 1);
        // Records the failure without leaving the test, so the job count below is still checked.
        ADD_FAILURE() << "no error for event index 25 of 20";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("WkTitel"), Qt::CaseInsensitive)) << e.text().toStdString();
    }
    EXPECT_EQ(dc.auftraege(), 0);
}

} // namespace
} // namespace zr
