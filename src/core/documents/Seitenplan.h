// The page plan of the entry list: which line of the list stands on which page and at
// which height. The printed and the RTF list both draw from it, so the page-break rule
// lives here once; what they count differently is their Zeilenmass.
#pragma once
#include "core/records/MeldungRecords.h"
#include "core/transfer/LaufDaten.h"

#include <QList>
#include <array>
#include <functional>

namespace zr {

// The planned number of pages: (swimmers and teams + starts + officials + 4) / 50, rounded up.
// Every page header shows it, and no page is begun beyond it.
qint32 ListenSeiten(const TLaufDaten& lauf);

// How one output counts its lines, in 1/300 inch.
struct Zeilenmass {
    int kopfstand;          // the first line below every page header
    int weiterUeberschrift; // the continuation heading below the header of every later page
    int kampfrichterKopf;   // the officials' heading on the first page
    int vorBlock;           // the empty line before a block's header, also when it is repeated
    int zeile = 45;
    int ueberschrift = 90; // the entries' heading
    int seitenende = 3215; // a page is full once the lines run past this
};

// The printed list draws its officials' heading in the budget and moves on without a line
// between blocks; the RTF list writes an empty line before every block header and a
// continuation heading on every later page, and leaves its officials' heading uncounted.
inline constexpr Zeilenmass DruckZeilenmass{1000, 0, 90, 0};
inline constexpr Zeilenmass RtfZeilenmass{1045, 90, 0, 45};

// The filled slots of one swimmer or relay team.
using Belegung = std::array<bool, AnzahlMeldungen>;

struct Planzeile {
    enum Art : quint8 {
        Kampfrichterkopf, // the officials' heading
        Kampfrichter,     // official `index`
        Meldungenkopf,    // the gap after the officials and the entries' heading
        Blockkopf,        // the header of block `index`
        BlockkopfWeiter,  // that header again at the top of a new page, more events following
        Start,            // slot `slot` of block `index`
    };
    int y; // where the line stands on its page
    int index = -1;
    Art art;
    qint8 slot = -1;
    bool aufKopfzeile = false; // a start that stands on the line of its block's header
};

struct Planseite {
    int nummer;
    QList<Planzeile> zeilen;
};

struct Seitenplan {
    int seiten;             // the planned total every header shows
    QList<Planseite> seite; // the pages begun, at most `seiten`
};

// A page ends where a line runs past `seitenende`, checked after every official, after the
// entries' heading, after every start and after every block; a block broken after a start
// shows its header again on the new page when its next slot is filled. The last planned page
// is never left: it takes the rest, however long.
// Each page begun is handed to `seite` as soon as its lines are planned, so that only one page's
// lines are held; the page is valid during the call. Returns the number of pages begun.
int planeSeiten(const Zeilenmass& mass, int seiten, int kampfrichter, const QList<Belegung>& bloecke,
                const std::function<void(const Planseite&)>& seite);
// The whole plan at once.
Seitenplan planeSeiten(const Zeilenmass& mass, int seiten, int kampfrichter, const QList<Belegung>& bloecke);

} // namespace zr
