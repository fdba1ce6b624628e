/*
 * Checks the show command on temporary copies of two sample clubs, in its text form and as JSON.
 * The intact clubs must come out complete and with exit code 0; the other tests first patch,
 * shorten or remove files and then look at what show reports. A damaged file gives exit code 1 and
 * a line under problems, but the remaining data is still printed. The byte offsets in the patches
 * follow the fixed record layouts, so a change to a layout has to be repeated here.
 */
#include "CliTestSupport.h"
#include "core/records/MeldungRecords.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <functional>

using namespace zr;

namespace {

// QLatin1String wraps the literal without copying it, which is enough for the plain ASCII file
// names used here.
QString pfad(const QTemporaryDir& d, const char* name) { return d.filePath(QLatin1String(name)); }

// Joins file and text as "WkTitel.dat: the file is missing", the same form in which the text
// output prints a problem, so one expected string serves both.
QStringList problemTexte(const QJsonObject& d) {
    QStringList out;
    for (const QJsonValue& v : d.value(QStringLiteral("problems")).toArray())
        out << v.toObject().value(QStringLiteral("file")).toString() + QStringLiteral(": ") +
                   v.toObject().value(QStringLiteral("problem")).toString();
    return out;
}

// Overwrites as many bytes as it is given, so the file keeps its length and the records behind the
// patch stay where they are. The offset counts from the start of the file: record number times
// record size plus the place inside the record.
void ersetze(const QString& datei, qsizetype off, const QByteArray& bytes) {
    QByteArray b = test::readAll(datei);
    b.replace(off, bytes.size(), bytes);
    test::writeAll(datei, b);
}

} // namespace

TEST(Show, SmallClubAsText) {
    auto dir = test::tempDir(QStringLiteral("small-club"));
    const test::Lauf l = test::cli({QStringLiteral("show"), dir->path()});
    EXPECT_EQ(l.rc, 0) << l.out.toStdString();
    // Split into lines so that each expected string has to equal a whole line, with its
    // indentation and column padding. The order of the lines is not checked.
    const QStringList zeilen = l.out.split(QLatin1Char('\n'));
    const QStringList erwartet = {
        QStringLiteral("  Title line 1:       Internationales Pfingstschwimmfest"),
        QStringLiteral("  Title line 2:       Köln Sporthalle"),
        QStringLiteral("  Entries a swimmer:  5"),
        QStringLiteral("  Times with hours:   no"),
        QStringLiteral("  Dates:              12.05.2001  -  13.05.2001"),
        QStringLiteral("Events (WkTitel.dat, 4 events; fees from MeldGeld.dat)"),
        QStringLiteral("  Base fee (Grundbetrag): 25.00 Euro"),
        QStringLiteral("    14  section 2  13.05.2001  W        years u.ä.-u.j.  fee 4.50 Euro"),
        QStringLiteral("        50 m Rücken / 50 m Rücken / 50 m Rücken"),
        QStringLiteral("    15  section 2  13.05.2001  x relay  years u.ä.-u.j.  fee 12.00 Euro"),
        QStringLiteral("        age classes: offen"),
        QStringLiteral("  Vereinsname Schwimmverband Ausrichter e.V."),
        QStringLiteral("  eMail       meldungen@example.org"),
        QStringLiteral("  Vereinsname SV Blau-Weiß e.V."),
        QStringLiteral("  Strasse     Badstraße 12"),
        QStringLiteral("Officials (Kari.Dat, 1)"),
        QStringLiteral("Swimmers (EMeldung.Dat, 2)"),
        QStringLiteral("  1. Muster, Anna  (1990, W)  ID 123456"),
        QStringLiteral("      event   12   1:05,30"),
        QStringLiteral("Relay teams (SMeldung.Dat, 0)"),
        QStringLiteral("Remarks (Bemerk.Dat, 1 lines)"),
        QStringLiteral("Problems: none"),
    };
    for (const QString& z : erwartet)
        EXPECT_TRUE(zeilen.contains(z)) << z.toStdString() << "\n---\n" << l.out.toStdString();
    // The gap after the name may be of any width here; the line breaks at both ends still make it
    // match one complete line.
    EXPECT_TRUE(l.out.contains(QRegularExpression(QStringLiteral("\n  Schmidt, Peter +group 1  sections 1, 2\n"))));
}

TEST(Show, BigClubAsJson) {
    auto dir = test::tempDir(QStringLiteral("big-club"));
    // Starts at a value that is no expected exit code, so the check below passes just when the
    // call has filled it in.
    int rc = -1;
    const QJsonObject d = test::zeigeJson(dir->path(), &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(problemTexte(d).isEmpty()) << problemTexte(d).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(d.value(QStringLiteral("competition")).toObject().value(QStringLiteral("Titelzeile1")).toString(),
              QStringLiteral("Großes Schwimmfest"));
    const QJsonArray ev = d.value(QStringLiteral("events")).toArray();
    ASSERT_EQ(ev.size(), 40);
    EXPECT_TRUE(ev[16].toObject().value(QStringLiteral("NichtMeldbar")).toBool()); // event 17
    // The array counts from 0, so index 7 is the eighth event. The extra parentheses around the
    // expected array keep its commas from splitting the macro's arguments.
    EXPECT_EQ(ev[7].toObject().value(QStringLiteral("Altersklassen")).toArray(),
              (QJsonArray{QStringLiteral("offen"), QStringLiteral("AK 80"), QStringLiteral("AK 100")}));
    // 6.10 has no exact binary form, hence the tolerance.
    EXPECT_NEAR(ev[14].toObject().value(QStringLiteral("Meldegeld")).toDouble(), 6.10, 1e-9);
    EXPECT_EQ(d.value(QStringLiteral("officials")).toArray().size(), 8);
    // 200 swimmer records, two of them deleted (Nummer -1).
    const QJsonArray sw = d.value(QStringLiteral("swimmers")).toArray();
    // 200 records less the 2 deleted ones; the loop then makes sure that the ones left out are
    // those without a valid number.
    EXPECT_EQ(sw.size(), 198);
    for (const QJsonValue& v : sw)
        EXPECT_GE(v.toObject().value(QStringLiteral("Nummer")).toInt(), 1);
    EXPECT_EQ(d.value(QStringLiteral("teams")).toArray().size(), 20);
    EXPECT_EQ(d.value(QStringLiteral("remarks")).toArray(), QJsonArray{QStringLiteral("Benchmark-Verein")});
    const QJsonObject k1 = d.value(QStringLiteral("officials")).toArray()[0].toObject();
    EXPECT_EQ(k1.value(QStringLiteral("Gruppe")).toInt(), 2);
    EXPECT_EQ(k1.value(QStringLiteral("Abschnitte")).toArray(), (QJsonArray{1, 2, 3}));
}

TEST(Show, DamagedFilesAreNamedAndTheRestIsStillShown) {
    // One way of damaging the small club for each row, with the message it must cause.
    const struct {
        const char* name;
        // Gets a fresh directory and changes one file in it.
        std::function<void(const QTemporaryDir&)> beschaedige;
        // UTF-8, and matched as a part of the output, so it may stop early, as the last row does
        // after the record size.
        const char* problem;
    } faelle[] = {
        {"short event table",
         [](const QTemporaryDir& d) {
             // The table holds 5 records of 774 bytes, record 0 and 4 events, 3870 in all. Without
             // the last 100 there are 3770: four whole records make 3096, and 674 bytes of record
             // 4 are left.
             QByteArray b = test::readAll(pfad(d, "WkTitel.dat"));
             b.chop(100);
             test::writeAll(pfad(d, "WkTitel.dat"), b);
         },
         "WkTitel.dat: 3770 bytes are no whole number of 774-byte records: the last 674 bytes are an incomplete "
         "record 4"},
        {"empty header", [](const QTemporaryDir& d) { test::writeAll(pfad(d, "Veranst.Tit"), QByteArray()); },
         "Veranst.Tit: has 0 bytes, record 0 needs 614"},
        {"missing event table", [](const QTemporaryDir& d) { QFile::remove(pfad(d, "WkTitel.dat")); },
         "WkTitel.dat: the file is missing"},
        {"fees for fewer events",
         [](const QTemporaryDir& d) { test::writeAll(pfad(d, "MeldGeld.dat"), test::readAll(pfad(d, "MeldGeld.dat")).left(24)); },
         "MeldGeld.dat: holds fees for 3 events, WkTitel.dat has 4 events"},
        {"title length beyond its field", [](const QTemporaryDir& d) { ersetze(pfad(d, "Veranst.Tit"), 0, "\xC8"); },
         "Veranst.Tit: record 0, field Titelzeile1: length 200, at most 70"},
        {"event index beyond the table",
         [](const QTemporaryDir& d) { ersetze(pfad(d, "EMeldung.Dat"), 306 * 2 + 86, QByteArray("\x39\x00", 2)); },
         "EMeldung.Dat: record 2 (Beispiel, Bernd), slot 1: event index 57, but WkTitel.dat holds 4 events"},
        {"official in no group", [](const QTemporaryDir& d) { ersetze(pfad(d, "Kari.Dat"), 288 + 31, "\x07"); },
         "Kari.Dat: record 1 (Schmidt, Peter): Gruppe 7, none of 1, 2, 3"},
        {"wrong gender code", [](const QTemporaryDir& d) { ersetze(pfad(d, "WkTitel.dat"), 774 * 2 + 143, "Q"); },
         "WkTitel.dat: record 2: WkGeschlecht is byte 81"},
        {"half a swimmer",
         [](const QTemporaryDir& d) {
             // Record 0 and two swimmers take 3 * 306 = 918 bytes; the 100 added make 1018, which
             // is no multiple of 306.
             test::writeAll(pfad(d, "EMeldung.Dat"), test::readAll(pfad(d, "EMeldung.Dat")) + QByteArray(100, 'x'));
         },
         "EMeldung.Dat: 1018 bytes are no whole number of 306-byte records"},
    };
    // Each row starts from a new copy, so the damage does not add up. The checks at the end hold
    // for every row: the official with Gruppe 7 is reported and still listed, so the count stays
    // 1.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        auto dir = test::tempDir(QStringLiteral("small-club"));
        f.beschaedige(*dir);
        int rc = -1;
        const QJsonObject d = test::zeigeJson(dir->path(), &rc);
        EXPECT_EQ(rc, 1);
        const QStringList p = problemTexte(d);
        // Matched within the joined list, because one kind of damage may cause more than one
        // problem.
        EXPECT_TRUE(p.join(QLatin1Char('\n')).contains(QString::fromUtf8(f.problem))) << p.join(QLatin1Char('\n')).toStdString();
        // The files that are fine are still shown.
        EXPECT_EQ(d.value(QStringLiteral("officials")).toArray().size(), 1);
        EXPECT_EQ(d.value(QStringLiteral("club")).toObject().value(QStringLiteral("Ort")).toString(), QStringLiteral("Köln"));
        // And the text form lists the problem too.
        const test::Lauf l = test::cli({QStringLiteral("show"), dir->path()});
        EXPECT_EQ(l.rc, 1);
        EXPECT_TRUE(l.out.contains(QString::fromUtf8(f.problem))) << l.out.toStdString();
    }
}

TEST(Show, MissingOptionalFilesAreSaidAndAreNoProblem) {
    // Unlike the event table, whose absence is a problem with exit code 1, these four files may be
    // missing: show says so in their place and still returns 0.
    auto dir = test::tempDir(QStringLiteral("small-club"));
    for (const char* n : {"Kari.Dat", "EMeldung.Dat", "SMeldung.Dat", "Bemerk.Dat"})
        QFile::remove(pfad(*dir, n));
    const test::Lauf l = test::cli({QStringLiteral("show"), dir->path()});
    EXPECT_EQ(l.rc, 0);
    for (const char* n : {"Kari.Dat", "EMeldung.Dat", "SMeldung.Dat", "Bemerk.Dat"})
        EXPECT_TRUE(l.out.contains(QStringLiteral("  %1 is missing (it is created when a language is chosen in the program)")
                                       .arg(QLatin1String(n))))
            << n;
    EXPECT_TRUE(l.out.contains(QStringLiteral("Problems: none")));
}

TEST(Show, RemarksAreLinesOfWindows1252WhateverTheirLineEnds) {
    auto dir = test::tempDir(QStringLiteral("small-club"));
    // \r\n, a lone \r and a lone \n each end one line, and the \r\n after "dritte\n" adds a single
    // empty one. The last line needs no line end. The literal is split after \xDF because the e
    // would be read as a further hex digit. In Windows-1252, \x80 is the euro sign.
    test::writeAll(pfad(*dir, "Bemerk.Dat"), "Gr\xFC\xDF" "e\r\nzweite\rdritte\n\r\nf\x80nfte");
    const QJsonObject d = test::zeigeJson(dir->path());
    EXPECT_EQ(d.value(QStringLiteral("remarks")).toArray(),
              (QJsonArray{QStringLiteral("Grüße"), QStringLiteral("zweite"), QStringLiteral("dritte"), QString(),
                          QStringLiteral("f€nfte")}));
}

TEST(Show, EntryTimesInTheLongFormat) {
    auto dir = test::tempDir(QStringLiteral("small-club"));
    // This byte of the header switches the times to the form with hours; the entry time below is
    // shown in that form because of it.
    ersetze(pfad(*dir, "Veranst.Tit"), 561, "\x01");
    // Swimmer 2, slot 1: 1 hour 2 minutes 3,45 seconds in stored form.
    ersetze(pfad(*dir, "EMeldung.Dat"), 306 * 2 + 86 + 2, QByteArray("\x08" "A0203,45"));
    const QJsonObject d = test::zeigeJson(dir->path());
    const QJsonObject m =
        d.value(QStringLiteral("swimmers")).toArray()[1].toObject().value(QStringLiteral("Meldungen")).toArray()[0].toObject();
    // The hour is padded to two places, hence the leading blank.
    EXPECT_EQ(m.value(QStringLiteral("Meldezeit")).toString(), QStringLiteral(" 1:02:03,45"));
    EXPECT_EQ(m.value(QStringLiteral("WkNr")).toString(), QStringLiteral("1"));
}

TEST(Show, NoSuchDirectory) {
    // Without a directory there is nothing to show, so the message goes to the error stream
    // instead of the list of problems.
    const test::Lauf l = test::cli({QStringLiteral("show"), QStringLiteral("/nonexistent/zoriroda")});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("no such directory")));
}
