// The RTF entry form and entry list of small program directories, compared byte for byte
// with the expected files in golden/<case>/; each folder there is a case. ZR_UPDATE_GOLDEN=1
// writes them anew (then check every changed line by hand before committing).
#include "core/documents/RtfMeldebogen.h"
#include "core/documents/RtfMeldeliste.h"
#include "RtfTestdaten.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace zr {
namespace {

using namespace test::rtfdaten;

// Ties a folder name under golden/ to the function that builds its input. baue fills two things:
// the program directory's files through the first argument, and the run data that the writers take
// besides those files. The name must equal the folder name exactly, because fallNamens compares
// the two as plain strings.
struct Fall {
    const char* name;
    std::function<void(Programm&, TLaufDaten&)> baue;
};

// The club without officials, swimmers or teams; its postcode is empty.
void leererVerein(Programm& p, TLaufDaten& l) {
    p.setzeVereine(ausrichter(), {"SV Leer", "", "", "", "Leerstadt", "Deutschland", "", "", "", "#16", "1234"});
    p.setzeVeranstaltung("Kreismeisterschaften 2001", "  Köln Sporthalle ");
    // The dates stand in falling order, so this case would show a change in how the output depends
    // on the order of the event table.
    p.setzeWettkaempfe({{"1", "13.05.2001"}, {"2", "12.05.2001"}});
    // The run data is set by hand and not computed from the records. The writers take names,
    // counts and fees from it, so whoever changes the records of a case has to adjust these values
    // too.
    l.Dateiname = "010513-KoelnSporthalle-Me-SVLeer";
    l.Namensteil = "SVLeer";
    l.MeldegeldGesamt = 25.0;
    l.Versicherungen = versicherungenD();
}

// Officials with and without sections, swimmers with and without a passport, a deleted
// swimmer, one without a first start, relay teams, remarks and texts that need escapes.
void vollerVerein(Programm& p, TLaufDaten& l) {
    p.setzeVereine(ausrichter(), {"SV Blau-Weiß e.V.", "Hans {Kassenwart} Meier", "Ufer\\weg 3", " 50667 ", "Köln",
                                  "Deutschland", "0221 1111", "0221 2222", "sv@example.org", "#16", " 42 "});
    p.setzeVeranstaltung("Internationales Pfingstschwimmfest", "Köln Sporthalle");
    // Entries refer to an event by its position in this table, not by its label: the 4 used by the
    // relay teams below means the label 4x50. The labels therefore need not be plain or
    // consecutive numbers, and one carries a leading blank.
    p.setzeWettkaempfe({{"1", "12.05.2001"}, {" 5", "12.05.2001"}, {"12", "13.05.2001"}, {"4x50", "13.05.2001"}});
    p.setzeKampfrichter({kampfrichter("Meier, Karl", 1, {1, 2}), kampfrichter("Schulz, Eva", 3, {}),
                         kampfrichter("  Braun, Tim  ", 2, {255, 1, 12, 3})});
    // The last swimmer has an empty first slot (event 0) but a real entry in the second. Such a
    // record stays out of the list even though it is not deleted, while the -1 in the third marks
    // a deleted one.
    p.setzeSchwimmer({schwimmer(1, "Muster", "Anna", "1990", 'W', "123456", {{1, " 1:05,30"}, {3, "12:30,00"}}),
                      schwimmer(2, "Müller", "von#Hans", "1988", 'M', "", {{2, " 0:00,00"}}),
                      schwimmer(-1, "???", "???", "????", 'M', "", {}),
                      schwimmer(4, "Ohne", "Start", "1991", 'W', "77", {{0, " 0:00,00"}, {1, " 2:00,00"}})});
    p.setzeStaffeln({staffel(1, 1, " Offene Klasse ", {{4, " 2:10,00"}}),
                     staffel(2, 12, "AK 40", {{4, " 2:20,50"}, {4, " 2:30,00"}})});
    l.Dateiname = "010513-KoelnSporthalle-Me-SVBlau-Weisse.V.";
    l.Namensteil = "SVBlau-Weisse.V.";
    l.AnzahlKampfrichter = 3;
    // The counts follow the records: three live swimmers and two relay teams make 5. The single
    // starts are 2 + 1 + 1 = 4, where the swimmer without a first start still counts with the
    // second slot, and the relay starts are 1 + 2 = 3.
    l.AnzahlSchwimmerStaffeln = 5;
    l.AnzahlEinzelstarts = 4;
    l.AnzahlStaffelstarts = 3;
    l.MeldegeldEinzel = 12.5;
    l.MeldegeldStaffel = 13.5;
    // The total exceeds the two partial fees by 51.00 - 12.50 - 13.50 = 25.00. That difference is
    // stored in no field, yet RtfLesbar expects 25.00 Euro in the form.
    l.MeldegeldGesamt = 51.0;
    // An empty remark between filled ones and one with blanks around it pin how the form treats
    // gaps and margins; the braces and backslashes would break the RTF if they went out unescaped.
    l.Bemerkungen = {cp("Bitte Bahn 3 {frei}"), cp("  Zwei\\Drei  "), QByteArray(), cp("Ankunft gegen 9 Uhr")};
    l.Versicherungen = {"Declaration according to german competition-rules :", "All entered competitors and teams",
                        " are able to prove their sports health status with a valid ( < 1 year ) doctors certificate.",
                        " are allowed to represent their entering club or club-associaton.",
                        " do have the license requirements of their association"};
}

// Entry times with hours, a foreign club, an amount wider than its field.
void langeZeiten(Programm& p, TLaufDaten& l) {
    p.setzeVereine(ausrichter(), {"Wiener Schwimmklub", "Franz Huber", "Ringstraße 1", "1010", "Wien", "Österreich",
                                  "+43 1 234", "", "wsk@example.at", "AUT", "0000"});
    p.setzeVeranstaltung("Langstreckenmeeting", "Donauinsel", true);
    p.setzeWettkaempfe({{"1", "01.07.2001"}, {"2", "01.07.2001"}, {"3", "01.07.2001"}});
    // These times begin with a letter or an @ where the other cases have a blank or a digit, so
    // the golden files fix how such a first character is printed.
    p.setzeSchwimmer({schwimmer(1, "Gruber", "Lena", "1985", 'W', "AUT-9",
                                {{1, "A0530,00"}, {2, "@0000,00"}, {3, "L1234,56"}})});
    l.Dateiname = "010701-Donauinsel-Me-WienerSchwimmklub";
    l.Namensteil = "WienerSchwimmklub";
    l.AnzahlSchwimmerStaffeln = 1;
    l.AnzahlEinzelstarts = 3;
    l.MeldegeldEinzel = 12345653.9;
    // Written with two decimals this is 12345678.90, eleven characters in a field of ten places,
    // so the amount has to push the line wider instead of being cut.
    l.MeldegeldGesamt = 12345678.9;
    // The remark is 262 bytes long and ends in letters that occur nowhere before in it, so a cut
    // at the end would show in the expected file.
    l.Bemerkungen = {QByteArray(260, 'x') + "yz"};
    l.Versicherungen = {cp("Déclaration conforme aux règles des competitions allemandes :"),
                        cp("Les participants et équipes inscrits"),
                        cp(" doivent prouver leur état de santé sportive par un certificat médical valable ( < 1 an )."),
                        cp(" ont le droit de départ pour l'association / la collectivité de départ qui fait l'inscription."),
                        cp(" ont rempli les règlements de licence de leur fédération.")};
}

// Two pages: the third swimmer's entries run over the break and go on below the
// continuation heading; a relay team follows on page 2.
void seitenumbruch(Programm& p, TLaufDaten& l) {
    p.setzeVereine(ausrichter(), {"SC Delphin", "Eva Trainer", "Beckenweg 7", "54321", "Bonn", "Deutschland",
                                  "0228 1", "0228 2", "delphin@example.org", "#98", "9999"});
    p.setzeVeranstaltung("Sprintpokal", "Hallenbad Nord");
    QList<std::pair<const char*, const char*>> wk;
    static const char* nummern[20] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                      "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};
    // Each label equals its position in the table, so the numbers in the list can be read directly
    // as the events that the swimmers' slots hold.
    for (const char* n : nummern)
        wk.append(std::pair<const char*, const char*>{n, "02.06.2001"});
    p.setzeWettkaempfe(wk);
    p.setzeKampfrichter({kampfrichter("Erster, Kari", 1, {1}), kampfrichter("Zweiter, Kari", 2, {1}),
                         kampfrichter("Dritter, Kari", 3, {1})});
    // The starts add up to 10 + 20 + 12 = 42, the number used below for the count and the fee.
    // Fewer starts could end the list before the page break this case is about.
    p.setzeSchwimmer({schwimmer(1, "Alpha", "Anton", "1995", 'M', "1001", starts(10)),
                      schwimmer(2, "Beta", "Berta", "1996", 'W', "1002", starts(20, " 0:31,00")),
                      schwimmer(3, "Gamma", "Gustav", "1997", 'M', "1003", starts(12, " 2:45,10"))});
    p.setzeStaffeln({staffel(1, 1, "Jugend", {{1, " 4:00,00"}})});
    l.Dateiname = "010602-HallenbadNord-Me-SCDelphin";
    l.Namensteil = "SCDelphin";
    l.AnzahlKampfrichter = 3;
    l.AnzahlSchwimmerStaffeln = 4;
    l.AnzahlEinzelstarts = 42;
    l.AnzahlStaffelstarts = 1;
    l.MeldegeldEinzel = 42 * 4.5;
    l.MeldegeldStaffel = 6.0;
    // 42 starts at 4.50 give 189.00; with 6.00 for the relay and a remaining 10.00 the total is
    // 205.00.
    l.MeldegeldGesamt = 42 * 4.5 + 6.0 + 10.0;
    l.Versicherungen = versicherungenD();
}

// A new case needs an entry here and a folder of the same name. The folder must exist before the
// run, also when the expected files are to be written, because RtfGolden draws its parameters from
// the folders and not from this table.
const Fall faelle[] = {
    {"leer", leererVerein},
    {"voll", vollerVerein},
    {"langzeit", langeZeiten},
    {"umbruch", seitenumbruch},
};

QString goldenDir(const char* fall) {
    return test::sourceDir() + QStringLiteral("/tests/core/documents/golden/") + QString::fromUtf8(fall);
}

// Braces outside escapes pair up and never close more than they opened.
bool klammernAusgeglichen(const QByteArray& rtf) {
    int tiefe = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        if (c == '\\') {
            // Steps over the character after a backslash, which covers escaped braces and the
            // double backslash. In a control word it merely skips the first letter, and a
            // backslash at the very end just ends the loop.
            ++i;
            continue;
        }
        if (c == '{')
            ++tiefe;
        else if (c == '}' && --tiefe < 0)
            return false;
    }
    return tiefe == 0;
}

// Returns a pointer into the static table, valid for the whole run, or nullptr for an unknown
// name, which the caller has to check.
const Fall* fallNamens(const std::string& name) {
    for (const Fall& f : faelle)
        if (name == f.name)
            return &f;
    return nullptr;
}

std::vector<std::string> goldenOrdner() {
    std::vector<std::string> namen;
    for (const QString& n : test::fallOrdner(test::sourceDir() + QStringLiteral("/tests/core/documents/golden")))
        namen.push_back(n.toStdString());
    return namen;
}

// Every case has its folder, so none is silently left out of the comparison.
TEST(RtfGoldenFaelle, EveryCaseHasItsFolderAndEveryFolderItsCase) {
    // Both directions are needed. A case without a folder would never become a parameter of
    // RtfGolden and so would go untested without a failure.
    const std::vector<std::string> ordner = goldenOrdner();
    for (const Fall& f : faelle)
        EXPECT_NE(std::find(ordner.begin(), ordner.end(), f.name), ordner.end()) << f.name;
    for (const std::string& o : ordner)
        EXPECT_TRUE(fallNamens(o)) << "golden/" << o << " has no case";
}

class RtfGolden : public ::testing::TestWithParam<std::string> {};

TEST_P(RtfGolden, FilesMatchTheExpectedOnesByteForByte) {
    const Fall* gefunden = fallNamens(GetParam());
    // ASSERT leaves the test here, which keeps the dereference below from touching a null pointer.
    ASSERT_TRUE(gefunden) << "golden/" << GetParam() << " has no case";
    const Fall& fall = *gefunden;
    Programm p;
    TLaufDaten lauf;
    fall.baue(p, lauf);
    // Without a target path both writers put their files where p.export_() points, and the
    // comparison below collects them from there.
    SchreibeRtfMeldebogen(lauf, lauf.Namensteil);
    SchreibeRtfMeldeliste(lauf);

    const QDir exportDir(p.export_());
    const QStringList erzeugt = exportDir.entryList(QDir::Files, QDir::Name);
    const QString golden = goldenDir(fall.name);
    if (test::goldenNeuSchreiben()) {
        // Emptying the folder first gets rid of expected files for pages that are no longer
        // written. The check of the file names at the end applies in this mode too, so the loop
        // has to leave a complete set behind.
        QDir(golden).removeRecursively();
        QDir().mkpath(golden);
    }
    for (const QString& name : erzeugt) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray z = test::readAll(exportDir.filePath(name));
        const QString diff = test::vergleicheGolden(golden + QLatin1Char('/') + name, z);
        EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
        EXPECT_TRUE(klammernAusgeglichen(z));
        // Every line ends with CR LF, and there is no other CR or LF.
        EXPECT_TRUE(z.endsWith("\r\n"));
        // Both counts must equal the number of CR LF pairs. "a\r\nb\n" has two LF but one pair and
        // fails, although a look at the end of the file would not notice it when a proper line
        // follows.
        EXPECT_EQ(z.count('\r'), z.count("\r\n"));
        EXPECT_EQ(z.count('\n'), z.count("\r\n"));
    }
    // No expected file left over that the writers no longer produce.
    EXPECT_EQ(QDir(golden).entryList(QDir::Files, QDir::Name), erzeugt);
}

// The folder name becomes part of the test name, and GoogleTest accepts only letters, digits and
// underscores there, so a folder may not contain a hyphen or a dot.
INSTANTIATE_TEST_SUITE_P(Faelle, RtfGolden, ::testing::ValuesIn(goldenOrdner()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

// What a real reader makes of the documents: unrtf's plain text holds the key texts.
QByteArray alsText(const QString& rtfDatei) {
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    EXPECT_FALSE(unrtf.isEmpty()) << "unrtf is missing: run scripts/install-deps.sh";
    auto dir = test::tempDir(); // unrtf leaves the picture as a file in its working directory
    QProcess p;
    p.setWorkingDirectory(dir->path());
    p.start(unrtf, {QStringLiteral("--text"), rtfDatei});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    return p.readAllStandardOutput();
}

TEST(RtfLesbar, AnRtfReaderShowsTheFormsTexts) {
    Programm p;
    TLaufDaten lauf;
    vollerVerein(p, lauf);
    SchreibeRtfMeldebogen(lauf, lauf.Namensteil);
    const QByteArray text = alsText(p.export_() + QStringLiteral("/MeldeBog.rtf"));
    // The texts appear without RTF escapes, which shows that the reader undid them. They are plain
    // ASCII, so the comparison does not depend on how unrtf writes accented letters. The ID comes
    // from " 42 " and has lost its blanks; the double dot before Zip arises because the file name
    // itself ends in a dot.
    for (const char* t : {"Meldebogen", "Entering-Form", "Formulaire de inscription", "an / to /", "von / from / de",
                          "SG Ausrichter Musterstadt", "Hans {Kassenwart} Meier", "Ufer\\weg 3", "ID: 42",
                          "Internationales Pfingstschwimmfest", "12.05.2001", "13.05.2001",
                          "010513-KoelnSporthalle-Me-SVBlau-Weisse.V..Zip", "010513-KoelnSporthalle-Me-SVBlau-Weisse.V..DSV",
                          "Meldebogen - SVBlau-Weisse.V..rtf", "12.50 Euro", "13.50 Euro", "25.00 Euro", "51.00 Euro",
                          "Bitte Bahn 3 {frei}", "Zwei\\Drei", "Ankunft gegen 9 Uhr", "All entered competitors and teams",
                          "doctors certificate.", "Datum / Date / Date", "Unterschrift / Signature / Signature"})
        EXPECT_TRUE(text.contains(t)) << t << "\n" << text.toStdString();
}

TEST(RtfLesbar, AnRtfReaderShowsTheListsTextsOnBothPages) {
    Programm p;
    TLaufDaten lauf;
    seitenumbruch(p, lauf);
    SchreibeRtfMeldeliste(lauf);
    const QByteArray seite1 = alsText(p.export_() + QStringLiteral("/List-001.rtf"));
    const QByteArray seite2 = alsText(p.export_() + QStringLiteral("/List-002.rtf"));
    for (const QByteArray& text : {seite1, seite2})
        for (const char* t : {"Meldeliste", "Entering-List", "SC Delphin", "Sprintpokal", "Hallenbad Nord",
                              "Auswahlmannschaft DSV, LGrp. etc. [99]", "WK-Nr.", "Meldezeit"})
            EXPECT_TRUE(text.contains(t)) << t;
    // The last word of the entries heading tells the pages apart: Inscriptions stands over the
    // first part and Annonces over a continuation.
    for (const char* t : {"Kampfrichter / Officials / Arbitres", "Erster, Kari", "( Gruppe 3 )",
                          "Meldungen / Entries / Inscriptions", "Alpha, Anton", "ID: 1001", "Gamma, Gustav", " 2:45,10"})
        EXPECT_TRUE(seite1.contains(t)) << t;
    for (const char* t : {"Meldungen / Entries / Annonces", "Gamma, Gustav", "1003", " 2:45,10", "Jugend", " 4:00,00"})
        EXPECT_TRUE(seite2.contains(t)) << t;
    // The header repeated after the break carries the bare number without "ID: ", so the number
    // alone is expected on page 2 and the labelled form must be missing.
    EXPECT_FALSE(seite2.contains("ID: 1003"));
    EXPECT_FALSE(seite2.contains("Kampfrichter"));
}

} // namespace
} // namespace zr
