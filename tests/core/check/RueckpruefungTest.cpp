// The read-back of the format 5 entry file: its reader's line rules and the comparison with
// the records, on files written by our writer and then damaged on purpose.
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"
#include "core/check/Meldedatei5Leser.h"
#include "core/check/Meldestand.h"
#include "core/check/Rueckpruefung.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/RecordFile.h"
#include "core/records/MeldungRecords.h"
#include "core/main/Win1252.h"
#include "core/transfer/Meldedatei.h"

#include <gtest/gtest.h>

using namespace zr;
using namespace zr::test;

namespace {

// Checks the read-back of the format 5 entry file, from single lines up to whole program
// directories. LeseMeldedatei5 parses the file by strict line rules, VergleicheMeldestand pairs
// its content with the records and lists the differences, and PruefeMeldedatei5 joins both and
// throws an error with the result. schreibe makes a real file from a case, which is then checked
// untouched, with bytes exchanged, or after a record was altered. Line rules and comparison are
// also tested alone, on text and states built by hand. PruefeMeldedatei5 takes only a path, so the
// matching program must be bound beforehand.
const QString kCases = QStringLiteral(ZR_TRANSFER_CASES);

// The program directory of a case, with its entry file written by our writer.
struct Geschrieben {
    // Has to live as long as dsv is used; the record files for the comparison lie in this
    // directory too.
    std::unique_ptr<QTemporaryDir> tmp;
    QString dsv;
};
// SchreibeMeldedatei is called directly, so neither a transfer nor an archive is involved. On
// return the program stays bound to the new directory, and the check that follows relies on it; a
// second call would bind another one.
Geschrieben schreibe(const QString& fall, char sprache = 'E') {
    Geschrieben g{tempDir(), {}};
    baueProgrammverzeichnis(g.tmp->path(), leseFall(kCases + QLatin1Char('/') + fall + QStringLiteral("/case.json")));
    bindeProgramm(g.tmp->path(), sprache);
    g.dsv = g.tmp->path() + QStringLiteral("/out.DSV");
    TLaufDaten lauf;
    SchreibeMeldedatei(lauf, g.dsv);
    return g;
}

// faelle supplies the cases of the directory, so a new one is checked without a change here. An
// empty text means that nothing was thrown.
TEST(Rueckpruefung, UnbeschaedigteDateienAllerFaelleStimmen) {
    for (const QString& fall : faelle(kCases)) {
        SCOPED_TRACE(fall.toStdString());
        const Geschrieben g = schreibe(fall);
        EXPECT_EQ(fehlerText([&] { PruefeMeldedatei5(g.dsv); }).toStdString(), "");
    }
}

TEST(Rueckpruefung, FremdeVereinsdatenStimmen) {
    // Records written by an independent tool, junk in the unused bytes included.
    for (const char* verein : {"small-club", "big-club"}) {
        SCOPED_TRACE(verein);
        auto tmp = tempDir(QString::fromLatin1(verein));
        bindeProgramm(tmp->path(), 'E');
        const QString dsv = tmp->path() + QStringLiteral("/out.DSV");
        TLaufDaten lauf;
        SchreibeMeldedatei(lauf, dsv);
        EXPECT_EQ(fehlerText([&] { PruefeMeldedatei5(dsv); }).toStdString(), "");
        const Meldestand m = MeldestandAusDateien();
        // Guards against a pass on nothing: the records must hold swimmers, and the next line
        // demands the same number from the file.
        EXPECT_FALSE(m.schwimmer.isEmpty());
        EXPECT_EQ(LeseMeldedatei5(dsv).stand.schwimmer.size(), m.schwimmer.size());
    }
}

struct Schaden {
    const char* name;
    const char* vorher; // UTF-8 as in the file
    const char* nachher;
    QList<const char*> meldungen; // every one of them is in the message
};

class Beschaedigt : public ::testing::TestWithParam<Schaden> {};

TEST_P(Beschaedigt, WirdMitDemUnterschiedGemeldet) {
    const Schaden& s = GetParam();
    const Geschrieben g = schreibe(QStringLiteral("voll-9999"));
    QByteArray inhalt = readAll(g.dsv);
    // Pattern and replacement both go through cp, so that they match the file's bytes. A pattern
    // that is not found stops the test, as the file would stay undamaged and the error would
    // rightly be missing.
    ASSERT_TRUE(inhalt.contains(cp(s.vorher))) << s.vorher;
    inhalt.replace(cp(s.vorher), cp(s.nachher));
    writeAll(g.dsv, inhalt);

    const QString text = fehlerText([&] { PruefeMeldedatei5(g.dsv); });
    EXPECT_TRUE(text.startsWith(QStringLiteral("Program fault: the entry file written, \"") + g.dsv)) << text.toStdString();
    // The user has to learn from the same message that the faulty file has not gone out.
    EXPECT_TRUE(text.contains(QStringLiteral("Nothing has been packed or sent"))) << text.toStdString();
    for (const char* m : s.meldungen)
        EXPECT_TRUE(text.contains(QString::fromUtf8(m))) << "missing: " << m << "\nin: " << text.toStdString();
}

// Identity decides the wording. Another relay number or another official's name gives one missing
// and one surplus item, while the registration number is no part of a swimmer's identity and is
// reported as a difference. A start at 0:00,00 counts like any other, and losing one of two starts
// in event 2 is noticed. SchwimmerFehlt cuts PNMELDUNG together with its STARTS line, since STARTS
// left alone would break a line rule instead. The last three rows damage the frame: a line end,
// the sections, the events.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, Beschaedigt,
    ::testing::Values(
        Schaden{"StartFehlt", "STARTS:   1;  1:05,30;   2;  0:00,00;", "STARTS:   1;  1:05,30;",
                {"Swimmer \"Muster, Anna\" (1990, W): the start in event 2 is missing from the file"}},
        Schaden{"ZeitGeaendert", "STARTS:   1;  1:05,30;", "STARTS:   1;  1:04,30;",
                {"Swimmer \"Muster, Anna\" (1990, W), event 1: entry time 1:04,30 in the file instead of 1:05,30"}},
        Schaden{"AbschnittDesKampfrichtersFehlt", "Schmidt, Peter                ; 1; ABSCHNITTE: 1; 2;",
                "Schmidt, Peter                ; 1; ABSCHNITTE: 1;",
                {"Official \"Schmidt, Peter\": section 2 is missing from the file"}},
        Schaden{"StaffelnummerGeaendert", "STMELDUNG: 2; Offen;", "STMELDUNG: 3; Offen;",
                {"Relay team 2 \"Offen\" is missing from the file",
                 "Relay team 3 \"Offen\" is in the file but not in the records"}},
        Schaden{"SchwimmerFehlt", "PNMELDUNG: Meier, von#Hans                         ;         999999; M; 1989; ;\r\n"
                                  "STARTS:   2; 12:30,00;   2;  1:10,00;\r\n",
                "", {"Swimmer \"Meier, von#Hans\" (1989, M) is missing from the file"}},
        Schaden{"ZweiterGleicherStartFehlt", "STARTS:   2; 12:30,00;   2;  1:10,00;", "STARTS:   2; 12:30,00;",
                {"Swimmer \"Meier, von#Hans\" (1989, M): the start in event 2 is missing from the file"}},
        Schaden{"FremderKampfrichter", "KARIMELDUNG: Meier ", "KARIMELDUNG: Meyer ",
                {"Official \"Meier\" is missing from the file", "Official \"Meyer\" is in the file but not in the records"}},
        Schaden{"PassnummerGeaendert", "Muster, Anna                            ;         999999;",
                "Muster, Anna                            ;         123456;",
                {"registration number \"123456\" in the file instead of \"999999\""}},
        Schaden{"ZeileOhneCr", "STMELDUNG: 2; Offen;\r\n", "STMELDUNG: 2; Offen;\n",
                {"line 33: the line ends with LF without CR"}},
        Schaden{"AbschnittszeileFehlt", "ABSCHNITT:  2; 02.03.2003; 00:00;\r\n", "",
                {"the ABSCHNITT lines name the sections 1 instead of 1, 2"}},
        Schaden{"WettkampfzeileFehlt", "WETTKAMPF:    4; 2;    4x50 L X; (* 4x50 m Lagen, mixed *)\r\n", "",
                {"the WETTKAMPF lines name the events 1, 2, 3 instead of 1, 2, 3, 4"}}),
    [](const auto& i) { return std::string(i.param.name); });

// datei is a whole file as bytes, since the line ends are among the rules under test. meldung
// includes the line number, so a report for a neighbouring line fails.
struct Regelbruch {
    const char* name;
    QByteArray datei;
    const char* meldung;
};

QByteArray kopf() {
    return "(* comment *)\r\n\r\nVEREINSMELDELISTE:\r\nFORMAT: 5;\r\nVERANSTALTUNG: A; B;\r\n"
           "ABSCHNITT:  1; 01.03.2003; 00:00;\r\nWETTKAMPF:    1; 1;     100 F W; (* 100 m Freistil, weiblich *)\r\n"
           "VEREIN: SV; VNKENNZAHL: 1234; LSV: 4; NATION: GER;\r\nANSPRECHPARTNER: a; b; c; d; e; f;g; h;\r\n";
}

class Zeilenregeln : public ::testing::TestWithParam<Regelbruch> {};

// No program directory is needed: the bytes are parsed from memory, and "x.DSV" serves as the file
// name in the message. Only the language has to be set.
TEST_P(Zeilenregeln, BruchWirdMitZeileGemeldet) {
    G().Sprache = 'E';
    const Regelbruch& r = GetParam();
    const QString text = fehlerText([&] { LeseMeldedatei5(r.datei, QStringLiteral("x.DSV")); });
    EXPECT_TRUE(text.startsWith(QStringLiteral("File \"x.DSV\", line "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(r.meldung))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Tabelle, Zeilenregeln,
    ::testing::Values(
        Regelbruch{"OhneDateiende", kopf(), "line 10: the line DATEIENDE is missing"},
        Regelbruch{"NachDateiende", kopf() + "DATEIENDE\r\nSTARTS:\r\n", "line 11: something follows DATEIENDE"},
        Regelbruch{"LetzteZeileOhneZeilenende", kopf() + "DATEIENDE", "line 10: the last line does not end with CR LF"},
        Regelbruch{"MeldungOhneStarts", kopf() + "PNMELDUNG: A, B; 1; W; 1990; ;\r\nDATEIENDE\r\n",
                   "line 11: PNMELDUNG or STMELDUNG must be followed by STARTS"},
        Regelbruch{"StartsOhneMeldung", kopf() + "STARTS:   1;  1:05,30;\r\nDATEIENDE\r\n",
                   "line 10: STARTS follows no PNMELDUNG or STMELDUNG line"},
        Regelbruch{"ZeitFehlt", kopf() + "STMELDUNG: 1; Offen;\r\nSTARTS:   1;\r\nDATEIENDE\r\n",
                   "line 11: STARTS has an event number without a time"},
        Regelbruch{"KeineZeit", kopf() + "STMELDUNG: 1; Offen;\r\nSTARTS:   1;  1:75,30;\r\nDATEIENDE\r\n",
                   "line 11: \"1:75,30\" is no entry time"},
        Regelbruch{"FeldZuviel", kopf() + "STMELDUNG: 1; Offen; x;\r\nSTARTS:\r\nDATEIENDE\r\n",
                   "line 10: 3 fields instead of 2"},
        Regelbruch{"OffenesFeld", kopf() + "STMELDUNG: 1; Offen\r\nSTARTS:\r\nDATEIENDE\r\n",
                   "line 10: \"Offen\" at the end of the line is not closed by \";\""},
        Regelbruch{"FalscheReihenfolge",
                   kopf() + "STMELDUNG: 1; Offen;\r\nSTARTS:\r\nKARIMELDUNG: K; 1; ABSCHNITTE: 1;\r\nDATEIENDE\r\n",
                   "line 12: the line is out of its place"},
        Regelbruch{"ZweiterVerein", kopf() + "VEREIN: SV; VNKENNZAHL: 1234; LSV: 4; NATION: GER;\r\nDATEIENDE\r\n",
                   "line 10: the line is out of its place"},
        Regelbruch{"AnderesFormat", QByteArray(kopf()).replace("FORMAT: 5;", "FORMAT: 7;") + "DATEIENDE\r\n",
                   "line 4: format \"7\" instead of 5"},
        Regelbruch{"UnbekannteZeile", kopf() + "SCHWIMMER: x;\r\nDATEIENDE\r\n", "line 10: unknown line \"SCHWIMMER: x;\""},
        Regelbruch{"OffenerKommentar", kopf() + "KARIMELDUNG: K; 1; ABSCHNITTE: 1; (* offen\r\nDATEIENDE\r\n",
                   "line 10: a comment \"(*\" is not closed"},
        Regelbruch{"AbschnittKeineZahl", kopf() + "KARIMELDUNG: K; 1; ABSCHNITTE: eins;\r\nDATEIENDE\r\n",
                   "line 10: ABSCHNITTE \"eins\" is no number"},
        Regelbruch{"OhneAbschnitteWort", kopf() + "KARIMELDUNG: K; 1; 1;\r\nDATEIENDE\r\n",
                   "line 10: \"ABSCHNITTE:\" is missing after name and group"},
        Regelbruch{"NameOhneKomma", kopf() + "PNMELDUNG: Anna; 1; W; 1990; ;\r\nSTARTS:\r\nDATEIENDE\r\n",
                   "line 10: the name \"Anna\" has no \", \" between surname and first name"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Rueckpruefung, SchwimmerOhneVornamenUndGeschlechtStimmt) {
    // Odd but storable records must not stop a transfer as a false program fault.
    Geschrieben g = schreibe(QStringLiteral("voll-9999"));
    {
        // The block ends before the entry file is written again, so that the writer meets the
        // changed record. Record 1 is Anna Muster.
        Geoeffnet f(G().EinzelDatei, TEinzelmeldungRecord::Groesse);
        TEinzelmeldungRecord r = f->readAt<TEinzelmeldungRecord>(1);
        r.setVorname("");
        r.setGeschlecht(' ');
        f->writeAt(1, r);
    }
    TLaufDaten lauf;
    // Overwrites the file made by schreibe, which still holds the first name and the gender.
    SchreibeMeldedatei(lauf, g.dsv);
    // The comma stays even without a first name. The reader needs it to split the name, as the row
    // NameOhneKomma shows; without it this swimmer would be refused as a broken line.
    EXPECT_TRUE(readAll(g.dsv).contains("PNMELDUNG: Muster,   "));
    EXPECT_EQ(fehlerText([&] { PruefeMeldedatei5(g.dsv); }).toStdString(), "");
}

TEST(Zeilenregeln, GueltigeDateiErgibtIhrenInhalt) {
    // The lines sit on the edges of the rules: ABSCHNITTE without a number, section 255, a
    // registration number of zeros, two starts in one event, a time written with h, and an empty
    // STARTS line.
    const QByteArray datei = kopf() +
                             "KARIMELDUNG: Ohne Abschnitt                ; 3; ABSCHNITTE:\r\n"
                             "KARIMELDUNG: K                             ; 1; ABSCHNITTE: 2; 255;\r\n"
                             "PNMELDUNG: Muster, Anna                            ;         000000; W; 1990; ;\r\n"
                             "STARTS:   1;  1:05,30;   1;  0h00:00,00;\r\n"
                             "STMELDUNG: 1; Jugend A;\r\nSTARTS:\r\nDATEIENDE\r\n";
    const Meldedatei5 d = LeseMeldedatei5(datei, QStringLiteral("x.DSV"));
    Meldestand m;
    m.verein = QStringLiteral("SV");
    m.vereinId = QStringLiteral("1234");
    // The padding behind the names is gone, and the official without sections keeps an empty list.
    m.kampfrichter = {{QStringLiteral("Ohne Abschnitt"), 3, {}}, {QStringLiteral("K"), 1, {2, 255}}};
    // The registration number stays text, so 000000 does not shrink to 0. Both starts in event 1
    // are kept, and 0h00:00,00 is read as the valid time 0, not as -1.
    m.schwimmer = {{QStringLiteral("Muster"), QStringLiteral("Anna"), QStringLiteral("000000"), QStringLiteral("W"),
                    QStringLiteral("1990"),
                    {{QStringLiteral("1"), 6530, {}}, {QStringLiteral("1"), 0, {}}}}};
    // STMELDUNG carries number and class only, so the gender stays empty.
    m.staffeln = {{QStringLiteral("1"), QStringLiteral("Jugend A"), QString(), {}}};
    EXPECT_EQ(d.stand, m);
    EXPECT_EQ(d.wettkaempfe, QStringList{QStringLiteral("1")});
    // This list comes from the ABSCHNITT lines of the head. The official's sections 2 and 255 are
    // neither added to it nor refused by the reader.
    EXPECT_EQ(d.abschnitte, QList<int>{1});
}

// The pairing by whole name, year and gender, and the order of what is said: the records'
// order, the file's surplus after.
TEST(Vergleich, PaartNachSchluesselInReihenfolgeUndNenntAllesInDerReihenfolgeDerMeldungen) {
    G().Sprache = 'E';
    // Year and gender are the same for all, so name and order alone decide the pairing.
    const auto schwimmer = [](const char* familie, const char* vor, const char* pass, QList<StandStart> starts = {}) {
        return StandSchwimmer{QString::fromUtf8(familie), QString::fromUtf8(vor), QString::fromUtf8(pass),
                              QStringLiteral("W"), QStringLiteral("1990"), starts};
    };
    const StandStart s1{QStringLiteral("1"), 6530, {}};
    struct Fall {
        const char* name;
        // soll is the state of the records, ist that of the file; the order matters, since it
        // decides between missing and surplus.
        QList<StandSchwimmer> soll, ist;
        QList<const char*> erwartet;
    };
    // Swimmers with the same key are paired in the order they come: numbers 1, 2 against 2, 1 give
    // two differences and no match across. The key takes the joined name, so "Berg, von" with
    // "Hans" equals "Berg" with "von, Hans", both being "Berg, von, Hans"; the joined form does
    // not show where the surname ends. The last case reports A, B and C in the records' order
    // although the file has C before A, and then X and Y in the file's order.
    const QList<Fall> faelle{
        {"GleicheSchluesselInIhrerReihenfolge",
         {schwimmer("Muster", "Anna", "1"), schwimmer("Muster", "Anna", "2")},
         {schwimmer("Muster", "Anna", "1"), schwimmer("Muster", "Anna", "2")},
         {}},
        {"GleicheSchluesselVertauscht",
         {schwimmer("Muster", "Anna", "1"), schwimmer("Muster", "Anna", "2")},
         {schwimmer("Muster", "Anna", "2"), schwimmer("Muster", "Anna", "1")},
         {"Swimmer \"Muster, Anna\" (1990, W): registration number \"2\" in the file instead of \"1\"",
          "Swimmer \"Muster, Anna\" (1990, W): registration number \"1\" in the file instead of \"2\""}},
        {"KommaImFamiliennamen", {schwimmer("Berg, von", "Hans", "1")}, {schwimmer("Berg", "von, Hans", "1")}, {}},
        {"FehlendeUndUeberzaehligeInDerReihenfolgeDerMeldungen",
         {schwimmer("A", "a", "1", {s1}), schwimmer("B", "b", "1"), schwimmer("C", "c", "1", {s1})},
         {schwimmer("X", "x", "1"), schwimmer("C", "c", "1"), schwimmer("A", "a", "1"), schwimmer("Y", "y", "1")},
         {"Swimmer \"A, a\" (1990, W): the start in event 1 is missing from the file",
          "Swimmer \"B, b\" (1990, W) is missing from the file",
          "Swimmer \"C, c\" (1990, W): the start in event 1 is missing from the file",
          "Swimmer \"X, x\" (1990, W) is in the file but not in the records",
          "Swimmer \"Y, y\" (1990, W) is in the file but not in the records"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Meldestand soll, ist;
        soll.schwimmer = f.soll;
        ist.schwimmer = f.ist;
        QStringList erwartet;
        for (const char* z : f.erwartet)
            erwartet << QString::fromUtf8(z);
        EXPECT_EQ(VergleicheMeldestand(soll, ist), erwartet);
    }
}

// The read-back's records come from the records one at a time: a record that cannot be made is
// the records' fault, said before the file is read, not a difference of the file.
TEST(Rueckpruefung, UnlesbareMeldungWirdVorDerDateiGemeldet) {
    // The file is written while the records are still whole and the record is broken afterwards,
    // so the check meets a good file and a bad record.
    const Geschrieben g = schreibe(QStringLiteral("voll-9999"));
    {
        Geoeffnet f(G().EinzelDatei, TEinzelmeldungRecord::Groesse);
        TEinzelmeldungRecord r = f->readAt<TEinzelmeldungRecord>(1);
        // The events of this case are numbered 1 to 4, so 999 leads to none and no entry can be
        // made from the record.
        r.setWkIndex(0, 999);
        f->writeAt(1, r);
    }
    const QString text = fehlerText([&] { PruefeMeldedatei5(g.dsv); });
    EXPECT_FALSE(text.isEmpty());
    // The file is in order here, so the message may not blame the program; it has to name WkTitel.
    EXPECT_FALSE(text.contains(QStringLiteral("Program fault"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("WkTitel"))) << text.toStdString();
}

TEST(Zeiten, TexteUndSpeicherformInHundertsteln) {
    struct Fall {
        const char* text;
        qint64 erwartet;
    };
    // 1:05,30 is 6000 + 530 = 6530, and 1h05:30,00 adds 360000 for the hour to 33000. -1 marks a
    // text that is no time: 60 seconds, one digit after the comma, an empty text, 75 minutes
    // behind an hour, a letter. 0 is a valid time and therefore cannot be the mark.
    for (const Fall& f : {Fall{" 1:05,30", 6530}, Fall{"12:30,00", 75000}, Fall{" 0:00,00", 0}, Fall{"1h05:30,00", 393000},
                          Fall{" 1:05:30,00", 393000}, Fall{"1:60,00", -1}, Fall{"1:05,3", -1}, Fall{"", -1},
                          Fall{"1h75:30,00", -1}, Fall{"a:05,30", -1}})
        EXPECT_EQ(HundertstelAusText(QByteArrayView(f.text)), f.erwartet) << f.text;
    // The way back writes no leading blank and no h. Hours appear with a colon and only when there
    // are some: 75000 stays 12:30,00, while 393000 becomes 1:05:30,00.
    for (const Fall& f : {Fall{"1:05,30", 6530}, Fall{"12:30,00", 75000}, Fall{"0:00,00", 0}, Fall{"1:05:30,00", 393000},
                          Fall{"10:00:00,01", 3600001}})
        EXPECT_EQ(ZeitText(f.erwartet), QString::fromLatin1(f.text));
    EXPECT_EQ(HundertstelAusSpeicherform(" 1:05,30", false), 6530);
    // With true the first character holds the hours as its distance from '@'. 'A' is one hour, so
    // A0530,00 is 360000 + 33000 = 393000; '@' is none, so @1610,33 is 16:10,33 or 97033. '?' lies
    // just before '@' and is refused with -1, as is a text without hundredths.
    EXPECT_EQ(HundertstelAusSpeicherform("A0530,00", true), 393000);
    EXPECT_EQ(HundertstelAusSpeicherform("@1610,33", true), 97033);
    EXPECT_EQ(HundertstelAusSpeicherform("?0530,00", true), -1);
    EXPECT_EQ(HundertstelAusSpeicherform("A0530", true), -1);
}

} // namespace
