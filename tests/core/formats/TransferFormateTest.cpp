// The transfer with the chosen formats: every file in the archive beside form and list, named
// on the entry form; refusals before anything is written; the notes; the command line.
#include "Basisfall.h"
#include "support/Programmverzeichnis.h"
#include "cli/Cli.h"
#include "support/TestSupport.h"
#include "core/details/Wettkampfdetails.h"
#include "core/formats/Meldeliste.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/transfer/Transfer.h"

#include <QDir>
#include <QProcess>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace zr;
using namespace zr::test;

namespace {

using F = Exportformat;
}

// GoogleTest finds PrintTo through the namespace of the argument's type, so it must stand in the
// same one as QString, outside the unnamed namespace. The two macros keep that true for a Qt built
// with a namespace of its own. Without it, a failed comparison would not show strings as readable
// text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Runs the unzip program of the system and gives its standard output as text, waiting at most 30
// seconds. A caller that needs the exit code passes a place for it.
QString unzip(const QStringList& args, int* rc = nullptr) {
    QProcess p;
    p.start(QStringLiteral("unzip"), args);
    p.waitForFinished(30000);
    if (rc)
        *rc = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The names in the archive, in the order they are stored in. The tests rely on that order when
// they pick a file by its position.
QStringList eintraege(const QString& archiv) {
    int rc = -1;
    // With -Z1 unzip prints one bare name per line, without heading or totals, so splitting at the
    // line ends is enough.
    const QString out = unzip({QStringLiteral("-Z1"), archiv}, &rc);
    EXPECT_EQ(rc, 0);
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The content of one file in the archive. The bytes are returned as they are and not turned into
// text, because the readers and the byte searches in the tests need them unchanged.
QByteArray eintrag(const QString& archiv, const QString& name) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archiv, name});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// A program directory for one test, built from the given case and bound in English because the
// tests look for English texts. The temporary directory is a member, so it exists before the
// constructor's body uses its path and goes away with the object.
struct Verzeichnis {
    std::unique_ptr<QTemporaryDir> dir = tempDir();
    explicit Verzeichnis(const QJsonObject& fall = basisfall()) {
        baueProgrammverzeichnis(dir->path(), fall);
        bindeProgramm(dir->path(), 'E');
    }
    QString pfad() const { return dir->path(); }
    // QDir gives an empty list for a folder that does not exist. An empty result therefore means
    // "nothing written", whether or not the Export folder was made.
    QStringList export_() const { return QDir(pfad() + QStringLiteral("/Export")).entryList(QDir::Files); }
};

// One transfer as the program runs it, for the directory bound last. Without a confirmation
// callback the run goes on even if there are notes.
TransferErgebnis transfer(const QList<Exportformat>& formate, const Bestaetigung& bestaetige = {}) {
    TLaufDaten lauf;
    BereiteLaufVor(lauf);
    // Set after the preparation, so the test's choice replaces what that step left there. An empty
    // list hands the choice to the competition's details.
    lauf.Formate = formate;
    return FuehreTransferDurch(lauf, {}, {}, bestaetige);
}

// The file name without ending that the base case gives for Formats 7 and 8 and for Lenex. The
// Format 5 file is checked by its ending alone.
const QString kStamm = QStringLiteral("2025-10-05-Duesseld-SVBlauWeissKoeln-Me");

// The formats are asked for in a mixed order, yet the archive holds them as 5, 7, 8 and Lenex,
// followed by the entry form.
TEST(TransferFormate, AlleVierDateienImArchivUndAufDemMeldebogen) {
    Verzeichnis v;
    const TransferErgebnis e = transfer({F::Lenex, F::Dsv8, F::Dsv5, F::Dsv7});
    const QStringList namen = eintraege(e.archiv);
    // Guards the positions used below: four entry files, the form at position 4 and at least one
    // more file. With fewer the test ends here instead of reading past the list.
    ASSERT_GE(namen.size(), 6) << namen.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(namen[0].endsWith(QStringLiteral(".DSV")));
    EXPECT_EQ(namen.mid(1, 3), (QStringList{kStamm + QStringLiteral(".DSV7"), kStamm + QStringLiteral(".DSV8"),
                                            kStamm + QStringLiteral(".lef")}));
    EXPECT_TRUE(namen[4].startsWith(QStringLiteral("Meldebogen_-_")));
    EXPECT_EQ(e.eintraege, namen);
    // Only the archive stays.
    EXPECT_EQ(v.export_().size(), 1) << v.export_().join(QLatin1Char(' ')).toStdString();

    // The form is searched as raw bytes for the names of the four entry files. It must name each
    // one that travels with it.
    const QByteArray bogen = eintrag(e.archiv, namen[4]);
    for (const QString& n : namen.mid(0, 4))
        EXPECT_TRUE(bogen.contains(n.toLatin1())) << n.toStdString();

    // Reading the files back shows that they hold the base case's two swimmers and, in Format 8,
    // its relay team, and not merely that files of the right name exist.
    const GeleseneMeldeliste dsv8 = LeseDsvMeldeliste(eintrag(e.archiv, namen[2]), namen[2]);
    EXPECT_EQ(dsv8.personen.size(), 2);
    EXPECT_EQ(dsv8.staffeln.size(), 1);
    const GeleseneMeldeliste lenex = LeseLenexMeldeliste(eintrag(e.archiv, namen[3]), namen[3]);
    EXPECT_EQ(lenex.personen.size(), 2);
    // Lenex has no place for the officials' sections: the run says so.
    EXPECT_TRUE(e.hinweise.join(QLatin1Char('\n')).contains(QStringLiteral("Lenex has no place"))) << e.hinweise.join(QLatin1Char('\n')).toStdString();
}

// Both parts pass an empty list of formats. The first has no details file and falls back to Format
// 5; the second finds Format 8 in the details.
TEST(TransferFormate, DieWahlDesWettkampfsGiltOhneAngabe) {
    {
        // Without Details.ini the archive is today's: Format 5 alone.
        Verzeichnis v;
        const QStringList namen = eintraege(transfer({}).archiv);
        EXPECT_TRUE(namen[0].endsWith(QStringLiteral(".DSV")));
        EXPECT_TRUE(namen[1].startsWith(QStringLiteral("Meldebogen_-_")));
    }
    {
        Verzeichnis v;
        Wettkampfdetails d;
        d.formate = {F::Dsv8};
        // Has to be written before the transfer starts, since the run takes the choice from this
        // file when it is given no formats.
        schreibeDetails(v.pfad(), d);
        const QStringList namen = eintraege(transfer({}).archiv);
        EXPECT_EQ(namen[0], kStamm + QStringLiteral(".DSV8"));
        EXPECT_TRUE(namen[1].startsWith(QStringLiteral("Meldebogen_-_")));
    }
}

// Of the two formats asked for, only Format 8 is stopped by the semicolon, but the whole run is
// refused and no Lenex file is made either. The same directory then goes through with Lenex alone.
TEST(TransferFormate, UngueltigesStopptVorDemErstenByte) {
    QJsonObject fall = basisfall();
    setze(fall, "verein", "name", QStringLiteral("SV Nord; Abt. Schwimmen"));
    Verzeichnis v(fall);
    try {
        transfer({F::Lenex, F::Dsv8});
        FAIL() << "no refusal";
    } catch (const IoFehler& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("nothing has been written"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("record 1, field Vereinsname"))) << e.text().toStdString();
    }
    // Checked after the refusal, so that a file left half finished would show up here.
    EXPECT_TRUE(v.export_().isEmpty()) << v.export_().join(QLatin1Char(' ')).toStdString();
    // Lenex alone carries the semicolon.
    EXPECT_NO_THROW(transfer({F::Lenex}));
}

TEST(TransferFormate, HinweiseFragenUndAusgeschlosseneMeldungenFehlenNurInDenNeuenDateien) {
    QJsonObject fall = basisfall();
    // Hans (M) in the women's event 2: Format 5 writes it as stored, the new formats leave it out.
    setze(fall, "schwimmer", 1, "starts", QJsonArray{QJsonArray{1, QStringLiteral(" 0:59,99")}, QJsonArray{2, QStringLiteral(" 0:40,00")}});
    Verzeichnis v(fall);
    QStringList gefragt;
    // The callback gets the notes before anything is written and decides: false ends the run with
    // abgebrochen set and an empty Export folder. It keeps the notes for the checks below.
    const TransferErgebnis nein = transfer({F::Dsv5, F::Dsv8}, [&](const QStringList& h) {
        gefragt = h;
        return false;
    });
    EXPECT_TRUE(nein.abgebrochen);
    EXPECT_TRUE(v.export_().isEmpty());
    // Exactly one note, because Lenex is not chosen and its remark on the officials' sections does
    // not arise. It also keeps the index below within the list.
    ASSERT_EQ(gefragt.size(), 1);
    EXPECT_TRUE(gefragt[0].contains(QStringLiteral("EMeldung.Dat\", record 2, field Meldungen[2]"), Qt::CaseInsensitive)) << gefragt[0].toStdString();

    // The same run again, this time confirmed. The first run wrote nothing, so this one starts
    // from the same state.
    const TransferErgebnis ja = transfer({F::Dsv5, F::Dsv8}, [](const QStringList&) { return true; });
    ASSERT_FALSE(ja.abgebrochen);
    const QStringList namen = eintraege(ja.archiv);
    const QByteArray dsv5 = eintrag(ja.archiv, namen[0]);
    // Both entries stand in the Format 5 file, including the one for event 2 that the rules do not
    // admit.
    EXPECT_TRUE(dsv5.contains("STARTS:   1;  0:59,99;   2;  0:40,00;")) << dsv5.toStdString();
    const GeleseneMeldeliste dsv8 = LeseDsvMeldeliste(eintrag(ja.archiv, namen[1]), namen[1]);
    ASSERT_EQ(dsv8.personen.size(), 2);
    // In Format 8 only the entry for event 1 is left of the two. The swimmer himself stays in the
    // list.
    EXPECT_EQ(dsv8.personen[1].starts.size(), 1);
    EXPECT_TRUE(ja.hinweise.join(QLatin1Char('\n')).contains(QStringLiteral("left out")));
}

// What one run of the command line leaves behind: its exit code and the two streams, kept apart
// because the tests check which text goes where.
struct Aufruf {
    int rc = -1;
    QString out, err;
};

// Runs the command line inside the test process. The streams are flushed so that the strings are
// complete before they are returned, and the program state is reset so that the next call does not
// start from this one's directory or language.
Aufruf cli(const QStringList& args) {
    Aufruf a;
    QTextStream out(&a.out), err(&a.err);
    cli::Ausgabe io{out, err};
    a.rc = cli::run(args, io);
    out.flush();
    err.flush();
    G().zuruecksetzen();
    return a;
}

// Three stages on one directory: showing the details makes no file, setting them writes it, and a
// wrong value leaves it as it was.
TEST(Befehl, WettkampfangabenZeigenSetzenUndAblehnen) {
    Verzeichnis v;
    Aufruf a = cli({QStringLiteral("competition"), QStringLiteral("details"), v.pfad()});
    ASSERT_EQ(a.rc, 0) << a.err.toStdString();
    EXPECT_TRUE(a.out.contains(QStringLiteral("town: Düsseldorf (default: the town of the entry address)\n"))) << a.out.toStdString();
    EXPECT_TRUE(a.out.contains(QStringLiteral("course: 25 (default)\ntiming: HANDZEIT (default)\ndirect debit: no (default)\n")));
    EXPECT_FALSE(QFile::exists(v.pfad() + QStringLiteral("/Details.ini")));

    // The timing and the nation are given in small letters and expected in capitals: "automatisch"
    // is stored as AUTOMATISCH, "aut" as AUT.
    a = cli({QStringLiteral("competition"), QStringLiteral("details"), v.pfad(), QStringLiteral("--town"), QStringLiteral("Köln"),
             QStringLiteral("--course"), QStringLiteral("50"), QStringLiteral("--timing"), QStringLiteral("automatisch"),
             QStringLiteral("--direct-debit"), QStringLiteral("yes"), QStringLiteral("--nation"), QStringLiteral("aut")});
    ASSERT_EQ(a.rc, 0) << a.err.toStdString();
    const auto d = leseDetails(v.pfad());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->ort, QStringLiteral("Köln"));
    EXPECT_EQ(d->bahnlaenge, QStringLiteral("50"));
    EXPECT_EQ(d->zeitmessung, QStringLiteral("AUTOMATISCH"));
    EXPECT_TRUE(d->lastschrift);
    EXPECT_EQ(d->nation, QStringLiteral("AUT"));
    EXPECT_TRUE(a.out.contains(QStringLiteral("town: Köln\n")));

    // The state after the valid call, against which the file is compared once all the wrong calls
    // are through.
    const QByteArray vorher = readAll(v.pfad() + QStringLiteral("/Details.ini"));
    // Each pair has one option with a value it does not take. "ja" fails where "yes" was taken
    // above, and the town fails over its semicolon.
    for (const QStringList& falsch : {QStringList{QStringLiteral("--course"), QStringLiteral("42")},
                                      QStringList{QStringLiteral("--timing"), QStringLiteral("STOPPUHR")},
                                      QStringList{QStringLiteral("--direct-debit"), QStringLiteral("ja")},
                                      QStringList{QStringLiteral("--town"), QStringLiteral("Köln; Nord")},
                                      QStringList{QStringLiteral("--nation"), QStringLiteral("Germany")}}) {
        // Exit code 2 stands for a wrong argument, and the message must name the option concerned,
        // the first string of the pair.
        a = cli(QStringList{QStringLiteral("competition"), QStringLiteral("details"), v.pfad()} + falsch);
        EXPECT_EQ(a.rc, 2) << falsch.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(a.err.contains(falsch[0])) << a.err.toStdString();
    }
    EXPECT_EQ(readAll(v.pfad() + QStringLiteral("/Details.ini")), vorher);
}

// Four calls on one directory: a transfer with notes, one stopped by its notes, one without notes
// and one with an unknown format.
TEST(Befehl, TransferMitFormaten) {
    Verzeichnis v;
    Aufruf a = cli({QStringLiteral("transfer"), v.pfad(), QStringLiteral("--language"), QStringLiteral("E"),
                    QStringLiteral("--declare"), QStringLiteral("--formats"), QStringLiteral("8,lenex")});
    ASSERT_EQ(a.rc, 0) << a.err.toStdString();
    // The files are listed on standard output, while the notes go to the error stream and do not
    // change the exit code of 0.
    EXPECT_TRUE(a.out.contains(QStringLiteral("  ") + kStamm + QStringLiteral(".DSV8\n  ") + kStamm + QStringLiteral(".lef\n")))
        << a.out.toStdString();
    EXPECT_TRUE(a.err.contains(QStringLiteral("Lenex has no place"))) << a.err.toStdString();

    // With --stop-at-notes the same notes stop the run before anything is written; without
    // notes the option changes nothing.
    ASSERT_EQ(v.export_().size(), 1);
    // The folder holds exactly one file at this point, so the first name is the archive.
    const QString archiv = v.pfad() + QStringLiteral("/Export/") + v.export_().first();
    const QByteArray vorher = readAll(archiv);
    // Kept as well, because a stopped run must leave Archiv.txt unchanged along with the archive.
    const QByteArray vermerk = readAll(v.pfad() + QStringLiteral("/Archiv.txt"));
    a = cli({QStringLiteral("transfer"), v.pfad(), QStringLiteral("--language"), QStringLiteral("E"), QStringLiteral("--declare"),
             QStringLiteral("--formats"), QStringLiteral("lenex"), QStringLiteral("--stop-at-notes")});
    // Exit code 4 tells a caller that the notes stopped the run, apart from 0 for a finished
    // transfer and 2 for a wrong argument.
    EXPECT_EQ(a.rc, 4) << a.err.toStdString();
    EXPECT_TRUE(a.err.contains(QStringLiteral("Lenex has no place"))) << a.err.toStdString();
    EXPECT_TRUE(a.err.contains(QStringLiteral("Nothing has been written"))) << a.err.toStdString();
    EXPECT_TRUE(a.out.isEmpty()) << a.out.toStdString();
    EXPECT_EQ(v.export_().size(), 1);
    EXPECT_EQ(readAll(archiv), vorher);
    EXPECT_EQ(readAll(v.pfad() + QStringLiteral("/Archiv.txt")), vermerk);
    // Format 5 alone brings no notes here, so the option has nothing to stop at and the transfer
    // runs through.
    a = cli({QStringLiteral("transfer"), v.pfad(), QStringLiteral("--language"), QStringLiteral("E"), QStringLiteral("--declare"),
             QStringLiteral("--formats"), QStringLiteral("5"), QStringLiteral("--stop-at-notes")});
    EXPECT_EQ(a.rc, 0) << a.err.toStdString();

    // One unknown entry refuses the whole list although 8 is valid, and the message quotes only
    // the faulty part.
    a = cli({QStringLiteral("transfer"), v.pfad(), QStringLiteral("--language"), QStringLiteral("E"),
             QStringLiteral("--declare"), QStringLiteral("--formats"), QStringLiteral("8,9")});
    EXPECT_EQ(a.rc, 2);
    EXPECT_TRUE(a.err.contains(QStringLiteral("--formats takes 5, 7, 8 and lenex, not \"9\""))) << a.err.toStdString();
}

} // namespace
