// The RTF writers beyond the golden files: page count and page breaks, stale pages, the
// logo as real readers see it, amounts, and every failing file operation.
#include "core/documents/Logo.h"
#include "core/documents/RtfMeldebogen.h"
#include "core/documents/RtfMeldeliste.h"
#include "core/documents/RtfSchreiber.h"
#include "core/main/Fehler.h"
#include "RtfTestdaten.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace zr {
namespace {

using namespace test::rtfdaten;

// The smallest club that both writers accept, with most fields empty. The test of a damaged
// association code copies it and changes that one field.
const Adresse kleinerVerein{"SV Klein", "", "", "1", "Ort", "", "", "", "", "#00", "1"};

// Fills p with what both documents need: clubs, competition and a single event. Tests call the
// setze methods again afterwards to replace a part, for example the event table when their entries
// go beyond event 1.
Programm& einfachesProgramm(Programm& p) {
    p.setzeVereine(ausrichter(), kleinerVerein);
    p.setzeVeranstaltung("Titel", "Ort");
    p.setzeWettkaempfe({{"1", "01.01.2001"}});
    return p;
}

// Splits at LF and takes one byte off each line, so it relies on CR LF at every line end; a bare
// LF would cost the line its last real character. "a\r\nb\r\n" splits into three parts, the empty
// last one is dropped, and "a" and "b" remain.
QList<QByteArray> zeilen(const QString& pfad) {
    QList<QByteArray> z = test::readAll(pfad).split('\n');
    if (!z.isEmpty() && z.last().isEmpty())
        z.removeLast();
    for (QByteArray& l : z)
        l.chop(1); // the CR
    return z;
}

// The lines after the page header (which ends with the outline levels and an empty line).
QList<QByteArray> rumpf(const QList<QByteArray>& z) {
    // The line is searched as a whole, including its trailing blank, so a change in the page
    // margins makes this lookup fail.
    const qsizetype sect = z.indexOf(QByteArrayLiteral(
        "\\sect \\sectd \\sbknone\\marglsxn1131\\margrsxn566\\headery1440\\footery1440\\endnhere\\endnhere "));
    EXPECT_GE(sect, 0);
    // Skips the line found and the ten after it. Tests that compare fixed positions in the body
    // depend on this 11, so a longer or shorter page header needs a new number here.
    return z.mid(sect + 11);
}

// Three digits are a minimum width and not a limit: 7 is padded with zeros, and 1000 keeps its
// four digits.
TEST(RtfListe, PageFileNamesCarryAtLeastThreeDigits) {
    EXPECT_EQ(RtfListenseiteName(7), QStringLiteral("List-007.rtf"));
    EXPECT_EQ(RtfListenseiteName(1000), QStringLiteral("List-1000.rtf"));
}

// Officials alone: 49 fit the first page, 47 every later one; the last planned page takes
// the rest however long it gets.
TEST(RtfListe, OfficialsBreakAtTheLineBudgetAndTheLastPageTakesTheRest) {
    // The number of records on disk and the counted number are kept apart because they do
    // different work: the count decides how many pages are planned, the records decide what is
    // printed.
    struct Fall {
        int kampfrichter;
        qint32 gezaehlt; // AnzahlKampfrichter as the entry-file writer left it
        QList<int> zeilenJeSeite;
    };
    // With 100 officials the pages take 49, then 47, and the remaining 4. With 60 officials but a
    // count of 0 only one page is planned, and as the last planned page it has no break.
    const Fall faelle[] = {
        {46, 46, {46}},
        {48, 48, {48, 0}}, // the entries heading itself passes the budget
        {50, 50, {49, 1}},
        {60, 0, {60}}, // the estimate is too small: one long page
        {100, 100, {49, 47, 4}},
    };
    // This paragraph line stands directly before each official's row and is used below to find and
    // count the rows.
    const QByteArray TK = "}\\pard \\fs18\\qj\\fi-4537\\li4537\\tx285\\tx3120\\tx4537 ";
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.kampfrichter);
        Programm p;
        einfachesProgramm(p);
        QList<TKampfrichterRecord> k;
        // The officials are numbered so that a row lost or repeated at a page break shows up. The
        // pointer from constData() is valid only until the end of this statement.
        for (int i = 1; i <= f.kampfrichter; ++i)
            k.append(kampfrichter(QByteArray("Kari " + QByteArray::number(i)).constData(), 1, {}));
        p.setzeKampfrichter(k);
        TLaufDaten l;
        l.AnzahlKampfrichter = f.gezaehlt;
        SchreibeRtfMeldeliste(l, p.export_());
        // The number of planned pages goes back into the run data. In these cases every planned
        // page is also written, even one without officials; the next test has the opposite case.
        EXPECT_EQ(l.ListenSeiten, f.zeilenJeSeite.size());
        EXPECT_EQ(QDir(p.export_()).entryList(QDir::Files).size(), f.zeilenJeSeite.size());
        // Runs on across the pages, so the first official on page 2 must follow the last one on
        // page 1.
        int naechster = 1;
        for (int s = 1; s <= f.zeilenJeSeite.size(); ++s) {
            const QList<QByteArray> r = rumpf(zeilen(p.export_() + QLatin1Char('/') + RtfListenseiteName(s)));
            if (s > 1) {
                // The continuation heading comes first, also within the officials.
                const QList<QByteArray> weiter{
                    "\\pard \\fs18\\qj\\tx285\\tx3120\\tx4537 ",
                    "{\\plain \\fs18 \\f1\\fs18 \\par",
                    "}\\pard \\fs18\\qj\\tx285\\tx4537\\tx5388\\tqr\\tx7654\\tqr\\tx9639 ",
                    "{\\plain \\fs18 \\b\\ul\\f1\\fs18 Meldungen / Entries / Annonces}{\\plain \\fs18 \\f1\\fs18 \\par",
                    "}\\pard \\fs18\\qj\\tx285\\tx4537\\tx5388\\tqr\\tx7654\\tqr\\tx9639 ",
                    "{\\plain \\fs18 \\f1\\fs18 \\par"};
                EXPECT_EQ(r.mid(0, 6), weiter);
            }
            int anzahl = 0;
            // Stops one line early because each match also reads the line after it.
            for (qsizetype i = 0; i + 1 < r.size(); ++i)
                if (r.at(i) == TK) {
                    EXPECT_EQ(r.at(i + 1), "{\\plain \\fs18 \\f1\\fs18 \\tab Kari " + QByteArray::number(naechster++) +
                                               "\\ul0 \\tab ( Gruppe 1 )\\ul0 \\tab Abschnitte:   \\par");
                    ++anzahl;
                }
            EXPECT_EQ(anzahl, f.zeilenJeSeite.at(s - 1)) << "page " << s;
            // Every page shows the planned total.
            EXPECT_TRUE(zeilen(p.export_() + QLatin1Char('/') + RtfListenseiteName(s))
                            .contains("{\\plain \\fs36 \\f1\\fs36 " + QByteArray::number(f.zeilenJeSeite.size()) + "}"));
        }
    }
}

TEST(RtfListe, FewerPagesThanPlannedRemoveStalePagesOfAnEarlierRun) {
    Programm p;
    einfachesProgramm(p);
    // Pages 2 and 3 lie within the three planned pages, page 4 lies beyond them. The test needs
    // both kinds, since they are treated differently.
    for (const char* alt : {"List-002.rtf", "List-003.rtf", "List-004.rtf"})
        test::writeAll(p.export_() + QLatin1Char('/') + QLatin1String(alt), "stale");
    TLaufDaten l;
    l.AnzahlSchwimmerStaffeln = 100; // c = 104: three pages planned, one needed
    SchreibeRtfMeldeliste(l, p.export_());
    // The planned number stays in the run data although one page was enough, and the page prints
    // it as well: page 1 of 3.
    EXPECT_EQ(l.ListenSeiten, 3);
    // The unused planned pages are removed, but a file with a number above the plan is left alone
    // with its old content.
    EXPECT_EQ(QDir(p.export_()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("List-001.rtf"), QStringLiteral("List-004.rtf")}));
    const QList<QByteArray> z = zeilen(p.export_() + QStringLiteral("/List-001.rtf"));
    EXPECT_TRUE(z.contains("{\\plain \\fs36 \\f1\\fs36 1}"));
    EXPECT_TRUE(z.contains("{\\plain \\fs36 \\f1\\fs36 3}"));
    EXPECT_EQ(test::readAll(p.export_() + QStringLiteral("/List-004.rtf")), "stale");
}

TEST(RtfListe, OnlyLiveRecordsWithAFirstEntryAreListedAndEmptySlotsSkipped) {
    Programm p;
    einfachesProgramm(p);
    p.setzeWettkaempfe({{"1", "01.01.2001"}, {"2", "01.01.2001"}, {"3", "01.01.2001"}});
    // The first swimmer's slots hold 1, 0, -3 and 3. Zero and negative events are passed over
    // without ending the search, so the entry behind them must still appear. The last swimmer has
    // a valid second slot, but the empty first one keeps the whole record out.
    p.setzeSchwimmer({schwimmer(1, "Eins", "A", "2000", 'W', "1", {{1, " 1:00,00"}, {0, " 0:00,00"}, {-3, " 0:00,00"}, {3, " 3:00,00"}}),
                      schwimmer(-1, "Geloescht", "B", "2000", 'W', "2", {{1, " 1:00,00"}}),
                      schwimmer(3, "Leer", "C", "2000", 'W', "3", {{0, " 0:00,00"}, {2, " 2:00,00"}})});
    // The second argument is the team number that the list prints, here 3, and is independent of
    // the record number 2. The -1 marks the other team as deleted.
    p.setzeStaffeln({staffel(-1, 1, "Weg", {{2, " 2:00,00"}}), staffel(2, 3, "Da", {{2, " 2:00,00"}})});
    TLaufDaten l;
    SchreibeRtfMeldeliste(l, p.export_());
    const QByteArray text = test::readAll(p.export_() + QStringLiteral("/List-001.rtf"));
    EXPECT_TRUE(text.contains("\\tab Eins, A\\ul0 \\tab (2000)\\ul0 \\tab ID: 1\\tab 1\\tab  1:00,00\\par\r\n"));
    EXPECT_TRUE(text.contains("\\tab \\ul0 \\tab \\ul0 \\tab \\tab 3\\tab  3:00,00\\par\r\n"));
    // Exactly one row with empty name columns proves that neither the zero nor the negative slot
    // left a row behind.
    EXPECT_EQ(text.count("\\tab \\ul0 \\tab \\ul0 \\tab \\tab "), 1);
    EXPECT_FALSE(text.contains("Geloescht"));
    EXPECT_FALSE(text.contains("Leer, C"));
    EXPECT_FALSE(text.contains("Weg"));
    EXPECT_TRUE(text.contains("\\tab Mannschaft / Team / \xC9quipe 3\\ul0 \\tab (Da)                \\tab 2\\tab  2:00,00\\par\r\n"));
}

// Where the break falls in a block decides what page 2 begins with: the swimmer's or team's
// header again (a swimmer's without "ID: ") only when the next slot is filled. Without
// officials 45 lines fit page 1; two swimmers of 20 events take 44 of them, or 43 with 19.
TEST(RtfListe, ABreakWithinABlockRepeatsItsHeaderOnlyWhenMoreEventsFollow) {
    // Building blocks of the expected lines: the paragraph line before each row, an empty row, and
    // the start of a row for a further event, whose name columns are empty.
    const QByteArray TE = "}\\pard \\fs18\\qj\\tx285\\tx4537\\tx5388\\tqr\\tx7654\\tqr\\tx9639 ";
    const QByteArray leer = "{\\plain \\fs18 \\f1\\fs18 \\par";
    const QByteArray weiter = "{\\plain \\fs18 \\f1\\fs18 \\tab \\ul0 \\tab \\ul0 \\tab ";
    // Ends just before the passport column, so a case can add "ID: P3" for the first header and
    // "P3" for the one repeated after a break.
    const auto kopf = [](int n) {
        return "{\\plain \\fs18 \\f1\\fs18 \\tab S" + QByteArray::number(n) + ", V\\ul0 \\tab (2000)\\ul0 \\tab ";
    };
    const auto ereignis = [](int wk) { return "\\tab " + QByteArray::number(wk) + "\\tab  1:00,00\\par"; };
    const QByteArray team = "{\\plain \\fs18 \\f1\\fs18 \\tab Mannschaft / Team / \xC9quipe 7\\ul0 \\tab (Offen)" +
                            QByteArray(16, ' ');
    struct Fall {
        const char* name;
        QList<int> starts;         // events of the swimmers S1, S2, ...
        int staffelStarts;         // events of one relay team after them, 0 for none
        QByteArray letzteSeite1;   // page 1's last line before its closing lines
        QList<QByteArray> seite2;  // page 2 after the continuation heading, up to its closing lines
    };
    const Fall faelle[] = {
        {"at an event with more to come", {20, 20, 3, 1}, 0, kopf(3) + "ID: P3" + ereignis(1),
         {TE, leer, TE, kopf(3) + "P3" + ereignis(2), TE, weiter + ereignis(3), TE, leer, TE, kopf(4) + "ID: P4" + ereignis(1)}},
        {"at the block's last event", {20, 20, 1, 1}, 0, kopf(3) + "ID: P3" + ereignis(1),
         {TE, leer, TE, kopf(4) + "ID: P4" + ereignis(1)}},
        {"after the block's last event", {20, 19, 1, 1}, 0, kopf(3) + "ID: P3" + ereignis(1),
         {TE, leer, TE, kopf(4) + "ID: P4" + ereignis(1)}},
        {"in a relay team", {20, 20}, 2, team + ereignis(1), {TE, leer, TE, team + ereignis(2)}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Programm p;
        einfachesProgramm(p);
        QList<std::pair<const char*, const char*>> wk;
        static const char* nummern[20] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                                          "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};
        for (const char* n : nummern)
            wk.append(std::pair<const char*, const char*>{n, "01.01.2001"});
        // Replaces the one event of einfachesProgramm; without it the entries from event 2 on
        // would point beyond the table and raise an error.
        p.setzeWettkaempfe(wk);
        QList<TEinzelmeldungRecord> s;
        for (qsizetype i = 0; i < f.starts.size(); ++i) {
            // Named variables keep the bytes alive while schwimmer reads them through the plain
            // pointers.
            const QByteArray name = "S" + QByteArray::number(i + 1), pass = "P" + QByteArray::number(i + 1);
            s.append(schwimmer(qint16(i + 1), name.constData(), "V", "2000", 'M', pass.constData(),
                               starts(f.starts.at(i), " 1:00,00")));
        }
        p.setzeSchwimmer(s);
        if (f.staffelStarts > 0)
            p.setzeStaffeln({staffel(1, 7, "Offen", starts(f.staffelStarts, " 1:00,00"))});
        TLaufDaten l;
        l.AnzahlSchwimmerStaffeln = 100; // three pages planned, so the first break is taken
        SchreibeRtfMeldeliste(l, p.export_());
        // Two files although three pages are planned: the third is not needed. ASSERT stops here
        // because the rest reads both pages by position.
        ASSERT_EQ(QDir(p.export_()).entryList(QDir::Files).size(), 2);

        // Each page ends with these four lines; the second brace in the last one closes the
        // document itself.
        const QList<QByteArray> closing{TE, leer, TE, "{\\plain \\fs18 \\f1\\fs18 }}"};
        const QList<QByteArray> s1 = zeilen(p.export_() + QStringLiteral("/List-001.rtf"));
        ASSERT_GE(s1.size(), 5);
        EXPECT_EQ(s1.mid(s1.size() - 4), closing);
        EXPECT_EQ(s1.at(s1.size() - 5), f.letzteSeite1);

        const QList<QByteArray> s2 = rumpf(zeilen(p.export_() + QStringLiteral("/List-002.rtf")));
        // Six lines of continuation heading and four closing lines are the minimum. With fewer,
        // the fixed positions below would lie outside the list.
        ASSERT_GE(s2.size(), 10);
        EXPECT_EQ(s2.at(3), "{\\plain \\fs18 \\b\\ul\\f1\\fs18 Meldungen / Entries / Annonces}{\\plain \\fs18 \\f1\\fs18 \\par");
        // Cuts off the six heading lines in front and the four closing lines behind, 10 in all,
        // and compares everything between them, so an extra row fails as well as a missing one.
        EXPECT_EQ(s2.mid(6, s2.size() - 10), f.seite2);
        EXPECT_EQ(s2.mid(s2.size() - 4), closing);
    }
}

// Returns an empty path after reporting a missing tool, so the caller has to stop before it tries
// to start it.
QString programm(const char* name) {
    const QString pfad = QStandardPaths::findExecutable(QString::fromUtf8(name));
    EXPECT_FALSE(pfad.isEmpty()) << name << " is missing: run scripts/install-deps.sh";
    return pfad;
}

QByteArray lauf(const QString& prog, const QStringList& args, const QString& dir) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(prog, args);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Both streams are returned together, so a caller can look for a message without knowing which
    // of the two the tool writes it to. Error output used in the failure message above is already
    // consumed and no longer appears here.
    return p.readAllStandardOutput() + p.readAllStandardError();
}

// The picture as the documents carry it, from the lines after the \pict line.
QByteArray bildAusRtf(const QList<QByteArray>& z, qsizetype ab) {
    QByteArray hex;
    for (qsizetype i = ab + 1; i < z.size(); ++i) {
        const qsizetype ende = z.at(i).indexOf('}');
        hex += ende < 0 ? z.at(i) : z.at(i).left(ende);
        if (ende >= 0)
            break;
    }
    return QByteArray::fromHex(hex);
}

TEST(RtfLogo, MetafileIsWellFormedAndItsIdentifierIsItsMd5) {
    const QByteArray& m = LogoMetafile();
    ASSERT_GE(m.size(), 18);
    // Reads little-endian numbers at byte offsets. The cast to quint8 comes first because a plain
    // char may be signed, and a byte from 0x80 up would then spoil the upper bits.
    const auto w = [&](qsizetype i) { return quint16(quint8(m[i]) | quint8(m[i + 1]) << 8); };
    const auto dw = [&](qsizetype i) { return quint32(w(i)) | quint32(w(i + 2)) << 16; };
    EXPECT_EQ(w(0), 1);      // in memory
    EXPECT_EQ(w(2), 9);      // header words
    EXPECT_EQ(w(4), 0x0300); // version
    // A metafile counts its size in 16-bit words, hence the factor 2 against the byte size.
    EXPECT_EQ(dw(6) * 2, quint32(m.size()));
    EXPECT_EQ(w(10), 2); // brush and pen
    EXPECT_EQ(w(16), 0);
    quint32 groesster = 0;
    qsizetype pos = 18;
    int rechtecke = 0;
    // A start value that is not the end record's function number, so a metafile with a header and
    // no records fails the check after the loop.
    quint16 letzte = 0xFFFF;
    while (pos < m.size()) {
        const quint32 worte = dw(pos);
        // A record has at least three words, two for its size and one for its function. The check
        // also keeps a size of 0 from looping forever.
        ASSERT_GE(worte, 3u);
        groesster = std::max(groesster, worte);
        letzte = w(pos + 4);
        // 0x041B is the function number of a rectangle record; the count is compared with the
        // figure below.
        if (letzte == 0x041B)
            ++rechtecke;
        pos += qsizetype(worte) * 2;
    }
    // The sizes must lead exactly to the end of the data, with function 0, the end record, as the
    // last one. The header also has to name the largest record found on the way.
    EXPECT_EQ(pos, m.size());
    EXPECT_EQ(letzte, 0x0000);
    EXPECT_EQ(dw(12), groesster);
    EXPECT_EQ(rechtecke, LogoFigur().size());
    EXPECT_EQ(LogoKennung(), QCryptographicHash::hash(m, QCryptographicHash::Md5).toHex());
    EXPECT_EQ(LogoKennung().size(), 32);
    // Every rectangle lies in the box.
    for (const LogoRechteck& r : LogoFigur()) {
        EXPECT_TRUE(r.links >= 0 && r.links < r.rechts && r.rechts <= LogoBreite);
        EXPECT_TRUE(r.oben >= 0 && r.oben < r.unten && r.unten <= LogoHoehe);
    }
}

TEST(RtfLogo, BothDocumentsCarryThePictureTwiceAsAnRtfReaderAndAMetafileReaderSeeIt) {
    Programm p;
    einfachesProgramm(p);
    TLaufDaten l;
    SchreibeRtfMeldebogen(l, "X", p.export_() + QStringLiteral("/MeldeBog.rtf"));
    SchreibeRtfMeldeliste(l, p.export_());
    for (const char* datei : {"MeldeBog.rtf", "List-001.rtf"}) {
        SCOPED_TRACE(datei);
        const QList<QByteArray> z = zeilen(p.export_() + QLatin1Char('/') + QLatin1String(datei));
        int bilder = 0;
        for (qsizetype i = 0; i < z.size(); ++i) {
            if (!z.at(i).contains("\\pict\\picw3990\\pich1936\\picwgoal2154\\pichgoal921\\wmetafile8"))
                continue;
            ++bilder;
            EXPECT_EQ(bildAusRtf(z, i), LogoMetafile());
            // Full lines hold 254 hex digits, which is 127 bytes. The line with the closing brace
            // is the shorter rest and is left out.
            for (qsizetype j = i + 1; j < z.size() && !z.at(j).contains('}'); ++j)
                EXPECT_EQ(z.at(j).size(), 254);
            // The identifier is compared where a picture has one; its absence is not an error
            // here.
            if (z.at(i).contains("blipuid")) {
                EXPECT_TRUE(z.at(i).endsWith("{\\*\\blipuid " + LogoKennung() + "}"));
            }
        }
        EXPECT_EQ(bilder, 2);

        // unrtf takes the picture out as a file; wmf2svg draws it.
        const QString unrtf = programm("unrtf"), wmf2svg = programm("wmf2svg");
        // Without both tools the rest could not run, so the test ends here after programm has
        // reported which one is missing.
        ASSERT_FALSE(unrtf.isEmpty() || wmf2svg.isEmpty());
        auto dir = test::tempDir();
        // The copy puts the document into the directory where unrtf works, and the picture it
        // extracts is expected there as pict001.wmf.
        QFile::copy(p.export_() + QLatin1Char('/') + QLatin1String(datei), dir->filePath(QStringLiteral("d.rtf")));
        const QByteArray text = lauf(unrtf, {QStringLiteral("--text"), QStringLiteral("d.rtf")}, dir->path());
        EXPECT_TRUE(text.contains("WMF type is MM_ANISOTROPIC, picture dimensions are 3990 by 1936"));
        ASSERT_TRUE(QFile::exists(dir->filePath(QStringLiteral("pict001.wmf"))));
        EXPECT_EQ(test::readAll(dir->filePath(QStringLiteral("pict001.wmf"))), LogoMetafile());
        lauf(wmf2svg, {QStringLiteral("-o"), QStringLiteral("logo.svg"), QStringLiteral("pict001.wmf")}, dir->path());
        const QString svg = QString::fromUtf8(test::readAll(dir->filePath(QStringLiteral("logo.svg"))));
        static const QRegularExpression rect(
            QStringLiteral(R"re(<rect x="([\d.]+)" y="([\d.]+)" width="([\d.]+)" height="([\d.]+)")re"));
        QList<LogoRechteck> gesehen;
        for (auto it = rect.globalMatch(svg); it.hasNext();) {
            const auto mt = it.next();
            // The drawing is expected half a unit off the metafile's whole coordinates, so 0.5 is
            // taken away before rounding: 10.5 becomes 10. Width and height are rounded separately
            // and added to give the right and bottom edges.
            const int x = qRound(mt.captured(1).toDouble() - 0.5), y = qRound(mt.captured(2).toDouble() - 0.5);
            gesehen.append({x, y, x + qRound(mt.captured(3).toDouble()), y + qRound(mt.captured(4).toDouble())});
        }
        // Equal sizes are required before the loop because it uses one index for both lists. The
        // comparison also fixes the drawing order.
        ASSERT_EQ(gesehen.size(), LogoFigur().size());
        for (qsizetype i = 0; i < gesehen.size(); ++i) {
            EXPECT_EQ(gesehen[i].links, LogoFigur()[i].links);
            EXPECT_EQ(gesehen[i].oben, LogoFigur()[i].oben);
            EXPECT_EQ(gesehen[i].rechts, LogoFigur()[i].rechts);
            EXPECT_EQ(gesehen[i].unten, LogoFigur()[i].unten);
        }
    }
}

TEST(RtfNotation, AmountsHaveTwoDecimalsWithAPointRightAlignedInTenPlaces) {
    // Rounding can carry into a new digit, as with 99.999, and a negative amount that rounds to
    // zero loses its sign. Amounts longer than ten places are printed in full.
    const std::pair<double, const char*> faelle[] = {
        {12.5, "     12.50 Euro"},    {0.0, "      0.00 Euro"},        {12345678.9, "12345678.90 Euro"},
        {-3.5, "     -3.50 Euro"},    {-1e-9, "      0.00 Euro"},       {0.005, "      0.01 Euro"},
        {1234567.891, "1234567.89 Euro"}, {99.999, "    100.00 Euro"},
        // The binary value is rounded, not the value times 100: 1.115 is stored just below
        // 1.115 and 2.675 just below 2.675, while their products with 100 round up to a half.
        {1.115, "      1.11 Euro"},   {2.675, "      2.67 Euro"},       {-1.115, "     -1.11 Euro"},
        // Exact halves go away from zero.
        {0.125, "      0.13 Euro"},   {-0.125, "     -0.13 Euro"},      {-0.004, "      0.00 Euro"},
    };
    for (const auto& [wert, text] : faelle)
        EXPECT_EQ(rtf::betrag(wert), QByteArray(text)) << wert;
    // Only the backslash and the braces are escaped; the byte 0xE4 passes unchanged. feld also
    // removes the blanks around the text, which esc leaves in place.
    EXPECT_EQ(rtf::esc("a\\b{c}d \xE4"), "a\\\\b\\{c\\}d \xE4");
    EXPECT_EQ(rtf::feld("  {x}  "), "\\{x\\}");
}

// Each failure names the file; a missing input leaves no output behind.
TEST(RtfFehler, EveryFailingFileOperationRaisesAnErrorNamingTheFile) {
    struct Fall {
        const char* name;
        std::function<void(Programm&)> stoere;
        // The form needs the clubs, the competition header and the event table. The list reads
        // officials, swimmers and relay teams as well, so a fault in one of those must leave the
        // form working.
        bool bogen, liste; // which writers fail
        const char* datei; // in the message
    };
    // Builds a function that deletes one input file. The name must be spelled as on disk, because
    // the file system may distinguish upper and lower case, while the message is searched without
    // regard to it.
    const auto entferne = [](const char* n) { return [n](Programm& p) { QFile::remove(p.pfad() + QLatin1Char('/') + QLatin1String(n)); }; };
    const Fall faelle[] = {
        {"club file missing", entferne("m_Verein.dat"), true, true, "M_Verein.dat"},
        {"competition header missing", entferne("Veranst.Tit"), true, true, "Veranst.Tit"},
        {"event table missing", entferne("WkTitel.dat"), true, true, "WkTitel.Dat"},
        {"officials missing", entferne("Kari.Dat"), false, true, "Kari.Dat"},
        {"swimmers missing", entferne("EMeldung.Dat"), false, true, "EMeldung.Dat"},
        {"relay teams missing", entferne("SMeldung.Dat"), false, true, "SMeldung.Dat"},
        {"club record 1 missing",
         [](Programm& p) { test::writeAll(p.pfad() + QStringLiteral("/m_Verein.dat"), QByteArray(380, '\0')); }, true,
         true, "M_Verein.dat"},
        {"entry for an event beyond the event table",
         [](Programm& p) { p.setzeSchwimmer({schwimmer(1, "Weit", "Weg", "2000", 'M', "1", {{7, " 1:00,00"}})}); }, false,
         true, "WkTitel.Dat"},
        {"no Export directory", [](Programm& p) { QDir(p.export_()).removeRecursively(); }, true, true, "Export"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Programm p;
        einfachesProgramm(p);
        f.stoere(p);
        TLaufDaten l;
        const QString bogen = p.export_() + QStringLiteral("/MeldeBog.rtf");
        // Runs one writer and compares the outcome with the expectation in both directions: a
        // missing error fails as much as an unexpected one. An exception of another type is not
        // caught and fails the test.
        const auto pruefe = [&](const std::function<void()>& schreibe, bool erwartet) {
            try {
                schreibe();
                EXPECT_FALSE(erwartet) << "no error raised";
            } catch (const IoFehler& e) {
                EXPECT_TRUE(erwartet) << e.text().toStdString();
                EXPECT_TRUE(e.text().contains(QLatin1String(f.datei), Qt::CaseInsensitive)) << e.text().toStdString();
            }
        };
        pruefe([&] { SchreibeRtfMeldebogen(l, "X", bogen); }, f.bogen);
        pruefe([&] { SchreibeRtfMeldeliste(l, p.export_()); }, f.liste);
        if (f.bogen) {
            // Checked only where an error was expected, since otherwise the writer should have
            // produced the file.
            EXPECT_FALSE(QFile::exists(bogen));
        }
        if (f.liste) {
            EXPECT_FALSE(QFile::exists(p.export_() + QStringLiteral("/List-001.rtf")));
        }
    }
}

TEST(RtfFehler, AFullDiskIsReportedWithTheFileName) {
    // Linux offers this device, which can be opened normally but refuses written data for lack of
    // space. The error may surface only when buffered data is flushed, so checking the opening
    // alone would miss it.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full on this system";
    Programm p;
    einfachesProgramm(p);
    TLaufDaten l;
    try {
        SchreibeRtfMeldebogen(l, "X", QStringLiteral("/dev/full"));
        FAIL() << "no error raised";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("/dev/full"))) << e.text().toStdString();
    }
}

TEST(RtfFehler, ADamagedAssociationCodeStopsTheFormBeforeItIsWritten) {
    Programm p;
    Adresse a = kleinerVerein;
    // The character after the # is a letter where the other codes of this form have digits. Both
    // writers must reject it, and neither may leave a file behind, so the code has to be examined
    // before the output is created.
    a.verband = "#x1";
    p.setzeVereine(ausrichter(), a);
    p.setzeVeranstaltung("Titel", "Ort");
    p.setzeWettkaempfe({{"1", "01.01.2001"}});
    TLaufDaten l;
    EXPECT_THROW(SchreibeRtfMeldebogen(l, "X", p.export_() + QStringLiteral("/MeldeBog.rtf")), IoFehler);
    EXPECT_FALSE(QFile::exists(p.export_() + QStringLiteral("/MeldeBog.rtf")));
    EXPECT_THROW(SchreibeRtfMeldeliste(l, p.export_()), IoFehler);
    EXPECT_FALSE(QFile::exists(p.export_() + QStringLiteral("/List-001.rtf")));
}

} // namespace
} // namespace zr
