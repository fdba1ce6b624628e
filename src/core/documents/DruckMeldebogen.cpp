/*
 * Draws the entry form as a print job at fixed coordinates. DruckeMeldebogen reads the header
 * data, opens the job and calls ZeichneBogen, which fills the address, competition, signature and
 * remarks boxes from that data and the run's figures. Type and alignment are state of the Druck
 * object and carry over from one text to the next, so moving a drawing step can change how the
 * ones after it look.
 */
#include "core/documents/DruckMeldebogen.h"
#include "core/documents/Dokumentdaten.h"
#include "core/documents/DruckRahmen.h"
#include "core/entries/Zeit.h"
#include "core/main/Win1252.h"

#include <algorithm>

namespace zr {
namespace {

QString getrimmt(const QByteArray& s) { return ausCp1252(EntferneLeerzeichen(s)); }

void Schrift(Druck& d, int hoehe, bool fett = false, bool unterstrichen = false) {
    // The height is set each time, bold and underline only where they differ. Since both default
    // to off, a call with just a height also ends bold and underline set earlier.
    d.SchriftHoehe(hoehe);
    if (d.DruckSchrift.fett() != fett)
        fett ? d.SchriftFett() : d.SchriftNichtFett();
    if (d.DruckSchrift.unterstrichen != unterstrichen)
        unterstrichen ? d.SchriftUnterstrichen() : d.SchriftNichtUnterstrichen();
}

// One address block of the first box: label, name lines, town, telephone lines.
void Adressblock(Druck& d, const TVereinRecord& r, int x0, int xv, int rechts, const QString& label) {
    // Labels and name lines begin at x0, the values beside "Tel.:", "Fax:" and "eMail:" at xv, and
    // rechts is the limit for the stored texts. The heights are fixed, so the two blocks line up
    // side by side.
    Schrift(d, 40);
    d.TextAus(x0, 500, label);
    Schrift(d, 50);
    d.TextGeschnitten(x0, 600, rechts, getrimmt(r.Vereinsname()));
    d.TextGeschnitten(x0, 650, rechts, getrimmt(r.Partner()));
    d.TextGeschnitten(x0, 700, rechts, getrimmt(r.Strasse()));
    Schrift(d, 50, true);
    d.TextGeschnitten(x0, 800, rechts, getrimmt(r.PLZ()) + QLatin1Char(' ') + getrimmt(r.Ort()));
    d.TextGeschnitten(x0, 850, rechts, getrimmt(r.Land()));
    Schrift(d, 45);
    d.TextAus(x0, 990, QStringLiteral("Tel.:"));
    d.TextGeschnitten(xv, 990, rechts, getrimmt(r.Telefon()));
    d.TextAus(x0, 1035, QStringLiteral("Fax:"));
    d.TextGeschnitten(xv, 1035, rechts, getrimmt(r.Fax()));
    d.TextAus(x0, 1080, QStringLiteral("eMail:"));
    d.TextGeschnitten(xv, 1080, rechts, getrimmt(r.eMail()));
}

// Position, type and text of one label; the text is decoded as UTF-8 when drawn.
struct Festtext {
    int x, y, hoehe;
    bool fett, unterstrichen;
    const char* text;
};

// The fixed texts of the competition, file, entries and fee box, in drawing order.
constexpr Festtext kFesttexte[] = {
    {150, 1190, 45, true, false, "Veranstaltung"},
    {150, 1350, 45, true, false, "Datei"},
    {150, 1705, 45, true, false, "Meldungen"},
    {150, 2010, 45, true, false, "Meldegeld"},
    {1000, 1705, 45, false, false, "Einzelmeldungen"},
    {1000, 1800, 45, false, false, "Staffelmeldungen"},
    {1000, 1895, 45, false, false, "Pauschale"},
    {150, 1235, 40, false, false, "Competition"},
    {150, 1275, 40, false, false, "Organisation"},
    {150, 1395, 40, false, false, "File"},
    {150, 1435, 40, false, false, "Fichier"},
    {150, 1750, 40, false, false, "Entries"},
    {150, 1790, 40, false, false, "Inscriptions"},
    {1000, 1750, 40, false, false, "individual entries / inscriptions individuelles"},
    {1000, 1845, 40, false, false, "relay-entries / inscriptions de relais"},
    {1000, 1940, 40, false, false, "flat-rate / somme forfaitaire"},
    {150, 2055, 40, false, false, "Entering-Fee"},
    {150, 2095, 40, false, false, "Droits d'inscription"},
    {650, 1395, 40, false, false, "( gepackte Zip-Datei / packed Zip-File / Zip-Fichier empaquetier )"},
    {650, 1545, 40, false, false, "( Meldungen / Entries / Annonces )"},
    {650, 1635, 40, false, false, "( Meldebogen / Entering-Form / Formulaire des inscriptions )"},
    {600, 1450, 40, false, true, "Inhalt / Contents / Contenu"},
};

void ZeichneBogen(Druck& d, const Dokumentkopf& b, const TLaufDaten& lauf) {
    // Title
    ZeichneTitel(d, QStringLiteral("Meldebogen"), QStringLiteral("Entering-Form"),
                 QStringLiteral("Formulaire de inscription"));

    // Addresses: where the entries go, and who sends them
    d.RundesRechteck(100, 470, 2300, 1140);
    // The upright line parts receiver and sender, the level one the postal address from the
    // telephone lines.
    d.Linie(1200, 470, 1200, 1140);
    d.Linie(100, 970, 2300, 970);
    // The limits 1150 and 2250 keep each block short of the dividing line at 1200 and the box edge
    // at 2300.
    Adressblock(d, b.meldeadresse, 200, 350, 1150, QStringLiteral("an / to / \u00e0"));
    Adressblock(d, b.verein, 1300, 1450, 2250, QStringLiteral("von / from / de"));
    Schrift(d, 45);
    // Stands in the sender's half, between the country at 850 and the line at 970.
    d.TextAus(1300, 900, b.idText);

    // Competition, files, entries and fees
    d.RundesRechteck(100, 1180, 2300, 2155);
    // Three lines make four fields: competition, files, entries and fee. The heights in kFesttexte
    // are chosen to match and must move with them.
    for (int y : {1340, 1695, 2000})
        d.Linie(100, y, 2300, y);
    for (const Festtext& t : kFesttexte) {
        Schrift(d, t.hoehe, t.fett, t.unterstrichen);
        d.TextAus(t.x, t.y, QString::fromUtf8(t.text));
    }
    // The last fixed text is underlined, so this call is needed to end that as well as to set the
    // height.
    Schrift(d, 45);
    d.TextAus(600, 1190, b.veranst.Titelzeile1());
    d.TextAus(600, 1235, b.zeitraum);
    d.TextAus(600, 1280, b.veranst.Titelzeile2());
    Schrift(d, 45, true);
    d.TextAus(600, 1350, lauf.Dateiname + ".Zip");
    {
        // Several entry files share the line; a smaller type keeps them within the page.
        const QList<QByteArray> namen =
            lauf.Meldedateien.isEmpty() ? QList<QByteArray>{lauf.Dateiname + ".DSV"} : lauf.Meldedateien;
        // Without a list of entry files, the one name made from Dateiname stands here.
        const QByteArray zeile = namen.join(", ");
        if (zeile.size() > 60)
            Schrift(d, std::max(20, int(45 * 60 / zeile.size())), true);
        d.TextAus(600, 1500, zeile);
    }
    // Ends bold and brings back the height that a long file line may have reduced.
    Schrift(d, 45);
    d.TextAus(600, 1590, QStringLiteral("MeldeBogen.rtf"));

    // Counts and amounts, right-aligned
    d.Ausrichten(Ausrichtung::Rechts);
    d.ZahlAus(970, 1705, lauf.AnzahlEinzelstarts);
    d.ZahlAus(970, 1800, lauf.AnzahlStaffelstarts);
    // The flat rate is listed with a fixed count of 1.
    d.ZahlAus(970, 1895, 1);
    d.TextAus(2200, 1705, BetragText(lauf.MeldegeldEinzel));
    d.TextAus(2200, 1800, BetragText(lauf.MeldegeldStaffel));
    // The flat rate is what remains of the total: with 100 in all, 60 for individual and 30 for
    // relay entries, it is 10. A total that leaves it out would show 0 here.
    d.TextAus(2200, 1895, BetragText(lauf.MeldegeldGesamt - lauf.MeldegeldEinzel - lauf.MeldegeldStaffel));
    d.TextAus(2200, 2055, BetragText(lauf.MeldegeldGesamt));

    // Date and signature
    d.RundesRechteck(100, 3045, 2300, 3260);
    // Now x is the middle of a text, which centres both captions on their points.
    d.Ausrichten(Ausrichtung::Mitte);
    Schrift(d, 40);
    d.TextAus(500, 3200, QStringLiteral("Datum / Date / Date"));
    d.TextAus(1800, 3200, QStringLiteral("Unterschrift / Signature / Signature"));
    // The remarks below start at the left edge x = 150, so the alignment has to be set back first.
    d.Ausrichten(Ausrichtung::Links);

    // Remarks box
    d.RundesRechteck(100, 2195, 2300, 3005);
    Schrift(d, 45, true);
    d.TextAus(150, 2205, QStringLiteral("Bemerkungen"));
    Schrift(d, 40);
    d.TextAus(150, 2250, QStringLiteral("Comments"));
    d.TextAus(150, 2290, QStringLiteral("Remarques"));
    d.Linie(100, 2350, 2300, 2350);

    // The remarks as typed, then the declarations
    Schrift(d, 45);
    // Ten lines, 45 apart, run from 2360 to 2765 and so end above the declarations at 2810. Each
    // is cut to 255 bytes.
    for (int i = 0; i < 10; ++i)
        d.TextMitTabs(150, 2360 + 45 * i, lauf.bemerkung(i).left(255));
    // A missing declaration gives an empty text, so a short list is no error; its line is still
    // drawn, with the dash alone.
    const auto versicherung = [&lauf](int i) {
        return i < lauf.Versicherungen.size() ? lauf.Versicherungen.at(i) : QByteArray();
    };
    Schrift(d, 45, true);
    // The first two declarations share a line, the other three get one each.
    d.TextMitTabs(150, 2810, versicherung(0) + "   " + versicherung(1));
    d.TextMitTabs(150, 2855, "- " + versicherung(2));
    d.TextMitTabs(150, 2900, "- " + versicherung(3));
    d.TextMitTabs(150, 2945, "- " + versicherung(4));
    // Leaves the type without bold for whatever is drawn next.
    d.SchriftNichtFett();
}

} // namespace

void DruckeMeldebogen(Zeichengeraet& dc, const TLaufDaten& lauf, int Kopie, int Kopien) {
    // Read before the job begins, so that a failing file or a damaged association code prints nothing.
    const Dokumentkopf b = liesDokumentkopf();
    Druckauftrag auftrag(dc, QStringLiteral("Meldebogen"), Kopie, Kopien);
    Druck& d = auftrag.druck();
    ZeichneLogo(d);
    SeitenStift(d);
    ZeichneBogen(d, b, lauf);
    // Reached only when the whole page was drawn without an exception.
    auftrag.Ende();
}

} // namespace zr
