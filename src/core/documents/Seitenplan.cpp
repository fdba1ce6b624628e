#include "core/documents/Seitenplan.h"

namespace zr {

qint32 ListenSeiten(const TLaufDaten& lauf) {
    const qint64 c = qint64(lauf.AnzahlSchwimmerStaffeln) + lauf.AnzahlEinzelstarts + lauf.AnzahlStaffelstarts +
                     lauf.AnzahlKampfrichter + 4;
    return qint32((c + 49) / 50);
}

namespace {

class Planer {
public:
    Planer(const Zeilenmass& mass, int seiten) : m_mass(mass), m_plan{seiten, {}} { beginne(1); }

    void zeile(Planzeile::Art art, int index = -1, int slot = -1, bool aufKopfzeile = false) {
        m_plan.seite.last().zeilen.append(Planzeile{art, m_stand, index, slot, aufKopfzeile});
    }
    void weiter(int hoehe) { m_stand += hoehe; }

    // True when it began a new page.
    bool umbruch() {
        const int nummer = m_plan.seite.last().nummer;
        if (m_stand <= m_mass.seitenende || nummer >= m_plan.seiten)
            return false;
        beginne(nummer + 1);
        return true;
    }

    Seitenplan ergebnis() && { return std::move(m_plan); }

private:
    void beginne(int nummer) {
        m_plan.seite.append(Planseite{nummer, {}});
        m_stand = m_mass.kopfstand + (nummer > 1 ? m_mass.weiterUeberschrift : 0);
    }

    const Zeilenmass& m_mass;
    Seitenplan m_plan;
    int m_stand = 0;
};

} // namespace

Seitenplan planeSeiten(const Zeilenmass& mass, int seiten, int kampfrichter, const QList<Belegung>& bloecke) {
    Planer p(mass, seiten);
    p.zeile(Planzeile::Kampfrichterkopf);
    p.weiter(mass.kampfrichterKopf);
    for (int k = 0; k < kampfrichter; ++k) {
        p.zeile(Planzeile::Kampfrichter, k);
        p.weiter(mass.zeile);
        p.umbruch();
    }
    p.weiter(mass.zeile);
    p.zeile(Planzeile::Meldungenkopf);
    p.weiter(mass.ueberschrift);
    p.umbruch();

    for (int b = 0; b < bloecke.size(); ++b) {
        const Belegung& belegt = bloecke.at(b);
        p.weiter(mass.vorBlock);
        p.zeile(Planzeile::Blockkopf, b);
        bool aufKopfzeile = true;
        for (int s = 0; s < AnzahlMeldungen; ++s) {
            if (!belegt[size_t(s)])
                continue;
            p.zeile(Planzeile::Start, b, s, aufKopfzeile);
            aufKopfzeile = false;
            p.weiter(mass.zeile);
            // Only the very next slot counts: after an empty one the later start stands alone.
            if (p.umbruch() && s + 1 < AnzahlMeldungen && belegt[size_t(s) + 1]) {
                p.weiter(mass.vorBlock);
                p.zeile(Planzeile::BlockkopfWeiter, b);
                aufKopfzeile = true;
            }
        }
        p.weiter(mass.zeile);
        p.umbruch();
    }
    return std::move(p).ergebnis();
}

} // namespace zr
