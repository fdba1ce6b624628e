/*
 * Draws the entry list as one print job. The input is read in full and the job opened; then the
 * page planner calls back for each page, whose header is drawn first and its planned lines after
 * it. The plan supplies the vertical positions, while the columns are fixed here in page units.
 * Font, alignment and page number are state of the one Druck that is passed along, so a step that
 * changes them has to put back what the next one expects: left alignment, height 45, not bold.
 */
#include "core/documents/DruckMeldeliste.h"
#include "core/documents/DruckRahmen.h"
#include "core/entries/Zeit.h"
#include "core/main/Win1252.h"

namespace zr {

namespace {

// Bold and underline are switched off again because they would otherwise stay on for the lines
// that follow. The height is not set here; the heading takes the one in force.
void Ueberschrift(Druck& d, int y, const QString& text) {
    d.SchriftFett();
    d.SchriftUnterstrichen();
    d.TextAus(150, y, text);
    d.SchriftNichtFett();
    d.SchriftNichtUnterstrichen();
}

// The header of a swimmer or relay team; `weiter` for the header again on a new page, where
// a swimmer's pass number stands without "ID: ".
void BlockKopf(Druck& d, int y, const Listeninhalt& daten, const Listenblock& b, bool weiter) {
    using T = Listenblock;
    // Names are clipped at 1150, so a long one cannot run into the bracket that starts at 1200.
    // The third argument is the right edge, not a width.
    if (b.staffel) {
        d.TextGeschnitten(200, y, 1150, cp("Mannschaft / Team / Équipe ") + QByteArray::number(b.staffelNr));
        d.TextAus(1200, y, "(" + EntferneLeerzeichen(daten.text(b, T::Altersklasse)) + ")");
    } else {
        d.TextGeschnitten(200, y, 1150,
                          EntferneLeerzeichen(daten.text(b, T::Familienname)) + ", " +
                              EntferneLeerzeichen(daten.text(b, T::Vorname)));
        d.TextAus(1200, y,
                  "(" + daten.text(b, T::Jahrgang) + ")   " + (weiter ? "" : "ID: ") + daten.text(b, T::WkPassNr));
    }
}

// Draws the pages of the plan as they are planned, each below its own header.
void DruckeListe(Druck& d, const Listeninhalt& daten, int seiten) {
    planeSeiten(DruckZeilenmass, seiten, daten.kampfrichter.size(), daten.belegung(), [&](const Planseite& seite) {
        // The begun job already stands on its first page, so only page 2 and later ask for a new
        // one.
        if (seite.nummer > 1)
            d.DruckerDC.neueSeite();
        // Has to be set before the header is drawn, because DruckeListenkopf prints this number.
        d.DruckSeite = seite.nummer;
        DruckeListenkopf(d, daten.kopf, seiten);
        for (const Planzeile& z : seite.zeilen) {
            switch (z.art) {
            case Planzeile::Kampfrichterkopf:
                Ueberschrift(d, z.y, QStringLiteral("Kampfrichter / Officials / Arbitres"));
                d.SchriftNormal();
                break;
            case Planzeile::Kampfrichter: {
                const Listenkampfrichter& k = daten.kampfrichter.at(z.index);
                d.TextAus(200, z.y, k.name);
                d.TextAus(800, z.y, "( Gruppe " + QByteArray::number(k.gruppe) + " )");
                d.TextAus(1100, z.y, "Abschnitte: " + k.abschnitte);
                break;
            }
            case Planzeile::Meldungenkopf:
                Ueberschrift(d, z.y, QStringLiteral("Meldungen / Entries / Inscriptions"));
                break;
            case Planzeile::Blockkopf:
                d.SchriftNormal();
                BlockKopf(d, z.y, daten, daten.bloecke.at(z.index), false);
                break;
            // No font call is needed: the page header and the other line kinds leave height 45
            // behind.
            case Planzeile::BlockkopfWeiter:
                // The next event of a block that runs over a page stands on a repeated header.
                BlockKopf(d, z.y, daten, daten.bloecke.at(z.index), true);
                break;
            case Planzeile::Start: {
                const Listenblock& b = daten.bloecke.at(z.index);
                const Listenstart& start = daten.start(b, z.slot);
                // With right alignment x is the right edge, so event numbers of different length
                // all end at 1830 and times at 2180 or 2190. Left alignment must return
                // afterwards, since names and headings are placed by their left edge.
                d.Ausrichten(Ausrichtung::Rechts);
                d.TextAus(1830, z.y, daten.wkNr(start));
                d.TextAus(b.staffel ? 2180 : 2190, z.y, start.zeit());
                d.Ausrichten(Ausrichtung::Links);
                break;
            }
            }
        }
    });
}

} // namespace

// Leaves the drawing state the list lines start from. The logo comes first because it selects the
// hollow brush, without which the box below would be filled.
void DruckeListenkopf(Druck& d, const Dokumentkopf& kopf, int Seiten) {
    const TVereinRecord& v = kopf.verein;
    ZeichneLogo(d);
    SeitenStift(d);

    ZeichneTitel(d, QStringLiteral("Meldeliste"), QStringLiteral("Entering-List"),
                 QStringLiteral("Liste d'inscriptions"));

    // One box, cut at 580 and 770 into address, competition and column heads. The upright line at
    // 1200 divides only the address part, with the club on the left and its numbers on the right.
    d.RundesRechteck(100, 290, 2300, 960);
    d.Linie(1200, 290, 1200, 580);
    d.Linie(100, 580, 2300, 580);
    d.Linie(100, 770, 2300, 770);

    d.SchriftHoehe(50);
    d.TextGeschnitten(200, 310, 1150, EntferneLeerzeichen(v.Vereinsname()));
    d.TextGeschnitten(200, 360, 1150, EntferneLeerzeichen(v.Partner()));
    d.TextGeschnitten(200, 410, 1150, EntferneLeerzeichen(v.Strasse()));
    d.SchriftFett();
    d.TextGeschnitten(200, 460, 1150, EntferneLeerzeichen(v.PLZ()) + ' ' + EntferneLeerzeichen(v.Ort()));
    d.TextGeschnitten(200, 510, 1150, EntferneLeerzeichen(v.Land()));
    d.SchriftNichtFett();
    d.SchriftNormal();
    d.TextAus(1300, 315, QStringLiteral("Tel.:"));
    d.TextGeschnitten(1450, 315, 2250, EntferneLeerzeichen(v.Telefon()));
    d.TextAus(1300, 365, QStringLiteral("Fax:"));
    d.TextGeschnitten(1450, 365, 2250, EntferneLeerzeichen(v.Fax()));
    d.TextAus(1300, 415, QStringLiteral("eMail:"));
    d.TextGeschnitten(1450, 415, 2250, EntferneLeerzeichen(v.eMail()));
    d.TextAus(1300, 510, kopf.idText);

    d.TextAus(200, 610, QStringLiteral("Veranstaltung"));
    d.SchriftKlein();
    d.TextAus(200, 660, QStringLiteral("Competition"));
    d.TextAus(200, 710, QStringLiteral("Organisation"));
    d.SchriftNormal();
    d.TextAus(600, 610, kopf.veranst.Titelzeile1());
    d.TextAus(600, 660, kopf.zeitraum);
    d.TextAus(600, 710, kopf.veranst.Titelzeile2());

    d.TextAus(200, 810, QStringLiteral("Seite"));
    d.TextAus(500, 810, QStringLiteral("von"));
    // Centred alignment stays on for the two page numbers and all the headings over the right-hand
    // columns, and ends before the small "Page" labels.
    d.Ausrichten(Ausrichtung::Mitte);
    d.SchriftGross();
    d.ZahlAus(400, 838, d.DruckSeite);
    d.ZahlAus(700, 838, Seiten);
    d.SchriftNormal();
    d.TextAus(1800, 810, QStringLiteral("Wk-Nr."));
    d.TextAus(2110, 810, QStringLiteral("Meldezeit"));
    d.SchriftKlein();
    d.TextAus(1800, 855, QStringLiteral("Event-No"));
    d.TextAus(1800, 900, QStringLiteral("No de comp\u00e9tition"));
    d.TextAus(2110, 855, QStringLiteral("Entering Time"));
    d.TextAus(2110, 900, QStringLiteral("temps d'inscription"));
    d.Ausrichten(Ausrichtung::Links);
    d.TextAus(200, 855, QStringLiteral("Page"));
    d.TextAus(500, 855, QStringLiteral("from"));
    d.TextAus(200, 900, QStringLiteral("Page"));
    d.TextAus(500, 900, QStringLiteral("sur"));
    d.SchriftNormal();
}

void DruckeMeldeliste(Zeichengeraet& dc, const TLaufDaten& lauf, int Kopie, int Kopien) {
    const Listeninhalt daten = liesListeninhalt();
    // If drawing throws, Ende() is not reached and the destructor of `auftrag` abandons the job.
    Druckauftrag auftrag(dc, QStringLiteral("Meldeliste"), Kopie, Kopien);
    DruckeListe(auftrag.druck(), daten, ListenSeiten(lauf));
    auftrag.Ende();
}

} // namespace zr
