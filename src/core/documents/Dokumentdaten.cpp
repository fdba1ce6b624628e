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

QByteArray abschnitte(const TKampfrichterRecord& k) {
    QByteArray s;
    for (int i = 1; i <= 255; ++i)
        if (k.Einsatz(i))
            s += (s.isEmpty() ? "" : ", ") + QByteArray::number(i);
    return s.isEmpty() ? QByteArrayLiteral("  ") : s;
}

template <class R>
void liesBloecke(const QList<R>& saetze, QList<Listenblock>& bloecke, WkNummern& wkNr, auto&& felder) {
    for (const R& r : saetze) {
        if (r.Nummer() < 0 || r.WkIndex(0) == 0)
            continue;
        Listenblock& b = bloecke.emplace_back();
        felder(r, b);
        for (int s = 0; s < AnzahlMeldungen; ++s)
            if (r.WkIndex(s) > 0)
                b.belegt |= quint32(1) << s;
        b.starts.reserve(std::popcount(b.belegt));
        for (int s = 0; s < AnzahlMeldungen; ++s)
            if (r.WkIndex(s) > 0)
                b.starts.append(Listenstart(wkNr(r.WkIndex(s)), r.Meldezeit(s)));
    }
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

    const QList<TEinzelmeldungRecord> einzel = liesAlle<TEinzelmeldungRecord>(g.EinzelDatei);
    const QList<TStaffelmeldungRecord> staffel = liesAlle<TStaffelmeldungRecord>(g.StaffelDatei);
    WkNummern wkNr(g.WkTitelDatei);
    e.bloecke.reserve(einzel.size() + staffel.size()); // a block is large: no copies while the list grows
    liesBloecke(einzel, e.bloecke, wkNr, [](const TEinzelmeldungRecord& r, Listenblock& b) {
        b.familienname = r.Familienname();
        b.vorname = r.Vorname();
        b.jahrgang = r.Jahrgang();
        b.wkPassNr = r.WkPassNr();
    });
    liesBloecke(staffel, e.bloecke, wkNr, [](const TStaffelmeldungRecord& r, Listenblock& b) {
        b.staffel = true;
        b.staffelNr = r.StaffelNr();
        b.altersklasse = r.Altersklasse();
    });
    return e;
}

} // namespace zr
