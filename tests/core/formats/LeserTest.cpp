// Our readers refuse what the public readers refuse, and name the line.
#include "core/formats/Meldeliste.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"

#include <gtest/gtest.h>

using namespace zr;

namespace {

// The intact Format 8 list that the DSV tests below start from: they read it as it is, or replace,
// move or insert text in it first. The expected line of each row in kDsvSchaeden counts lines
// here, FORMAT being 1 and DATEIENDE 15, so a line added or removed shifts those numbers. The
// replaced texts must also keep matching this one byte for byte, with CR LF ends and one semicolon
// after each field.
const char* const kDsv8 =
    "FORMAT:Vereinsmeldeliste;8;\r\n"
    "ERZEUGER:Zoriroda;4.1.00;info@example.org;\r\n"
    "VERANSTALTUNG:Herbstmeeting;Köln;25;HANDZEIT;\r\n"
    "ABSCHNITT:1;04.10.2025;09:00;N;\r\n"
    "WETTKAMPF:1;E;1;1;100;F;GL;M;;;\r\n"
    "WETTKAMPF:2;E;1;4;50;L;GL;X;;;\r\n"
    "VEREIN:SV Köln;1234;17;GER;N;\r\n"
    "ANSPRECHPARTNER:Mustermann, Erika;;;;GER;;;erika@example.org;\r\n"
    "KARIMELDUNG:1;Schmidt, Peter;WKR;;\r\n"
    "KARIABSCHNITT:1;1;;\r\n"
    "PNMELDUNG:von Berg, Hans;123456;1;M;2008;;;;;;\r\n"
    "STARTPN:1;1;00:01:05,30;\r\n"
    "STMELDUNG:12;2;AK;0;;offen;\r\n"
    "STARTST:2;2;00:04:20,00;\r\n"
    "DATEIENDE\r\n";

// Follows the links between the elements as well as their fields: a start finds its swimmer or
// team by the first number, an official's session its official.
TEST(DsvLeser, LiestDieGueteDatei) {
    const GeleseneMeldeliste m = LeseDsvMeldeliste(QByteArray(kDsv8), QStringLiteral("a.DSV8"));
    EXPECT_EQ(m.format, QStringLiteral("DSV8"));
    ASSERT_EQ(m.personen.size(), 1);
    // The one field "von Berg, Hans" is split at the comma, and the prefix stays with the family
    // name.
    EXPECT_EQ(m.personen[0].familienname, QStringLiteral("von Berg"));
    EXPECT_EQ(m.personen[0].vorname, QStringLiteral("Hans"));
    // Times are held in hundredths of a second: 00:01:05,30 is 65.30 s, hence 6530.
    EXPECT_EQ(m.personen[0].starts.at(0).zeit, 6530);
    ASSERT_EQ(m.staffeln.size(), 1);
    EXPECT_EQ(m.staffeln[0].nummer, 12);
    EXPECT_EQ(m.staffeln[0].starts.at(0).wkNr, 2);
    ASSERT_EQ(m.kampfrichter.size(), 1);
    // Comes from KARIABSCHNITT:1;1, whose first number names the official of KARIMELDUNG:1 and
    // whose second is the session.
    EXPECT_EQ(m.kampfrichter[0].abschnitte, QList<int>{1});
    EXPECT_EQ(m.verein.lastschrift, QStringLiteral("N"));
}

// One damage to an intact text and the refusal it must cause; the DSV and the Lenex table share
// it. The replacement hits every occurrence of `von`, so the text has to be long enough to be
// found only at the place meant.
struct Schaden {
    const char* name;
    const char* von; // replaced text ("" prepends `nach`)
    const char* nach;
    const char* meldung; // part of the message
    int zeile;
};

const Schaden kDsvSchaeden[] = {
    {"BOM", "", "\xEF\xBB\xBF", "byte order mark", 1},
    {"LF allein", "VEREIN:SV Köln;1234;17;GER;N;\r\n", "VEREIN:SV Köln;1234;17;GER;N;\n", "CR LF", 7},
    {"Feldzahl von Format 7", "VEREIN:SV Köln;1234;17;GER;N;", "VEREIN:SV Köln;1234;17;GER;", "VEREIN has 4 fields, Format 8 wants 5", 7},
    {"KARIMELDUNG von Format 7", "Peter;WKR;;", "Peter;WKR;", "KARIMELDUNG has 3 fields", 9},
    {"letztes Semikolon fehlt", "GER;N;\r\n", "GER;N\r\n", "does not end in \";\"", 7},
    {"Zeit von Format 5", "00:01:05,30", " 1:05,30", "no time HH:MM:SS,hh", 12},
    {"Minuten ab 60", "00:01:05,30", "00:61:05,30", "no time HH:MM:SS,hh", 12},
    {"Wettkampf 12A", "WETTKAMPF:1;", "WETTKAMPF:12A;", "\"12A\" is no number", 5},
    {"Gruppe als Ziffer", "Peter;WKR;", "Peter;1;", "\"1\" is none of the values", 9},
    {"ERZEUGER fehlt", "ERZEUGER:Zoriroda;4.1.00;info@example.org;\r\n", "", "ERZEUGER occurs 0 times", 1},
    {"kein WETTKAMPF", "WETTKAMPF:1;E;1;1;100;F;GL;M;;;\r\nWETTKAMPF:2;E;1;4;50;L;GL;X;;;\r\n", "", "refers to no WETTKAMPF", 10},
    {"Start eines unbekannten Schwimmers", "STARTPN:1;", "STARTPN:7;", "refers to no PNMELDUNG", 12},
    {"Start in einem unbekannten Wettkampf", "STARTST:2;2;", "STARTST:2;3;", "refers to no WETTKAMPF", 14},
    {"Abschnitt ueber 99", "KARIABSCHNITT:1;1;", "KARIABSCHNITT:1;100;", "100 is above 99", 10},
    {"Staffel vor ihrer Meldung", "STMELDUNG:12;2;AK;0;;offen;\r\nSTARTST:2;2;00:04:20,00;\r\n",
     "STARTST:2;2;00:04:20,00;\r\nSTMELDUNG:12;2;AK;0;;offen;\r\n", "refers to no STMELDUNG", 13},
    {"kein DATEIENDE", "DATEIENDE\r\n", "", "not DATEIENDE", 14},
    {"kein UTF-8", "Köln;25", "K\xF6ln;25", "not UTF-8", 1},
};

// A file larger than the parts whose UTF-8 is checked at once (64 KiB): read as a small one,
// and a byte that is no UTF-8 far behind the first part still refused as the whole file's.
TEST(DsvLeser, EineGrosseDateiLiestSichWieEineKleine) {
    // The expected message is English. The language is global state that the reader's messages
    // depend on, so it is set before the reading.
    G().Sprache = 'E';
    QByteArray kommentare;
    for (int i = 0; i < 3000; ++i)
        kommentare += "(* Kommentar Nummer " + QByteArray::number(i) + ": Köln, Düsseldorf, Münster *)\r\n";
    // 3000 comment lines of at most 59 bytes make about 176,000 bytes, more than two parts of
    // 65,536. The check keeps the test from passing on a file that fits into one part should the
    // comment text be shortened.
    ASSERT_GT(kommentare.size(), 2 * 64 * 1024);
    QByteArray gross(kDsv8);
    // Put before the swimmer, so that the swimmer and the starts are read only after all the parts
    // the comments fill.
    gross.insert(gross.indexOf("PNMELDUNG"), kommentare);
    const GeleseneMeldeliste m = LeseDsvMeldeliste(gross, QStringLiteral("a.DSV8"));
    ASSERT_EQ(m.personen.size(), 1);
    EXPECT_EQ(m.personen[0].name, QStringLiteral("von Berg, Hans"));
    EXPECT_EQ(m.verein.name, QString::fromUtf8("SV Köln"));
    // Two bytes are exchanged for two: the M and the first byte of the ü give way to M and 0xFC, a
    // byte that occurs nowhere in UTF-8. The size stays the same, and the damage sits in the last
    // comment, beyond the second part.
    gross.replace(gross.lastIndexOf("Münster"), 2, "M\xFC");
    try {
        LeseDsvMeldeliste(gross, QStringLiteral("a.DSV8"));
        // Reached only if the reader throws nothing. FAIL records the failure and returns; it does
        // not throw, so the handler below cannot swallow it.
        FAIL() << "accepted";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("File \"a.DSV8\", line 1: the text is not UTF-8")))
            << e.text().toStdString();
    }
}

// Each swimmer and team reaches the receiver once, complete with its starts, in the file's
// order: whether each start follows its own element (as we write them) or comes after
// another swimmer's.
TEST(DsvLeser, JederSchwimmerKommtMitAllenStartsBeimEmpfaengerAn) {
    // Writes down each call as a short text, so that one comparison covers the order, the number
    // of calls and the starts present at the moment of the call.
    struct Empfaenger : Meldungsempfaenger {
        QStringList was;
        void person(GelesenePerson&& p) override {
            QStringList z;
            for (const GelesenerStart& s : p.starts)
                z << QString::number(s.wkNr);
            // Lists the competition numbers of the starts, so "von Berg, Hans:1" means a start in
            // competition 1.
            was << p.name + QLatin1Char(':') + z.join(QLatin1Char(','));
        }
        // Here the figure after the colon is the count of starts, not a competition: team 12
        // starts in competition 2 and yields "Staffel 12:1".
        void staffel(GeleseneStaffel&& s) override { was << QStringLiteral("Staffel %1:%2").arg(s.nummer).arg(s.starts.size()); }
    };
    const QByteArray zweiter = "PNMELDUNG:Alt, Anna;234567;3;W;2009;;;;;;\r\nSTARTPN:3;1;00:01:10,00;\r\n";
    // Must equal the line in kDsv8 exactly. Otherwise the removal below finds nothing and the
    // swimmer would have this start twice.
    const QByteArray spaeter = "STARTPN:1;1;00:01:05,30;\r\n";
    const QByteArray geordnet = QByteArray(kDsv8).replace("STMELDUNG", zweiter + "STMELDUNG");
    QByteArray durcheinander = QByteArray(kDsv8).replace(spaeter, "");
    // Hans's start now follows Anna's element and her start, so a reader that closed a swimmer at
    // the next PNMELDUNG would hand Hans over without it.
    durcheinander.replace("STMELDUNG", zweiter + spaeter + "STMELDUNG");
    durcheinander.replace("STARTST:2;2;00:04:20,00;\r\n", "");
    durcheinander.replace("DATEIENDE", "STARTST:2;2;00:04:20,00;\r\nDATEIENDE");
    for (const QByteArray& datei : {geordnet, durcheinander}) {
        Empfaenger e;
        const GeleseneMeldeliste m = LeseDsvMeldeliste(datei, QStringLiteral("a.DSV8"), e);
        // The same list is wanted for both files: Hans stays first, as his element comes first,
        // even where his start comes last.
        EXPECT_EQ(e.was, QStringList({QStringLiteral("von Berg, Hans:1"), QStringLiteral("Alt, Anna:1"),
                                      QStringLiteral("Staffel 12:1")}));
        // Swimmers given to the receiver are not kept in the result as well, while the officials
        // still arrive there.
        EXPECT_TRUE(m.personen.isEmpty());
        EXPECT_EQ(m.kampfrichter.size(), 1);
        // Without a receiver the same file must yield full lists. The times show that each start
        // went to its own swimmer: 6530 is Hans's 1:05.30, 7000 Anna's 1:10.00.
        const GeleseneMeldeliste ganz = LeseDsvMeldeliste(datei, QStringLiteral("a.DSV8"));
        ASSERT_EQ(ganz.personen.size(), 2);
        EXPECT_EQ(ganz.personen[0].starts.at(0).zeit, 6530);
        EXPECT_EQ(ganz.personen[1].starts.at(0).zeit, 7000);
        ASSERT_EQ(ganz.staffeln.size(), 1);
        EXPECT_EQ(ganz.staffeln[0].starts.size(), 1);
    }
}

// Each table needs a fixture of its own, since GoogleTest runs every TEST_P of a fixture with all
// the rows instantiated for it. With a shared one the DSV rows would reach the Lenex reader too.
class DsvSchaden : public ::testing::TestWithParam<Schaden> {};

TEST_P(DsvSchaden, WirdMitZeileAbgelehnt) {
    G().Sprache = 'E';
    const Schaden& s = GetParam();
    QByteArray b(kDsv8);
    // An empty `von` names no place to replace, so the new text goes to the front, as the byte
    // order mark does.
    if (*s.von)
        b.replace(QByteArray(s.von), QByteArray(s.nach));
    else
        b.prepend(s.nach);
    // A row whose `von` no longer occurs in the intact text would change nothing; this reports the
    // stale row itself instead of a puzzling "accepted".
    ASSERT_NE(b, QByteArray(kDsv8));
    try {
        LeseDsvMeldeliste(b, QStringLiteral("a.DSV8"));
        FAIL() << "accepted";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QString::fromUtf8(s.meldung))) << e.text().toStdString();
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("File \"a.DSV8\", line %1:").arg(s.zeile))) << e.text().toStdString();
    }
}

// The names come from the index because GoogleTest allows no blanks in them and the labels in the
// table have some. Fall0 is the first row, so inserting a row renames those after it.
INSTANTIATE_TEST_SUITE_P(Tabelle, DsvSchaden, ::testing::ValuesIn(kDsvSchaeden),
                         [](const ::testing::TestParamInfo<Schaden>& i) { return "Fall" + std::to_string(i.index); });

const char* const kLenex = R"(<?xml version="1.0" encoding="UTF-8"?>
<LENEX version="3.0">
  <CONSTRUCTOR name="Zoriroda" registration="SV Köln" version="4.1.00">
    <CONTACT email="info@example.org"/>
  </CONSTRUCTOR>
  <MEETS>
    <MEET name="Herbstmeeting" city="Köln" nation="GER" course="SCM">
      <SESSIONS>
        <SESSION number="1" date="2025-10-04">
          <EVENTS>
            <EVENT eventid="11" number="1" gender="M" round="TIM">
              <SWIMSTYLE distance="100" relaycount="1" stroke="FREE"/>
            </EVENT>
            <EVENT eventid="12" number="2" gender="X" round="TIM">
              <SWIMSTYLE distance="50" relaycount="4" stroke="MEDLEY"/>
            </EVENT>
          </EVENTS>
        </SESSION>
      </SESSIONS>
      <CLUBS>
        <CLUB name="SV Köln" code="1234" nation="GER" region="17">
          <ATHLETES>
            <ATHLETE athleteid="1" lastname="Berg" firstname="Hans" nameprefix="von" gender="M" birthdate="2008-01-01">
              <ENTRIES><ENTRY eventid="11" entrytime="00:01:05.30"/></ENTRIES>
            </ATHLETE>
          </ATHLETES>
          <RELAYS>
            <RELAY number="12" gender="X" name="offen" agemin="-1" agemax="-1" agetotalmin="-1" agetotalmax="-1">
              <ENTRIES><ENTRY eventid="12" entrytime="NT"/></ENTRIES>
            </RELAY>
          </RELAYS>
          <OFFICIALS><OFFICIAL officialid="1" lastname="Schmidt" firstname="Peter" grade="WKR"/></OFFICIALS>
        </CLUB>
      </CLUBS>
    </MEET>
  </MEETS>
</LENEX>
)";

TEST(LenexLeser, LiestDieGueteDatei) {
    const GeleseneMeldeliste m = LeseLenexMeldeliste(QByteArray(kLenex), QStringLiteral("a.lef"));
    ASSERT_EQ(m.personen.size(), 1);
    // Put together from three attributes, nameprefix, lastname and firstname, into the form that
    // the DSV file has in one field.
    EXPECT_EQ(m.personen[0].name, QStringLiteral("von Berg, Hans"));
    EXPECT_EQ(m.personen[0].starts.at(0).wkNr, 1);
    EXPECT_EQ(m.personen[0].starts.at(0).zeit, 6530);
    ASSERT_EQ(m.staffeln.size(), 1);
    // The entry time "NT" is read as 0.
    EXPECT_EQ(m.staffeln[0].starts.at(0).zeit, 0);
    EXPECT_EQ(m.kampfrichter.at(0).name, QStringLiteral("Schmidt, Peter"));
    EXPECT_EQ(m.verein.lsv, 17);
}

// A file larger than the parts the reader is given (64 KiB): the seam may fall inside a
// multi-byte character, an attribute value or a tag, and nothing changes.
TEST(LenexLeser, EineGrosseDateiLiestSichWieEineKleine) {
    G().Sprache = 'E';
    const QByteArray klein(kLenex);
    const GeleseneMeldeliste soll = LeseLenexMeldeliste(klein, QStringLiteral("a.lef"));
    // The offsets count bytes. In "Köln" 2 falls between the two bytes of the ö; 15 falls behind
    // "00:0" within the time; 3 splits "<EN" from "TRY"; 1 parts "<" from "/CLUB>".
    const struct {
        const char* stelle; // the text the seam falls into
        int versatz;        // after so many of its bytes
    } naehte[] = {{"Köln\" code", 2}, {"entrytime=\"00:01:05.30\"", 15}, {"<ENTRY ", 3}, {"</CLUB>", 1}};
    for (const auto& n : naehte) {
        SCOPED_TRACE(n.stelle);
        const qsizetype vorn = klein.indexOf("?>") + 2; // blanks go after the XML declaration
        const qsizetype ziel = klein.indexOf(n.stelle) + n.versatz;
        // Blanks move only what stands behind them, so a target before the insertion point could
        // not be brought to the seam.
        ASSERT_GT(ziel, vorn);
        QByteArray gross = klein;
        // Fills up exactly what the target lacks: a target at byte 2,000 gets 63,536 blanks and
        // then lies at 65,536, the first byte of the second part.
        gross.insert(vorn, QByteArray(64 * 1024 - ziel, ' '));
        ASSERT_EQ(gross.indexOf(n.stelle) + n.versatz, 64 * 1024);
        const GeleseneMeldeliste ist = LeseLenexMeldeliste(gross, QStringLiteral("a.lef"));
        EXPECT_EQ(ist.verein.name, soll.verein.name);
        ASSERT_EQ(ist.personen.size(), 1);
        EXPECT_EQ(ist.personen[0].name, soll.personen[0].name);
        EXPECT_EQ(ist.personen[0].starts.at(0).zeit, soll.personen[0].starts.at(0).zeit);
        EXPECT_EQ(ist.staffeln.size(), soll.staffeln.size());
        EXPECT_EQ(ist.kampfrichter.size(), soll.kampfrichter.size());
    }
    // Cut short beyond the first part: refused as before, with its line.
    QByteArray gross = klein;
    // The blanks alone exceed one part, so all elements lie behind the seam. Taking off the
    // closing root tag leaves a document whose fault shows only at its very end.
    gross.insert(klein.indexOf("?>") + 2, QByteArray(70 * 1024, ' '));
    gross.chop(QByteArray("</LENEX>\n").size());
    try {
        LeseLenexMeldeliste(gross, QStringLiteral("a.lef"));
        FAIL() << "accepted";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("no valid XML"))) << e.text().toStdString();
    }
}

const Schaden kLenexSchaeden[] = {
    {"gender W", "gender=\"M\" birthdate", "gender=\"W\" birthdate", "attribute gender: \"W\"", 23},
    {"Komma in der Zeit", "00:01:05.30", "00:01:05,30", "attribute entrytime", 24},
    {"birthdate fehlt", " birthdate=\"2008-01-01\"", "", "required attribute birthdate", 23},
    {"unbekannte eventid", "ENTRY eventid=\"11\"", "ENTRY eventid=\"13\"", "eventid 13 names no event", 24},
    {"X im Einzelwettkampf", "eventid=\"11\" number=\"1\" gender=\"M\"", "eventid=\"11\" number=\"1\" gender=\"X\"",
     "gender X, which only relays have", 13},
    {"leerer Abschnitt", "<SESSION number=\"1\" date=\"2025-10-04\">",
     "<SESSION number=\"2\" date=\"2025-10-03\"><EVENTS/></SESSION><SESSION number=\"1\" date=\"2025-10-04\">",
     "session 2 holds no event", 9},
    {"Version 2", "version=\"3.0\"", "version=\"2.0\"", "not 3.0", 2},
    {"Einzelmeldung einer Staffel", "ENTRY eventid=\"11\"", "ENTRY eventid=\"12\"", "individual entry for relay event 2", 24},
};

class LenexSchaden : public ::testing::TestWithParam<Schaden> {};

TEST_P(LenexSchaden, WirdMitZeileAbgelehnt) {
    G().Sprache = 'E';
    const Schaden& s = GetParam();
    QByteArray b(kLenex);
    // There is no branch for an empty `von` here, so every row of this table has to name a text to
    // replace.
    b.replace(QByteArray(s.von), QByteArray(s.nach));
    ASSERT_NE(b, QByteArray(kLenex));
    try {
        LeseLenexMeldeliste(b, QStringLiteral("a.lef"));
        FAIL() << "accepted";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QString::fromUtf8(s.meldung))) << e.text().toStdString();
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("File \"a.lef\", line %1:").arg(s.zeile))) << e.text().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Tabelle, LenexSchaden, ::testing::ValuesIn(kLenexSchaeden),
                         [](const ::testing::TestParamInfo<Schaden>& i) { return "Fall" + std::to_string(i.index); });

} // namespace
