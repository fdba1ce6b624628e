// The printed entry form over the recording surface: every text at its place and font.
#include "core/documents/DruckKopien.h"
#include "core/documents/DruckMeldebogen.h"
#include "core/documents/ZeichenAufzeichnung.h"
#include "core/main/Fehler.h"
#include "DruckTestdaten.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zr {
namespace {

using test::Testprogramm;

// The numbers must match those of the alignment type in the recording, because the test compares
// them with int(s->ausrichtung).
constexpr int L = 0, M = 1, R = 2; // alignment
// One expected text of the form, with position and height in page units at 300 dpi. The text is
// UTF-8 and is converted before it is compared.
struct Zeile {
    int x, y, hoehe;
    bool fett, unterstrichen;
    int ausrichtung;
    int rechts; // right clip edge in page units, 0 for unclipped text
    const char* text;
};

// The form of the standard test program (DruckTestdaten.h), at 300 dpi.
const Zeile kBogen[] = {
    {1200, 70, 110, true, false, M, 0, "Meldebogen"},
    {1200, 180, 45, false, false, M, 0, "Entering-Form"},
    {1200, 225, 45, false, false, M, 0, "Formulaire de inscription"},
    // where the entries go
    {200, 500, 40, false, false, L, 0, "an / to / à"},
    {200, 600, 50, false, false, L, 1150, "Kreisschwimmverband Musterstadt"},
    {200, 650, 50, false, false, L, 1150, "Meldestelle Frau Beispiel"},
    {200, 700, 50, false, false, L, 1150, "Am Bad 1"},
    {200, 800, 50, true, false, L, 1150, "12345 Musterstadt"},
    {200, 850, 50, true, false, L, 1150, "Deutschland"},
    {200, 990, 45, false, false, L, 0, "Tel.:"},
    {350, 990, 45, false, false, L, 1150, "0123 45678"},
    {200, 1035, 45, false, false, L, 0, "Fax:"},
    {350, 1035, 45, false, false, L, 1150, "0123 45679"},
    {200, 1080, 45, false, false, L, 0, "eMail:"},
    {350, 1080, 45, false, false, L, 1150, "meldung@example.org"},
    // the entering club
    {1300, 500, 40, false, false, L, 0, "von / from / de"},
    {1300, 600, 50, false, false, L, 2250, "SV Blau-Weiß e.V."},
    {1300, 650, 50, false, false, L, 2250, "Herr Trainer"},
    {1300, 700, 50, false, false, L, 2250, "Beckenweg 7"},
    {1300, 800, 50, true, false, L, 2250, "54321 Köln"},
    {1300, 850, 50, true, false, L, 2250, "Deutschland"},
    {1300, 990, 45, false, false, L, 0, "Tel.:"},
    {1450, 990, 45, false, false, L, 2250, "0221 1111"},
    {1300, 1035, 45, false, false, L, 0, "Fax:"},
    {1450, 1035, 45, false, false, L, 2250, "0221 2222"},
    {1300, 1080, 45, false, false, L, 0, "eMail:"},
    {1450, 1080, 45, false, false, L, 2250, "sv@example.org"},
    {1300, 900, 45, false, false, L, 0, "DSV - Nordrhein-Westfalen [17]   ID: 1234"},
    // competition, files, entries, fees
    {150, 1190, 45, true, false, L, 0, "Veranstaltung"},
    {150, 1350, 45, true, false, L, 0, "Datei"},
    {150, 1705, 45, true, false, L, 0, "Meldungen"},
    {150, 2010, 45, true, false, L, 0, "Meldegeld"},
    {1000, 1705, 45, false, false, L, 0, "Einzelmeldungen"},
    {1000, 1800, 45, false, false, L, 0, "Staffelmeldungen"},
    {1000, 1895, 45, false, false, L, 0, "Pauschale"},
    {150, 1235, 40, false, false, L, 0, "Competition"},
    {150, 1275, 40, false, false, L, 0, "Organisation"},
    {150, 1395, 40, false, false, L, 0, "File"},
    {150, 1435, 40, false, false, L, 0, "Fichier"},
    {150, 1750, 40, false, false, L, 0, "Entries"},
    {150, 1790, 40, false, false, L, 0, "Inscriptions"},
    {1000, 1750, 40, false, false, L, 0, "individual entries / inscriptions individuelles"},
    {1000, 1845, 40, false, false, L, 0, "relay-entries / inscriptions de relais"},
    {1000, 1940, 40, false, false, L, 0, "flat-rate / somme forfaitaire"},
    {150, 2055, 40, false, false, L, 0, "Entering-Fee"},
    {150, 2095, 40, false, false, L, 0, "Droits d'inscription"},
    {650, 1395, 40, false, false, L, 0, "( gepackte Zip-Datei / packed Zip-File / Zip-Fichier empaquetier )"},
    {650, 1545, 40, false, false, L, 0, "( Meldungen / Entries / Annonces )"},
    {650, 1635, 40, false, false, L, 0, "( Meldebogen / Entering-Form / Formulaire des inscriptions )"},
    {600, 1450, 40, false, true, L, 0, "Inhalt / Contents / Contenu"},
    {600, 1190, 45, false, false, L, 0, "Internationales Pfingstschwimmfest"},
    {600, 1235, 45, false, false, L, 0, "12.05.2001  -  13.05.2001"},
    {600, 1280, 45, false, false, L, 0, "Köln Sporthalle"},
    {600, 1350, 45, true, false, L, 0, "010513-KoelnSporthalle-Me-SVBlau-Weisse.V..Zip"},
    {600, 1500, 45, true, false, L, 0, "010513-KoelnSporthalle-Me-SVBlau-Weisse.V..DSV"},
    {600, 1590, 45, false, false, L, 0, "MeldeBogen.rtf"},
    // counts and amounts
    {970, 1705, 45, false, false, R, 0, "3"},
    {970, 1800, 45, false, false, R, 0, "4"},
    {970, 1895, 45, false, false, R, 0, "1"},
    {2200, 1705, 45, false, false, R, 0, "     13.50 Euro"},
    {2200, 1800, 45, false, false, R, 0, "     20.00 Euro"},
    {2200, 1895, 45, false, false, R, 0, "     25.00 Euro"},
    {2200, 2055, 45, false, false, R, 0, "     58.50 Euro"},
    // date, signature, remarks
    {500, 3200, 40, false, false, M, 0, "Datum / Date / Date"},
    {1800, 3200, 40, false, false, M, 0, "Unterschrift / Signature / Signature"},
    {150, 2205, 45, true, false, L, 0, "Bemerkungen"},
    {150, 2250, 40, false, false, L, 0, "Comments"},
    {150, 2290, 40, false, false, L, 0, "Remarques"},
    {150, 2360, 45, false, false, L, 0, "Wir kommen mit dem Bus."},
    {150, 2405, 45, false, false, L, 0, "Ankunft"},
    {438, 2405, 45, false, false, L, 0, "gegen 9 Uhr"}, // after the tab: 7 characters pass the first stop
    {150, 2810, 45, true, false, L, 0,
     "Versicherung gemäß deutscher Wettkampf-Bestimmungen :   Alle gemeldeten Aktiven und Mannschaften"},
    {150, 2855, 45, true, false, L, 0, "-  können ihre Sportgesundheit nachweisen."},
    {150, 2900, 45, true, false, L, 0, "-  besitzen Startrecht."},
    {150, 2945, 45, true, false, L, 0, "-  haben die Lizenzbestimmungen ihres Verbandes erfüllt."},
};

// Text and position must both match, since texts such as "Tel.:" and "Deutschland" appear on both
// sides of the form. The result points into the list passed in, so the caller must keep that list
// alive; it is null when nothing matches.
const Zeichenschritt* finde(const QList<Zeichenschritt>& texte, const QString& text, int x, int y) {
    for (const Zeichenschritt& s : texte)
        if (s.text == text && s.x == x && s.y == y)
            return &s;
    return nullptr;
}

// Works in two directions: first every line of the table must be found in the recording, then
// every recorded text must be in the table. The first pass alone would miss surplus texts.
TEST(DruckMeldebogen, JederTextAnSeinerStelleInSeinerSchrift) {
    Testprogramm p;
    ZeichenAufzeichnung dc;
    DruckeMeldebogen(dc, test::laufDaten(), 1, 2);
    // Kept in a variable because the pointers returned by finde refer to its elements.
    const auto texte = dc.texte();
    for (const Zeile& z : kBogen) {
        const QString text = QString::fromUtf8(z.text);
        const Zeichenschritt* s = finde(texte, text, z.x, z.y);
        // ASSERT, because the checks after it dereference the pointer.
        ASSERT_NE(s, nullptr) << "missing at (" << z.x << ", " << z.y << "): " << z.text;
        EXPECT_EQ(s->schrift.hoehe, z.hoehe) << z.text;
        EXPECT_EQ(s->schrift.fett(), z.fett) << z.text;
        EXPECT_EQ(s->schrift.unterstrichen, z.unterstrichen) << z.text;
        EXPECT_EQ(int(s->ausrichtung), z.ausrichtung) << z.text;
        // A clipped text must carry its clip box, which is as high as the font. The recipient's
        // first line at (200, 600) with height 50 and edge 1150 gives the box 200, 600, 1150, 650.
        if (z.rechts) {
            EXPECT_EQ(s->art, Zeichenschritt::TextGeschnitten) << z.text;
            EXPECT_EQ(s->kasten, (Kasten{z.x, z.y, z.rechts, z.y + z.hoehe})) << z.text;
        } else {
            EXPECT_EQ(s->art, Zeichenschritt::Text) << z.text;
        }
    }
    // Nothing else is written, apart from the eight remark lines the memo does not have.
    int leer = 0;
    for (const Zeichenschritt& s : texte) {
        if (s.text.isEmpty()) {
            ++leer;
            EXPECT_EQ(s.x, 150);
            // The remarks have ten lines, 45 units apart from 2360, and the memo fills the first
            // two. leer is already counted up here, so the first empty line is expected at 2360 +
            // 90 = 2450 and the eighth at 2360 + 405 = 2765.
            EXPECT_EQ(s.y, 2360 + 45 * (leer + 1));
            continue;
        }
        bool bekannt = false;
        // The position is compared along with the text, so a known text printed a second time at
        // another place is reported too.
        for (const Zeile& z : kBogen)
            bekannt = bekannt || (QString::fromUtf8(z.text) == s.text && z.x == s.x && z.y == s.y);
        EXPECT_TRUE(bekannt) << "unexpected text at (" << s.x << ", " << s.y << "): " << s.text.toStdString();
    }
    EXPECT_EQ(leer, 8);
    // The last two arguments of the call, copy 1 of 2, appear in the title of the job.
    EXPECT_EQ(dc.titel(), QStringList{QStringLiteral("Meldebogen  (1/2)")});
    EXPECT_EQ(dc.seiten(1), 1);
    EXPECT_TRUE(texte.first().transparent);
}

TEST(DruckMeldebogen, KaestenUndLinien) {
    Testprogramm p;
    ZeichenAufzeichnung dc;
    DruckeMeldebogen(dc, test::laufDaten(), 1, 1);
    QList<Kasten> kaesten;
    for (const Zeichenschritt& s : dc.alle(Zeichenschritt::RundesRechteck)) {
        kaesten.append(s.kasten);
        EXPECT_EQ(s.ellipseB, 50);
        EXPECT_EQ(s.ellipseH, 50);
        EXPECT_EQ(s.pinsel, Pinsel::Hohl);
        EXPECT_EQ(s.stift, 6);
    }
    // The lists are compared in order, so this is also the order of drawing: the remarks box comes
    // last although it lies above the signature box.
    const QList<Kasten> boxen{{100, 470, 2300, 1140}, {100, 1180, 2300, 2155}, {100, 3045, 2300, 3260},
                              {100, 2195, 2300, 3005}};
    EXPECT_EQ(kaesten, boxen);
    QList<Kasten> linien;
    for (const Zeichenschritt& s : dc.alle(Zeichenschritt::Linie))
        linien.append(s.kasten);
    // The first line is the upright one at x = 1200, which splits the top box into recipient and
    // club. The other five run across the full width from 100 to 2300.
    const QList<Kasten> erwartet{{1200, 470, 1200, 1140}, {100, 970, 2300, 970},   {100, 1340, 2300, 1340},
                                 {100, 1695, 2300, 1695}, {100, 2000, 2300, 2000}, {100, 2350, 2300, 2350}};
    EXPECT_EQ(linien, erwartet);
    // The logo comes first, in filled rectangles, before any text.
    const auto& s = dc.schritte();
    // -1 means not found. The first text is kept once it is set, while the rectangle index moves
    // on to the last one.
    int ersterText = -1, letztesRechteck = -1;
    for (int i = 0; i < s.size(); ++i) {
        if ((s[i].art == Zeichenschritt::Text || s[i].art == Zeichenschritt::TextGeschnitten) && ersterText < 0)
            ersterText = i;
        if (s[i].art == Zeichenschritt::Rechteck)
            letztesRechteck = i;
    }
    // Needed for the next check: without any rectangle the index would stay at -1 and pass as
    // lying before the first text.
    EXPECT_GE(letztesRechteck, 0);
    EXPECT_LT(letztesRechteck, ersterText);
}

// Runs the same form on two surfaces and compares the recordings step by step. Positions, boxes,
// font heights and pen widths must all double; a measure left unscaled, such as a pen still 6 wide
// instead of 12, fails here.
TEST(DruckMeldebogen, Bei600DpiAllesDoppelt) {
    Testprogramm p;
    ZeichenAufzeichnung dc300;
    ZeichenAufzeichnung dc600(600, 600);
    DruckeMeldebogen(dc300, test::laufDaten(), 1, 1);
    DruckeMeldebogen(dc600, test::laufDaten(), 1, 1);
    const auto& a = dc300.schritte();
    const auto& b = dc600.schritte();
    // The loop uses one index for both recordings, so their lengths must agree first.
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        EXPECT_EQ(b[i].art, a[i].art) << i;
        EXPECT_EQ(b[i].text, a[i].text) << i;
        EXPECT_EQ(b[i].x, 2 * a[i].x) << i;
        EXPECT_EQ(b[i].y, 2 * a[i].y) << i;
        EXPECT_EQ(b[i].kasten, (Kasten{2 * a[i].kasten.x1, 2 * a[i].kasten.y1, 2 * a[i].kasten.x2, 2 * a[i].kasten.y2}))
            << i;
        EXPECT_EQ(b[i].schrift.hoehe, 2 * a[i].schrift.hoehe) << i;
        EXPECT_EQ(b[i].stift, 2 * a[i].stift) << i;
    }
}

TEST(DruckMeldebogen, LeereFelderUndLangeBemerkungen) {
    Testprogramm p;
    // An empty PLZ leaves the joining blank; a foreign nation shows its FINA code.
    p.setzeVereine(test::verein("An", "", "", "", "Wien", "", "", "", ""),
                   test::verein("Von", "", "", "", "", "", "", "", "", "AUT", "0000"));
    TLaufDaten lauf = test::laufDaten();
    // The first remark is longer than a line may be and is cut to 255 characters. The second has
    // blanks at both ends, which must be printed as they are.
    lauf.Bemerkungen = {QByteArray(300, 'x'), QByteArray("  eingerueckt  ")};
    // With no insurance texts the fixed parts of those lines, the three blanks and the dash, are
    // still printed at their usual places.
    lauf.Versicherungen.clear();
    ZeichenAufzeichnung dc;
    DruckeMeldebogen(dc, lauf, 1, 1);
    const auto texte = dc.texte();
    // Postcode and town are joined with a blank between them, so an empty postcode gives " Wien"
    // with the blank in front.
    EXPECT_NE(finde(texte, QStringLiteral(" Wien"), 200, 800), nullptr);
    EXPECT_NE(finde(texte, QStringLiteral("FINA-Code:  \"AUT\"   ID: 0000"), 1300, 900), nullptr);
    EXPECT_NE(finde(texte, QString(255, QLatin1Char('x')), 150, 2360), nullptr);
    EXPECT_NE(finde(texte, QStringLiteral("  eingerueckt  "), 150, 2405), nullptr); // not trimmed
    EXPECT_NE(finde(texte, QStringLiteral("   "), 150, 2810), nullptr);
    EXPECT_NE(finde(texte, QStringLiteral("- "), 150, 2945), nullptr);
}

TEST(DruckMeldebogen, FehlendeDateiDrucktNichts) {
    // One file is missing at a time. The test program is built anew in each round, so the file
    // removed before is there again.
    for (const char* datei : {"Veranst.Tit", "m_Verein.dat", "WkTitel.dat"}) {
        Testprogramm p;
        // If the removal failed, the form would print normally and the test would blame the wrong
        // thing.
        ASSERT_TRUE(QFile::remove(p.pfad() + QLatin1Char('/') + QLatin1String(datei)));
        ZeichenAufzeichnung dc;
        try {
            DruckeMeldebogen(dc, test::laufDaten(), 1, 1);
            ADD_FAILURE() << "no error for a missing " << datei;
        } catch (const IoFehler& e) {
            // Upper and lower case are ignored because the message may spell the file name
            // differently from the list above.
            EXPECT_TRUE(e.text().contains(QLatin1String(datei), Qt::CaseInsensitive)) << e.text().toStdString();
        }
        // No job was begun at all, so the files must be read before the printer job opens. Reading
        // them later would leave a started job behind when one is missing.
        EXPECT_EQ(dc.auftraege(), 0) << datei;
    }
}

// The club's association text is made before the job begins, like every file read.
TEST(DruckMeldebogen, DamagedAssociationCodePrintsNothing) {
    Testprogramm p;
    // The sending club gets "#" alone as its association code, without the digits that belong to
    // it.
    p.setzeVereine(test::verein("An", "", "", "1", "Ort", "", "", "", ""),
                   test::verein("Von", "", "", "1", "Ort", "", "", "", "", "#", "1"));
    ZeichenAufzeichnung dc;
    EXPECT_THROW(DruckeMeldebogen(dc, test::laufDaten(), 1, 1), IoFehler);
    EXPECT_EQ(dc.auftraege(), 0);
}

TEST(DruckKopien, DreiKopienSindSechsAuftraegeInDerReihenfolge) {
    Testprogramm p;
    p.setzeSchwimmer({test::schwimmer(1, "Muster", "Max", "1990", "111", {1, 2})});
    TLaufDaten lauf = test::laufDaten();
    // Each copy is two jobs, a form followed by its list, so three copies make six.
    lauf.Kopien = 3;
    ZeichenAufzeichnung dc;
    DruckeKopien(dc, lauf);
    const QStringList erwartet{
        QStringLiteral("Meldebogen  (1/3)"), QStringLiteral("Meldeliste  (1/3)"), QStringLiteral("Meldebogen  (2/3)"),
        QStringLiteral("Meldeliste  (2/3)"), QStringLiteral("Meldebogen  (3/3)"), QStringLiteral("Meldeliste  (3/3)")};
    EXPECT_EQ(dc.titel(), erwartet);
    EXPECT_EQ(dc.alle(Zeichenschritt::Ende).size(), 6);
    // Every job that was begun has also been ended.
    EXPECT_FALSE(dc.offen());
    // Messages are let through between a form and its list.
    const auto& s = dc.schritte();
    int zwischen = 0;
    // The loop starts at 1 and stops one short of the end because each step is looked at together
    // with both of its neighbours.
    for (int i = 1; i + 1 < s.size(); ++i)
        if (s[i].art == Zeichenschritt::Nachrichten && s[i - 1].art == Zeichenschritt::Ende &&
            s[i + 1].art == Zeichenschritt::Beginn && s[i + 1].text.startsWith(QLatin1String("Meldeliste")))
            ++zwischen;
    // One such step for each copy. The gap between a list and the next form is not counted, since
    // the job that begins there is not a "Meldeliste".
    EXPECT_EQ(zwischen, 3);
    // Every copy carries the same content.
    EXPECT_EQ(dc.texte(1).size(), dc.texte(3).size());
    // Jobs are numbered from 1, so odd numbers are forms and even ones lists. Only the number of
    // texts is compared here, not the texts themselves.
    EXPECT_EQ(dc.texte(2).size(), dc.texte(6).size());
}

TEST(DruckKopien, EineKopieUndEinFehlerMittendrin) {
    Testprogramm p;
    TLaufDaten lauf = test::laufDaten();
    ZeichenAufzeichnung eins;
    DruckeKopien(eins, lauf);
    // The test data ask for a single copy unless Kopien is changed, which the (1/1) in both titles
    // shows.
    EXPECT_EQ(eins.titel(), (QStringList{QStringLiteral("Meldebogen  (1/1)"), QStringLiteral("Meldeliste  (1/1)")}));

    // Without Kari.Dat the list cannot be read: the form of copy 1 is out, nothing after it.
    ASSERT_TRUE(QFile::remove(p.pfad() + QStringLiteral("/Kari.Dat")));
    // Two copies are asked for, so the titles below prove that the error ends the whole run and
    // not just the first copy.
    lauf.Kopien = 2;
    ZeichenAufzeichnung dc;
    EXPECT_THROW(DruckeKopien(dc, lauf), IoFehler);
    EXPECT_EQ(dc.titel(), QStringList{QStringLiteral("Meldebogen  (1/2)")});
    // The form's job ended properly before the error, and the list's job never began. The error
    // therefore leaves no job open, which the next line confirms.
    EXPECT_EQ(dc.alle(Zeichenschritt::Ende).size(), 1);
    EXPECT_FALSE(dc.offen());
}

} // namespace
} // namespace zr
