/*
 * Runs the command line end to end in temporary directories and reads back what it left there,
 * through the JSON form of show or straight from the files. ereignisse flattens the events of that
 * JSON to one string each, so that a whole competition compares as a list. Imports are held
 * against fixed tables and against a competition created from JSON; further tests cover exit
 * codes, archiving and the undoing of an interrupted replacement. The steps inside a test build on
 * each other, because a later command finds the directory as the earlier ones left it.
 */
#include "CliTestSupport.h"
#include "core/main/Wechselprotokoll.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace zr;
using namespace zr::test;

namespace {

// fromLatin1 takes the name byte by byte, so a UTF-8 name with an umlaut would give a different
// path here.
QString definition(const char* name) { return sourceDir() + QStringLiteral("/tests/data/import/") + QString::fromLatin1(name); }

// One event of `show --json` in one line: number, open, title, gender, years, fee.
QStringList ereignisse(const QJsonObject& doc) {
    // The section follows the title and the age classes close the line, so an event without
    // classes ends in a bar: "1|open|50 m Freistil|1|W|2012-2015|3.50|".
    QStringList out;
    for (const QJsonValue& v : doc.value(QStringLiteral("events")).toArray()) {
        // A member missing from the JSON does not stop the loop: it reads as an empty string, 0 or
        // false, and false for NichtMeldbar gives "open".
        const QJsonObject e = v.toObject();
        QStringList klassen;
        for (const QJsonValue& k : e.value(QStringLiteral("Altersklassen")).toArray())
            klassen << k.toString();
        // All nine values go into one arg call, which fills the placeholders in a single pass;
        // chained calls would also replace a %1 that came in with a title. The fee is fixed to two
        // decimals, so 3.5 becomes "3.50" and can be compared as text.
        out << QStringLiteral("%1|%2|%3|%4|%5|%6-%7|%8|%9")
                   .arg(e.value(QStringLiteral("WkNr")).toString(),
                        e.value(QStringLiteral("NichtMeldbar")).toBool() ? QStringLiteral("closed") : QStringLiteral("open"),
                        e.value(QStringLiteral("TitelD")).toString(), QString::number(e.value(QStringLiteral("Abschnitt")).toInt()),
                        e.value(QStringLiteral("WkGeschlecht")).toString(), e.value(QStringLiteral("JahrgangVon")).toString(),
                        e.value(QStringLiteral("JahrgangBis")).toString(),
                        QString::number(e.value(QStringLiteral("Meldegeld")).toDouble(), 'f', 2), klassen.join(QLatin1Char(',')));
    }
    return out;
}

TEST(ImportCli, RoundTripThroughShowJsonMatchesTheDefinitions) {
    struct Fall {
        const char* datei;
        // Compared as a whole list, so order, repeats and the number of events count too.
        QStringList events;
        double grundbetrag;
        // UTF-8, because titles hold umlauts. The one for gross.DSV8z is exactly 70 characters
        // long, the most that Titelzeile1 takes, which is why it breaks off at "Ju".
        const char* titel;
        const char* mail;
        // The single member expected in the Formate array of the details; a second one would fail
        // the comparison.
        const char* formate;
        // How many Pflichtzeiten the details list; their contents are not compared.
        int pflichtzeiten;
    };
    // Event numbers repeat between sections, as 1 and 2 do in gross.DSV8z, so a number alone does
    // not identify an event. Relays have a lower-case gender letter and list their age classes;
    // u.ä. stands in place of a first year and u.j. in place of a last one.
    const QList<Fall> faelle = {
        {"klein.DSV7",
         {QStringLiteral("1|open|50 m Freistil|1|W|2012-2015|3.50|"), QStringLiteral("2|open|50 m Freistil|1|M|2012-2015|3.50|"),
          QStringLiteral("3|open|100 m Brust|1|X|u.ä.-2010|3.50|"), QStringLiteral("4|open|4x50 m Lagen|1|x|u.ä.-u.j.|6.50|offen")},
         0.0, "Herbstpokal Kleinstadt", "meldung@example.org", "7", 0},
        {"gross.DSV8z",
         {QStringLiteral("1|open|100 m Freistil|1|W|u.ä.-2012|5.50|"), QStringLiteral("2|open|100 m Freistil|1|M|2006-2012|5.50|"),
          QStringLiteral("3|open|200 m Lagen|1|W|2011-2011|5.50|"), QStringLiteral("1|closed|100 m Freistil|2|W|u.ä.-u.j.|5.50|"),
          QStringLiteral("2|closed|100 m Freistil|2|M|u.ä.-u.j.|5.50|"),
          QStringLiteral("4|open|4x100 m Freistil|2|w|u.ä.-u.j.|12.00|Jugend weiblich 2009,Damen offen"),
          QStringLiteral("5|open|50 m Rücken Beine|3|X|u.ä.-u.j.|5.50|"), QStringLiteral("6|open|1500 m Freistil|3|M|u.ä.-u.j.|8.00|"),
          QStringLiteral("7|open|4x50 m Lagen|3|x|u.ä.-u.j.|12.00|Masters 80+,Masters 100+")},
         15.0, "Internationales Frühjahrsschwimmfest der Stadtwerke Musterstadt mit Ju", "meldungen@example.org", "8", 3},
        {"einladung.lxf",
         {QStringLiteral("1|open|100 m Brust|1|W|u.ä.-2015|4.50|"), QStringLiteral("2|open|50 m Schmetterling|1|X|u.ä.-u.j.|4.50|"),
          QStringLiteral("3|open|4x50 m Freistil|1|x|u.ä.-u.j.|10.00|Mixed offen,AK 100-119"),
          QStringLiteral("1|closed|100 m Brust|2|W|u.ä.-u.j.|0.00|"), QStringLiteral("4|open|25 m Freistil Beine|2|M|2017-2019|4.50|"),
          QStringLiteral("5|open|100 m Sonderform|2|M|u.ä.-u.j.|4.50|")},
         20.0, "Grenzland-Meeting & Nachwuchscup", "entries@example.org", "lenex", 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.datei);
        auto dir = tempDir();
        const QString ziel = dir->filePath(QStringLiteral("wk"));
        const Lauf l = test::cli({QStringLiteral("competition"), QStringLiteral("import"), definition(f.datei), ziel});
        // A failed import ends the whole test here, so the remaining definitions are not tried;
        // the trace above names the one that failed.
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
        EXPECT_TRUE(l.out.contains(QStringLiteral("Competition: ") + QString::fromUtf8(f.titel))) << l.out.toStdString();
        int rc = -1;
        const QJsonObject doc = zeigeJson(ziel, &rc);
        EXPECT_EQ(ereignisse(doc), f.events);
        EXPECT_EQ(doc.value(QStringLiteral("problems")).toArray().size(), 0);
        EXPECT_DOUBLE_EQ(doc.value(QStringLiteral("fees")).toObject().value(QStringLiteral("Grundbetrag")).toDouble(), f.grundbetrag);
        EXPECT_EQ(doc.value(QStringLiteral("competition")).toObject().value(QStringLiteral("Titelzeile1")).toString(),
                  QString::fromUtf8(f.titel));
        EXPECT_EQ(doc.value(QStringLiteral("entryAddress")).toObject().value(QStringLiteral("eMail")).toString(),
                  QString::fromLatin1(f.mail));
        const QJsonObject det = doc.value(QStringLiteral("details")).toObject();
        EXPECT_EQ(det.value(QStringLiteral("Formate")).toArray(), QJsonArray{QString::fromLatin1(f.formate)});
        EXPECT_EQ(det.value(QStringLiteral("Pflichtzeiten")).toArray().size(), f.pflichtzeiten);
    }
}

TEST(ImportCli, ExitCodesSummaryLossListAndArchiving) {
    auto dir = tempDir();
    const QString ziel = dir->filePath(QStringLiteral("wk"));
    const QString dsv8 = definition("gross.DSV8");
    // Puts the two command words in front, so that each call below shows just what differs: the
    // definition, the target and the options.
    const auto imp = [&](QStringList extra) {
        return test::cli(QStringList{QStringLiteral("competition"), QStringLiteral("import")} + extra);
    };
    // Wrong usage gives 2: no target, an unknown option, one argument too many. A definition that
    // cannot be imported gives 1, as the next step shows.
    EXPECT_EQ(imp({dsv8}).rc, 2);
    EXPECT_EQ(imp({dsv8, ziel, QStringLiteral("--force")}).rc, 2);
    EXPECT_EQ(imp({dsv8, ziel, QStringLiteral("third")}).rc, 2);

    // The first line declares an entry list instead of a competition definition. The error has to
    // name file and line, and the target must not have been created, which can be checked here
    // because no import has succeeded yet.
    const QString kaputt = dir->filePath(QStringLiteral("x.DSV8"));
    writeAll(kaputt, "FORMAT:Vereinsmeldeliste;8;\r\n");
    Lauf l = imp({kaputt, ziel});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("x.DSV8\", line 1: this is an entry list"))) << l.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ziel));

    l = imp({dsv8, ziel});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // The summary counts 9 events and 7 taking entries, so 2 are closed. The last two strings
    // belong to the loss list: a fee that the files have no place for is reported, yet the import
    // still returns 0.
    for (const char* teil : {"Section 2: 03.04.2027 16:00, 3 events", "Events: 9, 7 of them taking entries",
                             "flat fee per club: 15.00 Euro", "e-mail: meldungen@example.org", "Entry deadline: 20.03.2027 20:00",
                             "What our files cannot hold:", "Mannschaftmeldegeld 40,00"})
        EXPECT_TRUE(l.out.contains(QString::fromUtf8(teil))) << teil << "\n" << l.out.toStdString();

    // A swimmer recorded: without --archive-old nothing is written; with it the old competition moves.
    TEinzelmeldungRecord swimmer;
    swimmer.setNummer(1);
    swimmer.setFamilienname("Berg");
    Programmverzeichnis().satz0(TEinzelmeldungRecord{}).schwimmer({swimmer}).schreibe(ziel);
    // Read after the swimmer has been written, so a difference further down could come from
    // nothing but the refused import.
    const QByteArray vorher = readAll(ziel + QStringLiteral("/WkTitel.dat"));
    l = imp({definition("klein.DSV7"), ziel});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("--archive-old"))) << l.err.toStdString();
    EXPECT_EQ(readAll(ziel + QStringLiteral("/WkTitel.dat")), vorher);
    // The same call with the option added: the recorded swimmer is what made the difference
    // between 1 and 0.
    l = imp({definition("klein.DSV7"), ziel, QStringLiteral("--archive-old")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.out.contains(QStringLiteral("The old competition lies unchanged in"))) << l.out.toStdString();
    EXPECT_TRUE(l.out.contains(QStringLiteral("1 swimmers"))) << l.out.toStdString();
    // The events are now the 4 of klein.DSV7 instead of the 9 imported before, while the one
    // recorded swimmer has been carried over into the new competition.
    const QJsonObject doc = zeigeJson(ziel);
    EXPECT_EQ(doc.value(QStringLiteral("swimmers")).toArray().size(), 1);
    EXPECT_EQ(doc.value(QStringLiteral("events")).toArray().size(), 4);
}

} // namespace

namespace {

// The demo meet's definitions describe the same events as its JSON description.
TEST(ImportCli, DemoDefinitionsMatchTheDemoCompetition) {
    // The three competitions go into separate subdirectories, so that no import meets an existing
    // one and would have to archive it.
    auto dir = tempDir();
    const QString json = dir->filePath(QStringLiteral("json"));
    ASSERT_EQ(test::cli({QStringLiteral("competition"), QStringLiteral("create"), QStringLiteral("--from"),
                         sourceDir() + QStringLiteral("/demo/competition.json"), json})
                  .rc,
              0);
    // Taken from the program itself instead of a table, so a change to the demo's JSON also has to
    // be made in both definitions.
    QStringList erwartet = ereignisse(zeigeJson(json));
    // The final's title carries "Finale" in the JSON; a definition says the round apart from the title.
    erwartet.replaceInStrings(QStringLiteral("100 m Freistil Finale"), QStringLiteral("100 m Freistil"));
    for (const char* demo : {"competition.DSV8", "competition.lef"}) {
        SCOPED_TRACE(demo);
        const QString ziel = dir->filePath(QString::fromLatin1(demo));
        const Lauf l = test::cli({QStringLiteral("competition"), QStringLiteral("import"),
                                  sourceDir() + QStringLiteral("/demo/") + QString::fromLatin1(demo), ziel});
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
        const QJsonObject doc = zeigeJson(ziel);
        EXPECT_EQ(ereignisse(doc), erwartet);
        // ereignisse leaves out the base fee, so it is checked separately.
        EXPECT_DOUBLE_EQ(doc.value(QStringLiteral("fees")).toObject().value(QStringLiteral("Grundbetrag")).toDouble(), 15.0);
    }
}

// A replacement cut off before its new set was whole: the next command that binds the directory
// puts the old files back and says so on the error stream.
TEST(ImportCli, ACutOffReplacementIsUndoneByTheNextCommandThatBindsTheDirectory) {
    auto dir = tempDir(QStringLiteral("small-club"));
    const QString kopf = dir->filePath(QStringLiteral("Veranst.Tit"));
    // Kept in memory before anything is moved, as the measure for the restored file at the end.
    const QByteArray alt = readAll(kopf);
    // The rename has to come before the write, which would otherwise overwrite the old header; the
    // .zr-alt file is what the undoing restores from.
    ASSERT_TRUE(QFile::rename(kopf, kopf + QStringLiteral(".zr-alt")));
    writeAll(kopf, "half of the new header");
    Wechselprotokoll plan;
    // The checksum is that of the complete new header, while the file holds "half of the new
    // header". The two do not match, and so the new set counts as not whole and is undone.
    plan.neu.push_back({QStringLiteral("Veranst.Tit"), true, Wechselprotokoll::pruefsumme("the whole new header")});
    writeAll(dir->filePath(QString::fromLatin1(kWechselprotokoll)), plan.kodiere());
    // Show only reads: it says so and leaves everything as it is.
    const Lauf zeige = test::cli({QStringLiteral("show"), dir->path()});
    EXPECT_TRUE(zeige.out.contains(QStringLiteral("Zoriroda.zr-wechsel: replacing the competition files was cut off")))
        << zeige.out.toStdString();
    EXPECT_EQ(readAll(kopf), QByteArray("half of the new header"));
    // This has to follow show: log removes the record of the replacement, and show would have
    // nothing left to report.
    const Lauf l = test::cli({QStringLiteral("log"), dir->path()});
    EXPECT_TRUE(l.err.contains(QStringLiteral("Replacing the competition files in \"%1\" had been cut off").arg(dir->path())) &&
                l.err.contains(QStringLiteral("It has been undone: all the files are the old ones again.")))
        << l.err.toStdString();
    // The old content is back under its own name, and neither the .zr-alt copy nor the record
    // remains to set off a second undoing.
    EXPECT_EQ(readAll(kopf), alt);
    EXPECT_FALSE(QFileInfo::exists(kopf + QStringLiteral(".zr-alt")));
    EXPECT_FALSE(QFileInfo::exists(dir->filePath(QString::fromLatin1(kWechselprotokoll))));
}

} // namespace
