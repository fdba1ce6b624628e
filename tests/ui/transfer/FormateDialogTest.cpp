// The transfer dialog's format boxes, the file names in its summary, the notes asked before
// writing, and the competition details dialog.
#include "core/details/Wettkampfdetails.h"
#include "core/documents/ZeichenAufzeichnung.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "support/Hinweisprotokoll.h"
#include "support/TestSupport.h"
#include "ui/transfer/TVuvedazeDialog.h"
#include "ui/transfer/TWettkampfdetailsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <optional>
#include <QTimeEdit>
#include <QTimer>
#include <QApplication>
#include <QDialog>

using namespace zr;

// The tests cover the path from a ticked format box through the stored details to the file names
// in the archive. Each starts in its own directory in English; choices are checked with
// leseDetails rather than by the boxes alone, so a box that merely looks right fails. Printing and
// questions are replaced by callbacks where a test needs to steer them.
class FormateDialogTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::optional<test::Hinweisprotokoll> hinweise;
    QStringList gezeigt() const { return hinweise->texte(); }

    QCheckBox* box(QWidget& d, const char* name) { return d.findChild<QCheckBox*>(QLatin1String(name)); }
    QString memo(TVuvedazeDialog& d) { return d.findChild<QPlainTextEdit*>(QStringLiteral("MemoAngaben"))->toPlainText(); }
    // A missing Export folder gives an empty list, just like an empty one, so the caller need not
    // know whether a run ever created it.
    QStringList exportDateien() const {
        return QDir(dir->path() + QStringLiteral("/Export")).entryList(QDir::Files, QDir::Name);
    }
    QString archivInhalt() const {
        QProcess p;
        // Lists the bare entry names, one a line, of the first file in Export. It needs unzip on
        // the path. If the program does not start or there is no archive, no names come back and
        // the callers' contains checks fail.
        p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), dir->path() + QStringLiteral("/Export/") + exportDateien().value(0)});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The clicks toggle, so this is for a dialog whose three declarations are still unticked, as
    // after opening. Calling it twice on the same opening would untick them and leave OK disabled.
    void bestaetigeUndOK(TVuvedazeDialog& d) {
        for (int i = 1; i <= 3; ++i)
            QTest::mouseClick(d.findChild<QCheckBox*>(QStringLiteral("CheckVersicherung%1").arg(i)), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("SchalterOK")), Qt::LeftButton);
    }

private Q_SLOTS:
    void init() {
        dir = test::tempDir(QStringLiteral("small-club"));
        test::bindeProgramm(dir->path(), 'E');
        hinweise.emplace();
    }
    void cleanup() { hinweise.reset(); }

    void boxesStoreTheChoiceAndTheSummaryNamesEachFile() {
        TVuvedazeDialog d;
        d.show();
        QVERIFY(box(d, "CheckFormat5")->isChecked());
        QVERIFY(!box(d, "CheckFormat8")->isChecked());
        QVERIFY2(memo(d).endsWith(QStringLiteral("-Me-SVBlau-Weisse.V..DSV")), qPrintable(memo(d)));
        // Showing the defaults must not store them: the file appears with the first change.
        QVERIFY(!QFile::exists(dir->path() + QStringLiteral("/Details.ini")));

        // The two new formats are ticked before the old one is unticked, because the dialog
        // refuses to untick the last box.
        QTest::mouseClick(box(d, "CheckFormat8"), Qt::LeftButton);
        QTest::mouseClick(box(d, "CheckFormatLenex"), Qt::LeftButton);
        QTest::mouseClick(box(d, "CheckFormat5"), Qt::LeftButton);
        auto details = leseDetails(dir->path());
        QVERIFY(details.has_value());
        QCOMPARE(details->formate, (QList<Exportformat>{Exportformat::Dsv8, Exportformat::Lenex}));
        const QStringList zeilen = memo(d).split(QLatin1Char('\n'));
        // The first six lines hold the counts and the fee. Index 6 is the blank line, followed by
        // one name for each ticked format in the stored order.
        QCOMPARE(zeilen.mid(6), (QStringList{QString(), QStringLiteral("2001-05-13-Hannover-SVBlauWeisseV-Me.DSV8"),
                                              QStringLiteral("2001-05-13-Hannover-SVBlauWeisseV-Me.lef")}));

        // The last ticked box stays ticked: a transfer writes at least one file.
        QTest::mouseClick(box(d, "CheckFormat8"), Qt::LeftButton);
        QTest::mouseClick(box(d, "CheckFormatLenex"), Qt::LeftButton);
        QVERIFY(box(d, "CheckFormatLenex")->isChecked());
        // The refused click must not reach the file either, so Lenex is still stored.
        QCOMPARE(leseDetails(dir->path())->formate, QList<Exportformat>{Exportformat::Lenex});

        // The next opening shows the stored choice.
        d.hide();
        d.show();
        QVERIFY(!box(d, "CheckFormat5")->isChecked());
        QVERIFY(box(d, "CheckFormatLenex")->isChecked());
    }

    void notesAreAskedBeforeAnythingIsWritten() {
        Wettkampfdetails w;
        w.formate = {Exportformat::Dsv5, Exportformat::Lenex};
        // The dialog reads the formats when it opens, so they are stored before show.
        schreibeDetails(dir->path(), w);
        TVuvedazeDialog d;
        // The recording device takes the place of the printer, so the run leaves no printouts.
        d.setzeGeraetefabrik([](QPrinter&) { return std::make_unique<ZeichenAufzeichnung>(); });
        QStringList gefragt;
        bool antwort = false;
        // The answer is captured by reference: the same callback says no on the first OK and yes
        // on the second, after the variable changes.
        d.setzeHinweisfrage([&](const QStringList& h) {
            gefragt = h;
            return antwort;
        });
        QStringList danach;
        d.setzeHinweisanzeige([&](const QStringList& h) { danach = h; });
        d.show();
        bestaetigeUndOK(d);
        QVERIFY2(gefragt.join(QLatin1Char('\n')).contains(QStringLiteral("Lenex has no place")), qPrintable(gefragt.join(QLatin1Char('\n'))));
        // A no must stop the run before the first file and leave the dialog open and usable for
        // another try.
        QVERIFY(exportDateien().isEmpty());
        QVERIFY(d.isVisible() && d.isEnabled());

        antwort = true;
        gefragt.clear();
        // OK is clicked directly this time. The declarations are still ticked from the first try,
        // and bestaetigeUndOK would untick them.
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("SchalterOK")), Qt::LeftButton);
        QVERIFY(!gefragt.isEmpty());
        // The notes shown after the run are the same list that was asked about before it.
        QCOMPARE(danach, gefragt);
        QCOMPARE(exportDateien().size(), 1);
        const QString inhalt = archivInhalt();
        // The line break after each ending ties the match to the end of an entry name, so a longer
        // name that merely contains it does not count.
        QVERIFY2(inhalt.contains(QStringLiteral(".DSV\n")) && inhalt.contains(QStringLiteral("-Me.lef\n")), qPrintable(inhalt));
    }

    // After the run the notes come as the whole list in a window of their own: a message
    // would cut them at 255 characters.
    void notesAfterTheTransferAreShownWhole() {
        Wettkampfdetails w;
        // Four formats at once give several notes, and no display callback is set here, so the
        // real window has to open.
        w.formate = {Exportformat::Dsv5, Exportformat::Dsv7, Exportformat::Dsv8, Exportformat::Lenex};
        schreibeDetails(dir->path(), w);
        TVuvedazeDialog d;
        d.setzeGeraetefabrik([](QPrinter&) { return std::make_unique<ZeichenAufzeichnung>(); });
        QStringList gefragt;
        d.setzeHinweisfrage([&](const QStringList& h) {
            gefragt = h;
            return true;
        });
        QString gezeigtesFenster, liste;
        // The click on OK does not return while the notes window is open, so the code that reads
        // and closes it must be queued beforehand and run from inside the window's event loop.
        QTimer::singleShot(0, this, [&] {
            // Polls until the list is open; a real modal window runs its own event loop.
            auto* t = new QTimer(this);
            // The timer pointer is copied because it is a local of the outer lambda, which has
            // returned by the first timeout. The two strings are captured by reference so that the
            // test function sees them afterwards.
            connect(t, &QTimer::timeout, this, [&, t] {
                QWidget* fenster = QApplication::activeModalWidget();
                // Looks for the object name, so a different modal window, or none yet, simply
                // means another round 10 ms later.
                if (!fenster || fenster->objectName() != QLatin1String("Transferhinweise"))
                    return;
                // Stopped before the window is accepted, so no further timeout can handle the same
                // window again.
                t->stop();
                t->deleteLater();
                gezeigtesFenster = fenster->objectName();
                liste = fenster->findChild<QPlainTextEdit*>(QStringLiteral("MemoHinweise"))->toPlainText();
                // Accepting ends the modal loop, and the click on OK can then finish the run.
                qobject_cast<QDialog*>(fenster)->accept();
            });
            t->start(10);
        });
        d.show();
        bestaetigeUndOK(d);
        QCOMPARE(gezeigtesFenster, QStringLiteral("Transferhinweise"));
        QVERIFY(!gefragt.isEmpty());
        for (const QString& h : gefragt)
            QVERIFY2(liste.contains(h), qPrintable(h));
        // The notes must not come a second time as an ordinary message.
        QVERIFY(!hinweise->texte().join(QLatin1Char('\n')).contains(QStringLiteral("Lenex has no place")));
        QCOMPARE(exportDateien().size(), 1);
    }

    void detailsDialogShowsTheDefaultsAndStoresWhatIsChanged() {
        TVuvedazeDialog t;
        bool geoeffnet = false;
        // A failed QVERIFY in here leaves just the lambda, not the test. The flag shows that the
        // button called it, and the checks on the stored file show that it got as far as saving.
        t.setzeDetailsoeffner([&](QWidget* eltern) {
            geoeffnet = true;
            TWettkampfdetailsDialog d(eltern);
            // Lade fills the fields and has to come before they are read or changed.
            QVERIFY(d.Lade());
            auto* ort = d.findChild<QLineEdit*>(QStringLiteral("EditOrt"));
            // A default appears as placeholder text with the field itself empty, so a derived town
            // can be told from one somebody entered.
            QCOMPARE(ort->text(), QString());
            QCOMPARE(ort->placeholderText(), QStringLiteral("Hannover (default)"));
            QCOMPARE(d.findChild<QComboBox*>(QStringLiteral("ComboBahnlaenge"))->currentText(), QStringLiteral("25 m (default)"));
            QCOMPARE(d.findChild<QComboBox*>(QStringLiteral("ComboZeitmessung"))->currentText(), QStringLiteral("Hand timing (default)"));
            QVERIFY(!d.findChild<QCheckBox*>(QStringLiteral("CheckLastschrift"))->isChecked());
            auto* tabelle = d.findChild<QTableWidget*>(QStringLiteral("TabelleAbschnitte"));
            QCOMPARE(tabelle->rowCount(), 2);
            QCOMPARE(tabelle->item(1, 1)->text(), QStringLiteral("13.05.2001"));
            auto* zeit2 = d.findChild<QTimeEdit*>(QStringLiteral("ZeitAbschnitt2"));
            QCOMPARE(zeit2->time(), QTime(0, 0));

            ort->setText(QStringLiteral("Köln"));
            // Index 0 is the default entry, so index 1 is the first explicit choice; it is stored
            // as 50 for the pool length and as AUTOMATISCH for the timing.
            d.findChild<QComboBox*>(QStringLiteral("ComboBahnlaenge"))->setCurrentIndex(1);
            d.findChild<QComboBox*>(QStringLiteral("ComboZeitmessung"))->setCurrentIndex(1);
            d.findChild<QCheckBox*>(QStringLiteral("CheckLastschrift"))->setChecked(true);
            zeit2->setTime(QTime(15, 0));
            QVERIFY(d.Speichere());
        });
        t.show();
        QTest::mouseClick(t.findChild<QPushButton*>(QStringLiteral("SchalterDetails")), Qt::LeftButton);
        QVERIFY(geoeffnet);
        const auto w = leseDetails(dir->path());
        QVERIFY(w.has_value());
        QCOMPARE(w->ort, QStringLiteral("Köln"));
        QCOMPARE(w->bahnlaenge, QStringLiteral("50"));
        QCOMPARE(w->zeitmessung, QStringLiteral("AUTOMATISCH"));
        QVERIFY(w->lastschrift);
        QVERIFY(w->abschnitt(2) && w->abschnitt(2)->anfangszeit == QTime(15, 0));
        // Session 1 was not touched. Its time must not be stored as a valid one, whether the
        // session has an entry or not.
        QVERIFY(!w->abschnitt(1) || !w->abschnitt(1)->anfangszeit.isValid());
        // The formats the details had are kept.
        QVERIFY(w->formate.isEmpty());
    }

    void detailsDialogInThreeLanguages() {
        const struct {
            char sprache;
            const char* titel;
            const char* ort;
        } faelle[] = {{'D', "Wettkampfangaben", "Ort"}, {'E', "Competition details", "Town"},
                      {'F', "Détails de la compétition", "Ville"}};
        for (const auto& f : faelle) {
            // The language is set before the dialog is built, because its texts are checked
            // without any further call.
            G().Sprache = f.sprache;
            TWettkampfdetailsDialog d;
            QCOMPARE(d.windowTitle(), QString::fromUtf8(f.titel));
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("LabelOrt"))->text(), QString::fromUtf8(f.ort));
        }
    }
};

QTEST_MAIN(FormateDialogTest)
#include "FormateDialogTest.moc"
