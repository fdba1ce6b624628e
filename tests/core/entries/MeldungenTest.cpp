/*
 * Checks how individual and relay entries are loaded, filled from form fields, saved, deleted,
 * sorted and listed, working on real files in a temporary directory. A test usually writes the
 * entry file with the directory builder, calls the entry functions, and then reads the file back
 * as records or raw bytes. The functions find their files, the language and the time format
 * through the global state G(), so that state has to be bound before a test and reset after it.
 * Questions to the user are answered from a prepared list, which also records what was shown. In
 * the files, record 0 is the template and an entry's number is its position.
 */
#include "MeldungTestDaten.h"

#include "core/entries/Meldungen.h"
#include "core/entries/Sortierung.h"
#include "core/entries/Zeit.h"
#include "core/main/Fehler.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace zr;
using namespace zr::test;

namespace {

// Events 1..6 with the numbers 4, 7, 9, 12, 3, 7 (two records carry 7).
const std::vector<Wk> Ereignisse = {
    {"4", 'M'}, {"7", 'X'}, {"9", 'W'}, {"12", 'X'}, {"3", 'X'}, {"7", 'M'},
};

// Each test gets its own directory with the six events above and no swimmers or teams of its own
// making. Tests add those with a plain schreibe into the same directory and rely on the binding
// made here.
class MeldungenTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tempDir();
        Programmverzeichnis().kopf().wettkaempfe(wkSaetze(Ereignisse)).schreibeUndBinde(dir->path());
    }
    // G() outlives the single test. Without the reset, a language or the hours flag set in one
    // test would carry over into the next.
    void TearDown() override { G().zuruecksetzen(); }
    QString pfad() const { return einzelPfad(dir->path()); }
    QString spfad() const { return staffelPfad(dir->path()); }

    // The fixture is destroyed after TearDown, so G() is reset before the directory object goes
    // away.
    std::unique_ptr<QTemporaryDir> dir;
};

// Three live swimmers at 1..3 and a deleted place at 4.
void vierPlaetze(const QString& d) {
    // Together with record 0 the file has five records. The names are deliberately not in
    // alphabetical order, and only Berg and Abel have events.
    Programmverzeichnis().schwimmer({einzelSatz({1, "Berg", "Hans", "1990", 'M', "P1", {1, 2}}),
                       einzelSatz({2, "Abel", "Eva", "1992", 'W', "P2", {3}}),
                       einzelSatz({3, "Cramer", "Udo", "1988", 'M', "", {}}), geloeschtEinzel()}).schreibe(d);
}

TEST_F(MeldungenTest, PlaceholdersAsCreated) {
    const TEinzelmeldungRecord e = PlatzhalterEinzel();
    EXPECT_EQ(e.Nummer(), 0);
    EXPECT_EQ(e.Familienname(), "???");
    EXPECT_EQ(e.Vorname(), "???");
    EXPECT_EQ(e.WkPassNr(), "");
    EXPECT_EQ(e.Jahrgang(), "????");
    EXPECT_EQ(e.Geschlecht(), 'M');
    const TStaffelmeldungRecord s = PlatzhalterStaffel();
    EXPECT_EQ(s.StaffelNr(), 1);
    EXPECT_EQ(s.Altersklasse(), "????");
    for (int i = 0; i < AnzahlMeldungen; ++i) {
        EXPECT_EQ(e.WkIndex(i), 0);
        EXPECT_EQ(e.Meldezeit(i), " 0:00,00");
        EXPECT_EQ(s.Meldezeit(i), " 0:00,00");
    }
    // With hours the zero time is stored as '@' (0 hours) and the minutes and seconds.
    G().VeranstSatz.setZeitenMitStunden(true);
    // The placeholder is built anew on each call, so the flag set just above already shapes this
    // one, while e and s keep the format they were built with.
    EXPECT_EQ(PlatzhalterEinzel().Meldezeit(0), "@0000,00");
}

TEST_F(MeldungenTest, LoadReadsTheRecordAndTreatsADeletedNumberAsNew) {
    vierPlaetze(dir->path());
    EXPECT_EQ(LadeEinzelmeldung(2).Familienname(), "Abel");
    EXPECT_EQ(LadeEinzelmeldung(2).Nummer(), 2);
    // The file holds -1 at this place, but the loader hands out 0, the number that marks a new
    // entry when it is saved.
    EXPECT_EQ(LadeEinzelmeldung(4).Nummer(), 0);
    // The file ends with record 4, so position 9 cannot be read and the loader throws instead of
    // returning a placeholder.
    EXPECT_THROW(LadeEinzelmeldung(9), IoFehler);
}

TEST_F(MeldungenTest, FirstNameAndAffix) {
    struct Fall {
        const char* zusatz;
        const char* vorname;
        const char* gespeichert;
    };
    // Affix and first name share one field, joined by '#', and without an affix there is no '#'.
    // In the last case "van der#" takes 8 of the 25 characters, which leaves 17 for
    // "Maximilian-Alexan".
    const Fall faelle[] = {
        {"", "Hans", "Hans"},
        {"von", "Hans", "von#Hans"},
        {"van der", "Maximilian-Alexander", "van der#Maximilian-Alexan"}, // cut to 25: the end of the first name goes
    };
    for (const Fall& f : faelle) {
        EinzelFelder felder;
        felder.familienname = "Berg";
        felder.namenzusatz = f.zusatz;
        felder.vorname = f.vorname;
        felder.jahrgang = "1990";
        TEinzelmeldungRecord satz = PlatzhalterEinzel();
        SetzeDatenRecordEinzel(felder, satz);
        EXPECT_EQ(satz.Vorname(), f.gespeichert) << f.vorname;
    }
    struct Teilung {
        const char* gespeichert;
        const char* zusatz;
        const char* vorname;
    };
    // The last '#' separates affix and first name, and earlier ones are dropped from the affix:
    // "a#b#Hans" gives "ab" and "Hans". A leading '#' gives an empty affix.
    const Teilung teilungen[] = {
        {"Hans", "", "Hans"}, {"von#Hans", "von", "Hans"}, {"a#b#Hans", "ab", "Hans"}, {"#Hans", "", "Hans"},
    };
    for (const Teilung& t : teilungen) {
        const VornameTeile v = TeileVorname(t.gespeichert);
        EXPECT_EQ(v.zusatz, t.zusatz) << t.gespeichert;
        EXPECT_EQ(v.vorname, t.vorname) << t.gespeichert;
    }
}

// The rows carry event numbers as text, the record carries event positions. The conversion looks
// each number up in the event file, orders the filled rows by position and moves the empty rows
// behind them.
TEST_F(MeldungenTest, FieldsToIndividualRecordOrdersTheSlots) {
    EinzelFelder f;
    f.familienname = "Meierhofer-Ueberschwanger-Lang"; // 30 characters, cut to 25
    f.vorname = "Anna";
    // One digit too many, to show that the year is cut to its four characters.
    f.jahrgang = "19905";
    f.geschlecht = 1;
    f.wkPass = "ID-1";
    for (MeldeZeile& z : f.zeilen)
        z = {KeinWettkampf(), " 0:00,00"};
    // Rows 5, 1 and 3 with the events of indexes 3 (number 9), 1 (number 4) and 1.
    f.zeilen[4] = {"   9", " 1:05,37"};
    // Rows 1 and 3 name the same event. Both are kept, and row 1 comes out in front of row 3.
    f.zeilen[0] = {"   4", " 0:31,00"};
    f.zeilen[2] = {"   4", " 0:32,00"};
    // A row without event keeps its (stale) time, as the rows are copied as they are.
    f.zeilen[7] = {KeinWettkampf(), " 2:00,00"};
    TEinzelmeldungRecord satz = PlatzhalterEinzel();
    satz.setNummer(7);
    SetzeDatenRecordEinzel(f, satz);
    // The fields have no number of their own, so the one set on the record before the call has to
    // survive it.
    EXPECT_EQ(satz.Nummer(), 7);
    EXPECT_EQ(satz.Familienname(), "Meierhofer-Ueberschwanger");
    EXPECT_EQ(satz.Jahrgang(), "1990");
    EXPECT_EQ(satz.Geschlecht(), 'W');
    EXPECT_EQ(satz.WkPassNr(), "ID-1");
    EXPECT_EQ(satz.WkIndex(0), 1);
    EXPECT_EQ(satz.Meldezeit(0), " 0:31,00");
    EXPECT_EQ(satz.WkIndex(1), 1);
    EXPECT_EQ(satz.Meldezeit(1), " 0:32,00");
    EXPECT_EQ(satz.WkIndex(2), 3);
    EXPECT_EQ(satz.Meldezeit(2), " 1:05,37");
    for (int i = 3; i < AnzahlMeldungen; ++i)
        EXPECT_EQ(satz.WkIndex(i), 0) << i;
    // The empty slots keep their row order behind the filled ones: row 8's time is the fifth empty slot's.
    EXPECT_EQ(satz.Meldezeit(3 + 4), " 2:00,00");
    // The gender is a choice index: 0 gives 'M' and 1, used above, gives 'W'. The relay test below
    // adds 2 for 'X'.
    f.geschlecht = 0;
    SetzeDatenRecordEinzel(f, satz);
    EXPECT_EQ(satz.Geschlecht(), 'M');
}

TEST_F(MeldungenTest, DuplicateNumbersFindTheLowerIndexAndHoursAreStored) {
    G().VeranstSatz.setZeitenMitStunden(true);
    EinzelFelder f;
    for (MeldeZeile& z : f.zeilen)
        z = {KeinWettkampf(), " 0:00:00,00"};
    // Number 7 stands at positions 2 and 6 of the event file, and the lookup has to return 2.
    // Because 2 is less than 4, this row also moves in front of row 2, which names event 12.
    f.zeilen[3] = {"   7", " 1:05:30,00"};
    f.zeilen[1] = {"  12", "12:00:01,00"};
    // An empty time text must still be stored as a full zero time, as the last check shows.
    f.zeilen[9] = {"   0", ""}; // a row that never showed a time
    TEinzelmeldungRecord satz = PlatzhalterEinzel();
    SetzeDatenRecordEinzel(f, satz);
    EXPECT_EQ(satz.WkIndex(0), 2);
    // The hours become one character counted from '@': 1 hour is 'A' and 12 hours are 'L'. The
    // colons are dropped, so " 1:05:30,00" is stored as "A0530,00" and still fits eight
    // characters.
    EXPECT_EQ(satz.Meldezeit(0), "A0530,00");
    EXPECT_EQ(satz.WkIndex(1), 4);
    EXPECT_EQ(satz.Meldezeit(1), "L0001,00");
    EXPECT_EQ(satz.Meldezeit(9), "@0000,00"); // row 10 is the eighth empty row
}

TEST_F(MeldungenTest, FieldsToRelayRecord) {
    StaffelFelder f;
    f.staffelNr = 12;
    f.altersklasse = cp("Jugend A (Jahrgänge 2005-2006) offen");
    f.geschlecht = 2;
    for (MeldeZeile& z : f.zeilen)
        z = {KeinWettkampf(), " 0:00,00"};
    f.zeilen[6] = {"  12", " 4:10,00"};
    f.zeilen[2] = {"   3", " 4:20,00"};
    TStaffelmeldungRecord satz = PlatzhalterStaffel();
    SetzeDatenRecordStaffel(f, satz);
    EXPECT_EQ(satz.StaffelNr(), 12);
    // The class is cut to 20 characters. The count is in Windows-1252, where the umlaut is a
    // single byte; in UTF-8 it would take two and the cut would fall one character earlier.
    EXPECT_EQ(satz.Altersklasse(), cp("Jugend A (Jahrgänge "));
    EXPECT_EQ(satz.Geschlecht(), 'X');
    // The order follows the position in the event file and not the event number: number 12 is at
    // position 4 and number 3 at position 5, so 12 comes first.
    EXPECT_EQ(satz.WkIndex(0), 4);
    EXPECT_EQ(satz.Meldezeit(0), " 4:10,00");
    EXPECT_EQ(satz.WkIndex(1), 5);
    EXPECT_EQ(satz.WkIndex(2), 0);

    // No age class chosen: "????"; no gender chosen: the record's gender stays.
    f.altersklasse.clear();
    // -1 stands for no choice. The 'W' set on the next line differs from the 'X' left by the first
    // call, so the check can tell a kept gender from a default one.
    f.geschlecht = -1;
    satz.setGeschlecht('W');
    SetzeDatenRecordStaffel(f, satz);
    EXPECT_EQ(satz.Altersklasse(), "????");
    EXPECT_EQ(satz.Geschlecht(), 'W');
}

TEST_F(MeldungenTest, OneRowToItsSlot) {
    TEinzelmeldungRecord satz = PlatzhalterEinzel();
    // The row is counted from 1 and the slot from 0, so row 5 lands in slot 4. The return value is
    // the time text as it was stored, for the caller to show.
    EXPECT_EQ(SetzeRecord(satz, 5, "  12", " 1:05,37"), " 1:05,37");
    EXPECT_EQ(satz.WkIndex(4), 4);
    EXPECT_EQ(satz.Meldezeit(4), " 1:05,37");
    EXPECT_EQ(satz.WkIndex(0), 0); // not reordered
    // No event: index 0 and the zero time, which the row's field then shows.
    EXPECT_EQ(SetzeRecord(satz, 5, "   0", " 1:05,37"), " 0:00,00");
    EXPECT_EQ(satz.WkIndex(4), 0);
    EXPECT_EQ(satz.Meldezeit(4), " 0:00,00");
    TStaffelmeldungRecord staffel = PlatzhalterStaffel();
    SetzeRecord(staffel, 20, "   9", " 3:00,00");
    // Row 20 goes to slot 19, with the same shift for relay records.
    EXPECT_EQ(staffel.WkIndex(19), 3);
    EXPECT_THROW(SetzeRecord(satz, 1, "  55", " 1:00,00"), IoFehler); // no such event
}

// The save protocol for a changed, unchanged or hidden entry, answered in every way.
TEST_F(MeldungenTest, SaveProtocol) {
    // The result is 6 for going on, 7 for not saved and 2 for cancelled, matching the answers Yes,
    // No and Cancel. fragen counts the questions that have to appear, and geschrieben tells
    // whether the file may change.
    struct Fall {
        const char* name;
        bool sichtbar;
        bool aendern;
        std::initializer_list<int> antworten;
        int ergebnis;
        int fragen;
        bool geschrieben;
    };
    // 6 does not prove that something was written, since an unchanged entry also returns it
    // without a question. With the rows hidden, even a changed entry is neither asked about nor
    // written and gives 7.
    const Fall faelle[] = {
        {"unchanged", true, false, {}, 6, 0, false},
        {"hidden rows", false, true, {}, 7, 0, false},
        {"changed, Yes", true, true, {ErgebnisYes}, 6, 1, true},
        {"changed, No", true, true, {ErgebnisNo}, 7, 1, false},
        {"changed, Cancel", true, true, {ErgebnisCancel}, 2, 1, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        vierPlaetze(dir->path());
        const QByteArray vorher = readAll(pfad());
        TEinzelmeldungRecord satz = LadeEinzelmeldung(2);
        if (f.aendern)
            satz.setWkPassNr("P2-neu");
        // The answers are used up in the order of the list, and each message shown is kept in
        // gezeigt.
        Hinweisprotokoll antworten(f.antworten);
        EXPECT_EQ(DatensatzSpeichernEinzel(satz, f.sichtbar), f.ergebnis);
        // This must be an ASSERT, because the block below reads gezeigt[0] and would run past an
        // empty list if the question had not come.
        ASSERT_EQ(int(antworten.gezeigt.size()), f.fragen);
        if (f.fragen > 0) {
            const Hinweis& g = antworten.gezeigt[0];
            EXPECT_EQ(g.text, QStringLiteral("Datensatz wurde geändert.\n\nDatensatz speichern ?"));
            EXPECT_EQ(g.anzahl, 3);
            EXPECT_EQ(g.vorgabe, 1);
            EXPECT_EQ(g.knoepfe[0], KnopfYes);
            EXPECT_EQ(g.knoepfe[1], KnopfNo);
            EXPECT_EQ(g.knoepfe[2], KnopfCancel);
            EXPECT_EQ(g.typ, 'C');
        }
        const QByteArray nachher = readAll(pfad());
        if (!f.geschrieben) {
            EXPECT_EQ(nachher, vorher);
            continue;
        }
        EXPECT_EQ(nachher.size(), vorher.size());
        EXPECT_EQ(LadeEinzelmeldung(2).WkPassNr(), "P2-neu");
        // A record takes 306 bytes, so record 2 covers bytes 612 to 917. This line compares what
        // lies before it and the next one what follows from byte 918, which proves that the save
        // touched no neighbour.
        EXPECT_EQ(nachher.left(2 * 306), vorher.left(2 * 306));
        EXPECT_EQ(nachher.mid(3 * 306), vorher.mid(3 * 306));
    }
}

TEST_F(MeldungenTest, SaveTrimsNamesBeforeComparing) {
    vierPlaetze(dir->path());
    const QByteArray vorher = readAll(pfad());
    TEinzelmeldungRecord satz = LadeEinzelmeldung(1);
    // Blanks are put around all three texts. They are trimmed before the comparison with the
    // stored record, so the entry counts as unchanged and no question appears.
    satz.setFamilienname("  Berg ");
    satz.setVorname("Hans  ");
    satz.setWkPassNr(" P1");
    Hinweisprotokoll antworten;
    EXPECT_EQ(DatensatzSpeichernEinzel(satz, true), 6);
    EXPECT_TRUE(antworten.gezeigt.empty());
    // The trimming is done in the caller's record, not in a private copy, so the working copy is
    // clean after the save even though nothing was written.
    EXPECT_EQ(satz.Familienname(), "Berg");
    EXPECT_EQ(readAll(pfad()), vorher);
}

TEST_F(MeldungenTest, NewEntryFillsTheFirstFreePlaceOrIsAppended) {
    struct Fall {
        const char* name;
        bool mitFreiemPlatz;
        qint16 nummer;
        qint64 saetze;
    };
    // Both cases end with number 4 and five records, but by different ways: the first reuses the
    // deleted place in a file of five, the second extends a file of four.
    for (const Fall& f : {Fall{"deleted place 4", true, 4, 5}, Fall{"no free place", false, 4, 5}}) {
        SCOPED_TRACE(f.name);
        if (f.mitFreiemPlatz)
            vierPlaetze(dir->path());
        else
            Programmverzeichnis().schwimmer({einzelSatz({1, "Berg", "Hans"}), einzelSatz({2, "Abel", "Eva"}),
                                         einzelSatz({3, "Cramer", "Udo"})}).schreibe(dir->path());
        // Loading position 0 yields the placeholder with number 0, and this is how a new entry
        // starts.
        TEinzelmeldungRecord satz = LadeEinzelmeldung(0);
        EinzelFelder felder;
        felder.familienname = "Neu";
        felder.vorname = "Nina";
        felder.jahrgang = "2001";
        felder.geschlecht = 1;
        for (MeldeZeile& z : felder.zeilen)
            z = {KeinWettkampf(), " 0:00,00"};
        felder.zeilen[0] = {"   9", " 0:40,00"};
        SetzeDatenRecordEinzel(felder, satz);
        Hinweisprotokoll antworten({ErgebnisYes});
        EXPECT_EQ(DatensatzSpeichernEinzel(satz, true), 6);
        EXPECT_EQ(antworten.gezeigt.size(), 1u); // the first save of a new swimmer always asks
        // The save writes the place it found back into the caller's record, so a further save
        // would update this entry instead of adding another.
        EXPECT_EQ(satz.Nummer(), f.nummer);
        const auto alle = leseSaetze<TEinzelmeldungRecord>(pfad());
        ASSERT_EQ(qint64(alle.size()), f.saetze);
        EXPECT_EQ(alle[size_t(f.nummer)], satz);
        EXPECT_EQ(alle[4].Familienname(), "Neu");
        EXPECT_EQ(alle[4].WkIndex(0), 3);
        EXPECT_EQ(alle[0], PlatzhalterEinzel());
    }
}

TEST_F(MeldungenTest, NewEntryTakesTheLowestOfSeveralFreePlaces) {
    Programmverzeichnis().schwimmer({einzelSatz({1, "Berg", "Hans"}), geloeschtEinzel(), einzelSatz({3, "Cramer", "Udo"}),
                                 geloeschtEinzel()}).schreibe(dir->path());
    TEinzelmeldungRecord satz = einzelSatz({0, "Neu", "Nina"});
    Hinweisprotokoll antworten({ErgebnisYes});
    EXPECT_EQ(DatensatzSpeichernEinzel(satz, true), 6);
    // Places 2 and 4 are both free and the lower one is taken. The file keeps its five records, as
    // nothing is appended.
    EXPECT_EQ(satz.Nummer(), 2);
    EXPECT_EQ(leseSaetze<TEinzelmeldungRecord>(pfad()).size(), 5u);
}

TEST_F(MeldungenTest, DuplicateNameWarning) {
    struct Fall {
        const char* name;
        Schwimmer neu;
        std::initializer_list<int> antworten;
        int ergebnis;
        bool warnung;
        bool geschrieben;
    };
    // Surname, first name, year and gender must all match for the warning, with upper and lower
    // case told apart. The passport number plays no part, so a different one does not prevent it.
    const Fall faelle[] = {
        {"same person, other passport, No", {0, "Berg", "Hans", "1990", 'M', "OTHER"}, {ErgebnisYes, ErgebnisNo}, 7, true,
         false},
        {"same person, Yes", {0, "Berg", "Hans", "1990", 'M', ""}, {ErgebnisYes, ErgebnisYes}, 6, true, true},
        {"other year", {0, "Berg", "Hans", "1991", 'M', ""}, {ErgebnisYes}, 6, false, true},
        {"other gender", {0, "Berg", "Hans", "1990", 'W', ""}, {ErgebnisYes}, 6, false, true},
        {"other case", {0, "berg", "Hans", "1990", 'M', ""}, {ErgebnisYes}, 6, false, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        vierPlaetze(dir->path());
        const QByteArray vorher = readAll(pfad());
        TEinzelmeldungRecord satz = einzelSatz(f.neu);
        // The first answer belongs to the question whether to save at all, the second to the
        // namesake warning. The warning comes only after a Yes, and a No to it still stops the
        // write.
        Hinweisprotokoll antworten(f.antworten);
        EXPECT_EQ(DatensatzSpeichernEinzel(satz, true), f.ergebnis);
        ASSERT_EQ(antworten.gezeigt.size(), f.warnung ? 2u : 1u);
        if (f.warnung) {
            const Hinweis& g = antworten.gezeigt[1];
            EXPECT_EQ(g.text, QStringLiteral("Es existiert ein gleicher Name;\ndas kann zu Verwechslungen führen.\n\n"
                                             "Datensatz speichern ?"));
            EXPECT_EQ(g.anzahl, 2);
            EXPECT_EQ(g.knoepfe[0], KnopfYes);
            EXPECT_EQ(g.knoepfe[1], KnopfNo);
            EXPECT_EQ(g.typ, 'W');
        }
        if (f.geschrieben) {
            // The new swimmer is found at place 4, the deleted place that vierPlaetze leaves free.
            EXPECT_EQ(LadeEinzelmeldung(4).Familienname(), cp(f.neu.name));
        } else {
            EXPECT_EQ(readAll(pfad()), vorher);
        }
    }
}

TEST_F(MeldungenTest, ChangingASwimmerDoesNotWarnAboutItself) {
    vierPlaetze(dir->path());
    TEinzelmeldungRecord satz = LadeEinzelmeldung(1);
    satz.setWkIndex(5, 4);
    Hinweisprotokoll antworten({ErgebnisYes});
    EXPECT_EQ(DatensatzSpeichernEinzel(satz, true), 6);
    // One question means that no warning came, although the file holds a swimmer with exactly this
    // name, year and gender: the entry itself. The search must therefore leave out the record's
    // own place.
    EXPECT_EQ(antworten.gezeigt.size(), 1u);
    EXPECT_EQ(LadeEinzelmeldung(1).WkIndex(5), 4);
}

TEST_F(MeldungenTest, SaveOfANumberBeyondTheFileFailsWithoutWriting) {
    vierPlaetze(dir->path());
    const QByteArray vorher = readAll(pfad());
    // Number 9 claims an existing place, but the file ends at 4. Such a number must not be taken
    // as a request to append.
    TEinzelmeldungRecord satz = einzelSatz({9, "Weg", "Wolf"});
    Hinweisprotokoll antworten;
    try {
        DatensatzSpeichernEinzel(satz, true);
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("EMeldung.Dat"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("Satz 9"))) << e.text().toStdString();
    }
    // The error comes before any question, so the user is not asked about a save that cannot
    // happen.
    EXPECT_TRUE(antworten.gezeigt.empty());
    EXPECT_EQ(readAll(pfad()), vorher);
}

TEST_F(MeldungenTest, ANewEntryWhoseWriteFailedStaysNewAndIsSavedLater) {
    vierPlaetze(dir->path());
    const QString beiseite = pfad() + QStringLiteral(".beiseite");
    // The namesake question comes between the scan for a place and the write: the file is
    // swapped for a directory there, so the write cannot open it.
    int fragen = 0;
    // Each save asks: the new swimmer, then the namesake.
    Hinweisprotokoll antworten({ErgebnisYes, ErgebnisYes, ErgebnisYes, ErgebnisYes});
    // The callback runs while a message is being shown, which makes it possible to disturb the
    // file in the middle of a save.
    antworten.beimZeigen([&](const Hinweis& h) {
        // fragen is only counted up for messages of type 'W', so the swap happens at the first
        // namesake warning and not again during the second save.
        if (h.typ == 'W' && fragen++ == 0) {
            EXPECT_TRUE(QFile::rename(pfad(), beiseite));
            EXPECT_TRUE(QDir().mkdir(pfad()));
        }
    });
    TEinzelmeldungRecord satz = einzelSatz({0, "Berg", "Hans", "1990", 'M', "NEU"});
    EXPECT_THROW(DatensatzSpeichernEinzel(satz, true), IoFehler);
    // The number must still be 0 after the failed write. Only then does the next save treat the
    // swimmer as new and search for a place again, instead of updating a place that was never
    // written.
    EXPECT_EQ(satz.Nummer(), 0);

    // With the file back the same working copy finds its place again: the deleted place 4.
    ASSERT_TRUE(QDir().rmdir(pfad()));
    ASSERT_TRUE(QFile::rename(beiseite, pfad()));
    EXPECT_EQ(DatensatzSpeichernEinzel(satz, true), 6);
    EXPECT_EQ(satz.Nummer(), 4);
    EXPECT_EQ(LadeEinzelmeldung(4).WkPassNr(), "NEU");
}

TEST_F(MeldungenTest, RelaySaveProtocolAndDuplicateTeams) {
    struct Fall {
        const char* name;
        Team team;
        bool nameGewaehlt;
        std::initializer_list<int> antworten;
        int ergebnis;
        size_t gezeigt;
        qint64 saetze;
    };
    // The file starts with three records, record 0 and two teams, and there is no free place, so a
    // successful save always makes four. Team number, age class and gender must all match for the
    // warning. Without a chosen name the result is 7 and no question is asked.
    const Fall faelle[] = {
        {"no name chosen", {0, 2, "Jugend A", 'W'}, false, {}, 7, 0, 3},
        {"second women's team 2 of Jugend A, No", {0, 2, "Jugend A", 'W'}, true, {ErgebnisYes, ErgebnisNo}, 7, 2, 3},
        {"second women's team 2 of Jugend A, Yes", {0, 2, "Jugend A", 'W'}, true, {ErgebnisYes, ErgebnisYes}, 6, 2, 4},
        {"team 2 of another class", {0, 2, "Jugend B", 'W'}, true, {ErgebnisYes}, 6, 1, 4},
        {"mixed team 2 of Jugend A", {0, 2, "Jugend A", 'X'}, true, {ErgebnisYes}, 6, 1, 4},
        {"team 3 of Jugend A", {0, 3, "Jugend A", 'W'}, true, {ErgebnisYes}, 6, 1, 4},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The file is written again for each case, as a save from the case before would otherwise
        // change the record count and the possible namesakes.
        Programmverzeichnis().staffeln({staffelSatz({1, 2, "Jugend A", 'W', {1}}), staffelSatz({2, 1, "Offen", 'M'})}).schreibe(dir->path());
        const QByteArray vorher = readAll(spfad());
        TStaffelmeldungRecord satz = staffelSatz(f.team);
        Hinweisprotokoll antworten(f.antworten);
        EXPECT_EQ(DatensatzSpeichernStaffel(satz, true, f.nameGewaehlt), f.ergebnis);
        ASSERT_EQ(antworten.gezeigt.size(), f.gezeigt);
        if (f.gezeigt == 2) {
            EXPECT_EQ(antworten.gezeigt[1].text, TextGleicherName());
        }
        EXPECT_EQ(qint64(leseSaetze<TStaffelmeldungRecord>(spfad()).size()), f.saetze);
        if (f.ergebnis != 6) {
            EXPECT_EQ(readAll(spfad()), vorher);
        }
    }
}

TEST_F(MeldungenTest, RelayUnchangedAfterTrimmingTheAgeClass) {
    Programmverzeichnis().staffeln({staffelSatz({1, 2, "Jugend A", 'W', {1}})}).schreibe(dir->path());
    const QByteArray vorher = readAll(spfad());
    TStaffelmeldungRecord satz = LadeStaffelmeldung(1);
    // Only blanks are added, and the comparison has to ignore them as it does for swimmers' names.
    satz.setAltersklasse(" Jugend A  ");
    Hinweisprotokoll antworten;
    EXPECT_EQ(DatensatzSpeichernStaffel(satz, true, true), 6);
    EXPECT_TRUE(antworten.gezeigt.empty());
    EXPECT_EQ(readAll(spfad()), vorher);
    satz.setStaffelNr(3);
    // The earlier protocol was given no answers, so the No has to come from this one.
    Hinweisprotokoll nein({ErgebnisNo});
    EXPECT_EQ(DatensatzSpeichernStaffel(satz, true, true), 7);
    EXPECT_EQ(readAll(spfad()), vorher);
}

TEST_F(MeldungenTest, DeleteLeavesRecordZerosContentWithNumberMinusOne) {
    vierPlaetze(dir->path());
    TEinzelmeldungRecord satz = LadeEinzelmeldung(2);
    // The caller's record is overwritten as well: it comes back as a deleted place, so the old
    // name is no longer in it.
    LoescheEinzelmeldung(satz);
    EXPECT_EQ(satz.Nummer(), -1);
    EXPECT_EQ(satz.Familienname(), "???");
    auto alle = leseSaetze<TEinzelmeldungRecord>(pfad());
    ASSERT_EQ(alle.size(), 5u);
    // The whole record is compared, so no part of the old swimmer may remain. The place itself
    // stays, which keeps the positions of the swimmers behind it.
    EXPECT_EQ(alle[2], geloeschtEinzel());
    EXPECT_EQ(alle[1].Familienname(), "Berg");
    EXPECT_EQ(alle[3].Familienname(), "Cramer");
    for (int i = 0; i < AnzahlMeldungen; ++i)
        EXPECT_EQ(alle[2].WkIndex(i), 0);

    // A swimmer never saved: record 0 is rewritten with its own content and -1.
    TEinzelmeldungRecord neu = LadeEinzelmeldung(0);
    // The name exists only in the working copy. It must not reach the file, because deletion
    // writes record 0's content and not the copy's.
    neu.setFamilienname("Ungespeichert");
    LoescheEinzelmeldung(neu);
    alle = leseSaetze<TEinzelmeldungRecord>(pfad());
    EXPECT_EQ(alle[0], geloeschtEinzel());
    EXPECT_EQ(alle.size(), 5u);

    Programmverzeichnis().staffeln({staffelSatz({1, 2, "Jugend A", 'W', {1}})}).schreibe(dir->path());
    TStaffelmeldungRecord team = LadeStaffelmeldung(1);
    LoescheStaffelmeldung(team);
    const auto teams = leseSaetze<TStaffelmeldungRecord>(spfad());
    EXPECT_EQ(teams[1].Nummer(), -1);
    EXPECT_EQ(teams[1].Altersklasse(), "????");
    EXPECT_EQ(teams[1].WkIndex(0), 0);
}

// Keys of the sorted rewrite, in the collation of the sorted name list.
TEST(Sortierung, Collation) {
    struct Fall {
        const char* a;
        const char* b;
        int erwartet; // -1: a first, 0: the same place, 1: b first
    };
    // Case is ignored altogether, while an accent only decides between texts that are otherwise
    // equal: Muller, Müller, Mullner. The letter ß counts as ss and Æ as ae, each just behind the
    // plain spelling. Signs come before digits and digits before letters, so "   7" precedes "
    // 12" because a blank is compared with '1'.
    const Fall faelle[] = {
        {"MeierhofAnna1990", "MeierZoe1990", -1},
        {"meier", "MEIER", 0},
        {"Muller", "Müller", -1},
        {"Müller", "Mullner", -1},
        {"Müller", "MÜLLER", 0},
        {"Ärger", "Bach", -1},
        {"Zander", "Özil", 1},
        {"Öhler", "Ohm", -1},
        {"Strauss", "Strauß", -1},
        {"Strauß", "Strauta", -1},
        {"Éric", "Erik", -1},
        {"Çelik", "Dahl", -1},
        {"Šimek", "Simon", -1},
        {"Ærø", "Aero", 1},
        {"Berg Hans", "BergHans", -1},
        {"von#Hans", "vonHans", -1},
        {"Berg1990", "BergA", -1},
        {"Berg", "Bergmann", -1},
        {"", "A", -1},
        {"   7", "  12", -1},
        {"   0", "   3", -1},
    };
    for (const Fall& f : faelle) {
        const int r = VergleicheText(cp(f.a), cp(f.b));
        // Only the sign of the result has a meaning, so it is reduced to -1, 0 or 1 before the
        // comparison.
        const int sign = (r > 0) - (r < 0);
        EXPECT_EQ(sign, f.erwartet) << f.a << " / " << f.b;
        // Swapping the arguments must turn the sign round. A sort whose comparison breaks this has
        // no defined order.
        const int umgekehrt = VergleicheText(cp(f.b), cp(f.a));
        EXPECT_EQ((umgekehrt > 0) - (umgekehrt < 0), -f.erwartet) << f.b << " / " << f.a;
    }
}

// Every Windows-1252 character has a place: blanks and signs, then digits, then letters.
TEST(Sortierung, EveryCharacterHasAPlace) {
    for (int c = 0; c < 256; ++c) {
        const QByteArray k = Sortierschluessel(QByteArray(1, char(c)));
        // The zero byte ends the part of the key that holds the base characters. One input
        // character yields one of them, or two for those like ß that count as a pair. The check
        // includes character 0 itself, whose key must not begin with the separator.
        const qsizetype trenner = k.indexOf('\0');
        ASSERT_GE(trenner, 1) << c;
        ASSERT_LE(trenner, 2) << c;
        const QChar zeichen = ausCp1252(QByteArray(1, char(c))).at(0);
        const bool buchstabe = zeichen.isLetter() && zeichen.category() != QChar::Letter_Modifier;
        const bool ziffer = c >= '0' && c <= '9';
        // '9' and '0' are the borders of the digit group: letters have to lie above the first and
        // signs below the second. Digits are skipped, since they lie within it.
        const int r9 = VergleicheText(QByteArray(1, char(c)), "9");
        const int r0 = VergleicheText(QByteArray(1, char(c)), "0");
        if (ziffer)
            continue;
        if (buchstabe && c != 0xAA && c != 0xBA && c != 0xB5) // ª, º and µ count as signs, like ˆ
            EXPECT_GT(r9, 0) << c;
        else
            EXPECT_LT(r0, 0) << c;
    }
}

TEST_F(MeldungenTest, SortedRewriteOfSwimmers) {
    // Record 0 with junk after its strings: it must come through byte for byte.
    std::vector<TEinzelmeldungRecord> saetze(1);
    saetze[0].b.fill(char(0x77));
    saetze[0].setNummer(-1);
    saetze[0].setFamilienname("???");
    // The index in saetze equals the old position. Place 4 with number -1 and place 8 with number
    // 0 are both dropped, even though the latter carries a name, so ten of twelve remain. The
    // entries 1, 3 and 12 have the same sort text when case is ignored.
    const std::vector<Schwimmer> schwimmer = {
        {1, "Meier", "Zoe", "1990"},     {2, "Müller", "Jan", "1991"},   {3, "meier", "Zoe", "1990"},
        {-1, "???", "???", "????"},      {5, "Meierhof", "Anna", "1992"}, {6, "Muller", "Jan", "1991"},
        {7, "Abel", "von#Udo", "1980"},  {0, "Frei", "Platz"},           {9, "Ärger", "Eva", "1993"},
        {10, "Zander", "Ute", "1985"},   {11, "Mullner", "Jan", "1991"}, {12, "Meier", "Zoe", "1990"},
    };
    for (const Schwimmer& s : schwimmer) {
        TEinzelmeldungRecord r = einzelSatz(s);
        // The byte differs from record to record, for example 41 for number 1 and 52 for number
        // 12. If the rewrite copied field by field or mixed up two records, the comparison below
        // would show it.
        r.b[20] = char(s.nummer + 40); // junk after the surname stays with its record
        saetze.push_back(r);
    }
    Programmverzeichnis()
        .satz0(saetze[0])
        .schwimmer(QList<TEinzelmeldungRecord>(saetze.begin() + 1, saetze.end()))
        .schreibe(dir->path());

    SortiereEinzelmeldungen();

    const auto neu = leseSaetze<TEinzelmeldungRecord>(pfad());
    EXPECT_EQ(neu[0], saetze[0]);
    // Old positions in the expected order: Abel, Ärger, Meierhof (MeierhofAnna before MeierZoe),
    // the three Meier Zoe by the text of their positions ("1" < "12" < "3"), Muller, Müller,
    // Mullner, Zander.
    const std::vector<size_t> erwartet = {7, 9, 5, 1, 12, 3, 6, 2, 11, 10};
    ASSERT_EQ(neu.size(), erwartet.size() + 1);
    for (size_t i = 0; i < erwartet.size(); ++i) {
        // The expected record is the old one with only its number replaced, as the rewrite may
        // change nothing else. The numbers then run from 1 without gaps.
        TEinzelmeldungRecord alt = saetze[erwartet[i]];
        EXPECT_EQ(neu[i + 1].Nummer(), qint16(i + 1)) << i;
        alt.setNummer(qint16(i + 1));
        EXPECT_EQ(neu[i + 1], alt) << "new position " << i + 1 << ": " << neu[i + 1].Familienname().constData();
    }
    EXPECT_FALSE(QFile::exists(dir->filePath(QStringLiteral("EMeldung.tmp"))));
    // The rewrite goes through a temporary file. Afterwards the global file object must point to
    // the real one again, or later loads and saves would miss it.
    EXPECT_EQ(G().EinzelDatei.path(), pfad());
}

TEST_F(MeldungenTest, SortedRewriteOfTeams) {
    // The sort text begins with the team number and then the class, compared as text: in "10Jugend
    // A" and "1Masters" the second characters are '0' and 'M', and digits come first. Place 3 is
    // dropped. Places 4 and 6 differ in gender, yet their old positions decide.
    const std::vector<Team> teams = {
        {1, 2, "Offen", 'M'}, {2, 10, "Jugend A", 'W'}, {-1, 1, "????", 'M'}, {4, 2, "Jugend A", 'X'},
        {5, 1, "Masters", 'W'}, {6, 2, "jugend a", 'W'},
    };
    std::vector<TStaffelmeldungRecord> saetze{PlatzhalterStaffel()};
    for (const Team& t : teams)
        saetze.push_back(staffelSatz(t));
    Programmverzeichnis()
        .satz0(saetze[0])
        .staffeln(QList<TStaffelmeldungRecord>(saetze.begin() + 1, saetze.end()))
        .schreibe(dir->path());
    SortiereStaffelmeldungen();
    const auto neu = leseSaetze<TStaffelmeldungRecord>(spfad());
    // "10Jugend A", "1Masters", then the teams 2: team 10 comes before team 2, and the two
    // teams 2 of Jugend A (differing in case only) by the text of their positions.
    const std::vector<size_t> erwartet = {2, 5, 4, 6, 1};
    ASSERT_EQ(neu.size(), erwartet.size() + 1);
    for (size_t i = 0; i < erwartet.size(); ++i) {
        TStaffelmeldungRecord alt = saetze[erwartet[i]];
        alt.setNummer(qint16(i + 1));
        EXPECT_EQ(neu[i + 1], alt) << i;
    }
    EXPECT_FALSE(QFile::exists(dir->filePath(QStringLiteral("SMeldung.tmp"))));
}

TEST_F(MeldungenTest, SortedRewriteOfAFileWithoutEntriesKeepsRecordZero) {
    Programmverzeichnis().schwimmer({geloeschtEinzel(), geloeschtEinzel()}).schreibe(dir->path());
    SortiereEinzelmeldungen();
    const auto neu = leseSaetze<TEinzelmeldungRecord>(pfad());
    // Both deleted places disappear and the file shrinks from three records to one. Record 0 is
    // never dropped, since new entries are made from it.
    ASSERT_EQ(neu.size(), 1u);
    EXPECT_EQ(neu[0], PlatzhalterEinzel());
}

// The old file stays whole when the rewrite cannot be completed.
TEST_F(MeldungenTest, FailedRewriteLeavesTheOldFile) {
    vierPlaetze(dir->path());
    const QByteArray vorher = readAll(pfad());
    // The temporary file cannot be created where a directory of its name stands.
    ASSERT_TRUE(QDir(dir->path()).mkdir(QStringLiteral("EMeldung.tmp")));
    try {
        SortiereEinzelmeldungen();
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        // The message has to name the temporary file, the one that could not be created, and not
        // the entry file.
        EXPECT_TRUE(e.text().contains(QStringLiteral("EMeldung.tmp"))) << e.text().toStdString();
    }
    EXPECT_EQ(readAll(pfad()), vorher);
    // Once the obstacle is gone the rewrite succeeds.
    ASSERT_TRUE(QDir(dir->path()).rmdir(QStringLiteral("EMeldung.tmp")));
    SortiereEinzelmeldungen();
    // The four records are record 0 and the three live swimmers; the deleted place 4 is gone after
    // the sort.
    EXPECT_EQ(leseSaetze<TEinzelmeldungRecord>(pfad()).size(), 4u);
}

TEST_F(MeldungenTest, SortedRewriteFindsTheFileWhateverTheCaseOfItsName) {
    vierPlaetze(dir->path());
    // Where file names are case-sensitive, the usual spelling no longer exists after this, so the
    // rewrite has to find the file by comparing names without case.
    ASSERT_TRUE(QFile::rename(pfad(), dir->filePath(QStringLiteral("emeldung.dat"))));
    SortiereEinzelmeldungen();
    const QStringList namen = QDir(dir->path()).entryList({QStringLiteral("*.dat"), QStringLiteral("*.Dat"),
                                                           QStringLiteral("*.tmp")}, QDir::Files);
    // The result must replace the file under the spelling found. A second file in the usual
    // spelling or a leftover temporary file would make this list longer.
    EXPECT_EQ(namen.filter(QStringLiteral("meldung"), Qt::CaseInsensitive), QStringList{QStringLiteral("emeldung.dat")});
    const auto neu = leseSaetze<TEinzelmeldungRecord>(dir->filePath(QStringLiteral("emeldung.dat")));
    ASSERT_EQ(neu.size(), 4u);
    EXPECT_EQ(neu[1].Familienname(), "Abel");
}

TEST_F(MeldungenTest, NameListItems) {
    Programmverzeichnis().schwimmer({einzelSatz({1, "Berg", "von#Hans"}), geloeschtEinzel(), einzelSatz({3, "Abel", "Eva"})}).schreibe(dir->path());
    // The list follows the order in the file and is not sorted here: Berg stays in front of Abel.
    const QList<NamensEintrag> namen = NamenEinzel();
    ASSERT_EQ(namen.size(), 2);
    // The stored "von#Hans" is taken apart and the affix goes to the end. Each text begins with a
    // blank.
    EXPECT_EQ(namen[0].text, QStringLiteral(" Berg, Hans, von"));
    EXPECT_EQ(namen[0].nummer, 1);
    EXPECT_EQ(namen[1].text, QStringLiteral(" Abel, Eva"));
    // nummer is the place in the file and not the index in the list. They differ here because the
    // deleted place 2 is left out.
    EXPECT_EQ(namen[1].nummer, 3);
    EXPECT_EQ(TextNeuerName(), QStringLiteral(" ### neuer Name ###"));

    Programmverzeichnis().staffeln({staffelSatz({1, 2, "Jugend A", 'W'}), staffelSatz({2, 10, "Offen", 'X'}),
                                  staffelSatz({3, 1, "Masters", 'Q'})}).schreibe(dir->path());
    G().Sprache = 'F';
    const QList<NamensEintrag> teams = NamenStaffel();
    ASSERT_EQ(teams.size(), 3);
    EXPECT_EQ(teams[0].text, QStringLiteral(" Équipe 2, Jugend A, féminin"));
    EXPECT_EQ(teams[1].text, QStringLiteral(" Équipe 10, Offen, mixed"));
    // An unknown gender letter is no error: the word is left empty and the comma before it
    // remains.
    EXPECT_EQ(teams[2].text, QStringLiteral(" Équipe 1, Masters, "));
    EXPECT_EQ(TextNeuerName(), QStringLiteral(" ### nom nouveau ###"));
}

TEST_F(MeldungenTest, AgeClassesInOrderOfFirstAppearance) {
    // Only events with a lower-case gender letter contribute, so "Nur Einzel" of event 3 is
    // missing from the result. Event 5 counts although it is marked as closed for entries. The
    // unused slots, filled with '#', must not appear as classes.
    Programmverzeichnis().wettkaempfe(wkSaetze({{"1", 'X'},
                                      {"2", 'w', "u.ä.", "u.j.", false, {"Jugend B", "Offen"}},
                                      {"3", 'M', "u.ä.", "u.j.", false, {"Nur Einzel"}},
                                      {"4", 'x', "u.ä.", "u.j.", false, {"Offen", "Jugend A", "Jugend B"}},
                                      {"5", 'm', "u.ä.", "u.j.", true, {"Masters"}}})).schreibe(dir->path());
    const QList<QByteArray> klassen = AltersklassenListe();
    EXPECT_EQ(klassen, (QList<QByteArray>{"Jugend B", "Offen", "Jugend A", "Masters"}));
    // Both events have upper-case letters, so no class is left. The result also shows that the
    // list is read from the file again and not kept from the first call.
    Programmverzeichnis().wettkaempfe(wkSaetze({{"1", 'X'}, {"2", 'M'}})).schreibe(dir->path());
    EXPECT_TRUE(AltersklassenListe().isEmpty());
}

TEST_F(MeldungenTest, MessagesInEveryLanguage) {
    struct Fall {
        char sprache;
        const char* geaendert;
        const char* gleich;
    };
    const Fall faelle[] = {
        {'D', "Datensatz wurde geändert.\n\nDatensatz speichern ?",
         "Es existiert ein gleicher Name;\ndas kann zu Verwechslungen führen.\n\nDatensatz speichern ?"},
        {'E', "Data has been chanched.\n\nSave data ?", "There is an equal name;\nthat can force difficulties.\n\nSave data ?"},
        {'F', "Les dates ont été changées.\n\nEntreposer les dates ?",
         "Il existe un même nom;\nça peut donner des confusions.\n\nEntreposer les dates ?"},
    };
    for (const Fall& f : faelle) {
        // The language is read from G() on each call, so switching it takes effect at once without
        // binding again.
        G().Sprache = f.sprache;
        EXPECT_EQ(TextGeaendert(), QString::fromUtf8(f.geaendert));
        EXPECT_EQ(TextGleicherName(), QString::fromUtf8(f.gleich));
    }
}

// The foreign program directory: the rewrite keeps every live swimmer and team, whole.
TEST(MeldungenFremd, SortedRewriteOfTheBigClub) {
    auto dir = tempDir(QStringLiteral("big-club"));
    // There is no fixture here, so the test binds the directory itself and has to reset G() at its
    // end.
    bindeProgramm(dir->path(), 'D');
    const QString e = QDir(dir->path()).filePath(QStringLiteral("EMeldung.Dat"));
    const auto alt = leseSaetze<TEinzelmeldungRecord>(loeseAuf(e));
    std::vector<TEinzelmeldungRecord> lebend;
    // Counting starts at 1 because record 0 is the template and not a swimmer, whatever its
    // number.
    for (size_t i = 1; i < alt.size(); ++i)
        if (alt[i].Nummer() >= 1)
            lebend.push_back(alt[i]);
    // This guards against a test that passes without proving anything because the data holds too
    // few live swimmers.
    ASSERT_GE(lebend.size(), 100u);

    SortiereEinzelmeldungen();

    const auto neu = leseSaetze<TEinzelmeldungRecord>(loeseAuf(e));
    ASSERT_EQ(neu.size(), lebend.size() + 1);
    EXPECT_EQ(neu[0], alt[0]);
    // Each old record may be matched once only. As the counts are equal, this shows that no
    // swimmer was lost or doubled, even if two have the same content.
    std::vector<bool> gefunden(lebend.size(), false);
    for (size_t i = 1; i < neu.size(); ++i) {
        EXPECT_EQ(neu[i].Nummer(), qint16(i));
        if (i > 1) {
            // Equal sort texts are allowed, since namesakes are ordered by their old positions.
            EXPECT_LE(VergleicheText(SortiertextEinzel(neu[i - 1]), SortiertextEinzel(neu[i])), 0) << i;
        }
        bool da = false;
        for (size_t k = 0; k < lebend.size() && !da; ++k) {
            // The copy gets the new number before it is compared, because the number is the one
            // field the rewrite changes.
            TEinzelmeldungRecord r = lebend[k];
            r.setNummer(qint16(i));
            if (!gefunden[k] && r == neu[i])
                gefunden[k] = da = true;
        }
        EXPECT_TRUE(da) << "record " << i << " is none of the old ones";
    }

    const auto teamsAlt = leseSaetze<TStaffelmeldungRecord>(loeseAuf(QDir(dir->path()).filePath(QStringLiteral("SMeldung.Dat"))));
    qint64 lebendeTeams = 0;
    // The comparison adds 1 for a live team and 0 for a deleted or free place.
    for (size_t i = 1; i < teamsAlt.size(); ++i)
        lebendeTeams += teamsAlt[i].Nummer() >= 1;
    SortiereStaffelmeldungen();
    const auto teams = leseSaetze<TStaffelmeldungRecord>(loeseAuf(QDir(dir->path()).filePath(QStringLiteral("SMeldung.Dat"))));
    EXPECT_EQ(qint64(teams.size()), lebendeTeams + 1);
    for (size_t i = 2; i < teams.size(); ++i)
        EXPECT_LE(VergleicheText(SortiertextStaffel(teams[i - 1]), SortiertextStaffel(teams[i])), 0) << i;
    G().zuruecksetzen();
}

TEST(MeldungenFremd, SavingAChangedSwimmerOfTheBigClubTouchesOnlyItsRecord) {
    auto dir = tempDir(QStringLiteral("big-club"));
    bindeProgramm(dir->path(), 'E');
    const QString e = loeseAuf(QDir(dir->path()).filePath(QStringLiteral("EMeldung.Dat")));
    const QByteArray vorher = readAll(e);
    qint64 n = 1;
    // Deleted places load as number 0 and are passed over. If no place were live, the load beyond
    // the end would throw and end the loop.
    while (LadeEinzelmeldung(n).Nummer() < 1)
        ++n;
    TEinzelmeldungRecord satz = LadeEinzelmeldung(n);
    satz.setWkPassNr("NEW-ID");
    Hinweisprotokoll antworten({ErgebnisYes});
    EXPECT_EQ(DatensatzSpeichernEinzel(satz, true), 6);
    EXPECT_EQ(antworten.gezeigt[0].text, QStringLiteral("Data has been chanched.\n\nSave data ?"));
    const QByteArray nachher = readAll(e);
    ASSERT_EQ(nachher.size(), vorher.size());
    // Record n begins at byte n * 306 and the next at (n + 1) * 306; for n = 1 that is 306 and
    // 612. All bytes outside this range must be the same as before.
    EXPECT_EQ(nachher.left(int(n * 306)), vorher.left(int(n * 306)));
    EXPECT_EQ(nachher.mid(int((n + 1) * 306)), vorher.mid(int((n + 1) * 306)));
    EXPECT_EQ(LadeEinzelmeldung(n).WkPassNr(), "NEW-ID");
    G().zuruecksetzen();
}

} // namespace
