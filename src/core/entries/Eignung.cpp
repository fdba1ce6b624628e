/*
 * Decides which events fit the dialog's fields, offers them as a sorted choice list and puts
 * stored entries back into the rows. SetzeScrollBox runs the whole chain: SetzeMoeglicheWkNummern
 * filters the event table through IstMeldbar, then MarkiereMeldeWKs looks up each slot's event in
 * exactly that list. The list must therefore be built before the marking, and from the same
 * fields. Read errors pass through to the caller after the part already built has been handed
 * over.
 */
#include "core/entries/Eignung.h"
#include "core/main/AlleSaetze.h"
#include "core/entries/Sortierung.h"
#include "core/entries/WkTabelle.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Texte.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace zr {
namespace {

template <class R> WkIndizes indizes(const R& r) {
    WkIndizes w{};
    for (int i = 0; i < AnzahlMeldungen; ++i)
        w[size_t(i)] = r.WkIndex(i);
    return w;
}

} // namespace

WkIndizes IndizesVon(const TEinzelmeldungRecord& r) { return indizes(r); }
WkIndizes IndizesVon(const TStaffelmeldungRecord& r) { return indizes(r); }

QString TextFehlerhafteMeldung() {
    return tr3("Eine fehlerhafte Meldung wird gelöscht.", "A wrong entry will be deleted.",
               "Une inscription fausse sera annuete.", "Eine fehlerhafte Meldung wird gelöscht.");
}

QString TextDoppelteMeldung() {
    return tr3("Es existieren mehrere Meldungen zur selben Wk-Nr. !", "There are more entries for the same event!",
               "Il existent plusieurs inscriptions pour le même numéro !",
               "Es existieren mehrere Meldungen zur selben Wk-Nr. !");
}

// The letter case of the event's gender separates the two kinds: capitals are individual events,
// small letters relays.
bool IstMeldbar(const TWkTitelRecord& gespeichert, const EignungsFelder& f) {
    if (gespeichert.NichtMeldbar())
        return false;
    const char g = gespeichert.WkGeschlecht();
    if (f.einzelmodus) {
        if (g == 'm' || g == 'w' || g == 'x')
            return false;
        // An 'X' event passes for either gender. With nothing chosen (-1) both 'M' and 'W' events
        // are refused.
        if ((g == 'M' && f.geschlecht != 0) || (g == 'W' && f.geschlecht != 1))
            return false;
        // The markers are replaced in a copy, since the stored record is const and must keep them.
        // Both ends of the range count: 1988 to 1992 accepts "1988", "1990" and "1992".
        TWkTitelRecord wk = gespeichert;
        ErsetzeJahrgangsMarker(wk);
        // Four-character texts: compared as texts, which orders four-digit years.
        return !(f.jahrgang < wk.JahrgangVon() || f.jahrgang > wk.JahrgangBis());
    }
    if (g == 'M' || g == 'W' || g == 'X')
        return false;
    if ((g == 'm' && f.geschlecht != 0) || (g == 'w' && f.geschlecht != 1) || (g == 'x' && f.geschlecht != 2))
        return false;
    // One matching class is enough; the texts must be equal byte for byte.
    for (int k = 0; k < TWkTitelRecord::AnzahlAltersklassen; ++k)
        if (gespeichert.Altersklasse(k) == f.altersklasse)
            return true;
    return false;
}

QList<QByteArray> SetzeMoeglicheWkNummern(const EignungsFelder& f) {
    struct Angebot {
        QByteArray schluessel;
        QByteArray text;
    };
    std::vector<Angebot> angebot;
    // Put in before the file is read, so the list offers "no event" even when nothing else fits.
    angebot.push_back({Sortierschluessel(KeinWettkampf()), KeinWettkampf()});
    {
        Geoeffnet datei(G().WkTitelDatei, TWkTitelRecord::Groesse);
        angebot.reserve(size_t(std::max<qint64>(datei->size(), 1)));
        alleSaetze<TWkTitelRecord>(*datei, [&](qint64, const TWkTitelRecord& wk) {
            if (IstMeldbar(wk, f)) {
                QByteArray text = WkNrAngebot(wk.WkNr());
                angebot.push_back({Sortierschluessel(text), std::move(text)});
            }
        });
    }
    // The choice list is sorted as text, like a sorted list box; equal texts keep file order.
    std::stable_sort(angebot.begin(), angebot.end(),
                     [](const Angebot& a, const Angebot& b) { return a.schluessel < b.schluessel; });
    QList<QByteArray> liste;
    liste.reserve(qsizetype(angebot.size()));
    for (Angebot& a : angebot)
        liste.append(std::move(a.text));
    return liste;
}

// `markiert` counts the finished rows. If reading row 5 fails it stands at 4, so the loop after
// the file block looks at the first four rows only, and the later ones keep the preset "no event".
Markierung MarkiereMeldeWKs(const WkIndizes& slots, const QList<QByteArray>& liste, Markierung* teilweise) {
    Markierung m;
    m.wahl.fill(KeinWettkampf());
    int markiert = 0;
    std::optional<IoFehler> fehler;
    {
        // When all slots are empty the event table is not opened at all.
        const bool brauchtDatei = std::any_of(slots.begin(), slots.end(), [](qint16 i) { return i != 0; });
        std::optional<Geoeffnet> datei;
        try {
            if (brauchtDatei)
                datei.emplace(G().WkTitelDatei, TWkTitelRecord::Groesse);
            for (; markiert < AnzahlMeldungen; ++markiert) {
                const qint16 index = slots[size_t(markiert)];
                QByteArray nummer = QByteArrayLiteral("0");
                if (index != 0)
                    nummer = (*datei)->readAt<TWkTitelRecord>(index).WkNr();
                const QByteArray text = WkNrAngebot(nummer);
                // The comparison is with the offered texts, so an event that still exists but no
                // longer fits the fields is dropped as well.
                if (liste.contains(text)) {
                    m.wahl[size_t(markiert)] = text;
                } else {
                    m.wahl[size_t(markiert)] = KeinWettkampf();
                    m.verworfen[size_t(markiert)] = true;
                }
            }
        } catch (const IoFehler& e) {
            // The rows before the damaged one are marked and announced; the rest stays unmarked.
            fehler = e;
        }
    }
    // Announced after the file is closed: no file stays open while a message waits.
    for (int k = 0; k < markiert; ++k)
        if (m.verworfen[size_t(k)])
            ZeigeHinweis(TextFehlerhafteMeldung(), 1, 1, KnopfOK, 0, 0, 'E');
    if (fehler) {
        if (teilweise)
            *teilweise = m;
        // Raised only now, after the messages for the finished rows and after the partial result
        // has been handed over.
        throw *fehler;
    }
    return m;
}

// Empty slots are skipped, or two of them would count as a duplicate: 3, 0, 0, 3 gives true, 3, 0,
// 0, 5 gives false.
bool PruefeDoppelteMeldung(const WkIndizes& slots) {
    for (int i = 0; i < AnzahlMeldungen; ++i) {
        if (slots[size_t(i)] <= 0)
            continue;
        for (int j = i + 1; j < AnzahlMeldungen; ++j)
            if (slots[size_t(j)] == slots[size_t(i)])
                return true;
    }
    return false;
}

std::array<bool, AnzahlMeldungen> ErlaubeMeldezahl(int limit) {
    std::array<bool, AnzahlMeldungen> sichtbar;
    sichtbar.fill(true);
    if (limit == 0)
        return sichtbar;
    // Starts at 2 so that row 1 stays visible. A limit of 5 clears indexes 5 to 19, which are rows
    // 6 to 20.
    for (int k = 2; k <= AnzahlMeldungen; ++k)
        if (k > limit)
            sichtbar[size_t(k - 1)] = false;
    return sichtbar;
}

// The result is preset with "no event" everywhere, and the duplicate check, which reads no file,
// comes first; a read error thus still leaves a complete set of values for the rows.
ZeilenAngebot SetzeScrollBox(const EignungsFelder& f, const WkIndizes& slots, ZeilenAngebot* teilweise) {
    ZeilenAngebot a;
    a.markierung.wahl.fill(KeinWettkampf());
    a.liste = {KeinWettkampf()};
    a.doppelt = PruefeDoppelteMeldung(slots);
    try {
        a.liste = SetzeMoeglicheWkNummern(f);
        // When the marking throws, this assignment does not happen; the rows done so far have then
        // already been written through the pointer.
        a.markierung = MarkiereMeldeWKs(slots, a.liste, &a.markierung);
    } catch (const IoFehler&) {
        if (teilweise)
            *teilweise = a;
        throw;
    }
    return a;
}

} // namespace zr
