/*
 * Loads the records of the program's data files, whose places come from G(), into one Meldedaten.
 * Entries, relay teams and officials go through alle, which keeps each record together with its
 * number in file order; finde depends on that order when the Satz methods look a number up. The
 * pointers they return lead into the lists, so they hold only while the Meldedaten lives and its
 * lists stay unchanged.
 */
#include "core/formats/Meldedaten.h"
#include "core/main/AlleSaetze.h"
#include "core/main/Global.h"
#include "core/main/Real48.h"
#include "core/main/RecordFile.h"

#include <algorithm>
#include <cmath>

namespace zr {
namespace {

struct Geldsatz : FesterSatz<6> {
    qint64 cent() const {
        Real48 r;
        std::copy(b.begin(), b.end(), r.begin());
        // Rounds instead of cutting off: 19.99 may be stored slightly too low, and 1998.99 must
        // still become 1999.
        return qint64(std::llround(ausReal48(r) * 100.0));
    }
};

// The records are in file order: a binary search by number.
template <class R>
const R* finde(const QList<Gelesen<R>>& l, qint64 satz) {
    const auto it = std::lower_bound(l.begin(), l.end(), satz, [](const Gelesen<R>& g, qint64 s) { return g.satz < s; });
    // lower_bound stops at the next higher number when one is absent: with 1, 2 and 5 kept, a
    // search for 3 lands on 5, hence the second test and the null.
    return it != l.end() && it->satz == satz ? &it->r : nullptr;
}

// `saetze`, where given, takes the file's number of records.
template <class R, class Behalten>
QList<Gelesen<R>> alle(RecordFile& datei, Behalten behalten, qint64* saetze = nullptr) {
    QList<Gelesen<R>> l;
    Geoeffnet f(datei, R::Groesse);
    // Counted before the filter, so deleted records are included.
    if (saetze)
        *saetze = f->size();
    l.reserve(qsizetype(std::max<qint64>(f->size() - 1, 0)));
    alleSaetze<R>(*f, [&](qint64 nr, const R& r) {
        if (behalten(r))
            l.append(Gelesen<R>{nr, r});
    });
    return l;
}

} // namespace

const TEinzelmeldungRecord* Meldedaten::einzelSatz(qint64 satz) const { return finde(einzel, satz); }
const TStaffelmeldungRecord* Meldedaten::staffelSatz(qint64 satz) const { return finde(staffeln, satz); }
const TKampfrichterRecord* Meldedaten::kampfrichterSatz(qint64 satz) const { return finde(kampfrichter, satz); }

Meldedaten LeseMeldedaten(bool mitGebuehren) {
    Global& g = G();
    Meldedaten d;
    {
        Geoeffnet f(g.VeranstDatei, TVeranstaltungRecord::Groesse);
        d.veranstaltung = f->readAt<TVeranstaltungRecord>(0);
    }
    {
        Geoeffnet f(g.VereinDatei, TVereinRecord::Groesse);
        d.vereinSaetze = f->size();
        // In a shorter file adresse or verein keeps its default value; vereinSaetze tells which
        // were read.
        if (d.vereinSaetze > 0)
            d.adresse = f->readAt<TVereinRecord>(0);
        if (d.vereinSaetze > 1)
            d.verein = f->readAt<TVereinRecord>(1);
    }
    {
        Geoeffnet f(g.WkTitelDatei, TWkTitelRecord::Groesse);
        d.wettkaempfe.reserve(qsizetype(std::max<qint64>(f->size(), 1)));
        // Nothing is filtered here: the list already holds its placeholder at [0], and leaving a
        // record out would shift the later ones away from their numbers.
        alleSaetze<TWkTitelRecord>(*f, [&](qint64, const TWkTitelRecord& r) { d.wettkaempfe << r; });
    }
    if (mitGebuehren) {
        Geoeffnet f(g.MeldGeldDatei, 6);
        const qint64 n = f->size();
        for (qint64 i = 0; i < n; ++i)
            d.gebuehrCent << f->readAt<Geldsatz>(i).cent();
    }
    d.einzel = alle<TEinzelmeldungRecord>(
        g.EinzelDatei, [](const TEinzelmeldungRecord& e) { return !Geloescht(e); }, &d.einzelSaetze);
    d.staffeln = alle<TStaffelmeldungRecord>(
        g.StaffelDatei, [](const TStaffelmeldungRecord& s) { return !Geloescht(s); }, &d.staffelSaetze);
    d.kampfrichter = alle<TKampfrichterRecord>(g.KariDatei, [](const TKampfrichterRecord&) { return true; });
    return d;
}

} // namespace zr
