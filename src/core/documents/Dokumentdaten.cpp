/*
 * Gathers from the record files what the entry form and entry list show. liesDokumentkopf reads
 * the header; liesListeninhalt puts its competition record into the global state, on which the
 * display of entry times depends, then adds the officials, swimmers and relay teams. The entry
 * files are passed twice: zaehle finds the sizes, liesBloecke fills the stores. Blocks hold
 * offsets into the shared texts and starts, so the order of appending is part of the format.
 */
#include "core/documents/Dokumentdaten.h"
#include "core/club/Verband.h"
#include "core/entries/WkTabelle.h"
#include "core/entries/Zeit.h"
#include "core/main/AlleSaetze.h"
#include "core/main/Global.h"
#include "core/records/KariRecord.h"
#include "core/records/WkTitelRecord.h"

namespace zr {

QByteArray IdText(const TVereinRecord& verein) {
    return EntferneLeerzeichen(VerbandText(verein.Verband()) + "   ID: " + EntferneLeerzeichen(verein.ID()));
}

Dokumentkopf liesDokumentkopf() {
    Global& g = G();
    Dokumentkopf k;
    {
        // The braces end the life of f before the next file is opened.
        Geoeffnet f(g.VereinDatei, TVereinRecord::Groesse);
        k.meldeadresse = f->readAt<TVereinRecord>(0);
        k.verein = f->readAt<TVereinRecord>(1);
    }
    {
        Geoeffnet f(g.VeranstDatei, TVeranstaltungRecord::Groesse);
        k.veranst = f->readAt<TVeranstaltungRecord>(0);
    }
    k.zeitraum = Veranstaltungszeitraum();
    k.idText = IdText(k.verein);
    return k;
}

QList<Belegung> Listeninhalt::belegung() const {
    QList<Belegung> alle;
    alle.reserve(bloecke.size());
    for (const Listenblock& b : bloecke) {
        // One entry per block in the same order, so both lists share their index.
        Belegung& belegt = alle.emplace_back();
        for (int s = 0; s < AnzahlMeldungen; ++s)
            belegt[size_t(s)] = b.hat(s);
    }
    return alle;
}

namespace {

template <class R>
QList<R> liesAlle(RecordFile& datei) {
    Geoeffnet f(datei, R::Groesse);
    QList<R> alle;
    // An empty file would give -1, which max raises to 0.
    alle.reserve(std::max<qint64>(f->size() - 1, 0));
    alleSaetze<R>(*f, [&](qint64, const R& r) { alle.append(r); });
    return alle;
}

// WkNr of the event records, each read once into the list's table; an index beyond the file
// raises the read error.
class WkNummern {
public:
    WkNummern(RecordFile& datei, QList<QByteArray>& tabelle) : m_f(datei, TWkTitelRecord::Groesse), m_nr(tabelle) {}
    void lies(qint16 index) {
        // Index 7 on an empty table makes eight entries, the skipped ones empty until asked for.
        // The index must not be negative; liesBloecke passes only those above 0.
        if (index >= m_nr.size()) {
            m_nr.resize(index + 1);
            m_gelesen.resize(index + 1);
        }
        // A separate mark is needed because a stored WkNr may itself be empty. It is set after the
        // read, so a failed read is not taken as done.
        if (!m_gelesen[index]) {
            m_nr[index] = m_f->readAt<TWkTitelRecord>(index).WkNr();
            m_gelesen[index] = true;
        }
    }

private:
    Geoeffnet m_f;
    QList<QByteArray>& m_nr;
    QList<bool> m_gelesen;
};

QByteArray abschnitte(const TKampfrichterRecord& k) {
    QByteArray s;
    for (int i = 1; i <= 255; ++i)
        if (k.Einsatz(i))
            s += (s.isEmpty() ? "" : ", ") + QByteArray::number(i);
    return s.isEmpty() ? QByteArrayLiteral("  ") : s;
}

static_assert(sizeof(Listenblock) == 20 && sizeof(Listenstart) == 12, "a big club has thousands of each");

// A negative first index lists the record too, yet gives no start, as only indices above 0 are
// kept.
bool gelistet(const auto& r) { return r.Nummer() >= 0 && r.WkIndex(0) != 0; }

// The texts of a swimmer or relay team in the order Listenblock keeps them.
std::array<QByteArray, 4> texteVon(const TEinzelmeldungRecord& r) {
    return {r.Familienname(), r.Vorname(), r.Jahrgang(), r.WkPassNr()};
}
std::array<QByteArray, 1> texteVon(const TStaffelmeldungRecord& r) { return {r.Altersklasse()}; }

// What the listed records of both files take, so that every store is allocated once at its size.
struct Umfang {
    qsizetype bloecke = 0, starts = 0, texte = 0;
};

template <class R>
void zaehle(RecordFile& datei, Umfang& u) {
    Geoeffnet f(datei, R::Groesse);
    alleSaetze<R>(*f, [&](qint64, const R& r) {
        // The tests here must match those in liesBloecke, or the reserved sizes no longer fit what
        // is stored.
        if (!gelistet(r))
            return;
        ++u.bloecke;
        for (int s = 0; s < AnzahlMeldungen; ++s)
            u.starts += r.WkIndex(s) > 0;
        for (const QByteArray& t : texteVon(r))
            u.texte += t.size();
    });
}

template <class R>
void liesBloecke(RecordFile& datei, Listeninhalt& e, WkNummern& wkNr) {
    Geoeffnet f(datei, R::Groesse);
    alleSaetze<R>(*f, [&](qint64, const R& r) {
        if (!gelistet(r))
            return;
        // The reference stays valid because bloecke does not grow again before this record is
        // done.
        Listenblock& b = e.bloecke.emplace_back();
        // Both offsets are taken before anything is appended, so they point at this block's first
        // text and start.
        b.texte = quint32(e.texte.size());
        b.ersterStart = quint32(e.starts.size());
        const auto texte = texteVon(r);
        for (size_t i = 0; i < texte.size(); ++i) {
            // Kept in one byte, so a text may have at most 255 bytes; text() adds up these lengths
            // to find where a later text begins.
            b.laenge[i] = quint8(texte[i].size());
            e.texte += texte[i];
        }
        if constexpr (std::is_same_v<R, TStaffelmeldungRecord>) {
            b.staffel = true;
            b.staffelNr = r.StaffelNr();
        }
        for (int s = 0; s < AnzahlMeldungen; ++s) {
            const qint16 wk = r.WkIndex(s);
            if (wk <= 0)
                continue;
            // Slots 0 and 2 filled give 5. For slot 2, start() counts the bits of 5 & 3, which is
            // 1, and so takes the block's second start; this holds only while starts are appended
            // in slot order.
            b.belegt |= quint32(1) << s;
            wkNr.lies(wk);
            e.starts.append(Listenstart(wk, r.Meldezeit(s)));
        }
    });
}

} // namespace

Listeninhalt liesListeninhalt() { return liesListeninhalt(liesDokumentkopf()); }

Listeninhalt liesListeninhalt(const Dokumentkopf& kopf) {
    Global& g = G();
    Listeninhalt e;
    e.kopf = kopf;
    // The time format of the entry times follows this header.
    g.VeranstSatz = e.kopf.veranst;

    for (const TKampfrichterRecord& k : liesAlle<TKampfrichterRecord>(g.KariDatei))
        e.kampfrichter.append({k.Name(), k.Gruppe(), abschnitte(k)});

    // The records are passed twice, to count and to keep, and never held; a file is open only
    // during its pass.
    Umfang u;
    zaehle<TEinzelmeldungRecord>(g.EinzelDatei, u);
    zaehle<TStaffelmeldungRecord>(g.StaffelDatei, u);
    e.bloecke.reserve(u.bloecke);
    e.starts.reserve(u.starts);
    e.texte.reserve(u.texte);
    // Shared by both passes, so an event used by swimmers and relay teams is read once.
    WkNummern wkNr(g.WkTitelDatei, e.wkNummern);
    liesBloecke<TEinzelmeldungRecord>(g.EinzelDatei, e, wkNr);
    liesBloecke<TStaffelmeldungRecord>(g.StaffelDatei, e, wkNr);
    return e;
}

} // namespace zr
