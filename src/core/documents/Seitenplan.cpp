/*
 * Decides by heights alone which line falls on which page, without making any text. planeSeiten
 * walks through the officials and the blocks while Planer keeps the height reached; umbruch, asked
 * after lines are placed, hands a full page to the callback and begins the next. The number of
 * pages passed in is a limit: on the last page allowed, lines go on past the page end.
 */
#include "core/documents/Seitenplan.h"

namespace zr {

qint32 ListenSeiten(const TLaufDaten& lauf) {
    // The cast makes the whole sum 64 bits wide. The division rounds up: 50 gives one page, 51
    // gives two.
    const qint64 c = qint64(lauf.AnzahlSchwimmerStaffeln) + lauf.AnzahlEinzelstarts + lauf.AnzahlStaffelstarts +
                     lauf.AnzahlKampfrichter + 4;
    return qint32((c + 49) / 50);
}

namespace {

class Planer {
public:
    Planer(const Zeilenmass& mass, int seiten, const std::function<void(const Planseite&)>& fertig)
        : m_mass(mass), m_seiten(seiten), m_fertig(fertig) {
        beginne(1);
    }

    void zeile(Planzeile::Art art, int index = -1, int slot = -1, bool aufKopfzeile = false) {
        m_seite.zeilen.append(Planzeile{m_stand, index, art, qint8(slot), aufKopfzeile});
    }
    void weiter(int hoehe) { m_stand += hoehe; }

    // True when it began a new page.
    bool umbruch() {
        if (m_stand <= m_mass.seitenende || m_seite.nummer >= m_seiten)
            return false;
        // Has to come before beginne, which clears the lines. The callback gets a reference to the
        // reused page, so a receiver that needs it later must copy it.
        m_fertig(m_seite);
        beginne(m_seite.nummer + 1);
        return true;
    }

    // Hands on the last page; returns the number of pages begun.
    int ende() {
        m_fertig(m_seite);
        return m_seite.nummer;
    }

private:
    // The lines' memory is kept from page to page.
    void beginne(int nummer) {
        m_seite.nummer = nummer;
        m_seite.zeilen.clear();
        m_stand = m_mass.kopfstand + (nummer > 1 ? m_mass.weiterUeberschrift : 0);
    }

    const Zeilenmass& m_mass;
    const int m_seiten;
    const std::function<void(const Planseite&)>& m_fertig;
    Planseite m_seite{0, {}};
    int m_stand = 0;
};

} // namespace

int planeSeiten(const Zeilenmass& mass, int seiten, int kampfrichter, const QList<Belegung>& bloecke,
                const std::function<void(const Planseite&)>& seite) {
    Planer p(mass, seiten, seite);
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
            // The first start is placed at the height of the block's head, as weiter follows only
            // afterwards.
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
    return p.ende();
}

Seitenplan planeSeiten(const Zeilenmass& mass, int seiten, int kampfrichter, const QList<Belegung>& bloecke) {
    // `seiten` is stored as the limit given; the list may end up with fewer pages.
    Seitenplan plan{seiten, {}};
    planeSeiten(mass, seiten, kampfrichter, bloecke, [&](const Planseite& s) { plan.seite.append(s); });
    return plan;
}

} // namespace zr
