/*
 * Reads competition definitions in DSV Formats 7 and 8 and in Lenex, plain and zipped, and checks
 * the event records, fees, details, notes and losses made from them. Every test takes the same
 * path: leseDefinition reads a file by its path, and bildeDateien turns the result into the
 * program's own data. The input is a sample file, a changed copy of one, or bytes put together in
 * the test and written to a temporary directory. Damaged files take the path too and must end in
 * an IoFehler. The fixture switches the language to English first, because the expected messages
 * are English.
 */
#include "core/import/Abbildung.h"
#include "core/import/Definitionsdatei.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Real48.h"
#include "core/main/Win1252.h"
#include "core/import/ImportTestSupport.h"

#include <gtest/gtest.h>

using namespace zr;
using namespace zr::test;

namespace {

// What one event record must hold after the import. Texts are written in UTF-8 here, while the
// records keep Windows-1252, so the comparison converts them.
struct Ereignis {
    const char* nr;
    // True for an event that takes no entries, such as a final whose swimmers come from the heats.
    bool nichtMeldbar;
    const char* titelD;
    const char* titelE;
    const char* titelF;
    int abschnitt;
    const char* datum;
    // A capital letter marks an individual event and a small one a relay: 'W' for the women's 100
    // m, 'w' for the women's 4x100 m.
    char geschlecht;
    // The range of birth years, older end first. "u.ä." leaves the older end open and "u.j." the
    // younger one, so "u.ä." with "2012" means born in 2012 or earlier.
    const char* von;
    const char* bis;
    // Filled only for relays in these tables; the individual events expect an empty list.
    QStringList klassen;
    // The fee for one entry in this event, found in the list of fees one place after the event's
    // own index.
    double geld;
};

// A record has a fixed number of places for classes, and an unused one is filled with #
// characters. Those are skipped, so the result holds just the real classes in the order of the
// record.
QStringList klassenVon(const TWkTitelRecord& r) {
    QStringList out;
    for (int i = 0; i < TWkTitelRecord::AnzahlAltersklassen; ++i)
        if (r.Altersklasse(i) != "################")
            out << ausCp1252(r.Altersklasse(i));
    return out;
}

// Compares all event records with the expected ones, in order. The ASSERT lines leave only this
// function when they fail; the calling test goes on with its own checks.
void pruefeEreignisse(const Veranstaltungsdateien& v, const QList<Ereignis>& soll) {
    ASSERT_EQ(v.wettkaempfe.size(), size_t(soll.size()));
    // One more fee than there are events: place 0 holds the fee that belongs to no event, and
    // record 1 finds its own at place 1.
    ASSERT_EQ(v.gebuehren.size(), size_t(soll.size()) + 1);
    for (int i = 0; i < soll.size(); ++i) {
        // Adds the record's number, counted from 1, to each failure message, since all records run
        // through the same lines.
        SCOPED_TRACE(QStringLiteral("record %1").arg(i + 1).toStdString());
        const TWkTitelRecord& r = v.wettkaempfe[size_t(i)];
        const Ereignis& e = soll[i];
        EXPECT_EQ(r.WkNr(), QByteArray(e.nr));
        EXPECT_EQ(r.NichtMeldbar(), e.nichtMeldbar);
        EXPECT_EQ(ausCp1252(r.TitelD()), QString::fromUtf8(e.titelD));
        EXPECT_EQ(ausCp1252(r.TitelE()), QString::fromUtf8(e.titelE));
        EXPECT_EQ(ausCp1252(r.TitelF()), QString::fromUtf8(e.titelF));
        EXPECT_EQ(r.Abschnitt(), e.abschnitt);
        EXPECT_EQ(r.Datum(), QByteArray(e.datum));
        EXPECT_EQ(r.WkGeschlecht(), e.geschlecht);
        EXPECT_EQ(ausCp1252(r.JahrgangVon()), QString::fromUtf8(e.von));
        EXPECT_EQ(ausCp1252(r.JahrgangBis()), QString::fromUtf8(e.bis));
        EXPECT_EQ(klassenVon(r), e.klassen);
        EXPECT_DOUBLE_EQ(v.gebuehren[size_t(i) + 1], e.geld);
    }
}

// Looks for a part of a message, so the tests need not repeat whole sentences and do not depend on
// the position in the list.
bool enthaelt(const QStringList& liste, const QString& teil) {
    for (const QString& s : liste)
        if (s.contains(teil))
            return true;
    return false;
}

// The messages depend on the global language setting. It is set before each test and the whole
// state is reset afterwards, so nothing carries over to other tests in the same program.
class DefinitionTest : public ::testing::Test {
protected:
    void SetUp() override { G().Sprache = 'E'; }
    void TearDown() override { G().zuruecksetzen(); }
};

// The large sample gives nine records for seven event numbers, because the finals of events 1 and
// 2 are records of their own in section 2. From the fourth record on, the event number and the
// record index therefore differ, and the details checked below go by the index.
TEST_F(DefinitionTest, Format8WithSectionsFinalsRelayClassesAndQualifyingTimes) {
    const Definition d = leseDefinition(importDaten(QStringLiteral("gross.DSV8")));
    const Veranstaltungsdateien v = bildeDateien(d);
    EXPECT_EQ(d.kennung, QStringLiteral("DSV8"));
    // Events in section order; the finals qualify from the heats and take no entries.
    pruefeEreignisse(v, {
        {"1", false, "100 m Freistil", "100 m freestyle", "100 m nage libre", 1, "03.04.2027", 'W', "u.ä.", "2012", {}, 5.5},
        {"2", false, "100 m Freistil", "100 m freestyle", "100 m nage libre", 1, "03.04.2027", 'M', "2006", "2012", {}, 5.5},
        {"3", false, "200 m Lagen", "200 m medley", "200 m 4 nages", 1, "03.04.2027", 'W', "2011", "2011", {}, 5.5},
        {"1", true, "100 m Freistil", "100 m freestyle", "100 m nage libre", 2, "03.04.2027", 'W', "u.ä.", "u.j.", {}, 5.5},
        {"2", true, "100 m Freistil", "100 m freestyle", "100 m nage libre", 2, "03.04.2027", 'M', "u.ä.", "u.j.", {}, 5.5},
        {"4", false, "4x100 m Freistil", "4x100 m freestyle", "4x100 m nage libre", 2, "03.04.2027", 'w', "u.ä.", "u.j.",
         {QStringLiteral("Jugend weiblich 2009"), QStringLiteral("Damen offen")}, 12.0},
        {"5", false, "50 m Rücken Beine", "50 m backstroke kick", "50 m dos jambes", 3, "04.04.2027", 'X', "u.ä.", "u.j.", {}, 5.5},
        {"6", false, "1500 m Freistil", "1500 m freestyle", "1500 m nage libre", 3, "04.04.2027", 'M', "u.ä.", "u.j.", {}, 8.0},
        {"7", false, "4x50 m Lagen", "4x50 m medley", "4x50 m 4 nages", 3, "04.04.2027", 'x', "u.ä.", "u.j.",
         {QStringLiteral("Masters 80+"), QStringLiteral("Masters 100+")}, 12.0},
    });
    EXPECT_DOUBLE_EQ(v.gebuehren[0], 15.0); // Format 8: the flat fee is per club
    // Exactly 70 characters are left, which ends the title in the middle of a word. The cut must
    // also show up among the losses at the end of this test.
    EXPECT_EQ(ausCp1252(v.veranstaltung.Titelzeile1()),
              QStringLiteral("Internationales Frühjahrsschwimmfest der Stadtwerke Musterstadt mit Ju"));
    EXPECT_EQ(ausCp1252(v.veranstaltung.Titelzeile2()), QStringLiteral("Stadtbad am Park, Musterstadt"));
    EXPECT_EQ(v.veranstaltung.Meldezahl(), 0);
    EXPECT_FALSE(v.veranstaltung.ZeitenMitStunden());

    const TVereinRecord& m = v.meldeadresse;
    EXPECT_EQ(ausCp1252(m.Vereinsname()), QStringLiteral("SV Musterstadt 1898 e.V."));
    EXPECT_EQ(ausCp1252(m.Partner()), QStringLiteral("Meldestelle Anna Beispiel"));
    EXPECT_EQ(m.Strasse(), QByteArray("Badweg 7"));
    EXPECT_EQ(m.PLZ(), QByteArray("12345"));
    EXPECT_EQ(m.Ort(), QByteArray("Musterstadt"));
    EXPECT_EQ(m.Land(), QByteArray("Germany"));
    EXPECT_EQ(m.Telefon(), QByteArray("+49 30 5550100"));
    EXPECT_EQ(m.Fax(), QByteArray("???"));
    EXPECT_EQ(m.eMail(), QByteArray("meldungen@example.org"));

    const Wettkampfdetails& det = v.details;
    EXPECT_EQ(det.definition, QStringLiteral("DSV8"));
    // The format of the definition becomes the format chosen for the entries. A transfer that is
    // given no formats takes its choice from the details.
    EXPECT_EQ(det.formate, QList<Exportformat>{Exportformat::Dsv8});
    EXPECT_EQ(det.ort, QStringLiteral("Musterstadt"));
    EXPECT_EQ(det.bahnlaenge, QStringLiteral("50"));
    EXPECT_EQ(det.zeitmessung, QStringLiteral("AUTOMATISCH"));
    EXPECT_TRUE(det.lastschrift);
    EXPECT_EQ(det.meldeschlussDatum, QDate(2027, 3, 20));
    EXPECT_EQ(det.meldeschlussZeit, QTime(20, 0));
    ASSERT_EQ(det.abschnitte.size(), 3);
    EXPECT_EQ(det.abschnitte[0].anfangszeit, QTime(9, 0));
    EXPECT_EQ(det.abschnitte[0].einlass, QTime(8, 0));
    EXPECT_EQ(det.abschnitte[0].kampfrichtersitzung, QTime(8, 15));
    EXPECT_EQ(det.abschnitte[1].anfangszeit, QTime(16, 0));
    ASSERT_EQ(det.wettkaempfe.size(), 9);
    // The lookup goes by the record index from 1 and not by the event number: 1 is the heat of
    // event 1, 4 its final, and 7 the kick event with number 5.
    EXPECT_EQ(det.wettkampf(1)->art, QStringLiteral("V"));
    EXPECT_EQ(det.wettkampf(4)->art, QStringLiteral("F"));
    EXPECT_EQ(det.wettkampf(7)->ausuebung, QStringLiteral("BE"));
    // Qualifying times point at the record indexes; the age-class one cannot be held.
    ASSERT_EQ(det.pflichtzeiten.size(), 3);
    // Times are kept in hundredths of a second: 7000 is 1:10,00 and 6250 is 1:02,50.
    EXPECT_EQ(det.pflichtzeiten[0].index, 1);
    EXPECT_EQ(det.pflichtzeiten[0].geschlecht, 'W');
    EXPECT_EQ(det.pflichtzeiten[0].jahrgangVon, 2009);
    EXPECT_EQ(det.pflichtzeiten[0].jahrgangBis, 2012);
    EXPECT_EQ(det.pflichtzeiten[0].hundertstel, 7000);
    EXPECT_EQ(det.pflichtzeiten[1].index, 2);
    EXPECT_EQ(det.pflichtzeiten[1].hundertstel, 6250);
    // Record 8 is event 6, the 1500 m, moved two places by the finals before it. Its 120000
    // hundredths are 20:00,00.
    EXPECT_EQ(det.pflichtzeiten[2].index, 8);
    EXPECT_EQ(det.pflichtzeiten[2].jahrgangVon, 0);
    EXPECT_EQ(det.pflichtzeiten[2].hundertstel, 120000);

    // Everything our files cannot hold is said.
    for (const char* verlust : {"Title cut to 70 characters", "Event 5: the gender D", "Event 5: a ranking by age class",
                                "Mannschaftmeldegeld 40,00", "Qualifying time 00:00:50,00", "age class cut to 20",
                                "Bank account", "Jugend weiblich 2009-2012"})
        EXPECT_TRUE(enthaelt(v.verluste, QString::fromUtf8(verlust))) << verlust << "\n"
                                                                         << v.verluste.join(QLatin1Char('\n')).toStdString();
}

// The small sample loses nothing on the way in, so its list of losses must be empty. That also
// makes it the base for the tests below that change a few lines of it.
TEST_F(DefinitionTest, Format7FlatFeeIsPerEntryAndBlanksAndCommentsAreRead) {
    const Definition d = leseDefinition(importDaten(QStringLiteral("klein.DSV7")));
    const Veranstaltungsdateien v = bildeDateien(d);
    pruefeEreignisse(v, {
        {"1", false, "50 m Freistil", "50 m freestyle", "50 m nage libre", 1, "10.10.2026", 'W', "2012", "2015", {}, 3.5},
        {"2", false, "50 m Freistil", "50 m freestyle", "50 m nage libre", 1, "10.10.2026", 'M', "2012", "2015", {}, 3.5},
        {"3", false, "100 m Brust", "100 m breaststroke", "100 m brasse", 1, "10.10.2026", 'X', "u.ä.", "2010", {}, 3.5},
        {"4", false, "4x50 m Lagen", "4x50 m medley", "4x50 m 4 nages", 1, "10.10.2026", 'x', "u.ä.", "u.j.",
         {QStringLiteral("offen")}, 6.5},
    });
    // Place 0 is the fee per club in the Format 8 sample. The flat fee of Format 7 is due per
    // entry, so it must not appear there, and a note says how it was understood.
    EXPECT_DOUBLE_EQ(v.gebuehren[0], 0.0);
    EXPECT_TRUE(enthaelt(v.hinweise, QStringLiteral("flat fee is due per entry")));
    EXPECT_EQ(ausCp1252(v.veranstaltung.Titelzeile1()), QStringLiteral("Herbstpokal Kleinstadt"));
    EXPECT_EQ(v.details.formate, QList<Exportformat>{Exportformat::Dsv7});
    EXPECT_EQ(v.details.meldeschlussDatum, QDate(2026, 10, 1));
    EXPECT_TRUE(v.verluste.isEmpty()) << v.verluste.join(QLatin1Char('\n')).toStdString();
}

// A zipped definition must give the same result as the plain file it holds. What is compared is
// the data built from each: the bytes of the three record files and the details as text.
TEST_F(DefinitionTest, ZippedFormsReadAsTheirContent) {
    for (const auto& [zip, offen] : {std::pair{"gross.DSV8z", "gross.DSV8"}, std::pair{"einladung.lxf", "einladung.lef"}}) {
        SCOPED_TRACE(zip);
        const Veranstaltungsdateien a = bildeDateien(leseDefinition(importDaten(QString::fromLatin1(zip))));
        const Veranstaltungsdateien b = bildeDateien(leseDefinition(importDaten(QString::fromLatin1(offen))));
        EXPECT_EQ(a.wkTitelBytes(), b.wkTitelBytes());
        EXPECT_EQ(a.meldGeldBytes(), b.meldGeldBytes());
        EXPECT_EQ(a.veranstBytes(), b.veranstBytes());
        EXPECT_EQ(detailsText(a.details), detailsText(b.details));
    }
}

// Three harmless departures at once: a byte order mark in front, line ends without CR, and mixed
// capitals in the file's ending. None may lead to a refusal.
TEST_F(DefinitionTest, BomLfOnlyAndAnyCapitalsAreAcceptedAndMentioned) {
    auto dir = tempDir();
    QByteArray bytes = readAll(importDaten(QStringLiteral("klein.DSV7")));
    bytes.replace("\r\n", "\n");
    const QString pfad = dir->filePath(QStringLiteral("Klein.dSv7"));
    // The three bytes are the UTF-8 byte order mark. They stand before FORMAT, which has to be the
    // first thing in the first line, so the reader must take them off before it looks.
    writeAll(pfad, "\xEF\xBB\xBF" + bytes);
    const Veranstaltungsdateien v = bildeDateien(leseDefinition(pfad));
    // As many events as from the unchanged file. The mark and the line ends are mentioned as notes
    // and are not counted as losses.
    EXPECT_EQ(v.wettkaempfe.size(), 4u);
    EXPECT_TRUE(enthaelt(v.hinweise, QStringLiteral("byte order mark")));
    EXPECT_TRUE(enthaelt(v.hinweise, QStringLiteral("LF alone")));
}

// Lenex gives ages where the records want birth years, so the years are worked out from the year
// of the meet. For the 25 m event, 2017 to 2019 are the ages 10 down to 8 in 2027.
TEST_F(DefinitionTest, LenexInvitationAgeGroupsRoundsFeesAndTimeStandards) {
    const Definition d = leseDefinition(importDaten(QStringLiteral("einladung.lef")));
    const Veranstaltungsdateien v = bildeDateien(d);
    // Reference year 2027: ages 12-13 and 14+ give "born 2015 or earlier".
    pruefeEreignisse(v, {
        {"1", false, "100 m Brust", "100 m breaststroke", "100 m brasse", 1, "15.05.2027", 'W', "u.ä.", "2015", {}, 4.5},
        {"2", false, "50 m Schmetterling", "50 m butterfly", "50 m papillon", 1, "15.05.2027", 'X', "u.ä.", "u.j.", {}, 4.5},
        {"3", false, "4x50 m Freistil", "4x50 m freestyle", "4x50 m nage libre", 1, "15.05.2027", 'x', "u.ä.", "u.j.",
         {QStringLiteral("Mixed offen"), QStringLiteral("AK 100-119")}, 10.0},
        {"1", true, "100 m Brust", "100 m breaststroke", "100 m brasse", 2, "15.05.2027", 'W', "u.ä.", "u.j.", {}, 0.0},
        {"4", false, "25 m Freistil Beine", "25 m freestyle kick", "25 m nage libre jambes", 2, "15.05.2027", 'M', "2017",
         "2019", {}, 4.5},
        {"5", false, "100 m Sonderform", "100 m special", "100 m spécial", 2, "15.05.2027", 'M', "u.ä.", "u.j.", {}, 4.5},
    });
    EXPECT_DOUBLE_EQ(v.gebuehren[0], 20.0);
    EXPECT_EQ(v.veranstaltung.Meldezahl(), 4);
    EXPECT_EQ(ausCp1252(v.veranstaltung.Titelzeile1()), QStringLiteral("Grenzland-Meeting & Nachwuchscup"));
    EXPECT_EQ(ausCp1252(v.veranstaltung.Titelzeile2()), QStringLiteral("Grenzlandbad, Grenzstadt"));
    EXPECT_EQ(v.meldeadresse.eMail(), QByteArray("entries@example.org"));
    EXPECT_EQ(v.meldeadresse.Land(), QByteArray("Germany"));
    EXPECT_EQ(ausCp1252(v.meldeadresse.Vereinsname()), QStringLiteral("SC Grenzstadt"));
    const Wettkampfdetails& det = v.details;
    EXPECT_EQ(det.formate, QList<Exportformat>{Exportformat::Lenex});
    EXPECT_EQ(det.definitionVersion, QStringLiteral("3.0"));
    // Writes the details as text and reads them again: the version of the Lenex file must survive
    // the way through Details.ini.
    EXPECT_EQ(parseDetails(detailsText(det), QStringLiteral("Details.ini")).definitionVersion, QStringLiteral("3.0"));
    EXPECT_EQ(det.bahnlaenge, QStringLiteral("25"));
    EXPECT_EQ(det.zeitmessung, QStringLiteral("AUTOMATISCH"));
    EXPECT_EQ(det.meldeschlussDatum, QDate(2027, 5, 1));
    EXPECT_EQ(det.meldeschlussZeit, QTime(23, 59));
    EXPECT_EQ(det.abschnitt(1)->anfangszeit, QTime(9, 0));
    EXPECT_EQ(det.abschnitt(1)->einlass, QTime(8, 0));
    // Record 4 is the second one with event number 1, in section 2. The round and the Lenex event
    // id tell it apart from the first, which carries the same number.
    EXPECT_EQ(det.wettkampf(4)->runde, QStringLiteral("FIN"));
    EXPECT_EQ(det.wettkampf(4)->lenexEventId, 201);
    // The only time standard kept. The size is asserted first, because the lines below read
    // element 0.
    ASSERT_EQ(det.pflichtzeiten.size(), 1);
    EXPECT_EQ(det.pflichtzeiten[0].index, 1);
    EXPECT_EQ(det.pflichtzeiten[0].geschlecht, 'W');
    // The time standard keeps its own range, while the event record is open towards the older
    // swimmers. In 2027 the years 2014 and 2015 are the ages 13 and 12.
    EXPECT_EQ(det.pflichtzeiten[0].jahrgangVon, 2014);
    EXPECT_EQ(det.pflichtzeiten[0].jahrgangBis, 2015);
    // 9200 hundredths of a second are 1:32,00.
    EXPECT_EQ(det.pflichtzeiten[0].hundertstel, 9200);
    for (const char* verlust : {"ATHLETE 3.00", "team's total", "Flossenschwimmen"})
        EXPECT_TRUE(enthaelt(v.verluste, QString::fromUtf8(verlust))) << verlust;
}

// Team classes are cut to 20 characters. "Jugend weiblich 2009-2012" and "Jugend weiblich
// 2009-2011" both end up as "Jugend weiblich 2009", which no longer tells them apart.
TEST_F(DefinitionTest, RelayClassesCutToTheTeamsLengthStayDistinctOrAreSaid) {
    auto dir = tempDir();
    QByteArray b = readAll(importDaten(QStringLiteral("klein.DSV7")));
    // Puts three rankings in place of the one that event 4 has in the sample: two that become
    // equal when cut and the old "offen" behind them.
    b.replace("WERTUNG:4;E;4;JG;0;;X;offen;",
              "WERTUNG:4;E;4;JG;0;;X;Jugend weiblich 2009-2012;\r\nWERTUNG:4;E;5;JG;0;;X;Jugend weiblich 2009-2011;\r\n"
              "WERTUNG:4;E;6;JG;0;;X;offen;");
    const QString pfad = dir->filePath(QStringLiteral("klassen.DSV7"));
    writeAll(pfad, b);
    const Veranstaltungsdateien v = bildeDateien(leseDefinition(pfad));
    // Event 4 is at index 3. The first of the two equal classes stays, the second is dropped, and
    // "offen" follows directly with no gap between them.
    EXPECT_EQ(klassenVon(v.wettkaempfe[3]), (QStringList{QStringLiteral("Jugend weiblich 2009"), QStringLiteral("offen")}));
    EXPECT_TRUE(enthaelt(v.verluste, QStringLiteral("\"Jugend weiblich 2009-2011\" becomes the same as another once cut")))
        << v.verluste.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DefinitionTest, TwoEventsTakingEntriesNeverShareANumber) {
    auto dir = tempDir();
    QByteArray b = readAll(importDaten(QStringLiteral("klein.DSV7")));
    // A second "event 1", an Entscheidung of its own: only the first takes entries.
    b.replace("WETTKAMPF:2;E;1;;50;F;GL;M;SW;;;", "WETTKAMPF:1;V;1;;50;F;GL;M;SW;;;");
    // The ranking has to move with its event. One that names an event not in the file is refused,
    // as the case wertung.DSV8 below shows, and the test would never reach its checks.
    b.replace("WERTUNG:2;E;2;", "WERTUNG:1;V;2;");
    const QString pfad = dir->filePath(QStringLiteral("doppelt.DSV7"));
    writeAll(pfad, b);
    const Veranstaltungsdateien v = bildeDateien(leseDefinition(pfad));
    // The first event 1 goes on taking entries. The second is kept as a record but closed, since
    // an entry by number could not say which of the two it means, and the loss is reported.
    EXPECT_FALSE(v.wettkaempfe[0].NichtMeldbar());
    EXPECT_TRUE(v.wettkaempfe[1].NichtMeldbar());
    EXPECT_TRUE(enthaelt(v.verluste, QStringLiteral("an earlier event of the same number")));
}

// One file that must be refused. Its name is used for the file on disk, so the ending decides how
// it is read, and the name must turn up in the message beside the given part of the text.
struct Kaputt {
    const char* name;
    QByteArray inhalt;
    const char* meldung;
};

QByteArray dsv(const QByteArray& mitte, const char* version = "8") {
    return "FORMAT:Wettkampfdefinitionsliste;" + QByteArray(version) +
           ";\r\n"
           "ERZEUGER:x;1;x@example.org;\r\n"
           "VERANSTALTUNG:Test;Ort;25;HANDZEIT;\r\n"
           "MELDEADRESSE:M;;;;;;;m@example.org;\r\n"
           "ABSCHNITT:1;01.02.2027;;;10:00;N;\r\n" +
           mitte + "DATEIENDE\r\n";
}

QByteArray lenex(const QByteArray& meet) {
    return "<?xml version=\"1.0\"?>\n<LENEX version=\"3.0\">\n<MEETS>\n" + meet + "</MEETS>\n</LENEX>\n";
}

const QByteArray kMeet = "<MEET name=\"M\" city=\"C\" nation=\"GER\"><SESSIONS><SESSION number=\"1\" date=\"2027-01-01\"><EVENTS>"
                         "<EVENT eventid=\"1\" number=\"1\"><SWIMSTYLE distance=\"50\" relaycount=\"1\" stroke=\"FREE\"/></EVENT>"
                         "</EVENTS></SESSION></SESSIONS>";

// Each case has one fault, and the refusal must name the file and say what is wrong, in many cases
// with the line.
TEST_F(DefinitionTest, DamagedOrWrongFilesAreRefusedWithFileAndLine) {
    // A valid event line with eleven fields. The case felder.DSV8 leaves out one semicolon and so
    // has ten.
    const QByteArray wk = "WETTKAMPF:1;E;1;1;50;F;GL;M;SW;;;\r\n";
    const QByteArray gut = dsv(wk);
    // A zip archive ends with its directory and a closing record of at least 22 bytes. Taking off
    // 30 bytes removes that record, so the archive cannot be opened as a whole.
    QByteArray kaputtesZip = zipMit({{QStringLiteral("a.DSV8"), gut}});
    kaputtesZip.chop(30);
    // The archive itself stays complete here, and only its content is damaged, so the fault shows
    // when the file is unpacked and its checksum does not match.
    QByteArray crcFalsch = zipMit({{QStringLiteral("a.DSV8"), gut + QByteArray(200, ' ')}});
    // A local zip header has 30 bytes and the name a.DSV8 six more, so without an extra field byte
    // 40 lies in the data. The XOR with a value other than zero is sure to change it.
    crcFalsch[40] = char(crcFalsch[40] ^ 0x55);
    // The cases run from the wrong kind of file through single fields to damaged archives. Where a
    // case cuts 11 bytes from the good file, that is DATEIENDE with its CR and LF. The case
    // stil.lef swaps the full SWIMSTYLE for an empty one, so the attribute distance is the first
    // thing missed.
    const QList<Kaputt> faelle = {
        {"alt.DSV7", "FORMAT: 5;\r\nDATEIENDE\r\n", "line 1: a file in DSV Format 5, which is no longer valid"},
        {"alt.DSV8", "FORMAT:Wettkampfdefinitionsliste;6;\r\nDATEIENDE\r\n", "line 1: a file in DSV Format 6"},
        {"meldung.DSV8", "FORMAT:Vereinsmeldeliste;8;\r\nDATEIENDE\r\n", "line 1: this is an entry list"},
        {"ergebnis.DSV8", "FORMAT:Wettkampfergebnisliste;8;\r\nDATEIENDE\r\n", "line 1: this is a result list"},
        {"kopf.DSV8", "VERANSTALTUNG:Test;Ort;25;HANDZEIT;\r\n", "line 1: the first line must be FORMAT"},
        {"ende.DSV8", gut.left(gut.size() - 11), "the file ends without DATEIENDE"},
        {"felder.DSV8", dsv("WETTKAMPF:1;E;1;1;50;F;GL;M;SW;;\r\n"), "line 6: WETTKAMPF has 10 fields; Format 8 has 11"},
        {"semikolon.DSV8", dsv("WETTKAMPF:1;E;1;1;50;F;GL;M;SW;;;x\r\n"), "line 6: the last field of WETTKAMPF is not terminated"},
        {"lastschrift.DSV7", dsv("LASTSCHRIFT:J;\r\n" + wk, "7"), "line 6: the element LASTSCHRIFT exists only from Format 8 on"},
        {"abschnitt.DSV8", dsv("WETTKAMPF:1;E;9;1;50;F;GL;M;SW;;;\r\n"), "line 6: event 1 belongs to section 9"},
        {"datum.DSV8", dsv("ABSCHNITT:2;31.02.2027;;;10:00;N;\r\n" + wk), "line 6: ABSCHNITT: the field Abschnittsdatum is \"31.02.2027\""},
        {"kommentar.DSV8", dsv("(* offen\r\n" + wk), "line 6: the comment \"(*\" is not closed"},
        {"wertung.DSV8", dsv(wk + "WERTUNG:2;E;1;JG;0;;;x;\r\n"), "line 7: the ranking belongs to event 2/E"},
        {"technik.DSV8", dsv("WETTKAMPF:1;E;1;1;50;Q;GL;M;SW;;;\r\n"), "line 6: WETTKAMPF: the field Technik is \"Q\""},
        {"keinwk.DSV8", dsv(""), "the file defines no event"},
        {"kaputt.lef", lenex(kMeet + "</MEET>").replace("</EVENTS>", "</EVENT>"), "line 4: not valid XML"},
        {"wurzel.lef", "<?xml version=\"1.0\"?>\n<MEET/>\n", "line 2: the root element is \"MEET\""},
        {"leer.lef", lenex(""), "the file holds no meet"},
        {"ergebnis.lef", lenex(kMeet + "<CLUBS><CLUB name=\"x\"><ATHLETES><ATHLETE><RESULTS><RESULT swimtime=\"NT\"/></RESULTS></ATHLETE></ATHLETES></CLUB></CLUBS></MEET>"),
         "this is a result file"},
        {"meldung.lef", lenex(kMeet + "<CLUBS><CLUB name=\"x\"><ATHLETES><ATHLETE><ENTRIES><ENTRY eventid=\"1\"/></ENTRIES></ATHLETE></ATHLETES></CLUB></CLUBS></MEET>"),
         "this is an entry file"},
        {"stil.lef", lenex(QByteArray(kMeet + "</MEET>").replace(" stroke=\"FREE\"/>", " stroke=\"FREE\"/><SWIMSTYLE/>").replace("<SWIMSTYLE distance=\"50\" relaycount=\"1\" stroke=\"FREE\"/>", "")),
         "SWIMSTYLE: the attribute distance is missing"},
        {"kaputt.lxf", kaputtesZip, "the zip archive is damaged"},
        {"crc.DSV8z", crcFalsch, "the zip archive is damaged"},
        {"zwei.DSV8z", zipMit({{QStringLiteral("a.DSV8"), gut}, {QStringLiteral("b.dsv8"), gut}}), "the archive holds 2 files \"*.dsv8\""},
        {"liste.txt", gut, "unknown kind of file \".txt\""},
    };
    // Shared by all cases, which works because no two of them have the same file name.
    auto dir = tempDir();
    for (const Kaputt& k : faelle) {
        SCOPED_TRACE(k.name);
        const QString pfad = dir->filePath(QString::fromLatin1(k.name));
        writeAll(pfad, k.inhalt);
        try {
            // Both steps stand inside the try, because a file can be readable as such and be
            // refused only when the records are made from it. The result is of no interest.
            bildeDateien(leseDefinition(pfad));
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "not refused";
        } catch (const IoFehler& e) {
            // Both parts are needed: the right file name with another reason would mean that the
            // file was refused for a different fault than the one the case is about.
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(k.name))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(k.meldung))) << e.text().toStdString();
        }
    }
}

} // namespace
