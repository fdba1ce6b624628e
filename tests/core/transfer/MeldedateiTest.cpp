// The DSV entry file against hand-checked expected files, and its failures.
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"
#include "core/formats/Meldedaten.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Win1252.h"
#include "core/transfer/Ausgabenamen.h"
#include "core/transfer/Meldedatei.h"
#include "core/transfer/Meldegeld.h"
#include "core/transfer/Transfer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace zr;
using namespace zr::test;

namespace {

// Root folder of the cases, set by the build. A case is a subfolder with case.json as input and
// expected.DSV as the file the writer has to produce.
const QString kCases = QStringLiteral(ZR_TRANSFER_CASES);

// Converted to std::string so that gtest can print the parameter and the name generator below can
// rewrite it byte by byte.
std::vector<std::string> fallNamen() {
    std::vector<std::string> v;
    for (const QString& n : faelle(kCases))
        v.push_back(n.toStdString());
    return v;
}

// The parameter is the name of a case folder, so a new folder listed by faelle() becomes a test
// without a change here.
class Golden : public ::testing::TestWithParam<std::string> {};

// One TLaufDaten goes through preparation, file name and writer in turn, and each step is checked
// against the "erwartet" object of the case. The written file is compared last, so a wrong count
// or fee is already reported by its own check when the bytes differ as well.
TEST_P(Golden, MeldedateiGleichtDerErwartetenByteFuerByte) {
    const QString name = QString::fromStdString(GetParam());
    const QString fallDir = kCases + QLatin1Char('/') + name;
    const QJsonObject fall = leseFall(fallDir + QStringLiteral("/case.json"));
    const QJsonObject erw = fall.value(QStringLiteral("erwartet")).toObject();
    auto tmp = tempDir();
    baueProgrammverzeichnis(tmp->path(), fall);
    bindeProgramm(tmp->path(), 'D');

    TLaufDaten lauf;
    // The key "verweigert" marks a case whose data the preparation has to refuse. It holds an
    // array of text fragments, and each of them must occur in the error message.
    if (erw.contains(QStringLiteral("verweigert"))) {
        // Damaged data: the transfer's preparation refuses; the writer below is checked on its own.
        bindeProgramm(tmp->path(), 'E');
        try {
            BereiteLaufVor(lauf);
            // ADD_FAILURE lets the test go on to the writer. FAIL would return here and leave the
            // rest of the case unchecked.
            ADD_FAILURE() << "damaged data were accepted";
        } catch (const IoFehler& e) {
            for (const QJsonValue& teil : erw.value(QStringLiteral("verweigert")).toArray())
                EXPECT_TRUE(e.text().contains(teil.toString())) << e.text().toStdString();
        }
        // Back to 'D', so that the file name and the entry file are made under the same binding as
        // in the cases that are not refused.
        bindeProgramm(tmp->path(), 'D');
    } else {
        BereiteLaufVor(lauf);
        EXPECT_EQ(lauf.AnzahlEinzelstarts, erw.value(QStringLiteral("einzelstarts")).toInt());
        EXPECT_EQ(lauf.AnzahlStaffelstarts, erw.value(QStringLiteral("staffelstarts")).toInt());
        EXPECT_NEAR(lauf.MeldegeldGesamt, erw.value(QStringLiteral("gesamt")).toDouble(), 1e-9);
        // Checks how the total is split, not only its sum: what remains after the individual and
        // relay fees must be the basic amount of the case. With 50 in total, 30 for individual
        // starts and 10 for relays, "grundbetrag" has to be 10. Three doubles enter the
        // difference, hence the wider tolerance than above.
        EXPECT_NEAR(lauf.MeldegeldGesamt - lauf.MeldegeldEinzel - lauf.MeldegeldStaffel,
                    fall.value(QStringLiteral("grundbetrag")).toDouble(), 1e-6);
        // value(2) takes the third fee line and yields an empty string if the list is shorter, so
        // a short list shows up as a failed comparison and not as an access out of range.
        EXPECT_EQ(MeldegeldZeilen(lauf, 'D').value(2), erw.value(QStringLiteral("zeile5D")).toString());
    }

    // Both branches arrive here. After a refusal BereiteLaufVor ended with an exception, so the
    // header data are read explicitly before the name is formed.
    LeseKopfdaten();
    BildeDateiname(lauf);
    // The names are compared only where the case lists them. toLatin1 turns the JSON text into
    // bytes for the comparison.
    if (erw.contains(QStringLiteral("dateiname"))) {
        EXPECT_EQ(lauf.Dateiname, erw.value(QStringLiteral("dateiname")).toString().toLatin1());
        EXPECT_EQ(lauf.Namensteil, erw.value(QStringLiteral("namensteil")).toString().toLatin1());
    }

    const QString aus = tmp->path() + QStringLiteral("/out.DSV");
    const QStringList hinweise = SchreibeMeldedatei(lauf, aus);
    // A key absent from case.json reads as 0 through toInt(), so a case that says nothing about
    // notes demands that there are none. The same holds for the two counters below.
    EXPECT_EQ(hinweise.size(), erw.value(QStringLiteral("hinweise")).toInt()) << hinweise.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lauf.AnzahlKampfrichter, erw.value(QStringLiteral("kampfrichter")).toInt());
    EXPECT_EQ(lauf.AnzahlSchwimmerStaffeln, erw.value(QStringLiteral("schwimmerStaffeln")).toInt());

    const QString erwartetPfad = fallDir + QStringLiteral("/expected.DSV");
    const QByteArray ist = readAll(aus);
    // An empty string means equal. The file is compared as raw bytes, so line ends, padding and
    // the encoding of umlauts count as well.
    const QString diff = vergleicheGolden(erwartetPfad, ist);
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

// gtest accepts only letters, digits and underscores in the name of a test, so the generator turns
// "voll-9999" into "voll_9999". Two folders whose names differ only in such characters would get
// the same test name, which gtest does not allow.
INSTANTIATE_TEST_SUITE_P(Faelle, Golden, ::testing::ValuesIn(fallNamen()),
                         [](const auto& p) {
                             std::string s = p.param;
                             // isalnum is undefined for negative values, and a char above 0x7F may
                             // be negative, hence the cast to unsigned char below.
                             for (char& c : s)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return s;
                         });

// Lines quoted from the rules, typed here independently of the expected files.
struct Zeile {
    // Name of the case folder whose expected.DSV must contain the line.
    const char* fall;
    const char* zeile; // UTF-8, without CR LF
};

// gtest finds this overload by argument-dependent lookup and prints case and line when a test
// fails. Without it the struct would be shown as raw bytes.
void PrintTo(const Zeile& z, std::ostream* os) { *os << z.fall << ": " << z.zeile; }

class Regelzeilen : public ::testing::TestWithParam<Zeile> {};

// The writer is not run here. The test checks the expected files themselves, and Golden ties the
// writer to them, so a mistake copied from the writer's output into an expected file is caught by
// the table below.
TEST_P(Regelzeilen, StehtSoInDerErwartetenDatei) {
    const Zeile z = GetParam();
    const QByteArray datei = readAll(kCases + QLatin1Char('/') + QLatin1String(z.fall) + QStringLiteral("/expected.DSV"));
    // The line ends on both sides force a match of whole lines: a quoted text that is merely part
    // of a longer line is not found. It also means that the very first line of a file cannot be
    // quoted, as no CR LF precedes it. cp recodes the UTF-8 literal before it is compared with the
    // bytes of the file.
    const QByteArray zeile = "\r\n" + cp(z.zeile) + "\r\n";
    EXPECT_TRUE(datei.contains(zeile)) << z.fall << ": " << z.zeile;
}

// Blanks are part of the rule and must not be tidied up. The event number, for instance, follows
// one blank and is right-aligned in four places: "    1", "   12" and " 1500" after the colon.
// Entries spanning several lines carry their inner CR LF and so also fix the order of neighbouring
// lines; those ending in DATEIENDE show that nothing stands between the last entry and the end
// mark.
INSTANTIATE_TEST_SUITE_P(
    Beispiele, Regelzeilen,
    ::testing::Values(
        Zeile{"leer", "(*  KWB-SCHWIMM                       Version 4.1.00  *)"},
        Zeile{"leer", "VEREINSMELDELISTE:"},
        Zeile{"leer", "VERANSTALTUNG: Internationales Pfingstschwimmfest;   Köln Sporthalle ;"},
        Zeile{"leer", "ABSCHNITT:  1; 12.05.2001; 00:00;\r\nABSCHNITT:  2; 13.05.2001; 00:00;\r\n"
                      "ABSCHNITT:  1; 12.05.2001; 00:00;\r\nABSCHNITT:  2; 13.05.2001; 00:00;"},
        Zeile{"leer", "WETTKAMPF:    1; 1;     100 F M; (* 100 m Freistil, männlich *)"},
        Zeile{"leer", "WETTKAMPF:    5; 1;     100 S X; (* 100 m Schmetterling, mixed *)"},
        Zeile{"leer", "WETTKAMPF:   12; 2;   4x100 L X; (* 4x100 m Lagen, mixed *)"},
        Zeile{"leer", "WETTKAMPF:   13; 2;         F M; (* 4x50 Freistil, männlich *)"},
        Zeile{"leer", "WETTKAMPF:   14; 2;      25 X W; (* 25 m Kraul, weiblich *)"},
        Zeile{"leer", "WETTKAMPF: 1500; 2;     200 B M; (* 200 m Lagen Brust, männlich *)"},
        Zeile{"leer", "VEREIN: SV Blau-Weiß e.V.; VNKENNZAHL: 1234; LSV: 17; NATION: GER;"},
        Zeile{"leer", "ANSPRECHPARTNER: Erika Mustermann; Badstraße 12; 50667; Köln; Germany; +49 221 1234567;???; "
                      "???;\r\nDATEIENDE"},
        Zeile{"voll-9999", "VEREIN: Auswahl Bezirk Oberbayern; VNKENNZAHL: 9999; LSV: 99; NATION: GER;"},
        Zeile{"voll-9999", "KARIMELDUNG: Abcdefghijklmnopqrstuvwxyzäöüß; 2; ABSCHNITTE: 2; 255;"},
        Zeile{"voll-9999", "KARIMELDUNG: Ohne Abschnitt                ; 3; ABSCHNITTE:"},
        Zeile{"voll-9999", "KARIMELDUNG: Meier                         ; 1; ABSCHNITTE: 1;"},
        Zeile{"voll-9999", "PNMELDUNG: Muster, Anna                            ;         999999; W; 1990; ;\r\n"
                           "STARTS:   1;  1:05,30;   2;  0:00,00;"},
        Zeile{"voll-9999", "PNMELDUNG: Schwimmer-Langname-Extra, Maximiliane-Sophie;         999999; W; 1991; ;\r\n"
                           "STARTS:"},
        Zeile{"voll-9999", "PNMELDUNG: Meier, von#Hans                         ;         999999; M; 1989; ;\r\n"
                           "STARTS:   2; 12:30,00;   2;  1:10,00;"},
        Zeile{"voll-9999", "STMELDUNG: 1; Jugend A;\r\nSTARTS:   3;  2:10,00;   4;  2:20,50;\r\n"
                           "STMELDUNG: 1; Offen;\r\nSTARTS:   3;  2:05,00;\r\n"
                           "STMELDUNG: 2; Offen;\r\nSTARTS:   4;  2:15,00;\r\n"
                           "STMELDUNG: 1; Jugend A;\r\nSTARTS:   4;  0:00,00;\r\nDATEIENDE"},
        Zeile{"fina-0000", "VEREIN: Schwimmunion Wörgl/Café; VNKENNZAHL: 0000; LSV: 00; NATION: AUT;"},
        Zeile{"fina-0000", "PNMELDUNG: Gruber, Lena                            ;         000000; W; 1995; ;"},
        Zeile{"fina-0000", "PNMELDUNG: Gruber, Max                             ;         000000; M; 1993; ;"},
        Zeile{"fina-0000", "ABSCHNITT:  3; 24.12.2010; 00:00;"},
        // " 9 " stored: trimmed in the event line, as stored in the start line.
        Zeile{"fina-0000", "WETTKAMPF:    9; 3;      50 F X; (* 50 m Freistil, mixed *)"},
        Zeile{"fina-0000", "STARTS:   7;  4:59,99;  9 ;  0:31,20;"},
        Zeile{"langzeiten", "VEREIN: SSV Karlsruhe; VNKENNZAHL: 4711; LSV: 1; NATION: GER;"},
        Zeile{"langzeiten", "PNMELDUNG: Ausdauer, Eva                           ;         000000; W; 2000; ;\r\n"
                            "STARTS:   1;  0h16:10,33;   1;  0h00:00,00;"},
        Zeile{"langzeiten", "PNMELDUNG: Fern, Tom                               ;             42; M; 1999; ;\r\n"
                            "STARTS:   2;  5h15:30,00;   2; 12h01:00,00;"},
        Zeile{"langzeiten", "WETTKAMPF:    2; 1;         X M; (* 25 km Freiwasser, männlich *)"},
        Zeile{"langzeiten", "STMELDUNG: 3; Offen;\r\nSTARTS:   3;  1h05:30,00;"},
        Zeile{"geschlecht-unbekannt", "WETTKAMPF:    1; 1;      50 F ?; (* 50 m Freistil, *)\r\n"
                                      "WETTKAMPF:    2; 1;      50 B W; (* 50 m Brust, weiblich *)"}));

// --- failures -------------------------------------------------------------------------

QString fallDatei(const char* name) { return kCases + QLatin1Char('/') + QLatin1String(name) + QStringLiteral("/case.json"); }

struct Fehlerfall {
    // Description of the damage, used only in the output of a failing test.
    const char* was;
    // Damages the parsed case in place, before the program directory is built from it.
    std::function<void(QJsonObject&)> aendere;
    // Fragments that must all occur in the message: as a rule the file, the record and the field,
    // so that a user can find the place.
    std::vector<const char*> meldungEnthaelt;
};

void PrintTo(const Fehlerfall& f, std::ostream* os) { *os << f.was; }

class Fehler : public ::testing::TestWithParam<Fehlerfall> {};

// Works on its own copy and returns it. The caller has to insert the result into the case again,
// otherwise the change is lost.
QJsonObject mitFeld(QJsonObject o, const char* feld, const QString& wert) {
    o.insert(QLatin1String(feld), wert);
    return o;
}

// Sets one field in element i of a list. The index counts from 0 while the messages count records
// from 1, so index 2 of "kampfrichter" is expected as "record 3". The element must exist, since
// replace() does not append.
void aendereListe(QJsonObject& fall, const char* liste, int i, const char* feld, const QJsonValue& wert) {
    QJsonArray a = fall.value(QLatin1String(liste)).toArray();
    // toArray() and toObject() return copies, so the change is carried back from the inside out:
    // field into object, object into array, array into case.
    QJsonObject o = a.at(i).toObject();
    o.insert(QLatin1String(feld), wert);
    a.replace(i, o);
    fall.insert(QLatin1String(liste), a);
}

// Starts from a case that can be written without error and applies a single damage, so the
// exception can be put down to that damage. The binding is 'E' because the expected fragments are
// English.
TEST_P(Fehler, BrichtMitVerstaendlicherMeldungAb) {
    const Fehlerfall& f = GetParam();
    QJsonObject fall = leseFall(fallDatei("voll-9999"));
    f.aendere(fall);
    auto tmp = tempDir();
    baueProgrammverzeichnis(tmp->path(), fall);
    bindeProgramm(tmp->path(), 'E');
    TLaufDaten lauf;
    const QString aus = tmp->path() + QStringLiteral("/out.DSV");
    try {
        SchreibeMeldedatei(lauf, aus);
        FAIL() << f.was << ": no error";
    } catch (const IoFehler& e) {
        // Each fragment is looked up on its own, so neither their order nor the words between them
        // are fixed. An exception of another type is not caught here and fails the test.
        for (const char* teil : f.meldungEnthaelt)
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(teil))) << f.was << ": " << e.text().toStdString();
    }
}

// The tests are named by their index, because the descriptions contain blanks, which gtest does
// not accept in a name. A fragment such as WkTitel.Dat with a closing quote also requires that the
// file name ends the quoted path. The records are numbered from 1, except for the title file,
// where "record 0" is expected.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, Fehler,
    ::testing::Values(
        Fehlerfall{"semicolon in the club name",
                   [](QJsonObject& c) {
                       // The club is a nested object, so it is taken out, changed as a copy and
                       // put back under the same key.
                       c.insert(QStringLiteral("verein"),
                                mitFeld(c.value(QStringLiteral("verein")).toObject(), "name", QStringLiteral("SV; Nord")));
                   },
                   {"M_Verein.dat", "record 1", "field Vereinsname", "SV; Nord", "semicolon"}},
        Fehlerfall{"semicolon in the e-mail",
                   [](QJsonObject& c) {
                       c.insert(QStringLiteral("verein"), mitFeld(c.value(QStringLiteral("verein")).toObject(), "email",
                                                                  QStringLiteral("a;b@example.org")));
                   },
                   {"record 1", "field eMail"}},
        Fehlerfall{"semicolon in an official's name",
                   [](QJsonObject& c) { aendereListe(c, "kampfrichter", 2, "name", QStringLiteral("Ohne;Abschnitt")); },
                   {"Kari.Dat", "record 3", "field Name"}},
        Fehlerfall{"line break in a first name",
                   [](QJsonObject& c) { aendereListe(c, "schwimmer", 3, "vorname", QStringLiteral("Hans\nPeter")); },
                   {"EMeldung.Dat", "record 4", "field Vorname", "line break"}},
        Fehlerfall{"semicolon in an entry time",
                   [](QJsonObject& c) {
                       // Replaces the whole list of starts by a single pair of event index and
                       // time. The index 1 is valid, so only the semicolon in the time can cause
                       // the error.
                       aendereListe(c, "schwimmer", 0, "starts", QJsonArray{QJsonArray{1, QStringLiteral(" 1;05,30")}});
                   },
                   {"EMeldung.Dat", "record 1", "field Meldezeit"}},
        Fehlerfall{"comment bracket in a family name",
                   [](QJsonObject& c) { aendereListe(c, "schwimmer", 0, "name", QStringLiteral("Meier (*Gast*)")); },
                   {"EMeldung.Dat", "record 1", "field Familienname", "comment bracket"}},
        Fehlerfall{"semicolon in a relay age class",
                   [](QJsonObject& c) { aendereListe(c, "staffeln", 3, "klasse", QStringLiteral("Off;en")); },
                   {"SMeldung.Dat", "record 4", "field Altersklasse"}},
        // The organiser's texts and control characters in any text are checked alike.
        Fehlerfall{"line break in the second title line",
                   [](QJsonObject& c) {
                       // Let through, this text would put a complete ABSCHNITT line of its own
                       // into the entry file. The club cannot correct the organiser's file, so the
                       // message must say whom to ask; for the club's own data it says "Please
                       // correct it".
                       c.insert(QStringLiteral("veranstaltung"),
                                mitFeld(c.value(QStringLiteral("veranstaltung")).toObject(), "titel2",
                                        QStringLiteral("Bad\r\nABSCHNITT: 9; 01.01.2000; 00:00;")));
                   },
                   {"Veranst.Tit\"", "record 0", "field Titelzeile2", "line break", "ask the organiser"}},
        Fehlerfall{"semicolon in the first title line",
                   [](QJsonObject& c) {
                       c.insert(QStringLiteral("veranstaltung"), mitFeld(c.value(QStringLiteral("veranstaltung")).toObject(),
                                                                         "titel1", QStringLiteral("Cup; Finale")));
                   },
                   {"Veranst.Tit\"", "record 0", "field Titelzeile1", "semicolon"}},
        Fehlerfall{"semicolon in an event number",
                   [](QJsonObject& c) { aendereListe(c, "wettkaempfe", 1, "nr", QStringLiteral("2;")); },
                   {"WkTitel.Dat\"", "record 2", "field WkNr", "semicolon"}},
        Fehlerfall{"line feed in a date",
                   [](QJsonObject& c) { aendereListe(c, "wettkaempfe", 0, "datum", QStringLiteral("02.03\n2003")); },
                   {"WkTitel.Dat\"", "record 1", "field Datum", "line break"}},
        Fehlerfall{"tab in an event title",
                   [](QJsonObject& c) { aendereListe(c, "wettkaempfe", 2, "titel", QStringLiteral("100 m\tBrust")); },
                   {"WkTitel.Dat\"", "record 3", "field TitelD", "a tab"}},
        Fehlerfall{"NUL in a club's town",
                   [](QJsonObject& c) {
                       // The NUL stands before "Ulm", so a reader that stopped at it would take
                       // the town for empty. An error is expected instead, with the character
                       // named by its code because it cannot be shown.
                       c.insert(QStringLiteral("verein"), mitFeld(c.value(QStringLiteral("verein")).toObject(), "ort",
                                                                  QString(QChar(0)) + QStringLiteral("Ulm")));
                   },
                   {"M_Verein.dat", "record 1", "field Ort", "control character 0x00", "Please correct it"}},
        Fehlerfall{"end-of-file byte in a surname",
                   [](QJsonObject& c) { aendereListe(c, "schwimmer", 0, "name", QStringLiteral("Mus\x1Ater")); },
                   {"EMeldung.Dat", "record 1", "field Familienname", "control character 0x1A"}},
        Fehlerfall{"entry slot naming no event",
                   [](QJsonObject& c) {
                       // The case has 4 events, so index 9 points past the last one. The message
                       // has to give the person and the slot too, as one record can hold several
                       // starts.
                       aendereListe(c, "schwimmer", 0, "starts", QJsonArray{QJsonArray{9, QStringLiteral(" 1:05,30")}});
                   },
                   {"EMeldung.Dat\"", "record 1 (Muster, Anna), slot 1: event index 9, but WkTitel.dat holds 4 events"}},
        Fehlerfall{"federation code without a number",
                   [](QJsonObject& c) {
                       // The text does contain a digit, but behind "#x", where it is not accepted
                       // as the number. The faulty code must be quoted in the message.
                       c.insert(QStringLiteral("verein"),
                                mitFeld(c.value(QStringLiteral("verein")).toObject(), "verband", QStringLiteral("#x1")));
                   },
                   {"M_Verein.dat", "Verband", "#x1"}}),
    [](const auto& p) { return std::to_string(p.index); });

// An unusable gender is treated more mildly than a damaged text: the writer does not throw but
// puts a blank in the field, leaves the word out of the comment and returns one note.
TEST(MeldedateiFehler, BeschaedigtesGeschlechtBleibtInSeinerZeile) {
    // These are the characters that would do harm if copied unchanged: the semicolon ends a field,
    // and either half of a line end could break the line.
    for (const char* roh : {";", "\r", "\n"}) {
        QJsonObject fall = leseFall(fallDatei("geschlecht-unbekannt"));
        aendereListe(fall, "wettkaempfe", 0, "geschlecht", QString::fromLatin1(roh));
        auto tmp = tempDir();
        baueProgrammverzeichnis(tmp->path(), fall);
        bindeProgramm(tmp->path(), 'D');
        TLaufDaten lauf;
        const QString aus = tmp->path() + QStringLiteral("/out.DSV");
        EXPECT_EQ(SchreibeMeldedatei(lauf, aus).size(), 1);
        const QByteArray dsv = readAll(aus);
        // The start of the next WETTKAMPF line belongs to the pattern, which shows that the
        // damaged line ends where it should and the next event is not affected.
        EXPECT_TRUE(dsv.contains("\r\nWETTKAMPF:    1; 1;      50 F  ; (* 50 m Freistil, *)\r\nWETTKAMPF:    2;"))
            << int(roh[0]) << dsv.constData();
        // Equal counts mean that no line feed stands without its carriage return. A stray "\r"
        // would not change them; the exact comparison above catches that one.
        EXPECT_EQ(dsv.count('\n'), dsv.count("\r\n"));
    }
}

// The contact line is one piece of 255 characters: what the cut takes is a note naming the fields.
TEST(MeldedateiHinweise, GekuerzteAnsprechpartnerzeileNenntDieFelder) {
    // Forty characters in each of the five leading fields give a fixed start of the line: 17 for
    // "ANSPRECHPARTNER: " and 5 * 42 with the separators, 227 in all. That leaves 28 for phone,
    // fax and e-mail.
    const QString vierzig(40, QLatin1Char('p'));
    const struct {
        const char* was;
        QString telefon, fax, email;
        // Length before the cut. First row: 227 + 16 + 1 + 3 + 2 + 5 + 1 = 255, which just fits;
        // one more digit in the phone number gives 256. In the third row 227 + 21 + 5 = 253 are
        // used when the e-mail begins, so two of its characters remain, "ka".
        qsizetype laenge; // of the whole line
        const char* hinweis; // after "...it would have N: "; empty: no note
    } faelle[] = {
        {"exactly 255", QString(16, QLatin1Char('1')), QStringLiteral("???"), QStringLiteral("a@b.c"), 255, ""},
        {"the final separator", QString(17, QLatin1Char('1')), QStringLiteral("???"), QStringLiteral("a@b.c"), 256,
         "only the final \";\" is left out"},
        {"the end of the e-mail", QString(20, QLatin1Char('1')), QStringLiteral("???"), QStringLiteral("kai@example.org"), 269,
         "eMail ends after \"ka\""},
        {"the end of the phone and all after it", vierzig, vierzig, vierzig, 351,
         "Telefon ends after \"pppppppppppppppppppppppppppp\"; Fax is left out; eMail is left out"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        QJsonObject fall = leseFall(fallDatei("voll-9999"));
        QJsonObject verein = fall.value(QStringLiteral("verein")).toObject();
        // Long values in these fields push the limit into the last three, so the rows only have to
        // vary phone, fax and e-mail.
        for (const char* feld : {"partner", "strasse", "plz", "ort", "land"})
            verein = mitFeld(verein, feld, vierzig);
        verein = mitFeld(mitFeld(mitFeld(verein, "telefon", f.telefon), "fax", f.fax), "email", f.email);
        fall.insert(QStringLiteral("verein"), verein);
        auto tmp = tempDir();
        baueProgrammverzeichnis(tmp->path(), fall);
        bindeProgramm(tmp->path(), 'E');
        TLaufDaten lauf;
        const QString aus = tmp->path() + QStringLiteral("/out.DSV");
        const QStringList hinweise = SchreibeMeldedatei(lauf, aus);
        const QByteArray dsv = readAll(aus);
        const qsizetype a = dsv.indexOf("ANSPRECHPARTNER: ");
        ASSERT_GE(a, 0);
        // Measured from the start of the line to its CR LF, so the line end does not count towards
        // the 255. Shorter lines would have to keep their full length.
        EXPECT_EQ(dsv.indexOf("\r\n", a) - a, std::min<qsizetype>(f.laenge, 255)) << dsv.mid(a, 300).constData();
        // A line that fits must not produce a note, so an empty text in the table demands an empty
        // list.
        if (!*f.hinweis) {
            EXPECT_TRUE(hinweise.isEmpty()) << hinweise.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        // ASSERT, because hinweise[0] is read next. A failure here ends the test, including the
        // rows still to come.
        ASSERT_EQ(hinweise.size(), 1) << hinweise.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(hinweise[0], QStringLiteral("M_Verein.dat, record 1: the ANSPRECHPARTNER line (Format 5) holds 255 "
                                              "characters, it would have %1: %2.")
                                   .arg(QString::number(f.laenge), QString::fromUtf8(f.hinweis)))
            << hinweise[0].toStdString();
    }
}

// The damaged name is in a swimmer's record, which comes after the header and club lines in the
// file. That no file exists afterwards shows that the content is checked completely before the
// target is created, so no half-written entry file can be mistaken for a good one.
TEST(MeldedateiFehler, SemikolonVerhindertJedesSchreiben) {
    QJsonObject fall = leseFall(fallDatei("voll-9999"));
    aendereListe(fall, "schwimmer", 0, "name", QStringLiteral("Mus;ter"));
    auto tmp = tempDir();
    baueProgrammverzeichnis(tmp->path(), fall);
    bindeProgramm(tmp->path(), 'D');
    TLaufDaten lauf;
    const QString aus = tmp->path() + QStringLiteral("/out.DSV");
    EXPECT_THROW(SchreibeMeldedatei(lauf, aus), IoFehler);
    EXPECT_FALSE(QFile::exists(aus));
}

TEST(MeldedateiFehler, FehlendeKariDateiWirdBenannt) {
    auto tmp = tempDir();
    baueProgrammverzeichnis(tmp->path(), leseFall(fallDatei("leer")));
    // Removed after the directory was built, so the other files are in place and the error can
    // only concern this one.
    QFile::remove(tmp->path() + QStringLiteral("/Kari.Dat"));
    bindeProgramm(tmp->path(), 'E');
    TLaufDaten lauf;
    try {
        SchreibeMeldedatei(lauf, tmp->path() + QStringLiteral("/out.DSV"));
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("Kari.Dat"))) << e.text().toStdString();
    }
}

// A device is no entry file: refused before a byte goes to it (the full disk itself is a tmpfs test).
TEST(MeldedateiFehler, GeraetAlsZielWirdAbgelehnt) {
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    auto tmp = tempDir();
    baueProgrammverzeichnis(tmp->path(), leseFall(fallDatei("voll-9999")));
    bindeProgramm(tmp->path(), 'E');
    TLaufDaten lauf;
    try {
        // A write to /dev/full fails with "no space left" on Linux. The expected text "is a
        // device" therefore proves that the target was refused for what it is and not because a
        // write failed.
        SchreibeMeldedatei(lauf, QStringLiteral("/dev/full"));
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("\"/dev/full\": is a device"))) << e.text().toStdString();
    }
}

TEST(MeldedateiFehler, UnbeschreibbareZieldateiWirdBenannt) {
    auto tmp = tempDir();
    baueProgrammverzeichnis(tmp->path(), leseFall(fallDatei("leer")));
    bindeProgramm(tmp->path(), 'E');
    TLaufDaten lauf;
    // A folder that does not exist makes the write fail for every user, while a write-protected
    // one would not stop root.
    const QString aus = tmp->path() + QStringLiteral("/no-such-dir/out.DSV");
    try {
        SchreibeMeldedatei(lauf, aus);
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        // The message shows the path in the notation of the platform, so the expected path is
        // converted in the same way.
        EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(aus))) << e.text().toStdString();
    }
}

// Files written by an independent tool, with junk in every byte no reader may look at.
TEST(FremdeDateien, KleinerVereinWieVonHandGeprueft) {
    // The directory is filled from the prepared folder of that name, not by
    // baueProgrammverzeichnis, so the reader is tested against files that the test support did not
    // write.
    auto tmp = tempDir(QStringLiteral("small-club"));
    bindeProgramm(tmp->path(), 'D');
    TLaufDaten lauf;
    const QString aus = tmp->path() + QStringLiteral("/out.DSV");
    SchreibeMeldedatei(lauf, aus);
    const QString diff =
        unterschied(readAll(QStringLiteral(ZR_TRANSFER_FOREIGN) + QStringLiteral("/small-club.DSV")), readAll(aus));
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
    EXPECT_EQ(lauf.AnzahlKampfrichter, 1);
    EXPECT_EQ(lauf.AnzahlSchwimmerStaffeln, 2);
}

// There is no expected file for this one. The lines are counted by their keyword and compared with
// the counters of the run, so an entry lost, doubled or broken across lines is noticed.
TEST(FremdeDateien, GrosserVereinEineZeileJeEintrag) {
    auto tmp = tempDir(QStringLiteral("big-club"));
    bindeProgramm(tmp->path(), 'D');
    TLaufDaten lauf;
    const QString aus = tmp->path() + QStringLiteral("/out.DSV");
    SchreibeMeldedatei(lauf, aus);
    const QList<QByteArray> zeilen = readAll(aus).split('\n');
    std::map<QByteArray, int> art;
    for (const QByteArray& z : zeilen) {
        // Splitting at "\n" leaves the "\r" on each line. The only piece that may lack it is the
        // empty one after the last line end.
        ASSERT_TRUE(z.isEmpty() || z.endsWith('\r')) << z.toStdString();
        // The key runs up to and including the first colon, "PNMELDUNG:" for example. Without a
        // colon indexOf gives -1, the key is empty, and the line, such as DATEIENDE, counts under
        // "".
        art[z.left(z.indexOf(':') + 1)]++;
    }
    EXPECT_EQ(art["KARIMELDUNG:"], lauf.AnzahlKampfrichter);
    EXPECT_EQ(art["PNMELDUNG:"] + art["STMELDUNG:"], lauf.AnzahlSchwimmerStaffeln);
    // A swimmer or relay has exactly one STARTS line, even if no start follows on it.
    EXPECT_EQ(art["STARTS:"], lauf.AnzahlSchwimmerStaffeln);
    EXPECT_EQ(art["VEREIN:"], 1);
    // Guards the comparisons above: with no entries at all they would hold as 0 == 0.
    EXPECT_GT(lauf.AnzahlSchwimmerStaffeln, 100);
    // The end mark must be the last line and be closed by CR LF, which leaves an empty piece
    // behind it after the split.
    EXPECT_TRUE(zeilen.at(zeilen.size() - 2) == "DATEIENDE\r" && zeilen.last().isEmpty());
}

// A transfer builds the file from the records it has read: the bytes, the counters and the
// record buffers it leaves are those of a build from the files, a file ending in a deleted
// record included.
TEST(Meldedatei, AusDenGelesenenSaetzenWieAusDenDateien) {
    // Builds once, from the files if the pointer is null and otherwise from the records passed in,
    // and returns everything a build leaves behind as one comparable value.
    const auto baue = [](const Meldedaten* daten) {
        // The record buffers are global and survive a build. They are reset first, so that
        // contents left by the previous build cannot make the two results look equal.
        G().EinzelSatz = TEinzelmeldungRecord();
        G().StaffelSatz = TStaffelmeldungRecord();
        TLaufDaten lauf;
        QStringList hinweise;
        const QByteArray inhalt = daten ? BaueMeldedatei(lauf, hinweise, Meldetexte::Pruefen, *daten)
                                        : BaueMeldedatei(lauf, hinweise);
        // The buffers are copied as raw bytes, so the comparison also covers parts of a record
        // that never reach the entry file.
        return std::tuple(inhalt, hinweise, lauf.AnzahlKampfrichter, lauf.AnzahlSchwimmerStaffeln,
                          QByteArray(G().EinzelSatz.data(), TEinzelmeldungRecord::Groesse),
                          QByteArray(G().StaffelSatz.data(), TStaffelmeldungRecord::Groesse));
    };
    for (const QString& fall : {QStringLiteral("voll-9999"), QStringLiteral("langzeiten"), QStringLiteral("leer")}) {
        SCOPED_TRACE(fall.toStdString());
        auto tmp = tempDir();
        baueProgrammverzeichnis(tmp->path(), leseFall(kCases + QLatin1Char('/') + fall + QStringLiteral("/case.json")));
        bindeProgramm(tmp->path(), 'E');
        // The order matters: the second round overwrites the last records in the same directory,
        // so the unchanged files have to be tested first.
        for (const bool letzterGeloescht : {false, true}) {
            SCOPED_TRACE(letzterGeloescht);
            if (letzterGeloescht) {
                // The inner block ends the lifetime of both open files before the builds below
                // read them.
                Geoeffnet e(G().EinzelDatei, TEinzelmeldungRecord::Groesse);
                // Only a file with more than one record is changed, so at least one intact record
                // stays in front of the deleted one. Cases with fewer records run through
                // unchanged.
                if (e->size() > 1) {
                    auto r = e->readAt<TEinzelmeldungRecord>(e->size() - 1);
                    r.setFamilienname("???");
                    e->writeAt(e->size() - 1, r);
                }
                Geoeffnet st(G().StaffelDatei, TStaffelmeldungRecord::Groesse);
                if (st->size() > 1) {
                    auto r = st->readAt<TStaffelmeldungRecord>(st->size() - 1);
                    r.setAltersklasse("????");
                    st->writeAt(st->size() - 1, r);
                }
            }
            const auto ausDateien = baue(nullptr);
            // Read after the last records were changed, so both builds start from the same state
            // of the files.
            const Meldedaten daten = LeseMeldedaten(false);
            EXPECT_TRUE(baue(&daten) == ausDateien);
        }
    }
}

// The width comes from 4 characters for the opening bracket with its blanks, 50 for the text and 2
// for the closing bracket. leftJustified pads but does not shorten, so an address of more than 50
// characters would fail the length check for number 3.
TEST(Kommentarzeile, BannerzeilenHaben56Zeichen) {
    for (int art : {1, 2, 3, 4, 6})
        EXPECT_EQ(Kommentarzeile(art).size(), 56) << art;
    EXPECT_EQ(Kommentarzeile(5), QByteArray());
    EXPECT_EQ(Kommentarzeile(4), Kommentarzeile(1));
    EXPECT_EQ(Kommentarzeile(3), "(*  " + QByteArray(ZR_WEB_ADDRESS).leftJustified(50, ' ') + "*)");
}

} // namespace
