/*
 * Lays out the entry list as RTF documents, one complete document per page, and hands them on or
 * stores them under numbered names. The planner calls back with the lines of one page at a time;
 * the page then runs twice through the same template, first into a counter for its size, then into
 * the real buffer. The parts share one convention: a line of text usually leaves its brace group
 * open, and whatever is written next has to begin with the closing brace. The page estimate must
 * be set before planning, since the planner's limit comes from it.
 */
#include "core/documents/RtfMeldeliste.h"
#include "core/documents/Dokumentdaten.h"
#include "core/documents/RtfSchreiber.h"
#include "core/main/Fehler.h"
#include "core/main/FileIo.h"
#include "core/main/Global.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"

#include <QDir>
#include <QFile>

#include <utility>

namespace zr {

using namespace rtf;

namespace {
constexpr Form form = Form::Liste;
constexpr auto L = Ausrichtung::Links;
constexpr auto M = Ausrichtung::Mitte;

const QByteArray TA = R"(\pard \fs18\qj\tx285\tx3120\tx4537 )";
// The officials' stops with a hanging indent: the sections begin at the third tab, 4537, and a
// long list of them wraps to that position instead of the margin.
const QByteArray TK = R"(\pard \fs18\qj\fi-4537\li4537\tx285\tx3120\tx4537 )";
// Five stops in twips for name, year, pass number, event and time; \tqr right-aligns the last two.
// It has to stay above nachTE, which is built from it during static initialization.
const QByteArray TE = R"(\pard \fs18\qj\tx285\tx4537\tx5388\tqr\tx7654\tqr\tx9639 )";
// The line that opens most paragraphs, made once: a page of a big club has hundreds.
const QByteArray nachTE = "}" + TE;
const QByteArray leer = R"({\plain \fs18 \f1\fs18 \par)";

// The block header without line end; `weiter` for the header again on a new page, where a
// swimmer's pass number stands without "ID: ".
QByteArray kopf(const Listeninhalt& e, const Listenblock& b, bool weiter) {
    using T = Listenblock;
    // A relay uses two tabs where a swimmer uses three. The sixteen blanks, about 50 twips each at
    // 9 point, carry the text from 4537 past the stop at 5388, so that the tab of the start that
    // follows goes on to the event column at 7654.
    if (b.staffel)
        return "{\\plain \\fs18 \\f1\\fs18 \\tab Mannschaft / Team / \xC9quipe " + QByteArray::number(b.staffelNr) +
               "\\ul0 \\tab (" + feld(e.text(b, T::Altersklasse)) + ")" + QByteArray(16, ' ');
    return "{\\plain \\fs18 \\f1\\fs18 \\tab " + feld(e.text(b, T::Familienname)) + ", " +
           feld(e.text(b, T::Vorname)) + "\\ul0 \\tab (" + esc(e.text(b, T::Jahrgang)) + ")\\ul0 \\tab " +
           (weiter ? "" : "ID: ") + esc(e.text(b, T::WkPassNr));
}

QByteArray kampfrichterzeile(const Listenkampfrichter& k) {
    return "{\\plain \\fs18 \\f1\\fs18 \\tab " + feld(k.name) + "\\ul0 \\tab ( Gruppe " + QByteArray::number(k.gruppe) +
           " )\\ul0 \\tab Abschnitte: " + k.abschnitte + "\\par";
}

// The page number comes as bytes, not as an int, so that Seitenkopf can pass its mark instead. The
// order of the calls matters, as an opening brace left by one line is closed by the next.
void schreibeSeitenkopf(Datei& d, const Dokumentkopf& e, const QByteArray& seite, int seiten) {
    schreibeKopf(d, form);
    d.zeile("{\\plain \\fs48 \\b\\f1\\fs48 Meldeliste}{\\plain \\fs18 \\f1\\fs18 \\par");
    d.zeile("}\\pard \\fs18\\qc ");
    d.zeile("{\\plain \\fs18 \\f1\\fs18 Entering-List\\par");
    d.zeile("}\\pard \\fs18\\qc ");
    d.zeile("{\\plain \\fs18 \\f1\\fs18 Liste d{\\u8217\\'92}inscriptions\\par");
    d.zeile("}\\pard \\fs18\\qj ");
    d.zeile(leer);

    const TVereinRecord& v = e.verein;
    // The three rows use the same seven right edges, so that their columns line up. \clmgf begins
    // a merge and \clmrg continues it: here cells one to four and five to seven. A continued cell
    // still needs its empty entry in the list, or the later texts would move to the wrong cell.
    schreibe(d,
             {Zeilenzeile(99, true),
              {"\\clmgf" + oben + links + schatten + bis(1040), "\\clmrg" + bis(1802), "\\clmrg" + bis(2703),
               "\\clmrg" + bis(5068), "\\clmgf" + oben + links + rechts + schatten + bis(6874), "\\clmrg" + bis(8680),
               "\\clmrg" + rechts + bis(10488)},
              {{{L, 18, 81, 0, P(feld(v.Vereinsname()))},
                {L, 18, 0, 0, P(feld(v.Partner()))},
                {L, 18, 0, 0, P(feld(v.Strasse()))},
                {L, 18, 0, 0, B(feld(v.PLZ()) + ' ' + feld(v.Ort()))},
                {L, 18, 0, 44, CB(feld(v.Land()))}},
               {},
               {},
               {},
               {{L, 18, 81, 0, P("Tel.:\\ul0 \\tab " + feld(v.Telefon()))},
                {L, 18, 0, 0, P("Fax:\\ul0 \\tab " + feld(v.Fax()))},
                {L, 18, 0, 44, P("eMail:\\ul0 \\tab " + feld(v.eMail()))},
                {L, 18, 0, 0, P(), true},
                {L, 18, 0, 0, C(esc(e.idText)), true}},
               {},
               {}}},
             form);
    schreibe(d,
             {Zeilenzeile(99),
              {"\\clmgf" + oben + links + schatten + bis(1040), "\\clmrg" + bis(1802), "\\clmrg" + bis(2703),
               "\\clmgf" + oben + rechts + schatten + bis(5068),
               "\\clmrg" + oben + links + rechts + schatten + bis(6874), "\\clmrg" + bis(8680),
               "\\clmrg" + rechts + bis(10488)},
              {{{L, 18, 81, 0, P("Veranstaltung")}, {L, 16, 0, 0, P16("Competition")}, {L, 18, 0, 44, C16("Organisation")}},
               {},
               {},
               {{L, 18, 81, 0, P(feld(e.veranst.Titelzeile1()))},
                {L, 18, 0, 0, P(feld(e.zeitraum))},
                {L, 18, 0, 44, C(feld(e.veranst.Titelzeile2()))}},
               {},
               {},
               {}}},
             form);
    const auto zahl = [](const QByteArray& n) { return "{\\plain \\fs36 \\f1\\fs36 " + n + "}"; };
    // The fifth cell has one paragraph without text, because an empty list would stand for a
    // merged cell. \clvertalc centres the two large numbers vertically.
    schreibe(d,
             {Zeilenzeile(99),
              {oben + links + unten + schatten + bis(1040), oben + "\\clvertalc" + unten + schatten + bis(1802),
               oben + unten + schatten + bis(2703), oben + "\\clvertalc" + unten + schatten + bis(5068),
               oben + unten + schatten + bis(6874), oben + unten + schatten + bis(8680),
               oben + unten + rechts + schatten + bis(10488)},
              {{{L, 18, 81, 0, P("Seite")}, {L, 16, 0, 0, P16("Page")}, {L, 18, 0, 44, C16("Page")}},
               {{M, 18, 81, 44, zahl(seite)}},
               {{M, 18, 81, 0, P("von")}, {M, 16, 0, 0, P16("from")}, {M, 18, 0, 44, C16("sur")}},
               {{L, 18, 81, 44, zahl(QByteArray::number(seiten))}},
               {{L, 18, 81, 44, QByteArray()}},
               {{M, 18, 81, 0, P("WK-Nr.")},
                {M, 16, 0, 0, P16("Event-No")},
                {M, 18, 0, 44, C16("No de comp{\\f2\\u233\\'e9}tition")}},
               {{M, 18, 81, 0, P("Meldezeit")},
                {M, 16, 0, 0, P16("Entering Time")},
                {M, 18, 0, 44, C16("temps d{\\u8217\\'92}inscription")}}}},
             form);

    d.zeile("\\pard \\pard \\fs18\\qj ");
    d.zeile("\\par");
    // \sbknone starts the new section without a page break, so the list follows right below the
    // header. \sectd resets the section's properties, which is why the outline levels are written
    // a second time.
    d.zeile("\\sect \\sectd \\sbknone\\marglsxn1131\\margrsxn566\\headery1440\\footery1440\\endnhere\\endnhere ");
    schreibeGliederung(d);
    d.zeile("");
}

// Every page's header is the same but for its number: it is made once with a mark in the
// number's place. The mark stands after every stored text, so the last one found is it.
class Seitenkopf {
public:
    // Only the two halves outlive the constructor: a page's header is m_vor, the digits of its
    // number and m_nach, with no further formatting or searching.
    Seitenkopf(const Dokumentkopf& e, int seiten) {
        static const QByteArray marke("\x01\x02", 2);
        Datei d;
        schreibeSeitenkopf(d, e, marke, seiten);
        const QByteArray k = d.schliesse();
        const qsizetype i = k.lastIndexOf(marke);
        m_vor = k.left(i);
        m_nach = k.mid(i + marke.size());
    }
    template <class Ziel>
    void schreibe(Ziel& d, int seite) const {
        d.teil(m_vor);
        d.teil(QByteArray::number(seite));
        d.teil(m_nach);
    }

private:
    QByteArray m_vor, m_nach;
};

// Counts the bytes a page takes, so that its buffer is allocated once, at its size.
class Zaehler {
public:
    // The 2 is the CR LF that Datei::zeile appends; both have to change together, or the reserved
    // size no longer fits.
    void zeile(QByteArrayView text) { m_n += text.size() + 2; }
    void teil(QByteArrayView text) { m_n += text.size(); }
    qsizetype n() const { return m_n; }

private:
    qsizetype m_n = 0;
};

// The first group confines bold and underline to the heading; the second carries the \par and
// stays open.
QByteArray ueberschrift(const QByteArray& text) {
    return "{\\plain \\fs18 \\b\\ul\\f1\\fs18 " + text + "}{\\plain \\fs18 \\f1\\fs18 \\par";
}

// A heading between empty lines, set on the given tabs.
template <class Ziel>
void abschnitt(Ziel& d, const QByteArray& tabs, const QByteArray& text) {
    // Expects no open group and leaves one open. It comes first on each page: on page 1 as the
    // officials' heading, which the planner puts first, on later pages as the heading of the
    // continued entries.
    d.zeile(TA);
    d.zeile(leer);
    d.teil("}");
    d.zeile(tabs);
    d.zeile(ueberschrift(text));
    d.teil("}");
    d.zeile(tabs);
    d.zeile(leer);
}

// One planned page, written to a Datei or counted by a Zaehler.
template <class Ziel>
void schreibeSeite(Ziel& d, const Listeninhalt& e, const Seitenkopf& seitenkopf, const Planseite& seite) {
    // What is written depends on the plan and the data, not on the target, so the counted size is
    // the written size.
    seitenkopf.schreibe(d, seite.nummer);
    if (seite.nummer > 1)
        abschnitt(d, TE, "Meldungen / Entries / Annonces");
    for (const Planzeile& z : seite.zeilen) {
        switch (z.art) {
        case Planzeile::Kampfrichterkopf:
            abschnitt(d, TA, "Kampfrichter / Officials / Arbitres");
            break;
        case Planzeile::Kampfrichter:
            d.teil("}");
            d.zeile(TK);
            d.zeile(kampfrichterzeile(e.kampfrichter.at(z.index)));
            break;
        case Planzeile::Meldungenkopf:
            d.teil("}");
            d.zeile(TA);
            d.zeile(leer);
            d.zeile(nachTE);
            d.zeile(ueberschrift("Meldungen / Entries / Inscriptions"));
            break;
        case Planzeile::Blockkopf:
        case Planzeile::BlockkopfWeiter:
            d.zeile(nachTE);
            d.zeile(leer);
            d.zeile(nachTE);
            // No line end here: the first start of the block is planned onto this line and adds
            // its event, its time and the \par.
            d.teil(kopf(e, e.bloecke.at(z.index), z.art == Planzeile::BlockkopfWeiter));
            break;
        case Planzeile::Start: {
            const Listenstart& start = e.start(e.bloecke.at(z.index), z.slot);
            if (!z.aufKopfzeile) {
                // Empty tabs pass over the head's three columns, so that event and time reach the
                // same stops as on a head line.
                d.zeile(nachTE);
                d.teil("{\\plain \\fs18 \\f1\\fs18 \\tab \\ul0 \\tab \\ul0 \\tab ");
            }
            d.teil("\\tab ");
            d.teil(esc(e.wkNr(start)));
            d.teil("\\tab ");
            d.teil(esc(start.zeit()));
            d.zeile("\\par");
            break;
        }
        }
    }
    d.zeile(nachTE);
    d.zeile(leer);
    d.zeile(nachTE);
    // The first brace closes this last text group, the second the {\rtf1 group that schreibeKopf
    // opened.
    d.zeile("{\\plain \\fs18 \\f1\\fs18 }}");
}

} // namespace

QString RtfExportVerzeichnis() { return verbinde(G().Programmverzeichnis, QStringLiteral("Export")); }

QString RtfListenseiteName(int seite) {
    return QStringLiteral("List-%1.rtf").arg(seite, 3, 10, QLatin1Char('0'));
}

int RtfMeldelisteSeiten(TLaufDaten& lauf, const Dokumentkopf& kopf,
                        const std::function<void(int nummer, QByteArray seite)>& fertig) {
    lauf.ListenSeiten = ListenSeiten(lauf);
    // Each page is made as soon as it is planned, its buffer taken at its size, since the pages
    // are held until they are deflated. A page is handed on once the next one is made, so that
    // the last goes after the list's data is released.
    int nummer = 0;
    // Stands outside the block so that the last page outlives the list's data. While `nummer` is
    // 0, no page is held yet.
    QByteArray seite;
    {
        const Listeninhalt e = liesListeninhalt(kopf);
        const Seitenkopf seitenkopf(e.kopf, lauf.ListenSeiten);
        planeSeiten(RtfZeilenmass, lauf.ListenSeiten, e.kampfrichter.size(), e.belegung(),
                    [&](const Planseite& plan) {
                        Zaehler z;
                        schreibeSeite(z, e, seitenkopf, plan);
                        Datei d(z.n());
                        schreibeSeite(d, e, seitenkopf, plan);
                        // With three pages, making page 2 hands on page 1, making page 3 hands on
                        // page 2, and page 3 goes out after the block.
                        if (nummer > 0)
                            fertig(nummer, std::exchange(seite, QByteArray()));
                        nummer = plan.nummer;
                        seite = d.schliesse();
                    });
    }
    fertig(nummer, std::move(seite));
    return nummer;
}

void SchreibeRtfMeldeliste(TLaufDaten& lauf, const QString& exportDir) {
    // The call also sets lauf.ListenSeiten, which the loop below needs as its upper end.
    const int seiten = RtfMeldelisteSeiten(lauf, liesDokumentkopf(), [&](int nummer, const QByteArray& seite) {
        io::schreibeAtomar(verbinde(exportDir, RtfListenseiteName(nummer)), seite, io::Sicherung::Arbeitsdatei);
    });
    // Pages of an earlier, longer run would otherwise be taken for this run's.
    for (int n = seiten + 1; n <= lauf.ListenSeiten; ++n) {
        // With an estimate of 5 and 3 pages begun, List-004 and List-005 are looked for. A file
        // that does not exist is the normal case; only a failed removal raises.
        QFile alt(verbinde(exportDir, RtfListenseiteName(n)));
        if (alt.exists() && !alt.remove())
            throw IoFehler(tr3("Datei \"%1\": Löschen fehlgeschlagen (%2).", "File \"%1\": erasing failed (%2).",
                               "Fichier \"%1\" : la suppression a échoué (%2).", "File \"%1\": erasing failed (%2).")
                               .arg(QDir::toNativeSeparators(alt.fileName()), alt.errorString()));
    }
}

} // namespace zr
