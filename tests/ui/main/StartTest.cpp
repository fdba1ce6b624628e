// The start-up of the main screen over real program directories, with an injected clock.
#include "support/Dialogprotokoll.h"
#include "support/Hinweisprotokoll.h"
#include "support/TestSupport.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Wechselprotokoll.h"
#include "core/main/Win1252.h"
#include "ui/main/BildSchalter.h"
#include "ui/main/Skalierung.h"
#include "ui/main/Symbole.h"
#include "ui/main/TAboutBoxTrans.h"
#include "ui/main/THauptbildschirm.h"
#include "ui/main/THinweisTrans.h"
#include "ui/main/TTitelbildschirm.h"
#include "ui/main/Version.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

using namespace zr;
using namespace Qt::StringLiterals;
using Start = THauptbildschirm::Start;

namespace {
// The organiser's files that fuelle() copies from the small-club fixture. Club files such as
// EMeldung.Dat are not among them, so a test that needs one must add it itself.
const QStringList kOrganisator = {u"Veranst.Tit"_s, u"WkTitel.dat"_s, u"MeldGeld.dat"_s, u"m_Verein.dat"_s};

// A program directory at `pfad`: the organiser's files of small-club, the program and help files.
void fuelle(const QString& pfad) {
    // Expects a directory without these files, because QFile::copy refuses to overwrite. A failing
    // QVERIFY in here only leaves fuelle(): the failure is recorded, but the calling test runs on.
    QDir().mkpath(pfad);
    const QString quelle = test::fixturesDir() + QStringLiteral("/small-club/");
    for (const QString& n : kOrganisator) {
        QVERIFY(QFile::copy(quelle + n, pfad + u'/' + n));
        // The tests cut, rename and overwrite these copies, so the owner gets write access
        // whatever permissions the fixture files carry.
        QFile::setPermissions(pfad + u'/' + n, QFile::ReadOwner | QFile::WriteOwner);
    }
    test::writeAll(pfad + QStringLiteral("/Zoriroda"), "program");
    for (const QString& h : {u"Trans-D.hlp"_s, u"Trans-E.hlp"_s, u"Trans-F.hlp"_s})
        test::writeAll(pfad + u'/' + h, "<html></html>");
}

// A directory below `basis` whose path has exactly `laenge` characters.
QString pfadDerLaenge(const QString& basis, int laenge) {
    // One character goes to the separator. With a base of 20 characters and a wanted length of 68,
    // 68 - 20 - 1 = 47 letters are appended. A base that is already too long gives a negative
    // count and therefore an empty name, which the caller notices by comparing the size.
    const int rest = laenge - int(basis.size()) - 1;
    return basis + u'/' + QString(rest, QLatin1Char('p'));
}

// A clock on which six seconds pass between any two looks at it: the start-up outlasts the title.
class LangsameUhr final : public Uhr {
public:
    // The sum is returned after the addition, so the first look gives 6000 and the second 12000.
    // m_now is mutable because ticks() is const in the interface.
    qint64 ticks() const override { return m_now += 6000; }
    // Only adds up the requested time and leaves m_now alone, so a test can tell whether the
    // start-up asked to wait at all.
    void schlafe(qint64 ms) override { m_geschlafen += ms; }
    mutable qint64 m_now = 0;
    qint64 m_geschlafen = 0;
};

// What one message dialog showed, copied out while it was open so that a test can compare it
// afterwards. symbol is the object name of the visible icon, or empty if there was none.
struct Meldung {
    QString text;
    QString titel;
    QStringList knoepfe;
    QString symbol;
};

// The permanent forms of the start-up, as the program entry creates them.
struct Programm {
    // haupt is handed the addresses of the forms below it, and the callbacks capture `this`, so a
    // Programm has to stay where it was built.
    THauptbildschirm haupt;
    THinweisTrans hinweis;
    TAboutBoxTrans about;
    TTitelbildschirm titel;
    QList<Meldung> meldungen;
    test::Dialogprotokoll hinweise;
    // The exit code given to the quit callback; -1 means that the callback never ran.
    int beendet = -1;

    // Only wires the forms together; the start-up itself runs when a test calls
    // haupt.FormActivate(). The default font list lacks Arial but contains Liberation Sans, which
    // the start-up accepts without a message.
    explicit Programm(const QString& dir, QStringList schriften = {QStringLiteral("DejaVu Sans"),
                                                                    QStringLiteral("Liberation Sans")}) {
        hinweis.installieren();
        haupt.setzeHinweisTrans(&hinweis);
        haupt.setzeAboutBox(&about);
        haupt.setzeTitelbildschirm(&titel);
        haupt.setzeAktuellesVerzeichnis(dir);
        haupt.setzeSchriftfamilien([schriften] { return schriften; });
        // Replaces the real end of the program with a note of the exit code, so that the test
        // survives a refused start and can inspect the forms.
        haupt.setzeBeenden([this](int c) { beendet = c; });
        // The recorder answers; what the real dialog shows besides its text is kept here.
        hinweise.ansehen([this](THinweisTrans& d) {
            Meldung m{d.text(), d.windowTitle(), {}, d.sichtbaresSymbol() ? d.sichtbaresSymbol()->objectName() : u""_s};
            for (ArtSchalter* s : d.sichtbareSchalter())
                m.knoepfe << s->text();
            meldungen << m;
        });
    }
    // isVisibleTo() asks whether the widget would be seen if haupt were shown, so the answer does
    // not depend on the window being on the screen. A name without a widget also gives false, so a
    // check for "hidden" holds for an absent widget too.
    bool sichtbar(const QString& name) const {
        auto* w = haupt.findChild<QWidget*>(name);
        return w && w->isVisibleTo(&haupt);
    }
    // Gives null for an unknown name, and the tests dereference the result directly, so the names
    // must match the object names exactly.
    QWidget* w(const QString& name) const { return haupt.findChild<QWidget*>(name); }
};

// Visible exactly when the start-up has completed and no language has been chosen yet.
const QStringList kFlaggen = {u"PanelExit"_s, u"PanelDeutsch"_s, u"PanelEnglisch"_s, u"PanelFranzoesisch"_s,
                                u"LabelDeutsch"_s, u"LabelEnglisch"_s, u"LabelFranzoesisch"_s};
// Still hidden after the start-up, whether it succeeded or ended. Choosing a flag is what brings
// up PanelVerein, as flaggenklick() checks.
const QStringList kVerborgen = {u"AnzeigeVeranstaltung"_s, u"PanelInfo"_s, u"PanelVerein"_s, u"PanelMeldungen"_s,
                                  u"PanelStaffel"_s, u"PanelKari"_s, u"PanelVuvedaze"_s};
} // namespace

// Stands in for the desktop's browser and mail program.
class UrlFaenger : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // Called by its name, "fange", through QDesktopServices::setUrlHandler, so it must remain a
    // slot with this name and a single QUrl parameter.
    void fange(const QUrl& u) { urls << u; }
};

// Runs the start-up again and again over freshly filled temporary directories and checks what the
// user would see. The usual path is fuelle(), some damage to the directory, a test clock, a
// Programm, then FormActivate(), after which the state, the recorded messages and the widgets are
// compared. Clock and screen size must be set before the Programm is built. QTest calls init() and
// cleanup() around each data row, so the global state and screen size of one row do not reach the
// next.
class StartTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        // The start-up leaves its results in the global state, such as Sprache and
        // Programmverzeichnis. Without the reset, a row expecting an unset language would see the
        // 'E' left by an earlier message.
        G().zuruecksetzen();
        setzeBildschirmgroesse(QSize(640, 480));
    }
    // QTest calls this even when a comparison has failed, so a size set by skalierung() does not
    // outlive its row.
    void cleanup() { setzeBildschirmgroesse(QSize()); }

    // Each row removes files, stretches the path or changes the font list, and states the one
    // message expected, or none. A refused start has exit code 1 and no waiting time; a completed
    // one keeps -1 and waits 5000 ms for the title screen.
    void meldungen_data() {
        QTest::addColumn<QStringList>("fehlen");
        QTest::addColumn<int>("laenge"); // 0: the temporary directory itself
        QTest::addColumn<QStringList>("schriften");
        QTest::addColumn<QString>("meldung"); // %1: the directory
        QTest::addColumn<int>("zustand");
        QTest::addColumn<int>("beendet");
        QTest::addColumn<qint64>("geschlafen");
        const QStringList normal = {u"DejaVu Sans"_s, u"Liberation Sans"_s};
        // The names of the missing files follow this beginning, separated by two spaces and closed
        // by three spaces and a bracket, as in "(  Trans-F.hlp  WkTitel.dat   )".
        const QString fehlt = QStringLiteral("Directory of Zoriroda\nwas not found correctly !\n\n( %1 )\n(  ");
        QTest::newRow("everything there") << QStringList{} << 0 << normal << QString() << int(Start::Fertig) << -1
                                          << qint64(5000);
        QTest::newRow("program file missing")
            << QStringList{u"Zoriroda"_s} << 0 << normal << fehlt + u"Zoriroda   )"_s << int(Start::Beendet) << 1
            << qint64(0);
        QTest::newRow("French help and event table missing")
            << QStringList{u"Trans-F.hlp"_s, u"WkTitel.dat"_s} << 0 << normal << fehlt + u"Trans-F.hlp  WkTitel.dat   )"_s
            << int(Start::Beendet) << 1 << qint64(0);
        // The file is removed as m_Verein.dat but reported as m-Verein.dat. The expected texts are
        // therefore written out and not built from the list of removed files.
        QTest::newRow("club file listed with its odd spelling")
            << QStringList{u"m_Verein.dat"_s} << 0 << normal << fehlt + u"m-Verein.dat   )"_s << int(Start::Beendet) << 1
            << qint64(0);
        // Also fixes the order in which missing files are listed. This text has 162 characters
        // plus the directory, so the cut at 255 in meldungen() takes effect only for directories
        // longer than 93 characters.
        QTest::newRow("another directory: everything missing")
            << QStringList{u"Zoriroda"_s, u"Trans-D.hlp"_s, u"Trans-E.hlp"_s, u"Trans-F.hlp"_s, u"m_Verein.dat"_s, u"MeldGeld.dat"_s,
                           u"Veranst.Tit"_s, u"WkTitel.dat"_s}
            << 0 << normal
            << fehlt + u"Zoriroda  Trans-D.hlp  Trans-E.hlp  Trans-F.hlp  m-Verein.dat  MeldGeld.dat  Veranst.Tit  WkTitel.dat   )"_s
            << int(Start::Beendet) << 1 << qint64(0);
        // Together with the next row this pins the limit: 68 characters are accepted, 69 are
        // refused.
        QTest::newRow("path of 68 characters starts")
            << QStringList{} << 68 << normal << QString() << int(Start::Fertig) << -1 << qint64(5000);
        QTest::newRow("path of 69 characters ends")
            << QStringList{} << 69 << normal
            << QStringLiteral("Path of Zoriroda\nis too long !\n\n( %1 )\nPlease choose a shorter Pathname.")
            << int(Start::Beendet) << 1 << qint64(0);
        // Both faults are present, yet only one message is expected, so the start-up must end at
        // the missing file without going on to the path check.
        QTest::newRow("missing files are reported before the long path")
            << QStringList{u"Veranst.Tit"_s} << 69 << normal << fehlt + u"Veranst.Tit   )"_s << int(Start::Beendet) << 1
            << qint64(0);
        // The only message in this table that does not end the start: the state is still Fertig
        // and the title screen gets its full time.
        QTest::newRow("no Arial: message, then the start-up goes on")
            << QStringList{} << 0 << QStringList{u"DejaVu Sans"_s}
            << QStringLiteral("The Windows-Font ARIAL was not found.\n\nPlease install this font.")
            << int(Start::Fertig) << -1 << qint64(5000);
        QTest::newRow("Arial itself, any case") << QStringList{} << 0 << QStringList{u"ARIAL"_s} << QString()
                                                << int(Start::Fertig) << -1 << qint64(5000);
    }

    void meldungen() {
        QFETCH(QStringList, fehlen);
        QFETCH(int, laenge);
        QFETCH(QStringList, schriften);
        QFETCH(QString, meldung);
        QFETCH(int, zustand);
        QFETCH(int, beendet);
        QFETCH(qint64, geschlafen);

        auto tmp = test::tempDir();
        const QString dir = laenge ? pfadDerLaenge(tmp->path(), laenge) : tmp->path();
        // Catches a temporary directory too long for the wanted length, which would otherwise test
        // the wrong side of the limit.
        if (laenge)
            QCOMPARE(dir.size(), laenge);
        fuelle(dir);
        for (const QString& f : fehlen)
            QVERIFY(QFile::remove(dir + u'/' + f));
        // Declared before the Programm so that the whole start-up runs on this clock, and kept
        // until the slept time has been compared.
        test::UhrEinsatz uhr;
        Programm p(dir, schriften);
        p.haupt.FormActivate();

        QCOMPARE(int(p.haupt.startzustand()), zustand);
        QCOMPARE(p.beendet, beendet);
        QCOMPARE(uhr.uhr.geschlafen(), geschlafen);
        // Without a message the language stays unset until a flag is clicked. A message switches
        // it to 'E', and it stays so even in the Arial row, where the start-up continues.
        if (meldung.isEmpty()) {
            QCOMPARE(p.meldungen.size(), 0);
            QCOMPARE(G().Sprache, char(0));
        } else {
            QCOMPARE(p.meldungen.size(), 1);
            // arg() is used only where the text has a %1, because QString::arg() warns about a
            // missing placeholder. The dialog text holds at most 255 characters, so the expected
            // text is cut to the same length.
            QCOMPARE(p.meldungen[0].text, (meldung.contains(u"%1"_s) ? meldung.arg(dir) : meldung).left(255));
            // The start-up messages are English errors with one OK button.
            QCOMPARE(p.meldungen[0].titel, QStringLiteral("Error"));
            QCOMPARE(p.meldungen[0].knoepfe, QStringList{u"OK"_s});
            QCOMPARE(p.meldungen[0].symbol, QStringLiteral("Hand"));
            QCOMPARE(G().Sprache, 'E');
        }
        for (const QString& n : kFlaggen)
            QCOMPARE(p.sichtbar(n), zustand == int(Start::Fertig));
        for (const QString& n : kVerborgen)
            QVERIFY(!p.sichtbar(n));
        QVERIFY(!p.titel.isVisible());
        // The program directory is set only after the checks have passed, so a refused start must
        // leave it empty.
        if (zustand != int(Start::Fertig))
            QVERIFY(G().Programmverzeichnis.isEmpty()); // nothing bound, nothing opened
    }

    // Follows one undisturbed start to its end: prompts, panels, competition display, title screen
    // and cursor, and then a second activation.
    void erfolgreicherStart() {
        auto tmp = test::tempDir();
        fuelle(tmp->path());
        test::UhrEinsatz uhr;
        Programm p(tmp->path());
        p.haupt.FormActivate();
        QCOMPARE(p.haupt.startzustand(), Start::Fertig);
        QCOMPARE(G().Programmverzeichnis, tmp->path());
        QCOMPARE(qobject_cast<QLabel*>(p.w(u"LabelDeutsch"_s))->text(),
                 QStringLiteral("Bitte klicken Sie auf die deutsche Fahne."));
        QCOMPARE(qobject_cast<QLabel*>(p.w(u"LabelEnglisch"_s))->text(), QStringLiteral("Please click on the Union Jack."));
        QCOMPARE(qobject_cast<QLabel*>(p.w(u"LabelFranzoesisch"_s))->text(),
                 QStringLiteral("Cliquez sur la tricolore, s.v.p."));
        for (int i = 1; i <= 17; ++i)
            QVERIFY(p.sichtbar(QStringLiteral("Panel%1").arg(i)));
        // The competition display: title line 1, the date range, title line 2 (hidden until a language).
        const QStringList zeilen = p.haupt.anzeigeZeilen();
        QCOMPARE(zeilen.size(), 3);
        // The header record holds its text in code page 1252, so it is converted before it is
        // compared with the displayed line.
        QCOMPARE(zeilen[0], ausCp1252(G().VeranstSatz.Titelzeile1()));
        QCOMPARE(zeilen[2], ausCp1252(G().VeranstSatz.Titelzeile2()));
        QVERIFY(!zeilen[0].isEmpty());
        // Checks only the form of the range, such as "01.02.2003  -  04.05.2006" with two spaces
        // on each side of the hyphen, so the test does not depend on the dates in the fixture.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}  -  \\d\\d\\.\\d\\d\\.\\d{4}$"))
                    .match(zeilen[1])
                    .hasMatch());
        // The title screen: shown from tick 1000, closed after at least 5000 ms.
        QCOMPARE(p.titel.Startzeit, qint64(1000));
        QCOMPARE(p.titel.titelzeilen(), (QStringList{u"KWB-Zoriroda"_s, u"für Windows"_s}));
        // The clock stands at 6000 after the start, so the start-up waited exactly for the rest of
        // the five seconds and no longer.
        QCOMPARE(uhr.uhr.ticks() - p.titel.Startzeit, qint64(5000));
        QVERIFY(!p.titel.isVisible());
        QCOMPARE(p.haupt.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(p.haupt.windowTitle(), QStringLiteral("KWB-Zoriroda"));
        // Activation again (focus back after a dialog) does not start again.
        p.haupt.FormActivate();
        // A second start would have waited again and brought the sum to 10000.
        QCOMPARE(uhr.uhr.geschlafen(), qint64(5000));
    }

    // A crash left the header backed up and its replacement beside it: the start-up finishes the
    // replacement before it looks for the files, says so, and goes on.
    void unterbrochenesErsetzenWirdVollendet() {
        auto tmp = test::tempDir();
        fuelle(tmp->path());
        const QString kopf = tmp->filePath(u"Veranst.Tit"_s);
        const QByteArray neu = test::readAll(kopf);
        // Veranst.Tit itself is now gone. If the start-up looked for its files first, it would
        // report this one as missing and end.
        QVERIFY(QFile::rename(kopf, kopf + u".zr-alt"_s));
        test::writeAll(kopf + u".zr-neu"_s, neu);
        Wechselprotokoll plan;
        // The log entry names the file and carries the checksum of its new contents, computed from
        // the same bytes that were just written to the .zr-neu file.
        plan.neu.push_back({u"Veranst.Tit"_s, true, Wechselprotokoll::pruefsumme(neu)});
        test::writeAll(tmp->filePath(QString::fromLatin1(kWechselprotokoll)), plan.kodiere());
        test::UhrEinsatz uhr;
        Programm p(tmp->path());
        p.haupt.FormActivate();
        QCOMPARE(p.haupt.startzustand(), Start::Fertig);
        QCOMPARE(p.meldungen.size(), 1);
        QCOMPARE(p.meldungen[0].text,
                 QStringLiteral("Replacing the competition files in \"%1\" had been cut off (program killed or power "
                                "loss).\nIt is now finished: all the files are the new ones.")
                     .arg(tmp->path()));
        QCOMPARE(p.meldungen[0].knoepfe, QStringList{u"OK"_s});
        QCOMPARE(test::readAll(kopf), neu);
        // No backup, replacement or log may remain. QDir::Hidden is needed because names beginning
        // with a dot would otherwise be left out of the list and go unnoticed.
        QCOMPARE(QDir(tmp->path()).entryList({u"*.zr-*"_s}, QDir::Files | QDir::Hidden), QStringList());
    }

    // If loading alone takes longer than the title screen must stay, no waiting time may be added.
    // LangsameUhr moves on by 6000 ms per look, which is already more than 5000.
    void langsamerStartWartetNicht() {
        auto tmp = test::tempDir();
        fuelle(tmp->path());
        LangsameUhr u;
        setzeUhr(&u);
        Programm p(tmp->path());
        p.haupt.FormActivate();
        // The clock is a local object, so it is withdrawn before the comparisons: a failing
        // QCOMPARE leaves the function at once and would skip a later reset.
        setzeUhr(nullptr);
        QCOMPARE(p.haupt.startzustand(), Start::Fertig);
        QCOMPARE(u.m_geschlafen, qint64(0));
    }

    void nurSatz0ImWettkampfTitel() {
        auto tmp = test::tempDir();
        fuelle(tmp->path());
        QFile f(tmp->path() + QStringLiteral("/WkTitel.dat"));
        // One record of the event table has 774 bytes, so this keeps record 0 and drops all the
        // events.
        QVERIFY(f.resize(774));
        QFile geld(tmp->path() + QStringLiteral("/MeldGeld.dat")); // the base fee only, as for no event
        QVERIFY(geld.resize(6));
        test::UhrEinsatz uhr;
        Programm p(tmp->path());
        p.haupt.FormActivate();
        // No event supplies a date here, and the display then shows a first date later than the
        // last one. value(1) gives an empty string if the line is absent, so the comparison fails
        // cleanly instead of asserting.
        QCOMPARE(p.haupt.anzeigeZeilen().value(1), QStringLiteral("31.12.3000  -  01.01.1800"));
    }

    // On a file system that distinguishes case, the start-up has to find these files by comparing
    // names without regard to it.
    void namenOhneRuecksichtAufGrossschreibung() {
        auto tmp = test::tempDir();
        fuelle(tmp->path());
        QVERIFY(QFile::rename(tmp->path() + u"/WkTitel.dat"_s, tmp->path() + u"/WKTITEL.DAT"_s));
        QVERIFY(QFile::rename(tmp->path() + u"/Veranst.Tit"_s, tmp->path() + u"/veranst.tit"_s));
        test::UhrEinsatz uhr;
        Programm p(tmp->path());
        p.haupt.FormActivate();
        QCOMPARE(p.haupt.startzustand(), Start::Fertig);
        QVERIFY(p.meldungen.isEmpty());
    }

    // Files that exist but cannot be used. Each row names the kind of damage through `groesse` and
    // lists the pieces the message must contain, so that the rest of its wording stays free.
    void unlesbareDateien_data() {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<int>("groesse"); // bytes kept; -1: the name is a directory; -2: slot 1 of record 2 set to 57;
                                          // -3: the file is another program's
        QTest::addColumn<QStringList>("imText");
        // The message has to give both the size found and the 614 bytes the header needs.
        QTest::newRow("empty header") << u"Veranst.Tit"_s << 0 << QStringList{u"Veranst.Tit"_s, u"0"_s, u"614"_s};
        QTest::newRow("short header") << u"Veranst.Tit"_s << 100
                                      << QStringList{u"Veranst.Tit"_s, u"100"_s, u"614"_s};
        QTest::newRow("event table cannot be opened") << u"WkTitel.dat"_s << -1
                                                      << QStringList{u"WkTitel"_s};
        // 5 * 774 - 1 = 3869 bytes: records 0 to 3 are complete and the fifth, counted as record
        // 4, has only 773 bytes.
        QTest::newRow("event table one byte short")
            << u"WkTitel.dat"_s << 5 * 774 - 1 << QStringList{u"WkTitel.dat"_s, u"incomplete record 4"_s};
        // 2 * 306 + 50 = 662 bytes: records 0 and 1 are whole, and 50 bytes of record 2 follow.
        QTest::newRow("half a swimmer at the end")
            << u"EMeldung.Dat"_s << 2 * 306 + 50 << QStringList{u"EMeldung.Dat"_s, u"incomplete record 2"_s};
        QTest::newRow("entry slot naming no event")
            << u"EMeldung.Dat"_s << -2
            << QStringList{u"EMeldung.Dat"_s, u"record 2 (Beispiel, Bernd), slot 1: event index 57"_s};
        QTest::newRow("competition details of another program")
            << u"Details.ini"_s << -3
            << QStringList{u"Details.ini"_s, u"line 1: not a Zoriroda competition details file"_s};
    }
    void unlesbareDateien() {
        QFETCH(QString, datei);
        QFETCH(int, groesse);
        QFETCH(QStringList, imText);
        auto tmp = test::tempDir();
        fuelle(tmp->path());
        const QString pfad = tmp->path() + u'/' + datei;
        // EMeldung.Dat is not copied by fuelle(), so it is fetched here before it is damaged. The
        // row with -3 writes its own contents and needs no fixture.
        if (!QFile::exists(pfad) && groesse != -3) // a club file, from the same club
            test::writeAll(pfad, test::readAll(test::fixturesDir() + u"/small-club/"_s + datei));
        QByteArray vorher;
        if (groesse == -3) {
            vorher = "[Details]\nOrt=Bonn\n";
            test::writeAll(pfad, vorher);
        } else if (groesse == -2) {
            // Record 2 starts at byte 612 and the slot lies 86 bytes into it, at 698. The two
            // bytes are 57 with the low byte first; the explicit length 2 keeps the zero byte,
            // which would otherwise end the string. The file size does not change, so only the
            // index is wrong.
            vorher = test::readAll(pfad).replace(2 * 306 + 86, 2, QByteArray("\x39\x00", 2));
            test::writeAll(pfad, vorher);
        } else if (groesse < 0) {
            // A directory under the file's name exists but cannot be opened as a file. There are
            // no bytes to compare afterwards, which is why the check for unchanged contents skips
            // this row.
            QVERIFY(QFile::remove(pfad));
            QVERIFY(QDir().mkdir(pfad));
        } else {
            vorher = test::readAll(pfad).left(groesse);
            test::writeAll(pfad, vorher);
        }
        // Read after the damage, so in the header rows this is the shortened header. The start-up
        // must not alter it, not even to repair it.
        const QByteArray kopf = test::readAll(tmp->path() + u"/Veranst.Tit"_s);
        test::UhrEinsatz uhr;
        Programm p(tmp->path());
        p.haupt.FormActivate();
        // Unlike a missing file, an unreadable one does not end the program: the state is
        // Lesefehler, the quit callback stays silent and the user leaves through PanelExit.
        QCOMPARE(p.haupt.startzustand(), Start::Lesefehler);
        QCOMPARE(p.meldungen.size(), 1);
        for (const QString& t : imText)
            QVERIFY2(p.meldungen[0].text.contains(t), qPrintable(p.meldungen[0].text));
        QCOMPARE(p.meldungen[0].titel, u"Error"_s);
        // No flags, but the program can still be ended; the title screen and wait cursor are gone.
        QVERIFY(p.sichtbar(u"PanelExit"_s));
        QVERIFY(!p.sichtbar(u"PanelDeutsch"_s));
        QVERIFY(!p.titel.isVisible());
        QCOMPARE(p.haupt.cursor().shape(), Qt::ArrowCursor);
        if (groesse != -1)
            QCOMPARE(test::readAll(pfad), vorher); // nothing changed
        QCOMPARE(test::readAll(tmp->path() + u"/Veranst.Tit"_s), kopf);
        QCOMPARE(p.beendet, -1);
    }

    // The factor from the screen, the message dialog's font and the main screen's controls.
    void skalierung_data() {
        // The expected values are those of 640x480 times the width ratio, with fractions cut off.
        // For 1024x768 the factor is 1.6: 544 becomes 870.4 and thus 870, and font size 8 becomes
        // 12.8 and thus 12. At 1280x1024 the factor is 2 in both directions, although the height
        // alone would give 2.13.
        QTest::addColumn<QSize>("bildschirm");
        QTest::addColumn<int>("hinweisSchrift");
        QTest::addColumn<QRect>("panelDeutsch");
        QTest::addColumn<QRect>("bildDeutsch");
        QTest::addColumn<QRect>("panelVerein");
        QTest::addColumn<int>("promptSchrift");
        QTest::newRow("640x480") << QSize(640, 480) << 8 << QRect(544, 88, 73, 49) << QRect(6, 7, 61, 35)
                                 << QRect(16, 88, 73, 49) << 10;
        QTest::newRow("800x600") << QSize(800, 600) << 10 << QRect(680, 110, 91, 61) << QRect(7, 8, 76, 43)
                                 << QRect(20, 110, 91, 61) << 12;
        QTest::newRow("1024x768") << QSize(1024, 768) << 12 << QRect(870, 140, 116, 78) << QRect(9, 11, 97, 56)
                                  << QRect(25, 140, 116, 78) << 16;
        QTest::newRow("1280x1024") << QSize(1280, 1024) << 16 << QRect(1088, 176, 146, 98) << QRect(12, 14, 122, 70)
                                   << QRect(32, 176, 146, 98) << 20;
    }
    void skalierung() {
        QFETCH(QSize, bildschirm);
        QFETCH(int, hinweisSchrift);
        QFETCH(QRect, panelDeutsch);
        QFETCH(QRect, bildDeutsch);
        QFETCH(QRect, panelVerein);
        QFETCH(int, promptSchrift);
        // Replaces the 640x480 from init() before any form exists, so that every form is built and
        // activated with the size of this row.
        setzeBildschirmgroesse(bildschirm);
        auto tmp = test::tempDir();
        fuelle(tmp->path());
        test::UhrEinsatz uhr;
        Programm p(tmp->path());
        p.haupt.FormActivate();
        QCOMPARE(p.hinweis.font().pointSize(), hinweisSchrift);
        QCOMPARE(p.w(u"PanelDeutsch"_s)->geometry(), panelDeutsch);
        // The geometry is relative to the parent, so the picture's position is measured from the
        // corner of its panel and scales by the same factor.
        QCOMPARE(p.w(u"Deutsch"_s)->geometry(), bildDeutsch);
        QCOMPARE(p.w(u"PanelVerein"_s)->geometry(), panelVerein);
        QCOMPARE(p.w(u"LabelDeutsch"_s)->font().pointSize(), promptSchrift);
        QCOMPARE(p.w(u"AnzeigeVeranstaltung"_s)->font().pointSize(), promptSchrift);
    }

    // A flag is chosen by a click on its panel or picture; moving off it before releasing cancels.
    void flaggenklick_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("aufBild"); // pressed on the picture, else on the panel's border
        QTest::addColumn<QPoint>("loslassen"); // relative to the part pressed
        QTest::addColumn<char>("sprache");
        QTest::newRow("German picture") << u"PanelDeutsch"_s << true << QPoint(30, 17) << 'D';
        QTest::newRow("English panel border") << u"PanelEnglisch"_s << false << QPoint(2, 2) << 'E';
        // The release lies just outside the picture. Ending on the surrounding panel is not
        // enough: press and release must hit the same part.
        QTest::newRow("French picture, released on the panel border") << u"PanelFranzoesisch"_s << true
                                                                      << QPoint(-3, -3) << char(0);
        QTest::newRow("German picture, released far away") << u"PanelDeutsch"_s << true << QPoint(300, 200)
                                                            << char(0);
        QTest::newRow("English panel, released beside it") << u"PanelEnglisch"_s << false << QPoint(-5, 20)
                                                           << char(0);
    }
    void flaggenklick() {
        QFETCH(QString, panel);
        QFETCH(bool, aufBild);
        QFETCH(QPoint, loslassen);
        QFETCH(char, sprache);
        auto tmp = test::tempDir();
        fuelle(tmp->path());
        test::UhrEinsatz uhr;
        Programm p(tmp->path());
        p.haupt.FormActivate();
        auto* flagge = p.haupt.findChild<BildSchalter*>(panel);
        QVERIFY(flagge);
        // Without the cast the two branches would have different pointer types.
        QWidget* ziel = aufBild ? static_cast<QWidget*>(flagge->bild()) : flagge;
        // The first point lies near the middle of the picture, the second on the border, outside
        // the picture.
        QTest::mousePress(ziel, Qt::LeftButton, {}, aufBild ? QPoint(30, 17) : QPoint(2, 2));
        // Sent to the widget that was pressed, even if the point lies outside it, as Qt does with
        // a real mouse while the button is held.
        QTest::mouseRelease(ziel, Qt::LeftButton, {}, loslassen);
        QCOMPARE(G().Sprache, sprache);
        // The flag stays lowered only if it was chosen; a cancelled click must raise it again and
        // leave the prompts standing.
        QCOMPARE(flagge->gesenkt(), sprache != 0);
        QCOMPARE(p.sichtbar(u"LabelDeutsch"_s), sprache == 0); // the prompts go with the choice
        QCOMPARE(p.sichtbar(u"PanelVerein"_s), sprache != 0);
    }

    void titelUndInfo() {
        QCOMPARE(Versionstext(), QStringLiteral("4.1.00"));
        // Ties the function's result to the macro, so that a new version number has to be changed
        // in both.
        QCOMPARE(Versionstext(), QStringLiteral(ZR_VERSION_TEXT));
        QCOMPARE(Versionstext(12.5), QStringLiteral("12.5.00"));
        TTitelbildschirm t;
        QCOMPARE(t.versionszeile(), QStringLiteral("( Version 4.1.00 )"));
        QVERIFY(!t.isEnabled()); // takes no input
        QVERIFY(t.windowFlags() & Qt::WindowStaysOnTopHint);
        // Together with the disabled state, this lets the title screen appear without taking the
        // focus from another window.
        QVERIFY(t.testAttribute(Qt::WA_ShowWithoutActivating));
    }

    void aboutSprachen_data() {
        QTest::addColumn<char>("sprache");
        QTest::addColumn<QStringList>("texte"); // TabSheet2, Productname, Label4, Label10, SchalterHilfe
        QTest::newRow("D") << 'D' << QStringList{u"Dank"_s, u"KWB-Zoriroda für Windows"_s, u"Telefon:"_s,
                                                 u"Mit Rat und Tat halfen bei der Entwicklung:"_s, u"Hilfe"_s};
        QTest::newRow("E") << 'E' << QStringList{u"Thanks"_s, u"KWB-Zoriroda for Windows"_s, u"Telephone:"_s,
                                                 u"In word and deed helped during development:"_s, u"Help"_s};
        QTest::newRow("F") << 'F' << QStringList{u"merci"_s, u"KWB-Zoriroda pour Windows"_s, u"Téléfone:"_s,
                                                 u"Pour le développement ont pris fait et cause:"_s, u"Appui"_s};
        QTest::newRow("unset keeps the designed texts")
            << char(0) << QStringList{u"Dank"_s, u"KWB-Zoriroda für Windows"_s, u"Telefon:"_s,
                                      u"Mit Rat und Tat halfen bei der Entwicklung:"_s, u"Hilfe"_s};
    }
    void aboutSprachen() {
        QFETCH(char, sprache);
        QFETCH(QStringList, texte);
        TAboutBoxTrans a;
        G().Sprache = 'E';
        a.SetzeSprache(); // a language before, so that "unset" must leave the last one
        // The box above is already English, so the unset case uses a fresh one: SetzeSprache()
        // with language 0 must leave its designed German texts alone. Only the tab and the product
        // name are compared here.
        if (sprache == 0) {
            TAboutBoxTrans frisch;
            G().Sprache = 0;
            frisch.SetzeSprache();
            auto* tabs = frisch.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
            QCOMPARE(tabs->tabText(1), texte[0]);
            QCOMPARE(frisch.findChild<QLabel*>(QStringLiteral("Productname"))->text(), texte[1]);
            return;
        }
        G().Sprache = sprache;
        a.SetzeSprache();
        auto* tabs = a.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("Info"));
        QCOMPARE(tabs->tabText(1), texte[0]);
        QCOMPARE(a.findChild<QLabel*>(QStringLiteral("Productname"))->text(), texte[1]);
        QCOMPARE(a.findChild<QLabel*>(QStringLiteral("Label4"))->text(), texte[2]);
        QCOMPARE(a.findChild<QLabel*>(QStringLiteral("Label10"))->text(), texte[3]);
        QCOMPARE(a.findChild<QPushButton*>(QStringLiteral("SchalterHilfe"))->text(), texte[4]);
        QCOMPARE(a.findChild<QPushButton*>(QStringLiteral("SchalterOK"))->text(), QStringLiteral("OK"));
    }

    void aboutSeitenUndVerweise() {
        TAboutBoxTrans a;
        auto* tabs = a.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        // Selects the other page before showing, so that opening on "Info" must come from the show
        // itself and not from the initial state.
        tabs->setCurrentIndex(1);
        a.show();
        // The focus is checked below, so the window has to be on the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        // Opens on the page "Info" whatever was looked at last time, focus on OK.
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(a.findChild<QLabel*>(QStringLiteral("Version"))->text(), QStringLiteral("Version 4.1.00"));
        QCOMPARE(QApplication::focusWidget(), a.findChild<QPushButton*>(QStringLiteral("SchalterOK")));
        a.hide();
        // Repeats the check on a second showing, because the same box is opened again and again
        // and must return to the first page each time.
        tabs->setCurrentIndex(1);
        a.show();
        QCOMPARE(tabs->currentIndex(), 0);

        // The links go to the desktop's programs; our handlers stand in for them here.
        UrlFaenger f;
        // Handlers are registered for the whole process and refer to a local object. They are
        // removed before the first comparison, since a failing one would leave the function with
        // the handlers still set.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &f, "fange");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &f, "fange");
        QTest::mouseClick(a.findChild<QLabel*>(QStringLiteral("Label34")), Qt::LeftButton);
        QTest::mouseClick(a.findChild<QLabel*>(QStringLiteral("Label35")), Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(f.urls.size(), 2);
        // The order follows the two clicks: first the web page, then the mail.
        QCOMPARE(f.urls[0], QUrl(QStringLiteral("https://") + QStringLiteral(ZR_WEB_ADDRESS)));
        QCOMPARE(f.urls[1].toString(),
                 QStringLiteral("mailto:") + QStringLiteral(ZR_MAKER_MAIL) + QStringLiteral("?subject=KWB-SCHWIMM"));

        {
            // Records the help request instead of opening the help. The empty `gezeigt` shows that
            // no message came up along with it. The recorder ends with this block, before the box
            // is closed.
            test::Hinweisprotokoll hinweise;
            QTest::mouseClick(a.findChild<QPushButton*>(QStringLiteral("SchalterHilfe")), Qt::LeftButton);
            QCOMPARE(hinweise.hilfe, QStringList{u"Uebersicht"_s});
            QVERIFY(hinweise.gezeigt.empty());
        }
        QVERIFY(a.isVisible()); // help keeps the box open
        QTest::mouseClick(a.findChild<QPushButton*>(QStringLiteral("SchalterOK")), Qt::LeftButton);
        QVERIFY(!a.isVisible());
    }
};

// Creates the application object and runs the private slots in the order of their declaration. The
// .moc file has to be included because the Q_OBJECT classes are defined in a source file and not
// in a header.
QTEST_MAIN(StartTest)
#include "StartTest.moc"
