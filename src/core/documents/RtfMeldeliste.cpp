#include "core/documents/RtfMeldeliste.h"
#include "core/main/AlleSaetze.h"
#include "core/club/Verband.h"
#include "core/documents/RtfSchreiber.h"
#include "core/documents/Seitenplan.h"
#include "core/records/MeldungRecords.h"
#include "core/entries/WkTabelle.h"
#include "core/entries/Zeit.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"
#include "core/records/KariRecord.h"

#include <QDir>
#include <QFile>
#include <array>
#include <optional>

namespace zr {

using namespace rtf;

namespace {
constexpr Form form = Form::Liste;
constexpr auto L = Ausrichtung::Links;
constexpr auto M = Ausrichtung::Mitte;

const QByteArray TA = R"(\pard \fs18\qj\tx285\tx3120\tx4537 )";
const QByteArray TK = R"(\pard \fs18\qj\fi-4537\li4537\tx285\tx3120\tx4537 )";
const QByteArray TE = R"(\pard \fs18\qj\tx285\tx4537\tx5388\tqr\tx7654\tqr\tx9639 )";
const QByteArray leer = R"({\plain \fs18 \f1\fs18 \par)";


// One swimmer or relay team as it is listed.
struct Block {
    QByteArray kopf;        // block header, without line end
    QByteArray kopfWeiter;  // the header again on the next page
    std::array<QByteArray, AnzahlMeldungen> rest; // "\tab WkNr\tab time\par" of a filled slot
};

// What every page shows and every block, read before the first page is begun.
struct Eingaben {
    TVereinRecord verein;
    TVeranstaltungRecord veranst;
    QByteArray zeitraum;
    QByteArray idText;
    QList<QByteArray> kampfrichter; // the whole line of each official
    QList<Block> bloecke;
};

template <class R>
QList<R> liesAlle(RecordFile& datei) {
    Geoeffnet f(datei, R::Groesse);
    QList<R> alle;
    alle.reserve(std::max<qint64>(f->size() - 1, 0));
    alleSaetze<R>(*f, [&](qint64, const R& r) { alle.append(r); });
    return alle;
}

// WkNr of the event records, each read once; an index beyond the file raises the read error.
class WkNummern {
public:
    explicit WkNummern(RecordFile& datei) : m_f(datei, TWkTitelRecord::Groesse) {}
    const QByteArray& operator()(qint16 index) {
        if (index >= m_nr.size())
            m_nr.resize(index + 1);
        std::optional<QByteArray>& nr = m_nr[index];
        if (!nr)
            nr = m_f->readAt<TWkTitelRecord>(index).WkNr();
        return *nr;
    }

private:
    Geoeffnet m_f;
    QList<std::optional<QByteArray>> m_nr;
};

template <class R>
void fuelleSlots(Block& b, const R& r, WkNummern& wkNr) {
    for (int s = 0; s < AnzahlMeldungen; ++s)
        if (r.WkIndex(s) > 0)
            b.rest[size_t(s)] = "\\tab " + esc(wkNr(r.WkIndex(s))) + "\\tab " + esc(ZeitAnzeigeform(r.Meldezeit(s))) + "\\par";
}

template <class R>
bool gelistet(const R& r) { return r.Nummer() >= 0 && r.WkIndex(0) != 0; }

Eingaben liesEingaben() {
    Global& g = G();
    Eingaben e;
    {
        Geoeffnet f(g.VereinDatei, TVereinRecord::Groesse);
        e.verein = f->readAt<TVereinRecord>(1);
    }
    {
        Geoeffnet f(g.VeranstDatei, TVeranstaltungRecord::Groesse);
        e.veranst = f->readAt<TVeranstaltungRecord>(0);
    }
    // The time format of the entry times follows this header.
    g.VeranstSatz = e.veranst;
    e.zeitraum = Veranstaltungszeitraum();
    e.idText = EntferneLeerzeichen(VerbandText(e.verein.Verband()) + "   ID: " + EntferneLeerzeichen(e.verein.ID()));

    for (const TKampfrichterRecord& k : liesAlle<TKampfrichterRecord>(g.KariDatei)) {
        QByteArray abschnitte;
        for (int i = 1; i <= 255; ++i)
            if (k.Einsatz(i))
                abschnitte += (abschnitte.isEmpty() ? "" : ", ") + QByteArray::number(i);
        if (abschnitte.isEmpty())
            abschnitte = "  ";
        e.kampfrichter.append("{\\plain \\fs18 \\f1\\fs18 \\tab " + feld(k.Name()) + "\\ul0 \\tab ( Gruppe " +
                              QByteArray::number(k.Gruppe()) + " )\\ul0 \\tab Abschnitte: " + abschnitte + "\\par");
    }

    const QList<TEinzelmeldungRecord> einzel = liesAlle<TEinzelmeldungRecord>(g.EinzelDatei);
    const QList<TStaffelmeldungRecord> staffel = liesAlle<TStaffelmeldungRecord>(g.StaffelDatei);
    WkNummern wkNr(g.WkTitelDatei);
    for (const TEinzelmeldungRecord& r : einzel) {
        if (!gelistet(r))
            continue;
        Block b;
        const QByteArray anfang = "{\\plain \\fs18 \\f1\\fs18 \\tab " + feld(r.Familienname()) + ", " +
                                  feld(r.Vorname()) + "\\ul0 \\tab (" + esc(r.Jahrgang()) + ")\\ul0 \\tab ";
        b.kopf = anfang + "ID: " + esc(r.WkPassNr());
        b.kopfWeiter = anfang + esc(r.WkPassNr());
        fuelleSlots(b, r, wkNr);
        e.bloecke.append(b);
    }
    for (const TStaffelmeldungRecord& r : staffel) {
        if (!gelistet(r))
            continue;
        Block b;
        b.kopf = "{\\plain \\fs18 \\f1\\fs18 \\tab Mannschaft / Team / \xC9quipe " + QByteArray::number(r.StaffelNr()) +
                 "\\ul0 \\tab (" + feld(r.Altersklasse()) + ")" + QByteArray(16, ' ');
        b.kopfWeiter = b.kopf;
        fuelleSlots(b, r, wkNr);
        e.bloecke.append(b);
    }
    return e;
}

void schreibeSeitenkopf(Datei& d, const Eingaben& e, int seite, int seiten) {
    schreibeKopf(d, form);
    d.zeile("{\\plain \\fs48 \\b\\f1\\fs48 Meldeliste}{\\plain \\fs18 \\f1\\fs18 \\par");
    d.zeile("}\\pard \\fs18\\qc ");
    d.zeile("{\\plain \\fs18 \\f1\\fs18 Entering-List\\par");
    d.zeile("}\\pard \\fs18\\qc ");
    d.zeile("{\\plain \\fs18 \\f1\\fs18 Liste d{\\u8217\\'92}inscriptions\\par");
    d.zeile("}\\pard \\fs18\\qj ");
    d.zeile(leer);

    const TVereinRecord& v = e.verein;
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
    const auto zahl = [](int n) { return "{\\plain \\fs36 \\f1\\fs36 " + QByteArray::number(n) + "}"; };
    schreibe(d,
             {Zeilenzeile(99),
              {oben + links + unten + schatten + bis(1040), oben + "\\clvertalc" + unten + schatten + bis(1802),
               oben + unten + schatten + bis(2703), oben + "\\clvertalc" + unten + schatten + bis(5068),
               oben + unten + schatten + bis(6874), oben + unten + schatten + bis(8680),
               oben + unten + rechts + schatten + bis(10488)},
              {{{L, 18, 81, 0, P("Seite")}, {L, 16, 0, 0, P16("Page")}, {L, 18, 0, 44, C16("Page")}},
               {{M, 18, 81, 44, zahl(seite)}},
               {{M, 18, 81, 0, P("von")}, {M, 16, 0, 0, P16("from")}, {M, 18, 0, 44, C16("sur")}},
               {{L, 18, 81, 44, zahl(seiten)}},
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
    d.zeile("\\sect \\sectd \\sbknone\\marglsxn1131\\margrsxn566\\headery1440\\footery1440\\endnhere\\endnhere ");
    schreibeGliederung(d);
    d.zeile("");
}

void schliesseSeite(Datei& d) {
    d.zeile("}" + TE);
    d.zeile(leer);
    d.zeile("}" + TE);
    d.zeile("{\\plain \\fs18 \\f1\\fs18 }}");
    d.schliesse();
}

QByteArray ueberschrift(const QByteArray& text) {
    return "{\\plain \\fs18 \\b\\ul\\f1\\fs18 " + text + "}{\\plain \\fs18 \\f1\\fs18 \\par";
}

// A heading between empty lines, set on the given tabs.
void abschnitt(Datei& d, const QByteArray& tabs, const QByteArray& text) {
    d.zeile(TA);
    d.zeile(leer);
    d.zeile("}" + tabs);
    d.zeile(ueberschrift(text));
    d.zeile("}" + tabs);
    d.zeile(leer);
}

// Writes the pages of the plan, each a file of its own.
void schreibeListe(const Eingaben& e, const QString& exportDir, const Seitenplan& plan) {
    for (const Planseite& seite : plan.seite) {
        Datei d(verbinde(exportDir, RtfListenseiteName(seite.nummer)));
        schreibeSeitenkopf(d, e, seite.nummer, plan.seiten);
        if (seite.nummer > 1)
            abschnitt(d, TE, "Meldungen / Entries / Annonces");
        for (const Planzeile& z : seite.zeilen) {
            switch (z.art) {
            case Planzeile::Kampfrichterkopf:
                abschnitt(d, TA, "Kampfrichter / Officials / Arbitres");
                break;
            case Planzeile::Kampfrichter:
                d.zeile("}" + TK);
                d.zeile(e.kampfrichter.at(z.index));
                break;
            case Planzeile::Meldungenkopf:
                d.zeile("}" + TA);
                d.zeile(leer);
                d.zeile("}" + TE);
                d.zeile(ueberschrift("Meldungen / Entries / Inscriptions"));
                break;
            case Planzeile::Blockkopf:
            case Planzeile::BlockkopfWeiter: {
                const Block& b = e.bloecke.at(z.index);
                d.zeile("}" + TE);
                d.zeile(leer);
                d.zeile("}" + TE);
                d.teil(z.art == Planzeile::Blockkopf ? b.kopf : b.kopfWeiter);
                break;
            }
            case Planzeile::Start:
                if (!z.aufKopfzeile) {
                    d.zeile("}" + TE);
                    d.teil("{\\plain \\fs18 \\f1\\fs18 \\tab \\ul0 \\tab \\ul0 \\tab ");
                }
                d.zeile(e.bloecke.at(z.index).rest[size_t(z.slot)]);
                break;
            }
        }
        schliesseSeite(d);
    }
}

} // namespace

QString RtfExportVerzeichnis() { return verbinde(G().Programmverzeichnis, QStringLiteral("Export")); }

QString RtfListenseiteName(int seite) {
    return QStringLiteral("List-%1.rtf").arg(seite, 3, 10, QLatin1Char('0'));
}

void SchreibeRtfMeldeliste(TLaufDaten& lauf, const QString& exportDir) {
    lauf.ListenSeiten = ListenSeiten(lauf);
    const Eingaben e = liesEingaben();
    QList<Belegung> belegung;
    belegung.reserve(e.bloecke.size());
    for (const Block& b : e.bloecke) {
        Belegung& bl = belegung.emplace_back();
        for (int s = 0; s < AnzahlMeldungen; ++s)
            bl[size_t(s)] = !b.rest[size_t(s)].isEmpty();
    }
    const Seitenplan plan = planeSeiten(RtfZeilenmass, lauf.ListenSeiten, e.kampfrichter.size(), belegung);
    schreibeListe(e, exportDir, plan);

    // Pages of an earlier, longer run would otherwise be renamed and packed with this one.
    for (int n = plan.seite.size() + 1; n <= lauf.ListenSeiten; ++n) {
        QFile alt(verbinde(exportDir, RtfListenseiteName(n)));
        if (alt.exists() && !alt.remove())
            throw IoFehler(tr3("Datei \"%1\": Löschen fehlgeschlagen (%2).", "File \"%1\": erasing failed (%2).",
                               "Fichier \"%1\" : la suppression a échoué (%2).", "File \"%1\": erasing failed (%2).")
                               .arg(QDir::toNativeSeparators(alt.fileName()), alt.errorString()));
    }
}

} // namespace zr
