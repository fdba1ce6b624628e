// Output names, fees with their summary lines, and the remarks file.
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Win1252.h"
#include "core/transfer/Ausgabenamen.h"
#include "core/transfer/Bemerkungen.h"
#include "core/transfer/Meldegeld.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace zr;
using namespace zr::test;

namespace {

// --- Dateiname -----------------------------------------------------------------------

struct Namensfall {
    const char* was;
    const char* datum;
    QByteArray titel2; // Windows-1252
    QByteArray verein;
    QByteArray dateiname;
    // What has to be cut from dateiname, not from verein: the rest after the first "-Me-", the
    // whole name where there is no "-Me-", and nothing where the name ends with it.
    QByteArray namensteil;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// the struct; without it a failing case would be printed as raw bytes.
void PrintTo(const Namensfall& f, std::ostream* os) { *os << f.was; }

// The instantiation below runs as the suite Tabelle/Dateiname, so the plain TEST(Dateiname, ...)
// further down forms a suite of its own and does not clash with this fixture.
class Dateiname : public ::testing::TestWithParam<Namensfall> {};

TEST_P(Dateiname, FolgtDenZeichenregeln) {
    const Namensfall& f = GetParam();
    const QByteArray name = DateinameAus(f.datum, f.titel2, f.verein);
    EXPECT_EQ(name, f.dateiname);
    EXPECT_LE(name.size(), 150);
    EXPECT_EQ(NamensteilAus(name), f.namensteil);
}

const QByteArray k149(149, 'k');

// The date gives yymmdd and a hyphen (13.05.2001 becomes "010513-"), then title, "-Me-" and club
// follow. Blanks are dropped, umlauts and ß become two letters, and "/", "é", "(", ")", "&" and
// "!" become "_". The date part takes 7 characters and "-Me-" takes 4. A title of 200 letters is
// therefore cut to 143 and pushes "-Me-" out (7 + 143 = 150), while one of 139 fills the name
// together with "-Me-" (7 + 139 + 4 = 150) and leaves no room for the club.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, Dateiname,
    ::testing::Values(
        Namensfall{"the example", "13.05.2001", cp("Köln Sporthalle"), cp("SV Blau-Weiß e.V."),
                   "010513-KoelnSporthalle-Me-SVBlau-Weisse.V.", "SVBlau-Weisse.V."},
        Namensfall{"all umlauts, blanks at the ends", "01.02.1999", cp("  ÄÖÜ äöü ß  "), cp(" Ü "),
                   "990201-AeOeUeaeoeuess-Me-Ue", "Ue"},
        Namensfall{"slash, accent and other characters", "24.12.2010", cp("Innsbruck/Tirol"), cp("Café (Nord) & Co!"),
                   "101224-Innsbruck_Tirol-Me-Caf__Nord__Co_", "Caf__Nord__Co_"},
        Namensfall{"-Me- in the title shortens the club part", "05.06.2021", cp("Stadt-Me-Pokal"), cp("TSV"),
                   "210605-Stadt-Me-Pokal-Me-TSV", "Pokal-Me-TSV"},
        Namensfall{"-Me- in the club name stays in the club part", "05.06.2021", cp("Pokal"), cp("SG Nord-Me-Süd"),
                   "210605-Pokal-Me-SGNord-Me-Sued", "SGNord-Me-Sued"},
        Namensfall{"a long title pushes -Me- beyond 150", "05.06.2021", QByteArray(200, 'T'), cp("TSV"),
                   "210605-" + QByteArray(143, 'T'), "210605-" + QByteArray(143, 'T')},
        Namensfall{"the club name cut away by the 150 of step two", "05.06.2021", k149.left(139), cp("Ä"),
                   "210605-" + k149.left(139) + "-Me-", ""}));

TEST(Dateiname, UmlautAnDerGrenzeWirdAbgeschnitten) {
    // 7 + 138 + 4 = 149 characters before the club name: "Ä" can only bring its "A".
    const QByteArray name = DateinameAus("05.06.2021", QByteArray(138, 'k'), cp("Äb"));
    // "Äb" is first turned into "Aeb", which would make 152 characters; the cut then falls between
    // "A" and "e". Cutting before the replacement would let the name grow past 150 again.
    EXPECT_EQ(name, "210605-" + QByteArray(138, 'k') + "-Me-A");
    EXPECT_EQ(name.size(), 150);
}

TEST(Ausgabenamen, DateienImExportVerzeichnis) {
    auto tmp = tempDir();
    QDir(tmp->path()).mkdir(QStringLiteral("Export"));
    bindeProgramm(tmp->path());
    TLaufDaten lauf;
    // The two paths are built from Dateiname, the two kinds of rtf name from Namensteil and
    // without a directory. Both fields are set by hand here, so nothing is derived from a title or
    // club.
    lauf.Dateiname = "010513-Koeln-Me-SV";
    lauf.Namensteil = "SV";
    const QString exp = tmp->path() + QStringLiteral("/Export/");
    EXPECT_EQ(MeldedateiPfad(lauf), exp + QStringLiteral("010513-Koeln-Me-SV.DSV"));
    EXPECT_EQ(ArchivPfad(lauf), exp + QStringLiteral("010513-Koeln-Me-SV.Zip"));
    EXPECT_EQ(MeldebogenName(lauf), QStringLiteral("Meldebogen_-_SV.rtf"));
    // The page number is padded with zeros to at least three digits: 1 gives 001 and 12 gives 012,
    // while 1000 keeps its four digits and is not cut.
    EXPECT_EQ(ListenseiteName(lauf, 1), QStringLiteral("Liste_der_Meldungen_-_SV(001).rtf"));
    EXPECT_EQ(ListenseiteName(lauf, 12), QStringLiteral("Liste_der_Meldungen_-_SV(012).rtf"));
    EXPECT_EQ(ListenseiteName(lauf, 1000), QStringLiteral("Liste_der_Meldungen_-_SV(1000).rtf"));
}

TEST(Ausgabenamen, ExportInAndererSchreibweiseWirdGefunden) {
    auto tmp = tempDir();
    QDir(tmp->path()).mkdir(QStringLiteral("EXPORT"));
    bindeProgramm(tmp->path());
    // The returned path carries the spelling found on disk, so it can be used as it stands where
    // file names are case-sensitive.
    EXPECT_EQ(ExportVerzeichnis(), tmp->path() + QStringLiteral("/EXPORT"));
}

// --- fees ------------------------------------------------------------------------------

// A record with the given slot indexes; the rest of the record is a placeholder.
template <class R>
R satz(std::initializer_list<int> slots) {
    R r;
    // The place in the list is the slot number, counted from 0; slots after the last value keep
    // what the default constructor gave them.
    int i = 0;
    for (int s : slots)
        r.setWkIndex(i++, qint16(s));
    return r;
}

struct Gebuehrfall {
    const char* was;
    // The place in this list equals the event index: in {0, 1, 12.25} the base fee is 0 and event
    // 2 costs 12.25.
    QList<double> meldgeld;             // the base fee first
    QList<TEinzelmeldungRecord> einzel; // records 1.. (record 0 is added)
    QList<TStaffelmeldungRecord> staffel;
    int einzelstarts, staffelstarts;
    // gesamt is the base fee plus the two sums, so a base fee of 25 is owed even without an entry.
    double einzelSumme, staffelSumme, gesamt;
    const char* zeileD; // line 5
    const char* zeileE;
    const char* zeileF;
};

void PrintTo(const Gebuehrfall& f, std::ostream* os) { *os << f.was; }

class Meldegeld : public ::testing::TestWithParam<Gebuehrfall> {};

TEST_P(Meldegeld, ZaehltUndSummiert) {
    const Gebuehrfall& f = GetParam();
    auto tmp = tempDir();
    // Record 0 of both files gets slots with event 7, for which no row has a fee. If record 0 were
    // treated as an entry, the starts, the sums or the range check would give it away.
    Programmverzeichnis()
        .meldegeld(f.meldgeld.front(), f.meldgeld.mid(1))
        .satz0(satz<TEinzelmeldungRecord>({7, 7}))
        .schwimmer(f.einzel)
        .satz0(satz<TStaffelmeldungRecord>({7}))
        .staffeln(f.staffel)
        .schreibe(tmp->path());
    bindeProgramm(tmp->path());
    TLaufDaten lauf;
    BerechneMeldegeld(lauf);
    EXPECT_EQ(lauf.AnzahlEinzelstarts, f.einzelstarts);
    EXPECT_EQ(lauf.AnzahlStaffelstarts, f.staffelstarts);
    EXPECT_DOUBLE_EQ(lauf.MeldegeldEinzel, f.einzelSumme);
    EXPECT_DOUBLE_EQ(lauf.MeldegeldStaffel, f.staffelSumme);
    EXPECT_DOUBLE_EQ(lauf.MeldegeldGesamt, f.gesamt);
    // Index 2 is the amount line, after the two count lines. value() returns an empty string for a
    // list that is too short, so the comparison fails instead of reading past the end.
    EXPECT_EQ(MeldegeldZeilen(lauf, 'D').value(2), QString::fromUtf8(f.zeileD));
    EXPECT_EQ(MeldegeldZeilen(lauf, 'E').value(2), QString::fromUtf8(f.zeileE));
    EXPECT_EQ(MeldegeldZeilen(lauf, 'F').value(2), QString::fromUtf8(f.zeileF));
}

// With a base of 25 and fees of 4.50, the slots {1, 2}, {} and {2} make 3 starts, 13.50 and a
// total of 38.50. In the row with empty slots, base 1 and fees 2 and 3, the individual slots {0,
// 1, -1, 2} make 2 starts and 2 + 3 = 5, the relay slots {0, 0, 2} make 1 start and 3, and the
// total is 9. Amounts are right-aligned in ten places; 123456789.50 needs twelve and widens the
// line instead of being cut.
INSTANTIATE_TEST_SUITE_P(Tabelle, Meldegeld,
                         ::testing::Values(Gebuehrfall{"nothing entered, no base amount",
                                                       {0, 4.5},
                                                       {},
                                                       {},
                                                       0,
                                                       0,
                                                       0,
                                                       0,
                                                       0,
                                                       "Meldegeld:         0,00 Euro",
                                                       "Entering-Fee:         0.00 Euro",
                                                       "Droits d'annonces:         0,00 Euro"},
                                           Gebuehrfall{"base amount alone",
                                                       {25, 4.5},
                                                       {},
                                                       {},
                                                       0,
                                                       0,
                                                       0,
                                                       0,
                                                       25,
                                                       "Meldegeld:        25,00 Euro",
                                                       "Entering-Fee:        25.00 Euro",
                                                       "Droits d'annonces:        25,00 Euro"},
                                           Gebuehrfall{"three starts of 4.50 and 25.00",
                                                       {25, 4.5, 4.5},
                                                       {satz<TEinzelmeldungRecord>({1, 2}),
                                                        satz<TEinzelmeldungRecord>({}),
                                                        satz<TEinzelmeldungRecord>({2})},
                                                       {},
                                                       3,
                                                       0,
                                                       13.5,
                                                       0,
                                                       38.5,
                                                       "Meldegeld:        38,50 Euro",
                                                       "Entering-Fee:        38.50 Euro",
                                                       "Droits d'annonces:        38,50 Euro"},
                                           Gebuehrfall{"one event twice counts twice",
                                                       {0, 3},
                                                       {satz<TEinzelmeldungRecord>({1, 1})},
                                                       {},
                                                       2,
                                                       0,
                                                       6,
                                                       0,
                                                       6,
                                                       "Meldegeld:         6,00 Euro",
                                                       "Entering-Fee:         6.00 Euro",
                                                       "Droits d'annonces:         6,00 Euro"},
                                           Gebuehrfall{"a relay team with four slots",
                                                       {0, 1, 12.25},
                                                       {},
                                                       {satz<TStaffelmeldungRecord>({2, 2, 2, 2})},
                                                       0,
                                                       4,
                                                       0,
                                                       49,
                                                       49,
                                                       "Meldegeld:        49,00 Euro",
                                                       "Entering-Fee:        49.00 Euro",
                                                       "Droits d'annonces:        49,00 Euro"},
                                           Gebuehrfall{"empty slots between filled ones, negative index ignored",
                                                       {1, 2, 3},
                                                       {satz<TEinzelmeldungRecord>({0, 1, -1, 2})},
                                                       {satz<TStaffelmeldungRecord>({0, 0, 2})},
                                                       2,
                                                       1,
                                                       5,
                                                       3,
                                                       9,
                                                       "Meldegeld:         9,00 Euro",
                                                       "Entering-Fee:         9.00 Euro",
                                                       "Droits d'annonces:         9,00 Euro"},
                                           Gebuehrfall{"a total beyond ten places takes its room",
                                                       {123456789.5},
                                                       {},
                                                       {},
                                                       0,
                                                       0,
                                                       0,
                                                       0,
                                                       123456789.5,
                                                       "Meldegeld:   123456789,50 Euro",
                                                       "Entering-Fee:   123456789.50 Euro",
                                                       "Droits d'annonces:   123456789,50 Euro"}));

// The lines come from the two counts and the total; the partial sums are not set here and do not
// show in them.
TEST(Meldegeld, ZeilenDerSpracheUndZaehltexte) {
    TLaufDaten lauf;
    lauf.AnzahlEinzelstarts = 3;
    lauf.AnzahlStaffelstarts = 4;
    lauf.MeldegeldGesamt = 38.5;
    EXPECT_EQ(MeldegeldZeilen(lauf, 'D'),
              (QStringList{QStringLiteral("3 Einzelmeldungen"), QStringLiteral("4 Staffelmeldungen"),
                           QStringLiteral("Meldegeld:        38,50 Euro")}));
    EXPECT_EQ(MeldegeldZeilen(lauf, 'E'),
              (QStringList{QStringLiteral("3 individual entries"), QStringLiteral("4 relay-entries"),
                           QStringLiteral("Entering-Fee:        38.50 Euro")}));
    EXPECT_EQ(MeldegeldZeilen(lauf, 'F'),
              (QStringList{QStringLiteral("3 inscriptions particulaires"), QStringLiteral("4 inscriptions des relais"),
                           QStringLiteral("Droits d'annonces:        38,50 Euro")}));
    EXPECT_TRUE(MeldegeldZeilen(lauf, 0).isEmpty());
    // An unknown language gets the decimal point, as 'E' does; 'D' and 'F' show a comma. Five
    // blanks fill "38.50" up to ten places.
    EXPECT_EQ(BetragText(38.5, 'X'), QStringLiteral("     38.50"));
}

// The slot is at fault, not the fee table: the entry file, record, name and slot are named.
TEST(Meldegeld, SlotJenseitsDerGebuehrenNenntMeldung) {
    auto tmp = tempDir();
    TEinzelmeldungRecord anna;
    anna.setNummer(1);
    anna.setFamilienname("Muster");
    // Filling in the name with chained arg() calls would let a later argument replace the "%3";
    // the expected text below wants it unchanged.
    anna.setVorname("Anna %3"); // no argument marker is taken from a name
    // Event 1 in the first slot has a fee, so the error must come from the second slot, whose
    // event 5 lies beyond the single fee in the table.
    anna.setWkIndex(0, 1);
    anna.setWkIndex(1, 5);
    Programmverzeichnis()
        .meldegeld(25, {4.5})
        .satz0(TEinzelmeldungRecord{})
        .schwimmer({anna})
        .satz0(TStaffelmeldungRecord{})
        .staffeln({})
        .schreibe(tmp->path());
    bindeProgramm(tmp->path(), 'E');
    TLaufDaten lauf;
    // A figure as if from an earlier run, so that the check for 0 at the end proves a reset and
    // not just an untouched default.
    lauf.MeldegeldGesamt = 99;
    try {
        BerechneMeldegeld(lauf);
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(tmp->path() + QStringLiteral("/EMeldung.Dat\""))))
            << e.text().toStdString();
        // The message counts slots from 1, so setWkIndex(1, 5) appears as slot 2; the record
        // number is 1 because record 0 stands in front.
        EXPECT_TRUE(e.text().contains(QStringLiteral(
            "record 1 (Muster, Anna %3), slot 2: event index 5, but MeldGeld.dat holds fees for 1 events")))
            << e.text().toStdString();
    }
    EXPECT_EQ(lauf.MeldegeldGesamt, 0); // no half-computed figures
}

TEST(Meldegeld, FehlendeStaffeldateiNenntDatei) {
    auto tmp = tempDir();
    // The individual entries are complete, with record 0 and no swimmer, but the relay calls are
    // left out. A missing relay file has to raise an error and must not pass as zero relay starts.
    Programmverzeichnis().meldegeld(25, {}).satz0(TEinzelmeldungRecord{}).schwimmer({}).schreibe(tmp->path());
    bindeProgramm(tmp->path(), 'E');
    TLaufDaten lauf;
    try {
        BerechneMeldegeld(lauf);
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("SMeldung.Dat"))) << e.text().toStdString();
    }
}

TEST(Versicherungen, DreiSprachenFuenfTexte) {
    for (char s : {'D', 'E', 'F'})
        EXPECT_EQ(VersicherungsTexte(s).size(), 5) << s;
    EXPECT_TRUE(VersicherungsTexte(0).isEmpty());
    EXPECT_EQ(VersicherungsTexte('E').at(4), QStringLiteral(" do have the license requirements of their association"));
    EXPECT_EQ(VersicherungsTexte('D').at(0), QStringLiteral("Versicherung gemäß deutscher Wettkampf-Bestimmungen :"));
    EXPECT_EQ(AngabenVorlage('D').at(3), QStringLiteral("x Staffeldungen"));
    EXPECT_EQ(AngabenVorlage('E').size(), 6);
}

// --- remarks -------------------------------------------------------------------------------

struct Bemerkungsfall {
    const char* was;
    QByteArray text;
    QList<QByteArray> zeilen;
    // Rows whose text fits leave this out and so demand an empty note.
    const char* gekuerzt = ""; // the note on what is left out, in English
};

void PrintTo(const Bemerkungsfall& f, std::ostream* os) { *os << f.was; }

class Bemerkungen : public ::testing::TestWithParam<Bemerkungsfall> {};

TEST_P(Bemerkungen, ZeilenWieImMemo) {
    // The note is worded in the global language, so English is set for the expected texts and
    // taken back at the end. EXPECT instead of ASSERT lets a failed comparison go on to that
    // reset.
    G().Sprache = 'E';
    // Preset with a text no row expects: TeileBemerkungen has to overwrite it even when nothing is
    // left out and the note is empty.
    QString gekuerzt = QStringLiteral("not set");
    EXPECT_EQ(TeileBemerkungen(GetParam().text, &gekuerzt), GetParam().zeilen);
    EXPECT_EQ(gekuerzt, QString::fromUtf8(GetParam().gekuerzt));
    G().Sprache = 0;
}

// Each line ends with CR LF, the last one too; a row that needs an open last line chops two bytes
// off.
QByteArray zeilenBis(int n) {
    QByteArray t;
    for (int i = 1; i <= n; ++i)
        t += "z" + QByteArray::number(i) + "\r\n";
    return t;
}
QByteArray elfZeilen() { return zeilenBis(11); }
QByteArray zwoelfZeilenZweiZuBreit() {
    QByteArray t = zeilenBis(12);
    // The search text includes the line end, so it matches the whole line only. "z2" with 95 more
    // letters is 97 long and loses seven; "z5" with 89 more is 91 long and loses just one, the
    // shortest line over the limit.
    return t.replace("z2\r\n", "z2" + QByteArray(95, 'b') + "\r\n").replace("z5\r\n", "z5" + QByteArray(89, 'c') + "\r\n");
}

// CR LF, a lone CR and a lone LF each end one line, so "a\r\n\r\n\nb" has two empty lines between
// a and b. A line end at the very end opens no further line, and an empty file has no line at all.
// Exactly 10 lines or exactly 90 characters still fit and give an empty note. With twelve lines
// the note joins both kinds of loss: 11 to 12 are dropped, 2 and 5 are cut.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, Bemerkungen,
    ::testing::Values(Bemerkungsfall{"empty file", "", {}},
                      Bemerkungsfall{"CR LF, final line end adds nothing", "a\r\nb\r\n", {"a", "b"}},
                      Bemerkungsfall{"lone CR and lone LF", "a\rb\nc", {"a", "b", "c"}},
                      Bemerkungsfall{"empty lines kept", "a\r\n\r\n\nb", {"a", "", "", "b"}},
                      Bemerkungsfall{"eleven lines keep ten", elfZeilen(),
                                     {"z1", "z2", "z3", "z4", "z5", "z6", "z7", "z8", "z9", "z10"},
                                     "Bemerk.Dat holds more than the comments take (10 lines of 90 characters): not "
                                     "taken are line 11. The file stays as it is until the comments are changed."},
                      Bemerkungsfall{"ten lines, the last without its line end", zeilenBis(10).chopped(2),
                                     {"z1", "z2", "z3", "z4", "z5", "z6", "z7", "z8", "z9", "z10"}},
                      Bemerkungsfall{"a line of 120 is cut to 90", QByteArray(120, 'x') + "\r\n", {QByteArray(90, 'x')},
                                     "Bemerk.Dat holds more than the comments take (10 lines of 90 characters): not "
                                     "taken are everything after character 90 of line 1. The file stays as it is until "
                                     "the comments are changed."},
                      Bemerkungsfall{"a line of exactly 90 stays whole", QByteArray(90, 'x'), {QByteArray(90, 'x')}},
                      Bemerkungsfall{"twelve lines, two of them too long", zwoelfZeilenZweiZuBreit(),
                                     {"z1", "z2" + QByteArray(88, 'b'), "z3", "z4", "z5" + QByteArray(88, 'c'), "z6", "z7",
                                      "z8", "z9", "z10"},
                                     "Bemerk.Dat holds more than the comments take (10 lines of 90 characters): not "
                                     "taken are lines 11 to 12 and everything after character 90 of lines 2, 5. The "
                                     "file stays as it is until the comments are changed."},
                      Bemerkungsfall{"Windows-1252 bytes stay", cp("Grüße\r\n"), {cp("Grüße")}}));

TEST(Bemerkungen, SpeichernMitCrLfUndWiederLesen) {
    auto tmp = tempDir();
    const QString pfad = tmp->path() + QStringLiteral("/Bemerk.Dat");
    // Old content shows that saving replaces the file and does not add to it.
    writeAll(pfad, "alt\n");
    SpeichereBemerkungen({cp("Grüße"), "", "Ende"}, pfad);
    // The empty line is kept, and the last line gets its CR LF as well; reading back drops that
    // final end, so three lines stay three.
    EXPECT_EQ(readAll(pfad), cp("Grüße\r\n\r\nEnde\r\n"));
    EXPECT_EQ(LeseBemerkungen(pfad), (QList<QByteArray>{cp("Grüße"), "", "Ende"}));
    // No lines give an empty file, not one with a single line end.
    SpeichereBemerkungen({}, pfad);
    EXPECT_EQ(readAll(pfad), QByteArray());
}

TEST(Bemerkungen, FehlendeDateiWirdBenannt) {
    auto tmp = tempDir();
    bindeProgramm(tmp->path(), 'E');
    try {
        // Nothing has been written to the new directory, so the call without a path has to look in
        // the bound directory and fail there.
        LeseBemerkungen();
        FAIL() << "no error";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("Bemerk.Dat"))) << e.text().toStdString();
    }
}

} // namespace
