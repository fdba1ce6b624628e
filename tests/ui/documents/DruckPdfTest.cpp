// Real output: both printouts through QPrinter to PDF, read back with poppler's tools.
#include "../../core/documents/DruckTestdaten.h"
#include "PdfPruefung.h"
#include "core/documents/DruckKopien.h"
#include "core/documents/DruckMeldebogen.h"
#include "core/documents/DruckMeldeliste.h"
#include "core/main/Fehler.h"
#include "ui/documents/DruckerGeraet.h"
#include "ui/documents/PainterGeraet.h"
#include "ui/documents/PdfAuftraege.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinter>
#include <QtTest>

using namespace zr;
using namespace zr::test;

namespace {

// One page unit is 1/300 inch, which is 0.24 points: x = 1200 lies 288 points, or 4 inches, right
// of the printable area's edge.
constexpr double kPunkt = 72.0 / 300.0; // points per page unit

// A PDF printer like a real one: A4, margins, so that page units count from the printable area.
struct PdfDrucker {
    // The left and top margins are kept in points as well, because the tests add them to page
    // units to get positions on the sheet: 10 mm become 28.35 points.
    PdfDrucker(const QString& datei, int dpi, double randLinksMm, double randObenMm) : printer(QPrinter::HighResolution) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(datei);
        printer.setResolution(dpi);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(randLinksMm, randObenMm, 5, 5), QPageLayout::Millimeter));
        links = randLinksMm / 25.4 * 72;
        oben = randObenMm / 25.4 * 72;
    }
    QPrinter printer;
    double links, oben; // points
};

enum Bezug { Links, Mitte, Rechts };
// One expected word. The position is given in page units from the printable area, so the same
// table serves any margins and resolution; pruefeWoerter converts it to points.
struct Erwartung {
    const char* wort;
    int seite;
    int x; // page units: the word's left edge, centre or right edge
    Bezug bezug;
    int y;     // top of the text cell
    int zelle; // cell height
};

// Used for failure messages: it lists each place where the word was found, on whichever page, so
// that a shifted word can be told from a missing one.
QString beschreibe(const QList<Wort>& woerter, const QString& text) {
    QStringList r;
    for (const Wort& w : woerter)
        if (w.text == text)
            r << QStringLiteral("p%1 (%2, %3)-(%4, %5)").arg(w.seite).arg(w.xMin).arg(w.yMin).arg(w.xMax).arg(w.yMax);
    return r.isEmpty() ? QStringLiteral("none") : r.join(QStringLiteral("; "));
}

// Every expected word stands where the layout puts it, scaled to the page.
void pruefeWoerter(const PdfText& t, const QList<Erwartung>& erwartet, double links, double oben) {
    // This is checked first, since a failed pdftotext run leaves the word list empty and each word
    // would be reported as missing.
    QVERIFY2(t.fehler.isEmpty(), qPrintable(t.fehler));
    for (const Erwartung& e : erwartet) {
        const QString text = QString::fromUtf8(e.wort);
        const double y = oben + e.y * kPunkt;
        const Wort* gefunden = nullptr;
        // The page and the height, within 2 points, select the word. There is no break, so of
        // several equal words on one line the last one in the PDF's word order counts.
        for (const Wort& w : t.woerter)
            if (w.text == text && w.seite == e.seite && qAbs(w.yMin - y) < 2.0)
                gefunden = &w;
        // The check returns on failure, so the pointer is valid in the lines below.
        QVERIFY2(gefunden, qPrintable(QStringLiteral("\"%1\" not found near y = %2 on page %3; found: %4")
                                          .arg(text)
                                          .arg(y)
                                          .arg(e.seite)
                                          .arg(beschreibe(t.woerter, text))));
        // The edge that the layout fixes is the one compared. For centred or right-aligned text
        // the left edge depends on the font's widths and says little.
        const double x = e.bezug == Links   ? gefunden->xMin
                         : e.bezug == Mitte ? (gefunden->xMin + gefunden->xMax) / 2
                                            : gefunden->xMax;
        // With a left margin of 10 mm, x = 1200 is expected at 28.35 + 288 = 316.35 points.
        const double soll = links + e.x * kPunkt;
        QVERIFY2(qAbs(x - soll) < 1.5, qPrintable(QStringLiteral("\"%1\" at x = %2, expected %3").arg(text).arg(x).arg(soll)));
        // The text cell is as high as the font height asks.
        QVERIFY2(qAbs((gefunden->yMax - gefunden->yMin) - e.zelle * kPunkt) < 1.5,
                 qPrintable(QStringLiteral("\"%1\" is %2 pt high, expected %3")
                                .arg(text)
                                .arg(gefunden->yMax - gefunden->yMin)
                                .arg(e.zelle * kPunkt)));
    }
}

// Gives the first match, or nullptr if there is none. The pointer leads into t.woerter, so t has
// to outlive it.
const Wort* findeWort(const PdfText& t, const QString& text, int seite = 1) {
    for (const Wort& w : t.woerter)
        if (w.text == text && w.seite == seite)
            return &w;
    return nullptr;
}

// Dark pixels in a band of page units (x1..x2, y1..y2) of a page picture at dpi.
int dunkle(const QImage& bild, int dpi, double links, double oben, int x1, int y1, int x2, int y2) {
    // Units go to points first and then to pixels: at 150 dpi one page unit is half a pixel, so a
    // band 50 units high covers about 25 rows. The lower and right bounds are exclusive.
    const double f = dpi / 72.0;
    int n = 0;
    for (int py = int((oben + y1 * kPunkt) * f); py < int((oben + y2 * kPunkt) * f); ++py)
        for (int px = int((links + x1 * kPunkt) * f); px < int((links + x2 * kPunkt) * f); ++px)
            n += qGray(bild.pixel(px, py)) < 128;
    return n;
}

} // namespace

class DruckPdfTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void meldebogenStehtAnSeinenStellen() {
        Testprogramm p;
        const QString pdf = p.pfad() + QStringLiteral("/bogen.pdf");
        // Left and top margins differ, so that an offset applied to the wrong axis would show up
        // in the positions.
        PdfDrucker d(pdf, 600, 10, 12);
        DruckerGeraet geraet(d.printer);
        DruckeMeldebogen(geraet, laufDaten(), 1, 2);
        QCOMPARE(geraet.auftraege(), 1);
        const PdfText t = liesPdfText(pdf);
        QCOMPARE(t.seiten, 1);
        // A4 is 210 x 297 mm, which is 595.3 x 841.9 points. The size is that of the sheet, not of
        // the printable area.
        QVERIFY(qAbs(t.breite - 595.3) < 1 && qAbs(t.hoehe - 841.9) < 1);
        // The columns are word, page, x, the edge that x refers to, y and cell height. The three
        // counts 3, 4 and 1 share the right edge x = 970, which checks that the numbers are
        // right-aligned.
        pruefeWoerter(t,
                      {
                          {"Meldebogen", 1, 1200, Mitte, 70, 110},
                          {"Entering-Form", 1, 1200, Mitte, 180, 45},
                          {"Kreisschwimmverband", 1, 200, Links, 600, 50},
                          {"Beckenweg", 1, 1300, Links, 700, 50},
                          {"0221", 1, 1450, Links, 990, 45},
                          {"Veranstaltung", 1, 150, Links, 1190, 45},
                          {"Internationales", 1, 600, Links, 1190, 45},
                          {"Einzelmeldungen", 1, 1000, Links, 1705, 45},
                          {"3", 1, 970, Rechts, 1705, 45},
                          {"4", 1, 970, Rechts, 1800, 45},
                          {"1", 1, 970, Rechts, 1895, 45},
                          {"MeldeBogen.rtf", 1, 600, Links, 1590, 45},
                          {"Bemerkungen", 1, 150, Links, 2205, 45},
                          {"Remarques", 1, 150, Links, 2290, 40},
                          {"Wir", 1, 150, Links, 2360, 45},
                      },
                      d.links, d.oben);
        // Amounts end at x = 2200 with " Euro".
        int euro = 0;
        // Each "Euro" on the page is tested, so one amount with a wrong right edge is enough to
        // fail.
        for (const Wort& w : t.woerter) {
            if (w.text == QLatin1String("Euro")) {
                ++euro;
                QVERIFY2(qAbs(w.xMax - (d.links + 2200 * kPunkt)) < 1.5, qPrintable(QString::number(w.xMax)));
            }
        }
        QCOMPARE(euro, 4);
        // Centred lines: "Datum / Date / Date" around x = 500.
        const Wort* datum = findeWort(t, QStringLiteral("Datum"));
        const Wort* date = nullptr;
        for (const Wort& w : t.woerter)
            if (w.text == QLatin1String("Date") && datum && qAbs(w.yMin - datum->yMin) < 1)
                date = &w; // the last "Date" of the line
        // Both pointers are needed below. "Date" is accepted only on the line of "Datum", because
        // the word may stand elsewhere on the form too.
        QVERIFY(datum && date);
        // The middle between the first word's left edge and the last word's right edge is the
        // middle of the whole line.
        QVERIFY(qAbs((datum->xMin + date->xMax) / 2 - (d.links + 500 * kPunkt)) < 1.5);
        // The tab of the second remark moves "gegen" to a stop of eight average widths.
        const Wort* gegen = findeWort(t, QStringLiteral("gegen"));
        QVERIFY(gegen);
        DruckSchriftart s;
        s.hoehe = 90; // 45 page units at 600 dpi
        // The metrics are taken for the printer and not for the screen, because character widths
        // in pixels depend on the device's resolution.
        const QFontMetricsF fm(PainterGeraet::schriftFuer(s, &d.printer), &d.printer);
        // The average width is rounded to whole pixels before it is multiplied by 8, then pixels
        // at 600 dpi become points. Rounding after the multiplication would give a different stop.
        const double stopp = 8 * qRound(fm.averageCharWidth()) * 72.0 / 600;
        const double versatz = gegen->xMin - (d.links + 150 * kPunkt);
        // The nearest stop is computed back from the measured offset. k = 0 would mean that the
        // tab moved nothing, so at least 1 is asked for.
        const double k = qRound(versatz / stopp);
        QVERIFY2(k >= 1 && qAbs(versatz - k * stopp) < 1.0, qPrintable(QStringLiteral("%1 / %2").arg(versatz).arg(stopp)));
    }

    void langerNameWirdAnDerSpalteAbgeschnitten() {
        Testprogramm p;
        // Forty wide letters are longer than either name column, so both clubs' names have to be
        // clipped.
        p.setzeVereine(verein(QByteArray(40, 'W').constData(), "", "", "1", "A", "", "", "", ""),
                       verein(QByteArray(40, 'W').constData(), "", "", "2", "B", "", "", "", "", "#00", "1"));
        const QString pdf = p.pfad() + QStringLiteral("/bogen.pdf");
        PdfDrucker d(pdf, 300, 10, 12);
        DruckerGeraet geraet(d.printer);
        DruckeMeldebogen(geraet, laufDaten(), 1, 1);
        QString fehler;
        // Clipped letters can't be judged from word boxes, so this test looks at pixels.
        const QImage bild = seitenBild(pdf, 1, 150, fehler);
        QVERIFY2(!bild.isNull(), qPrintable(fehler));
        // The band of the name line: ink up to the clip edge, none between it and the centre line.
        QVERIFY(dunkle(bild, 150, d.links, d.oben, 1000, 605, 1145, 645) > 50);
        // The empty band begins nine units right of the inked one and is a little taller, and not
        // a single dark pixel is allowed in it.
        QCOMPARE(dunkle(bild, 150, d.links, d.oben, 1154, 600, 1194, 650), 0);
        // The second club's column repeats the first one 1100 units further right: 1000 becomes
        // 2100 and 1154 becomes 2254.
        QVERIFY(dunkle(bild, 150, d.links, d.oben, 2100, 605, 2245, 645) > 50);
        QCOMPARE(dunkle(bild, 150, d.links, d.oben, 2254, 600, 2294, 650), 0);
        // The logo stands in its two boxes, filled; the strip between it and the title is blank.
        for (int x : {100, 1860})
            QVERIFY(dunkle(bild, 150, d.links, d.oben, x, 70, x + 440, 258) > 400);
        // These strips lie between each logo box and the centred title. Ink here would mean a
        // picture drawn wider than its box of 440 units.
        QCOMPARE(dunkle(bild, 150, d.links, d.oben, 560, 70, 700, 258), 0);
        QCOMPARE(dunkle(bild, 150, d.links, d.oben, 1700, 70, 1840, 258), 0);
    }

    void druckerMitMusterSchreibtJedenAuftragInSeineDatei() {
        Testprogramm p;
        TLaufDaten lauf = laufDaten();
        lauf.Kopien = 2;
        // This file name must stay unused: the pattern given to DruckerGeraet replaces it for each
        // job, which the last check of this test confirms.
        PdfDrucker d(p.pfad() + QStringLiteral("/unbenutzt.pdf"), 300, 10, 10);
        // Copies chosen in the printer dialog would multiply every job.
        d.printer.setCopyCount(3);
        // %1 is replaced by the job number in two digits, so the first file is druck-01.pdf.
        DruckerGeraet geraet(d.printer, p.pfad() + QStringLiteral("/druck-%1.pdf"));
        DruckeKopien(geraet, lauf);
        // Two copies of two documents make four jobs.
        QCOMPARE(geraet.auftraege(), 4);
        // The device has set the printer back to one copy, since DruckeKopien already prints each
        // copy as a job of its own. With 3 left in place, the four jobs would come out as twelve.
        QCOMPARE(d.printer.copyCount(), 1);
        const QStringList titel{QStringLiteral("Meldebogen  (1/2)"), QStringLiteral("Meldeliste  (1/2)"),
                                QStringLiteral("Meldebogen  (2/2)"), QStringLiteral("Meldeliste  (2/2)")};
        for (int i = 0; i < 4; ++i) {
            const QString datei = p.pfad() + QStringLiteral("/druck-0%1.pdf").arg(i + 1);
            QVERIFY2(QFile::exists(datei), qPrintable(datei));
            QCOMPARE(pdfInfo(datei, QStringLiteral("Title")), titel[i]);
        }
        QVERIFY(!QFile::exists(p.pfad() + QStringLiteral("/unbenutzt.pdf")));
    }

    void gleichesLayoutBeiJederAufloesung() {
        Testprogramm p;
        QList<PdfText> texte;
        // The two resolutions are a factor of four apart, so anything laid out in pixels instead
        // of page units would move clearly.
        for (int dpi : {300, 1200}) {
            const QString pdf = p.pfad() + QStringLiteral("/bogen-%1.pdf").arg(dpi);
            // Printer and device live for one round, so each resolution starts with a fresh job in
            // its own file.
            PdfDrucker d(pdf, dpi, 8, 8);
            DruckerGeraet geraet(d.printer);
            DruckeMeldebogen(geraet, laufDaten(), 1, 1);
            texte.append(liesPdfText(pdf));
        }
        // The loop below looks up the words of the first text in the second, so extra words in the
        // second would go unseen without this comparison.
        QCOMPARE(texte[0].woerter.size(), texte[1].woerter.size());
        // A nearly empty page would pass the loop too, hence a minimum number of words.
        QVERIFY(texte[0].woerter.size() > 100);
        // Every word keeps its line; the words that begin a text at one of the layout's left
        // edges keep their place exactly. (Further words of a long line may move by a point
        // or two: the font engine sets text at whole pixel sizes, as the printer API does.)
        const QList<int> kanten{150, 200, 350, 600, 650, 1000, 1300, 1450};
        // Words that begin a text of the form. The bracket is listed because pdftotext gives it as
        // a word of its own.
        const QStringList anfaenge = QStringLiteral(
            "Veranstaltung Datei Meldungen Meldegeld Einzelmeldungen Staffelmeldungen Pauschale Competition "
            "Organisation File Fichier Entries Inscriptions individual relay-entries flat-rate Entering-Fee Droits ( "
            "Inhalt Internationales 12.05.2001 MeldeBogen.rtf Bemerkungen Comments Remarques Wir Ankunft Tel.: Fax: "
            "eMail: an von Kreisschwimmverband SV Meldestelle Herr Am Beckenweg 12345 54321 Deutschland")
                                         .split(QLatin1Char(' '));
        int anKante = 0;
        for (const Wort& a : texte[0].woerter) {
            bool gleich = false;
            // The loose test applies to each word: half a point in height, but 3 points sideways
            // for the drift inside long lines.
            for (const Wort& b : texte[1].woerter)
                gleich = gleich || (a.text == b.text && qAbs(a.yMin - b.yMin) < 0.5 && qAbs(a.xMin - b.xMin) < 3);
            QVERIFY2(gleich, qPrintable(QStringLiteral("\"%1\" at (%2, %3) at 300 dpi; at 1200 dpi: %4")
                                            .arg(a.text)
                                            .arg(a.xMin)
                                            .arg(a.yMin)
                                            .arg(beschreibe(texte[1].woerter, a.text))));
            bool kante = false;
            // The margin is 8 mm, or 22.7 points, so the edge at 150 units lies at 22.7 + 36 =
            // 58.7 points.
            for (int k : kanten)
                kante = kante || qAbs(a.xMin - (8 / 25.4 * 72 + k * kPunkt)) < 0.5;
            // Both conditions are needed: a later word of a long line can happen to stand on an
            // edge, and a listed word can also occur in the middle of a text.
            if (!kante || !anfaenge.contains(a.text))
                continue;
            ++anKante;
            bool genau = false;
            for (const Wort& b : texte[1].woerter)
                genau = genau || (a.text == b.text && qAbs(a.yMin - b.yMin) < 0.5 && qAbs(a.xMin - b.xMin) < 0.3);
            // At the edges the tolerance shrinks from 3 points to 0.3.
            QVERIFY2(genau, qPrintable(a.text));
        }
        // The filter above could skip nearly everything and let the exact test pass without
        // checking anything, so a minimum is asked for here.
        QVERIFY(anKante > 40);
    }

    void meldelisteHatDieGeplantenSeiten() {
        Testprogramm p;
        QList<TEinzelmeldungRecord> s;
        // Five swimmers with 20 events each give the 100 individual starts that are set in lauf
        // below.
        for (int i = 0; i < 5; ++i)
            s.append(schwimmer(qint16(i + 1), QByteArray("Name" + QByteArray::number(i)).constData(), "V", "1990", "77",
                               wkFolge(20)));
        p.setzeSchwimmer(s);
        p.setzeStaffeln({staffel(1, 3, "Offen", {2})});
        TLaufDaten lauf = laufDaten();
        // Five swimmers and one relay team. These totals have to agree with the records written
        // above, because the page count is planned from them.
        lauf.AnzahlSchwimmerStaffeln = 6;
        lauf.AnzahlEinzelstarts = 100;
        lauf.AnzahlStaffelstarts = 1; // c = 111: three pages
        const QString pdf = p.pfad() + QStringLiteral("/liste.pdf");
        PdfDrucker d(pdf, 600, 10, 10);
        DruckerGeraet geraet(d.printer);
        DruckeMeldeliste(geraet, lauf, 1, 1);
        const PdfText t = liesPdfText(pdf);
        // The page count is checked with pdftotext here and with pdfinfo on the next line.
        QCOMPARE(t.seiten, 3);
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("3"));
        QList<Erwartung> e;
        // Column heads, title and total page count have to be repeated on each of the three pages.
        for (int seite = 1; seite <= 3; ++seite) {
            e.append({"Seite", seite, 200, Links, 810, 45});
            e.append({"Wk-Nr.", seite, 1800, Mitte, 810, 45});
            e.append({"Meldezeit", seite, 2110, Mitte, 810, 45});
            e.append({"Meldeliste", seite, 1200, Mitte, 70, 110});
            e.append({"3", seite, 700, Mitte, 838, 80});
        }
        // The current page number stands at x = 400, left of the total at x = 700. Page 3 gets no
        // such row: both numbers there are 3, and pruefeWoerter keeps just one match per line.
        e.append({"1", 1, 400, Mitte, 838, 80});
        e.append({"2", 2, 400, Mitte, 838, 80});
        e.append({"Name0,", 1, 200, Links, 1225, 45});
        // Page 1 holds 44 lines from y = 1225; Name0 has 21, Name1 ends with event 2 at 3160 + 45.
        e.append({"Name2,", 2, 200, Links, 1000, 45});
        // The year of birth follows the name in the repeated header, so the swimmer can still be
        // identified on the new page.
        e.append({"(1990)", 2, 1200, Links, 1000, 45});
        pruefeWoerter(t, e, d.links, d.oben);
        // The repeated header has no "ID:"; the first one has.
        for (const Wort& w : t.woerter)
            if (w.text == QLatin1String("ID:"))
                QVERIFY(w.seite != 2 || qAbs(w.yMin - (d.oben + 1000 * kPunkt)) > 2);
        // Times end at 2190, the relay's at 2180.
        int zeiten = 0;
        for (const Wort& w : t.woerter) {
            if (w.text == QLatin1String("1:05,37")) {
                ++zeiten;
                QVERIFY(qAbs(w.xMax - (d.links + 2190 * kPunkt)) < 1.5);
            }
        }
        // Five swimmers times 20 events: a start lost or printed twice at a page break would
        // change this number.
        QCOMPARE(zeiten, 100);
        const Wort* staffelzeit = nullptr;
        for (const Wort& w : t.woerter)
            if (w.text == QLatin1String("4:10,00"))
                staffelzeit = &w;
        // The pointer is used on the next line, so a missing relay time has to stop the test here.
        QVERIFY(staffelzeit);
        QVERIFY(qAbs(staffelzeit->xMax - (d.links + 2180 * kPunkt)) < 1.5);
    }

    void pdfAuftraegeJeKopieEineDatei() {
        Testprogramm p;
        TLaufDaten lauf = laufDaten();
        lauf.Kopien = 2;
        const QString aus = p.pfad() + QStringLiteral("/druck");
        {
            // The block ends the life of the job object before its files are read back.
            PdfAuftraege pdf(aus);
            DruckeKopien(pdf, lauf);
            QCOMPARE(pdf.dateien().size(), 4);
        }
        const QStringList titel{QStringLiteral("Meldebogen  (1/2)"), QStringLiteral("Meldeliste  (1/2)"),
                                QStringLiteral("Meldebogen  (2/2)"), QStringLiteral("Meldeliste  (2/2)")};
        QCOMPARE(QString::fromUtf8(readAll(aus + QStringLiteral("/jobs.txt"))), titel.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        for (int i = 0; i < 4; ++i) {
            const QString datei = aus + QStringLiteral("/job-0%1.pdf").arg(i + 1);
            QCOMPARE(pdfInfo(datei, QStringLiteral("Title")), titel[i]);
            const PdfText t = liesPdfText(datei);
            // With this test's data the list fits on one page as well, so both kinds of job have
            // one page.
            QCOMPARE(t.seiten, 1);
            QVERIFY(findeWort(t, i % 2 ? QStringLiteral("Meldeliste") : QStringLiteral("Meldebogen")));
            // No margins: page units count from the sheet's corner.
            const Wort* titelwort = findeWort(t, i % 2 ? QStringLiteral("Meldeliste") : QStringLiteral("Meldebogen"));
            // PdfAuftraege prints without margins, so no offset is added: 1200 units are exactly
            // 288 points from the sheet's left edge.
            QVERIFY(qAbs((titelwort->xMin + titelwort->xMax) / 2 - 1200 * kPunkt) < 1.5);
        }
        // Four jobs were finished, so there must be no fifth file.
        QVERIFY(!QFile::exists(aus + QStringLiteral("/job-05.pdf")));
    }

    void abgebrochenerPdfAuftragHinterlaesstKeineDatei() {
        Testprogramm p;
        const QString aus = p.pfad() + QStringLiteral("/druck");
        PdfAuftraege pdf(aus);
        DruckeMeldebogen(pdf, laufDaten(), 1, 2);
        // The entry refers to event record 99, which the event table does not have, so reading it
        // throws an IoFehler.
        p.setzeSchwimmer({schwimmer(1, "A", "B", "1990", "1", {99})}); // beyond the event table
        QVERIFY_THROWS_EXCEPTION(IoFehler, DruckeMeldeliste(pdf, laufDaten(), 1, 2));
        // The failing list never began; a job broken off half-way leaves nothing behind either.
        pdf.beginneDokument(QStringLiteral("x"));
        // The document was begun, so an output file may already be in use. Breaking the job off
        // has to remove it and must not add a line to jobs.txt.
        pdf.brecheDokumentAb();
        QVERIFY(QFile::exists(aus + QStringLiteral("/job-01.pdf")));
        // Neither the failed list nor the broken-off job has taken number 02 with a file.
        QVERIFY(!QFile::exists(aus + QStringLiteral("/job-02.pdf")));
        // The list of jobs names finished documents only, so it holds the one form printed first.
        QCOMPARE(QString::fromUtf8(readAll(aus + QStringLiteral("/jobs.txt"))), QStringLiteral("Meldebogen  (1/2)\n"));
    }

    void unbeschreibbaresZielMeldetDieDatei() {
        Testprogramm p;
        writeAll(p.pfad() + QStringLiteral("/datei"), "x");
        // The object is created outside the try block: a bad directory is not reported here but
        // when the first document is printed.
        PdfAuftraege pdf(p.pfad() + QStringLiteral("/datei/unter"));
        try {
            DruckeMeldebogen(pdf, laufDaten(), 1, 1);
            QFAIL("no error for a directory below a file");
        } catch (const IoFehler& e) {
            // The message has to name the directory as well as the job, so that the user knows
            // what failed and where.
            QVERIFY2(e.text().contains(QLatin1String("unter")), qPrintable(e.text()));
            QVERIFY(e.text().contains(QLatin1String("Meldebogen  (1/1)")));
        }
    }
};

QTEST_MAIN(DruckPdfTest)
#include "DruckPdfTest.moc"
