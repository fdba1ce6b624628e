/*
 * Checks which events a swimmer or a relay team may enter, and what becomes of stored entries that
 * no longer fit. IstMeldbar is tried on single event records; the fixture's tests write an event
 * table into a temporary program directory, from which SetzeMoeglicheWkNummern builds the choice
 * list. MarkiereMeldeWKs then holds the stored event indices against that list, and SetzeScrollBox
 * does both steps in one call. A Hinweisprotokoll created before such a call records the messages
 * shown for dropped rows. Language and event header live in the shared G(), so tests that change
 * it must reset it.
 */
#include "MeldungTestDaten.h"

#include "core/entries/Eignung.h"
#include "core/entries/Meldungen.h"
#include "core/entries/WkTabelle.h"
#include "core/main/Fehler.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace zr;
using namespace zr::test;

namespace {

// Writes and binds only the event header; each test adds its own event table before asking for a
// list.
class EignungTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tempDir();
        Programmverzeichnis().kopf().schreibeUndBinde(dir->path());
    }
    // Runs before the member dir is destroyed, so the shared state is reset while its directory
    // still exists. It also undoes a language set by a test.
    void TearDown() override { G().zuruecksetzen(); }
    std::unique_ptr<QTemporaryDir> dir;
};

// An individual's fields: geschlecht is 0 for male, 1 for female and -1 for none chosen. The class
// stays empty.
EignungsFelder einzel(const char* jahrgang, int geschlecht) { return {true, jahrgang, geschlecht, {}}; }
// A relay team's fields: geschlecht is 0 for men, 1 for women and 2 for mixed. The year stays
// empty, as relays are judged by class.
EignungsFelder staffel(const char* klasse, int geschlecht) { return {false, {}, geschlecht, cp(klasse)}; }

// Fills the rows from the front and leaves the rest at 0, no event. The values are one-based
// positions in the event table, not event numbers. The array index is not checked, so the list
// must not be longer than the rows.
WkIndizes slots(std::initializer_list<qint16> wk) {
    WkIndizes s{};
    int i = 0;
    for (qint16 w : wk)
        s[size_t(i++)] = w;
    return s;
}

// Needs no directory, since IstMeldbar decides from the event record and the fields alone. Capital
// codes are individual events, and the lower-case m, w and x are refused to every swimmer. Year
// limits include both ends; without limits the range is still 1900 to 2100, which is why a blank
// year fails.
TEST(Eignung, IndividualRules) {
    struct Fall {
        const char* name;
        Wk wk;
        const char* jahrgang;
        int geschlecht;
        bool meldbar;
    };
    const Fall faelle[] = {
        {"men's event, male", {"1", 'M'}, "1990", 0, true},
        {"men's event, female", {"1", 'M'}, "1990", 1, false},
        {"men's event, no gender", {"1", 'M'}, "1990", -1, false},
        {"women's event, female", {"1", 'W'}, "1990", 1, true},
        {"women's event, male", {"1", 'W'}, "1990", 0, false},
        {"open event, male", {"1", 'X'}, "1990", 0, true},
        {"open event, female", {"1", 'X'}, "1990", 1, true},
        {"other code excludes nobody", {"1", 'Q'}, "1990", 1, true},
        {"relay event m", {"1", 'm'}, "1990", 0, false},
        {"relay event w", {"1", 'w'}, "1990", 1, false},
        {"relay event x", {"1", 'x'}, "1990", 0, false},
        {"not open for entries", {"1", 'X', "u.ä.", "u.j.", true}, "1990", 0, false},
        {"lower limit itself", {"1", 'X', "1990", "1995"}, "1990", 0, true},
        {"upper limit itself", {"1", 'X', "1990", "1995"}, "1995", 0, true},
        {"born before", {"1", 'X', "1990", "1995"}, "1989", 0, false},
        {"born after", {"1", 'X', "1990", "1995"}, "1996", 0, false},
        {"no lower limit is 1900", {"1", 'X', "u.ä.", "1995"}, "1900", 0, true},
        {"no lower limit, 1899", {"1", 'X', "u.ä.", "1995"}, "1899", 0, false},
        {"no upper limit is 2100", {"1", 'X', "2000", "u.j."}, "2100", 1, true},
        {"no upper limit, 2101", {"1", 'X', "2000", "u.j."}, "2101", 1, false},
        {"blank year field", {"1", 'X'}, "    ", 0, false},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(IstMeldbar(wkSatz(f.wk), einzel(f.jahrgang, f.geschlecht)), f.meldbar) << f.name;
}

// A team needs a gender that fits the relay and a class that matches a listed one byte for byte:
// case and a trailing blank both count. Unlike in open individual events, x admits only mixed
// teams. An unknown code such as q drops the gender test but keeps the class test.
TEST(Eignung, RelayRules) {
    const std::vector<const char*> offen = {"Jugend A", "Offen"};
    struct Fall {
        const char* name;
        Wk wk;
        const char* klasse;
        int geschlecht;
        bool meldbar;
    };
    const Fall faelle[] = {
        {"women's relay, women's team", {"1", 'w', "u.ä.", "u.j.", false, offen}, "Offen", 1, true},
        {"women's relay, men's team", {"1", 'w', "u.ä.", "u.j.", false, offen}, "Offen", 0, false},
        {"women's relay, mixed team", {"1", 'w', "u.ä.", "u.j.", false, offen}, "Offen", 2, false},
        {"men's relay, men's team", {"1", 'm', "u.ä.", "u.j.", false, offen}, "Jugend A", 0, true},
        {"men's relay, women's team", {"1", 'm', "u.ä.", "u.j.", false, offen}, "Jugend A", 1, false},
        {"mixed relay, mixed team", {"1", 'x', "u.ä.", "u.j.", false, offen}, "Offen", 2, true},
        {"mixed relay, women's team", {"1", 'x', "u.ä.", "u.j.", false, offen}, "Offen", 1, false},
        {"class not listed", {"1", 'w', "u.ä.", "u.j.", false, offen}, "Jugend B", 1, false},
        {"class in other case", {"1", 'w', "u.ä.", "u.j.", false, offen}, "offen", 1, false},
        {"class with a trailing blank", {"1", 'w', "u.ä.", "u.j.", false, offen}, "Offen ", 1, false},
        {"individual event M", {"1", 'M', "u.ä.", "u.j.", false, offen}, "Offen", 0, false},
        {"individual event W", {"1", 'W', "u.ä.", "u.j.", false, offen}, "Offen", 1, false},
        {"individual event X", {"1", 'X', "u.ä.", "u.j.", false, offen}, "Offen", 2, false},
        {"not open for entries", {"1", 'w', "u.ä.", "u.j.", true, offen}, "Offen", 1, false},
        {"other code, class listed", {"1", 'q', "u.ä.", "u.j.", false, offen}, "Offen", 0, true},
        {"other code, class not listed", {"1", 'q', "u.ä.", "u.j.", false, offen}, "Masters", 0, false},
        {"years play no part", {"1", 'w', "2010", "2011", false, offen}, "Offen", 1, true},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(IstMeldbar(wkSatz(f.wk), staffel(f.klasse, f.geschlecht)), f.meldbar) << f.name;
}

TEST_F(EignungTest, ChoiceListInTextOrder) {
    Programmverzeichnis().wettkaempfe(wkSaetze({{"12", 'X'}, {"7", 'M'}, {"3", 'X'}, {" 5", 'X'}, {"20", 'W'},
                                      {"1", 'X', "u.ä.", "u.j.", true}, {"2", 'X', "1995", "u.j."},
                                      {"30", 'w', "u.ä.", "u.j.", false, {"Offen"}}})).schreibe(dir->path());
    // Event 20 is for women, 1 is closed, 2 starts at birth year 1995 and 30 is a relay, so 3, 5,
    // 7 and 12 remain. Numbers are right-aligned to four places, which makes text order equal
    // numeric order; the stored \" 5\" lines up with the others.
    EXPECT_EQ(SetzeMoeglicheWkNummern(einzel("1990", 0)),
              (QList<QByteArray>{"   0", "   3", "   5", "   7", "  12"}));
    // For a woman born in 1996 the men's event 7 goes, while 20 and 2 come in.
    EXPECT_EQ(SetzeMoeglicheWkNummern(einzel("1996", 1)),
              (QList<QByteArray>{"   0", "   2", "   3", "   5", "  12", "  20"}));
    EXPECT_EQ(SetzeMoeglicheWkNummern(staffel("Offen", 1)), (QList<QByteArray>{"   0", "  30"}));
    EXPECT_EQ(SetzeMoeglicheWkNummern(staffel("Offen", 0)), (QList<QByteArray>{"   0"}));

    // Even an empty table offers the \"no event\" choice.
    Programmverzeichnis().wettkaempfe(wkSaetze({})).schreibe(dir->path());
    EXPECT_EQ(SetzeMoeglicheWkNummern(einzel("1990", 0)), (QList<QByteArray>{"   0"}));
}

TEST_F(EignungTest, GenderChangeDropsTheMensEntriesOneMessagePerRow) {
    Programmverzeichnis().wettkaempfe(wkSaetze({{"4", 'M'}, {"7", 'M'}, {"9", 'M'}, {"12", 'X'}})).schreibe(dir->path());
    // The indices 1 to 4 point at the records of events 4, 7, 9 and 12, one in each of the first
    // four rows.
    const TEinzelmeldungRecord satz = einzelSatz({1, "Berg", "Hans", "1990", 'M', "", {1, 2, 3, 4}});
    {
        // The block ends this log before the next one is created, so the counts of the two passes
        // stay apart.
        Hinweisprotokoll antworten;
        const ZeilenAngebot a = SetzeScrollBox(einzel("1990", 0), IndizesVon(satz));
        EXPECT_TRUE(antworten.gezeigt.empty());
        EXPECT_EQ(a.markierung.wahl[0], "   4");
        EXPECT_EQ(a.markierung.wahl[3], "  12");
    }
    Hinweisprotokoll antworten;
    const ZeilenAngebot a = SetzeScrollBox(einzel("1990", 1), IndizesVon(satz));
    // Rows 1 to 3 hold the men's events, and each is announced separately rather than in one
    // summary.
    ASSERT_EQ(antworten.gezeigt.size(), 3u);
    for (const Hinweis& g : antworten.gezeigt) {
        EXPECT_EQ(g.text, QStringLiteral("Eine fehlerhafte Meldung wird gelöscht."));
        EXPECT_EQ(g.anzahl, 1);
        EXPECT_EQ(g.vorgabe, 1);
        EXPECT_EQ(g.knoepfe[0], KnopfOK);
        EXPECT_EQ(g.typ, 'E');
    }
    for (int k = 0; k < AnzahlMeldungen; ++k) {
        EXPECT_EQ(a.markierung.wahl[size_t(k)], k == 3 ? QByteArray("  12") : KeinWettkampf()) << k;
        EXPECT_EQ(a.markierung.verworfen[size_t(k)], k < 3) << k;
    }
    // Several rows without an event do not count as a duplicate.
    EXPECT_FALSE(a.doppelt);

    // The rows now show no event for the three: the record built from them keeps only event 12.
    EinzelFelder felder;
    felder.familienname = "Berg";
    felder.vorname = "Hans";
    felder.jahrgang = "1990";
    felder.geschlecht = 1;
    for (int k = 0; k < AnzahlMeldungen; ++k)
        felder.zeilen[size_t(k)] = {a.markierung.wahl[size_t(k)], " 1:00,00"};
    // Starts from the old record with indices 1 to 4, so the checks below also show that the stale
    // indices are overwritten.
    TEinzelmeldungRecord neu = satz;
    SetzeDatenRecordEinzel(felder, neu);
    // The gap is closed: event 12 stood in row 4 and moves to the first slot. The 4 is its
    // position in the event table.
    EXPECT_EQ(neu.WkIndex(0), 4);
    for (int i = 1; i < AnzahlMeldungen; ++i)
        EXPECT_EQ(neu.WkIndex(i), 0) << i;
}

TEST_F(EignungTest, EntryForAClosedEventIsDropped) {
    Programmverzeichnis().wettkaempfe(wkSaetze({{"4", 'X'}, {"7", 'X', "u.ä.", "u.j.", true}})).schreibe(dir->path());
    G().Sprache = 'F';
    Hinweisprotokoll antworten;
    // Row 3 points at the closed event 7 and is dropped; row 4 points at event 4 and stays.
    const Markierung m = MarkiereMeldeWKs(slots({0, 0, 2, 1}), SetzeMoeglicheWkNummern(einzel("1990", 0)));
    ASSERT_EQ(antworten.gezeigt.size(), 1u);
    EXPECT_EQ(antworten.gezeigt[0].text, QStringLiteral("Une inscription fausse sera annuete."));
    EXPECT_TRUE(m.verworfen[2]);
    EXPECT_EQ(m.wahl[2], KeinWettkampf());
    EXPECT_EQ(m.wahl[3], "   4");
    EXPECT_EQ(m.wahl[0], KeinWettkampf());
    // An empty row shows the same text as a dropped one; only verworfen tells them apart.
    EXPECT_FALSE(m.verworfen[0]);
}

TEST_F(EignungTest, RelayGenderChangeDropsTheWomensRelays) {
    Programmverzeichnis().wettkaempfe(wkSaetze({{"1", 'w', "u.ä.", "u.j.", false, {"Offen"}},
                                      {"2", 'x', "u.ä.", "u.j.", false, {"Jugend A", "Offen"}},
                                      {"3", 'w', "u.ä.", "u.j.", false, {"Jugend A"}},
                                      {"4", 'W'},
                                      {"5", 'w', "u.ä.", "u.j.", false, {"Offen"}}})).schreibe(dir->path());
    // Enters the first and the fifth event record, both women's relays open to the class Offen.
    const TStaffelmeldungRecord team = staffelSatz({1, 1, "Offen", 'W', {1, 5}});
    Hinweisprotokoll still;
    // Event 2 is mixed, 3 lists only Jugend A and 4 is an individual event, which leaves 1 and 5.
    EXPECT_EQ(SetzeMoeglicheWkNummern(staffel("Offen", 1)), (QList<QByteArray>{"   0", "   1", "   5"}));
    EXPECT_TRUE(SetzeScrollBox(staffel("Offen", 1), IndizesVon(team)).markierung.verworfen == (std::array<bool, 20>{}));
    EXPECT_TRUE(still.gezeigt.empty());

    Hinweisprotokoll antworten;
    const ZeilenAngebot a = SetzeScrollBox(staffel("Offen", 2), IndizesVon(team));
    // As a mixed team only event 2 fits, so both stored entries are dropped with a message each.
    EXPECT_EQ(a.liste, (QList<QByteArray>{"   0", "   2"}));
    EXPECT_EQ(antworten.gezeigt.size(), 2u);
    EXPECT_TRUE(a.markierung.verworfen[0]);
    EXPECT_TRUE(a.markierung.verworfen[1]);
}

TEST_F(EignungTest, AnEventIndexBeyondTheTableFailsAfterTheRowsBefore) {
    Programmverzeichnis().wettkaempfe(wkSaetze({{"4", 'M'}, {"7", 'X'}})).schreibe(dir->path());
    Hinweisprotokoll antworten;
    // Passed as an out parameter, because a return value would be lost when the call throws.
    Markierung teil;
    teil.wahl.fill("  99"); // what an older marking left
    try {
        // The table has two records, so index 40 cannot be read. Row 4 repeats the men's event of
        // row 1 and would cause a second message if it were reached.
        MarkiereMeldeWKs(slots({1, 2, 40, 1}), SetzeMoeglicheWkNummern(einzel("1990", 1)), &teil);
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("WkTitel"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("40"))) << e.text().toStdString();
    }
    // Row 1 was dropped before the damaged row 3 was reached; row 4 was never looked at.
    EXPECT_EQ(antworten.gezeigt.size(), 1u);
    // The event file must be closed on the error path too, not just after a full pass.
    EXPECT_FALSE(G().WkTitelDatei.isOpen());
    // The rows marked before the error are handed back, every later row with no event.
    EXPECT_TRUE(teil.verworfen[0]);
    // Row 2 keeps event 7. The old \"  99\" must be gone everywhere, including the rows after the
    // error.
    for (int k = 0; k < AnzahlMeldungen; ++k)
        EXPECT_EQ(teil.wahl[size_t(k)], k == 1 ? QByteArray("   7") : KeinWettkampf()) << k;

    // The whole rebuild hands back the new list with them.
    Hinweisprotokoll nochmal;
    ZeilenAngebot angebot;
    // The list is complete before the marking fails, so the caller receives it together with the
    // partly marked rows.
    EXPECT_THROW(SetzeScrollBox(einzel("1990", 1), slots({1, 2, 40, 1}), &angebot), IoFehler);
    EXPECT_EQ(angebot.liste, (QList<QByteArray>{"   0", "   7"}));
    EXPECT_EQ(angebot.markierung.wahl, teil.wahl);

    // An event table that cannot be read leaves "   0" alone, in every row.
    QFile::remove(dir->path() + QStringLiteral("/WkTitel.dat"));
    ZeilenAngebot ohneTabelle;
    // A stale entry, to show that the list is reset even when the table cannot be read.
    ohneTabelle.liste = {"   4"};
    EXPECT_THROW(SetzeScrollBox(einzel("1990", 1), slots({1}), &ohneTabelle), IoFehler);
    EXPECT_EQ(ohneTabelle.liste, QList<QByteArray>{KeinWettkampf()});
    for (const QByteArray& w : ohneTabelle.markierung.wahl)
        EXPECT_EQ(w, KeinWettkampf());
}

TEST_F(EignungTest, TwoRecordsWithOneNumber) {
    // Event 2 and event 3 both carry number 7; an entry for either shows "   7".
    Programmverzeichnis().wettkaempfe(wkSaetze({{"4", 'X'}, {"7", 'X'}, {"7", 'X'}})).schreibe(dir->path());
    Hinweisprotokoll antworten;
    const auto liste = SetzeMoeglicheWkNummern(einzel("1990", 0));
    EXPECT_EQ(liste, (QList<QByteArray>{"   0", "   4", "   7", "   7"}));
    const Markierung m = MarkiereMeldeWKs(slots({3, 2}), liste);
    EXPECT_EQ(m.wahl[0], "   7");
    EXPECT_EQ(m.wahl[1], "   7");
    EXPECT_TRUE(antworten.gezeigt.empty());
    // The search by number returns the first match, record 2. Row 1 was stored with index 3, so
    // the shown text alone does not lead back to its record.
    EXPECT_EQ(SucheWkNrNum(m.wahl[0]), 2);
}

// Indices are compared, not event numbers. Only positive ones count, so repeated 0 or -1 is no
// duplicate.
TEST(Eignung, DuplicateEvents) {
    struct Fall {
        std::initializer_list<qint16> wk;
        bool doppelt;
    };
    const Fall faelle[] = {
        {{}, false},
        {{0, 7, 0, 0, 0, 0, 0, 0, 7}, true}, // event 7 in rows 2 and 9
        {{0, 7, 0, 0, 0, 0, 0, 0, 0}, false}, // row 9 back to no event
        {{3, 4, 5, 6}, false},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 1}, true}, // rows 1 and 20
        {{-1, -1}, false},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(PruefeDoppelteMeldung(slots(f.wk)), f.doppelt);
}

TEST(Eignung, EntryLimit) {
    struct Fall {
        int limit;
        int sichtbar;
    };
    // A limit of 0 means no limit, and anything above 20 is capped at the 20 rows; otherwise the
    // first rows up to the limit are usable.
    for (const Fall f : {Fall{0, 20}, Fall{20, 20}, Fall{25, 20}, Fall{255, 20}, Fall{1, 1}, Fall{5, 5}, Fall{19, 19}}) {
        const auto zeilen = ErlaubeMeldezahl(f.limit);
        for (int k = 0; k < AnzahlMeldungen; ++k)
            EXPECT_EQ(zeilen[size_t(k)], k < f.sichtbar) << "limit " << f.limit << " row " << k + 1;
    }
}

// Runs without the fixture, so it has to reset the shared language itself at the end.
TEST(Eignung, HintTexts) {
    G().Sprache = 'D';
    EXPECT_EQ(TextDoppelteMeldung(), QStringLiteral("Es existieren mehrere Meldungen zur selben Wk-Nr. !"));
    G().Sprache = 'E';
    EXPECT_EQ(TextDoppelteMeldung(), QStringLiteral("There are more entries for the same event!"));
    EXPECT_EQ(TextFehlerhafteMeldung(), QStringLiteral("A wrong entry will be deleted."));
    G().Sprache = 'F';
    EXPECT_EQ(TextDoppelteMeldung(), QStringLiteral("Il existent plusieurs inscriptions pour le même numéro !"));
    G().zuruecksetzen();
}

// The foreign table: every swimmer's rows are re-marked, a dropped row announced once.
TEST(EignungFremd, BigClubSwimmers) {
    auto dir = tempDir(QStringLiteral("big-club"));
    bindeProgramm(dir->path(), 'D');
    RecordFile kopf;
    kopf.bind(loeseAuf(QDir(dir->path()).filePath(QStringLiteral("Veranst.Tit"))));
    kopf.open(TVeranstaltungRecord::Groesse);
    // The header record is loaded into the shared state by hand here, as this test does not use
    // the fixture that writes and binds one.
    G().VeranstSatz = kopf.readAt<TVeranstaltungRecord>(0);
    kopf.close();
    const qint32 anzahl = AnzahlWettkaempfe();
    ASSERT_GT(anzahl, 0);
    const auto schwimmer = leseSaetze<TEinzelmeldungRecord>(loeseAuf(QDir(dir->path()).filePath(QStringLiteral("EMeldung.Dat"))));
    int geprueft = 0;
    // Record 0 is skipped, and so are records whose number is below 1.
    for (size_t i = 1; i < schwimmer.size(); ++i) {
        const TEinzelmeldungRecord& s = schwimmer[i];
        if (s.Nummer() < 1)
            continue;
        const EignungsFelder f = einzel(s.Jahrgang().constData(), s.Geschlecht() == 'M' ? 0 : 1);
        Hinweisprotokoll antworten;
        const ZeilenAngebot a = SetzeScrollBox(f, IndizesVon(s));
        int verworfen = 0;
        for (int k = 0; k < AnzahlMeldungen; ++k) {
            const qint16 index = s.WkIndex(k);
            if (index == 0) {
                EXPECT_EQ(a.markierung.wahl[size_t(k)], KeinWettkampf());
                continue;
            }
            // Stops here if an index lies beyond the table, before LeseWettkampf is asked for that
            // record.
            ASSERT_LE(index, anzahl);
            const TWkTitelRecord wk = LeseWettkampf(index);
            // A row must be dropped exactly when IstMeldbar refuses its event, which ties the
            // list-based marking to the rule itself.
            EXPECT_EQ(a.markierung.verworfen[size_t(k)], !IstMeldbar(wk, f)) << "swimmer " << i << " row " << k + 1;
            verworfen += a.markierung.verworfen[size_t(k)];
            if (!a.markierung.verworfen[size_t(k)]) {
                EXPECT_EQ(a.markierung.wahl[size_t(k)], WkNrAngebot(wk.WkNr()));
            }
        }
        // One message per dropped row, and none for rows that were empty from the start.
        EXPECT_EQ(int(antworten.gezeigt.size()), verworfen);
        ++geprueft;
    }
    // Guards against a pass in which nearly all records were skipped and nothing was compared.
    EXPECT_GE(geprueft, 100);
    G().zuruecksetzen();
}

} // namespace
