#include "core/documents/RtfMeldeliste.h"
#include "core/main/AlleSaetze.h"
#include "core/club/Verband.h"
#include "core/documents/RtfSchreiber.h"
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
#include <memory>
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

// The line budget of a page in 1/300 inch, as the printed list counts it.
constexpr int Kopfstand = 1045;
constexpr int Zeile = 45;
constexpr int Ueberschrift = 90;
constexpr int Seitenende = 3215;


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

class Liste {
public:
    Liste(const Eingaben& e, const QString& exportDir, int seiten) : m_e(e), m_dir(exportDir), m_seiten(seiten) {}

    void schreibe() {
        beginneSeite();
        Datei& d = *m_datei;
        d.zeile(TA);
        d.zeile(leer);
        d.zeile("}" + TA);
        d.zeile("{\\plain \\fs18 \\b\\ul\\f1\\fs18 Kampfrichter / Officials / Arbitres}{\\plain \\fs18 \\f1\\fs18 \\par");
        d.zeile("}" + TA);
        d.zeile(leer);
        for (const QByteArray& k : m_e.kampfrichter) {
            m_datei->zeile("}" + TK);
            m_datei->zeile(k);
            m_stand += Zeile;
            pruefeUmbruch();
        }
        m_datei->zeile("}" + TA);
        m_datei->zeile(leer);
        m_stand += Zeile;
        m_datei->zeile("}" + TE);
        m_datei->zeile("{\\plain \\fs18 \\b\\ul\\f1\\fs18 Meldungen / Entries / Inscriptions}{\\plain \\fs18 \\f1\\fs18 \\par");
        m_stand += Ueberschrift;
        pruefeUmbruch();

        for (const Block& b : m_e.bloecke) {
            m_datei->zeile("}" + TE);
            m_datei->zeile(leer);
            m_stand += Zeile;
            m_datei->zeile("}" + TE);
            m_datei->teil(b.kopf);
            bool ersteZeile = true;
            for (int s = 0; s < AnzahlMeldungen; ++s) {
                if (b.rest[size_t(s)].isEmpty())
                    continue;
                if (!ersteZeile) {
                    m_datei->zeile("}" + TE);
                    m_datei->teil("{\\plain \\fs18 \\f1\\fs18 \\tab \\ul0 \\tab \\ul0 \\tab ");
                }
                m_datei->zeile(b.rest[size_t(s)]);
                ersteZeile = false;
                m_stand += Zeile;
                if (pruefeUmbruch() && s + 1 < AnzahlMeldungen && !b.rest[size_t(s) + 1].isEmpty()) {
                    m_datei->zeile("}" + TE);
                    m_datei->zeile(leer);
                    m_stand += Zeile;
                    m_datei->zeile("}" + TE);
                    m_datei->teil(b.kopfWeiter);
                    ersteZeile = true;
                }
            }
            m_stand += Zeile;
            pruefeUmbruch();
        }
        schliesseSeite(*m_datei);
        m_datei.reset();
    }

    int seite() const { return m_seite; }

private:
    void beginneSeite() {
        m_datei = std::make_unique<Datei>(verbinde(m_dir, RtfListenseiteName(m_seite)));
        schreibeSeitenkopf(*m_datei, m_e, m_seite, m_seiten);
        m_stand = Kopfstand;
    }

    // True when a new page was begun.
    bool pruefeUmbruch() {
        if (m_stand <= Seitenende || m_seiten <= m_seite)
            return false;
        schliesseSeite(*m_datei);
        m_datei.reset();
        ++m_seite;
        beginneSeite();
        Datei& d = *m_datei;
        d.zeile(TA);
        d.zeile(leer);
        d.zeile("}" + TE);
        d.zeile("{\\plain \\fs18 \\b\\ul\\f1\\fs18 Meldungen / Entries / Annonces}{\\plain \\fs18 \\f1\\fs18 \\par");
        d.zeile("}" + TE);
        d.zeile(leer);
        m_stand += Ueberschrift;
        return true;
    }

    const Eingaben& m_e;
    QString m_dir;
    int m_seiten;
    int m_seite = 1;
    int m_stand = Kopfstand;
    std::unique_ptr<Datei> m_datei;
};
} // namespace

QString RtfExportVerzeichnis() { return verbinde(G().Programmverzeichnis, QStringLiteral("Export")); }

QString RtfListenseiteName(int seite) {
    return QStringLiteral("List-%1.rtf").arg(seite, 3, 10, QLatin1Char('0'));
}

qint32 RtfListenSeiten(const TLaufDaten& lauf) {
    const qint64 c = qint64(lauf.AnzahlSchwimmerStaffeln) + lauf.AnzahlEinzelstarts + lauf.AnzahlStaffelstarts +
                     lauf.AnzahlKampfrichter + 4;
    // trunc(c * 0.02), one more when c > pages * 50: c / 50 rounded up.
    return qint32((c + 49) / 50);
}

void SchreibeRtfMeldeliste(TLaufDaten& lauf, const QString& exportDir) {
    lauf.ListenSeiten = RtfListenSeiten(lauf);
    const Eingaben e = liesEingaben();
    Liste liste(e, exportDir, lauf.ListenSeiten);
    liste.schreibe();

    // Pages of an earlier, longer run would otherwise be renamed and packed with this one.
    for (int n = liste.seite() + 1; n <= lauf.ListenSeiten; ++n) {
        QFile alt(verbinde(exportDir, RtfListenseiteName(n)));
        if (alt.exists() && !alt.remove())
            throw IoFehler(tr3("Datei \"%1\": Löschen fehlgeschlagen (%2).", "File \"%1\": erasing failed (%2).",
                               "Fichier \"%1\" : la suppression a échoué (%2).", "File \"%1\": erasing failed (%2).")
                               .arg(QDir::toNativeSeparators(alt.fileName()), alt.errorString()));
    }
}

} // namespace zr
