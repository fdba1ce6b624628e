// The transfer dialog's list of changes since the last submission.
#include "core/check/Einreichung.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/RecordFile.h"
#include "core/records/MeldungRecords.h"
#include "core/transfer/Transfer.h"
#include "support/Hinweisprotokoll.h"
#include "support/TestSupport.h"
#include "ui/transfer/TVuvedazeDialog.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTest>
#include <optional>
#include <QTimeZone>

using namespace zr;

// Works on real record files: init gives each test function and each data row its own directory,
// binds the program to it and starts a fresh message recorder. The tests change the files and the
// global state behind the dialog's back, then read what it shows.
class AenderungsanzeigeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::optional<test::Hinweisprotokoll> hinweise;

    QGroupBox* gruppe(TVuvedazeDialog& d) { return d.findChild<QGroupBox*>(QStringLiteral("GruppeAenderungen")); }
    QString memo(TVuvedazeDialog& d) {
        return d.findChild<QPlainTextEdit*>(QStringLiteral("MemoAenderungen"))->toPlainText();
    }
    // A transfer and its sending recorded at 13.05.2026 18:05 UTC.
    void eingereicht() {
        // The submission is recorded from the archive of a real transfer, because the dialog
        // compares the files with what was sent. The fixed time makes the heading predictable,
        // 13.05.2026 18:05.
        TLaufDaten lauf;
        BereiteLaufVor(lauf);
        const QString archiv = FuehreTransferDurch(lauf, {}, {}).archiv;
        HaengeEinreichungAn(dir->path() + QStringLiteral("/Einreichungen.log"),
                            EinreichungFuer(archiv, {QStringLiteral("a@b.c")}, {QStringLiteral("250 ok")},
                                            QDateTime(QDate(2026, 5, 13), QTime(18, 5), QTimeZone::utc())));
    }
    // The first entered time of the first swimmer becomes 0:59,99; returns its event index.
    void ersteZeitAendern() {
        Geoeffnet f(G().EinzelDatei, TEinzelmeldungRecord::Groesse);
        TEinzelmeldungRecord r = f->readAt<TEinzelmeldungRecord>(1);
        // Stops at the first slot with an event index above zero, so exactly one change can appear
        // in the list. The time is written eight characters wide with a leading blank, which the
        // list later shows without it.
        for (int i = 0; i < AnzahlMeldungen; ++i) {
            if (r.WkIndex(i) > 0) {
                r.setMeldezeit(i, " 0:59,99");
                break;
            }
        }
        f->writeAt(1, r);
    }

private Q_SLOTS:
    void init() {
        dir = test::tempDir(QStringLiteral("small-club"));
        test::bindeProgramm(dir->path(), 'D');
        hinweise.emplace();
    }
    // Qt Test calls this after a failed test too, so the recorder ends with the test that started
    // it.
    void cleanup() { hinweise.reset(); }

    // The height of 454 is the size without the list; with a submission the dialog is 120 units
    // taller.
    void ohneEinreichungNichtsUndDieEntworfeneGroesse() {
        TVuvedazeDialog d;
        d.show();
        QVERIFY(!gruppe(d)->isVisible());
        QCOMPARE(d.size(), QSize(513, 454));
    }

    void mitEinreichungDieListeUnterDenKnoepfen_data() {
        QTest::addColumn<int>("zaehler");
        QTest::newRow("640x480") << 640;
        QTest::newRow("1280x1024") << 1280;
    }
    void mitEinreichungDieListeUnterDenKnoepfen() {
        QFETCH(int, zaehler);
        // The scale is a fraction held in global state and has to be set before Scalieren reads
        // it: 640/640 keeps the size, 1280/640 doubles it.
        G().ScalierZaehler = zaehler;
        G().ScalierNenner = 640;
        eingereicht();
        TVuvedazeDialog d;
        d.Scalieren();
        d.show();
        QVERIFY(gruppe(d)->isVisible());
        QCOMPARE(memo(d), QStringLiteral("seit Ihrer Meldung vom 13.05.2026 18:05\nkeine Änderungen"));
        // For 640 this is 513 x 574, for 1280 it is 1026 x 1148.
        QCOMPARE(d.size(), QSize(513 * zaehler / 640, 574 * zaehler / 640));
        QVERIFY(gruppe(d)->geometry().top() >= d.findChild<QGroupBox*>(QStringLiteral("GruppeOK"))->geometry().bottom());

        ersteZeitAendern();
        d.hide();
        d.show(); // every opening reads the files again
        const QStringList z = memo(d).split(QLatin1Char('\n'));
        // One heading and one change: the line saying that nothing changed has to go once there is
        // something to list.
        QCOMPARE(z.size(), 2);
        QVERIFY2(z.at(1).startsWith(QStringLiteral("Zeit geändert: ")) && z.at(1).contains(QStringLiteral(": 0:59,99 statt ")),
                 qPrintable(z.at(1)));

        // The language is switched while the dialog is hidden, so the next show alone must bring
        // the French wording.
        G().Sprache = 'F';
        d.hide();
        d.show();
        QVERIFY2(memo(d).startsWith(QStringLiteral("depuis votre envoi du 13.05.2026 18:05\ntemps modifié : ")),
                 qPrintable(memo(d)));
        // The scale outlives the dialog, so it is put back to zero for the dialogs built later.
        G().ScalierZaehler = G().ScalierNenner = 0;
    }

    void beschaedigtesProtokollWirdGesagt() {
        eingereicht();
        const QString log = dir->path() + QStringLiteral("/Einreichungen.log");
        test::writeAll(log, test::readAll(log) + "kaputt");
        TVuvedazeDialog d;
        d.show();
        QVERIFY2(memo(d).contains(QStringLiteral("Zeile 2: kein vollständiger Eintrag, übergangen")), qPrintable(memo(d)));
    }
};

QTEST_MAIN(AenderungsanzeigeTest)
#include "AenderungsanzeigeTest.moc"
