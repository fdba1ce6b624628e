// The page plan both entry lists are drawn from: where pages break, what a new page begins
// with, and that no line is lost or doubled on the way.
#include "core/documents/Seitenplan.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace zr {
namespace {

Belegung belegt(std::initializer_list<int> slots) {
    Belegung b{};
    for (int s : slots)
        b[size_t(s)] = true;
    return b;
}

// "[1] KK@0 K0@0 MK@1 B0@3 0.0@3 _0.1@4 [2] W0@0 0.2@0": pages in brackets, then each line
// with its height: KK and MK the two headings, K an official, B a block header, W that header
// repeated, b.s slot s of block b on the header's line, _b.s on a line of its own.
std::string beschreibe(const Seitenplan& plan) {
    std::string text;
    const auto token = [&](const std::string& t) {
        if (!text.empty())
            text += ' ';
        text += t;
    };
    for (const Planseite& seite : plan.seite) {
        token(std::string("[").append(std::to_string(seite.nummer)).append("]"));
        for (const Planzeile& z : seite.zeilen) {
            const std::string i = std::to_string(z.index), y = std::string("@").append(std::to_string(z.y));
            switch (z.art) {
            case Planzeile::Kampfrichterkopf: token("KK" + y); break;
            case Planzeile::Kampfrichter: token("K" + i + y); break;
            case Planzeile::Meldungenkopf: token("MK" + y); break;
            case Planzeile::Blockkopf: token("B" + i + y); break;
            case Planzeile::BlockkopfWeiter: token("W" + i + y); break;
            case Planzeile::Start:
                token((z.aufKopfzeile ? "" : "_") + i + "." + std::to_string(z.slot) + y);
                break;
            }
        }
    }
    return text;
}

// A page of five lines (0 to 4) and a heading of two, so that every case is short.
constexpr Zeilenmass klein{0, 0, 0, 0, 1, 2, 4};
// The same with the RTF list's extra lines: the continuation heading and the line before a header.
constexpr Zeilenmass kleinMitLeerzeilen{0, 1, 0, 1, 1, 2, 4};

TEST(Seitenplan, BreaksWhereALineRunsPastThePageAndNeverBeyondThePlannedPages) {
    struct Fall {
        const char* name;
        const Zeilenmass& mass;
        int seiten, kampfrichter;
        QList<Belegung> bloecke;
        std::string plan;
    };
    const Fall faelle[] = {
        {"empty list", klein, 1, 0, {}, "[1] KK@0 MK@1"},
        {"empty list, more pages planned than needed", klein, 3, 0, {}, "[1] KK@0 MK@1"},
        {"officials reach the last line exactly: the heading after them runs over", klein, 2, 4, {},
         "[1] KK@0 K0@0 K1@1 K2@2 K3@3 MK@5 [2]"},
        {"one official more: the heading opens the next page", klein, 2, 5, {},
         "[1] KK@0 K0@0 K1@1 K2@2 K3@3 K4@4 [2] MK@1"},
        {"a block that fills the page: the next block opens the next page", klein, 2, 0,
         {belegt({0}), belegt({0})}, "[1] KK@0 MK@1 B0@3 0.0@3 [2] B1@0 1.0@0"},
        {"the list's last line runs over: a page of its own follows", klein, 2, 0, {belegt({0})},
         "[1] KK@0 MK@1 B0@3 0.0@3 [2]"},
        {"a break within a block with the next slot filled repeats its header", klein, 2, 0, {belegt({0, 1, 2})},
         "[1] KK@0 MK@1 B0@3 0.0@3 _0.1@4 [2] W0@0 0.2@0"},
        {"a break at a block's last start: its end line opens the next page", klein, 2, 0,
         {belegt({0, 1}), belegt({0})}, "[1] KK@0 MK@1 B0@3 0.0@3 _0.1@4 [2] B1@1 1.0@1"},
        {"a break before an empty slot: the later start stands alone", klein, 2, 0, {belegt({0, 1, 3})},
         "[1] KK@0 MK@1 B0@3 0.0@3 _0.1@4 [2] _0.3@0"},
        {"empty slots between starts are skipped", klein, 1, 0, {belegt({2, 19})},
         "[1] KK@0 MK@1 B0@3 0.2@3 _0.19@4"},
        {"the last planned page takes the rest", klein, 1, 0, {belegt({0, 1, 2})},
         "[1] KK@0 MK@1 B0@3 0.0@3 _0.1@4 _0.2@5"},
        {"continuation heading and the line before a header are counted", kleinMitLeerzeilen, 2, 0,
         {belegt({0, 1, 2})}, "[1] KK@0 MK@1 B0@4 0.0@4 [2] W0@2 0.1@2 _0.2@3"},
        {"a break within the officials: the next page starts below its continuation heading", kleinMitLeerzeilen,
         2, 5, {}, "[1] KK@0 K0@0 K1@1 K2@2 K3@3 K4@4 [2] MK@2"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Seitenplan plan = planeSeiten(f.mass, f.seiten, f.kampfrichter, f.bloecke);
        EXPECT_EQ(plan.seiten, f.seiten);
        EXPECT_EQ(beschreibe(plan), f.plan);
    }
}

TEST(Seitenplan, TheOutputsCountTheirOwnLines) {
    struct Fall {
        const char* name;
        const Zeilenmass& mass;
        QList<int> kampfrichterJeSeite; // of 100 officials over three pages
        int ersteZeile;                 // the height of the first official
    };
    const Fall faelle[] = {
        {"print: the officials' heading counts, no continuation heading", DruckZeilenmass, {48, 50, 2}, 1090},
        {"RTF: the officials' heading is not counted, the continuation heading is", RtfZeilenmass, {49, 47, 4}, 1045},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Seitenplan plan = planeSeiten(f.mass, 3, 100, {});
        QList<int> jeSeite;
        for (const Planseite& s : plan.seite)
            jeSeite.append(int(std::count_if(s.zeilen.begin(), s.zeilen.end(),
                                             [](const Planzeile& z) { return z.art == Planzeile::Kampfrichter; })));
        EXPECT_EQ(jeSeite, f.kampfrichterJeSeite);
        EXPECT_EQ(plan.seite.at(0).zeilen.at(1).y, f.ersteZeile);
    }
}

// Whatever the breaks, every official and every filled slot stands once, in order, and a
// block's header stands before its first start and again only at the top of a page.
TEST(Seitenplan, NoLineIsLostOrDoubledWhereverThePagesBreak) {
    QList<Belegung> bloecke;
    for (int b = 0; b < 120; ++b) {
        Belegung x{};
        for (int s = 0; s < AnzahlMeldungen; ++s)
            x[size_t(s)] = s == 0 || (b * 7 + s * 3) % 5 != 0; // gaps of every kind
        bloecke.append(x);
    }
    for (const Zeilenmass* mass : {&DruckZeilenmass, &RtfZeilenmass}) {
        for (int seiten : {1, 2, 17, 60}) {
            SCOPED_TRACE(seiten);
            const Seitenplan plan = planeSeiten(*mass, seiten, 70, bloecke);
            ASSERT_LE(plan.seite.size(), seiten);
            int kampfrichter = 0, block = -1, slot = -1;
            bool kopfDa = false;
            for (qsizetype n = 0; n < plan.seite.size(); ++n) {
                const Planseite& seite = plan.seite.at(n);
                EXPECT_EQ(seite.nummer, n + 1);
                for (qsizetype i = 0; i < seite.zeilen.size(); ++i) {
                    const Planzeile& z = seite.zeilen.at(i);
                    switch (z.art) {
                    case Planzeile::Kampfrichter: EXPECT_EQ(z.index, kampfrichter++); break;
                    case Planzeile::Blockkopf:
                        EXPECT_EQ(z.index, ++block);
                        slot = -1;
                        kopfDa = true;
                        break;
                    case Planzeile::BlockkopfWeiter:
                        EXPECT_EQ(z.index, block);
                        EXPECT_EQ(i, 0) << "page " << seite.nummer;
                        kopfDa = true;
                        break;
                    case Planzeile::Start:
                        EXPECT_EQ(z.index, block);
                        EXPECT_GT(z.slot, slot);
                        for (int s = slot + 1; s < z.slot; ++s)
                            EXPECT_FALSE(bloecke.at(block)[size_t(s)]) << "block " << block << " slot " << s;
                        EXPECT_EQ(z.aufKopfzeile, kopfDa);
                        slot = z.slot;
                        kopfDa = false;
                        break;
                    default: break;
                    }
                }
            }
            EXPECT_EQ(kampfrichter, 70);
            EXPECT_EQ(block, bloecke.size() - 1);
        }
    }
}

TEST(ListenSeiten, AreTheLinesCountedByTheRunDividedByFiftyRoundedUp) {
    struct Fall {
        qint32 schwimmerStaffeln, einzel, staffel, kari, seiten;
    };
    const Fall faelle[] = {
        {0, 0, 0, 0, 1},   // c = 4
        {46, 0, 0, 0, 1},  // c = 50
        {47, 0, 0, 0, 2},  // c = 51
        {0, 96, 0, 0, 2},  // c = 100
        {0, 0, 0, 97, 3},  // c = 101
        {1, 2, 3, 4, 1},   // all four counters count
        {10, 30, 6, 0, 1}, {10, 30, 7, 0, 2}, {100, 900, 0, 0, 21}, {0, 0, 0, 46, 1}, {0, 0, 0, 47, 2},
        {2200, 20000, 800, 50, 462},
    };
    for (const Fall& f : faelle) {
        TLaufDaten l;
        l.AnzahlSchwimmerStaffeln = f.schwimmerStaffeln;
        l.AnzahlEinzelstarts = f.einzel;
        l.AnzahlStaffelstarts = f.staffel;
        l.AnzahlKampfrichter = f.kari;
        EXPECT_EQ(ListenSeiten(l), f.seiten) << f.schwimmerStaffeln << " " << f.einzel << " " << f.staffel << " "
                                             << f.kari;
    }
}

} // namespace
} // namespace zr
