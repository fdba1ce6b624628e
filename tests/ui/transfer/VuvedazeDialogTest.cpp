/*
 * Drives the transfer dialog as a user would, by clicks, keys and reopening, and checks its texts,
 * its state and the files a run leaves behind. Each test works in its own directory with a message
 * recorder that also supplies queued answers, so a test queues the answer before the click that
 * raises the question. A full run blocks inside the click on OK while the mail dialog is open, so
 * a timer started beforehand inspects and closes that dialog. Language and scale are global and
 * are set before the call that applies them.
 */
#include "core/documents/ZeichenAufzeichnung.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Win1252.h"
#include "support/Hinweisprotokoll.h"
#include "support/TestSupport.h"
#include "ui/mail/BlinkLabel.h"
#include "ui/mail/TVersandadresse.h"
#include "ui/transfer/TVuvedazeDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <optional>
#include <QTextCursor>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <optional>

using namespace zr;

class VuvedazeDialogTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::optional<test::Hinweisprotokoll> hinweise;
    QStringList gezeigt() const { return hinweise->texte(); }

    // Three boxes belong to five labels: labels 3, 4 and 5 are the texts of boxes 1, 2 and 3,
    // while labels 1 and 2 change when all three boxes are ticked.
    QCheckBox* check(TVuvedazeDialog& d, int i) {
        return d.findChild<QCheckBox*>(QStringLiteral("CheckVersicherung%1").arg(i));
    }
    BlinkLabel* versicherung(TVuvedazeDialog& d, int i) {
        return d.findChild<BlinkLabel*>(QStringLiteral("Versicherung%1").arg(i));
    }
    QPushButton* ok(TVuvedazeDialog& d) { return d.findChild<QPushButton*>(QStringLiteral("SchalterOK")); }
    QStringList exportDateien() const {
        return QDir(dir->path() + QStringLiteral("/Export")).entryList(QDir::Files, QDir::Name);
    }

private Q_SLOTS:
    void init() {
        dir = test::tempDir(QStringLiteral("small-club"));
        test::bindeProgramm(dir->path(), 'D');
        hinweise.emplace();
    }
    void cleanup() {
        // The recorder and a replaced clock reach beyond the dialog, so both are taken back after
        // each test, failed ones included.
        hinweise.reset();
        setzeUhr(nullptr);
    }

    void declarationsEnableOkOnlyAllThree() {
        TVuvedazeDialog d;
        d.show();
        QVERIFY(!ok(d)->isEnabled());
        for (int i = 1; i <= 5; ++i)
            QVERIFY(versicherung(d, i)->blinkt());
        // Two of three are ticked, leaving out the middle one. Labels 3 and 5 belong to these
        // boxes, so label 4 goes on blinking, and so does label 1, which waits for all three.
        QTest::mouseClick(check(d, 1), Qt::LeftButton);
        QTest::mouseClick(check(d, 3), Qt::LeftButton);
        QVERIFY(!ok(d)->isEnabled());
        QVERIFY(!versicherung(d, 3)->blinkt());
        QVERIFY(versicherung(d, 4)->blinkt());
        QVERIFY(versicherung(d, 1)->blinkt());
        QTest::mouseClick(check(d, 2), Qt::LeftButton);
        QVERIFY(ok(d)->isEnabled());
        QVERIFY(!versicherung(d, 1)->blinkt() && !versicherung(d, 2)->blinkt());
        // A confirmed declaration must settle on black and not stop in the dark or red half of its
        // blinking.
        QVERIFY(versicherung(d, 1)->palette().color(QPalette::WindowText) == QColor(Qt::black));
        // Unticking takes the confirmation back: OK is disabled again and the label returns to
        // red.
        QTest::mouseClick(check(d, 2), Qt::LeftButton);
        QVERIFY(!ok(d)->isEnabled());
        QVERIFY(versicherung(d, 2)->palette().color(QPalette::WindowText) == QColor(Qt::red));
        // Every opening starts with unticked declarations again.
        QTest::mouseClick(check(d, 2), Qt::LeftButton);
        // All three boxes are ticked and OK is enabled at this point, so the check after reopening
        // proves a real reset.
        d.hide();
        d.show();
        QVERIFY(!check(d, 1)->isChecked() && !ok(d)->isEnabled());
    }

    // Without a mouse: Tab leaves the remarks and reaches every declaration box; with one, a
    // click on a declaration's text ticks it; at twice the size the boxes are twice as large.
    void declarationsByKeyboardAndByTheirText_data() {
        QTest::addColumn<int>("zaehler");
        QTest::newRow("640x480") << 640;
        QTest::newRow("1280x1024") << 1280;
    }
    void declarationsByKeyboardAndByTheirText() {
        QFETCH(int, zaehler);
        G().ScalierZaehler = zaehler;
        G().ScalierNenner = 640;
        TVuvedazeDialog d;
        d.Scalieren();
        d.show();
        // Keyboard focus needs an active window; without the wait focusWidget could be null and
        // the key clicks would have no target.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* memo = d.findChild<QPlainTextEdit*>(QStringLiteral("MemoBemerkungen"));
        memo->setFocus(Qt::TabFocusReason);
        const QString vorher = memo->toPlainText();
        QList<QWidget*> erreicht;
        // Each Tab goes to the widget that has the focus at that moment, so the loop walks the
        // real tab order. Twelve steps have to be enough to pass all three boxes, in whatever
        // order they come.
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            erreicht << QApplication::focusWidget();
        }
        QCOMPARE(memo->toPlainText(), vorher); // no tab character typed into the remarks
        for (int i = 1; i <= 3; ++i)
            QVERIFY2(erreicht.contains(check(d, i)), qPrintable(QString::number(i)));
        check(d, 2)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(check(d, 2), Qt::Key_Space);
        QVERIFY(check(d, 2)->isChecked());

        // The click lands near the start of the text, not in the middle of a label that may be
        // wider than its words. Label 3 ticks box 1, and label 5 below ticks box 3.
        QTest::mouseClick(versicherung(d, 3), Qt::LeftButton, {}, QPoint(40, 5));
        QVERIFY(check(d, 1)->isChecked());
        QVERIFY(!versicherung(d, 3)->blinkt());
        QTest::mouseClick(versicherung(d, 5), Qt::LeftButton, {}, QPoint(40, 5));
        QVERIFY(check(d, 3)->isChecked());
        QVERIFY(ok(d)->isEnabled());
        // A second click on the text unticks the box, as a click on the box itself would.
        QTest::mouseClick(versicherung(d, 5), Qt::LeftButton, {}, QPoint(40, 5));
        QVERIFY(!check(d, 3)->isChecked());

        QStyleOptionButton opt;
        // Asks the style for the indicator's own rectangle, because a larger widget does not by
        // itself mean a larger box. At least 14 pixels are required at 640 and 28 at 1280.
        opt.initFrom(check(d, 1));
        const QRect anzeige = check(d, 1)->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, check(d, 1));
        QVERIFY2(anzeige.width() >= 14 * zaehler / 640, qPrintable(QString::number(anzeige.width())));
        G().ScalierZaehler = G().ScalierNenner = 0;
    }

    void failedOpeningKeepsOkDisabled() {
        TVuvedazeDialog d;
        d.show();
        for (int i = 1; i <= 3; ++i)
            QTest::mouseClick(check(d, i), Qt::LeftButton);
        QVERIFY(ok(d)->isEnabled());
        d.hide();
        // The fee table now ends before the events the entries name.
        const QString geld = dir->path() + QStringLiteral("/MeldGeld.dat");
        // The whole content is kept so that the file can be mended later in the test.
        const QByteArray heil = test::readAll(geld);
        // Six bytes remain, and the fee of an event the entries name can no longer be read.
        test::writeAll(geld, heil.left(6));
        d.show();
        QCOMPARE(gezeigt().size(), 1);
        QVERIFY2(gezeigt().first().contains(QStringLiteral("MeldGeld.dat"), Qt::CaseInsensitive),
                 qPrintable(gezeigt().first()));
        QVERIFY(!check(d, 1)->isChecked());
        QVERIFY(!ok(d)->isEnabled());
        for (int i = 1; i <= 3; ++i)
            QTest::mouseClick(check(d, i), Qt::LeftButton);
        // The ticks do count, as the label shows; OK stays disabled because of the failed opening
        // and not for lack of a declaration.
        QVERIFY(!versicherung(d, 1)->blinkt());
        QVERIFY(!ok(d)->isEnabled()); // no transfer on the figures of the earlier opening
        // The disabled button must swallow the click: the dialog stays open and nothing is
        // exported.
        QTest::mouseClick(ok(d), Qt::LeftButton);
        QVERIFY(d.isVisible());
        QVERIFY(!QDir(dir->path() + QStringLiteral("/Export")).exists() || exportDateien().isEmpty());

        // Mended, the next opening works as before.
        test::writeAll(geld, heil);
        d.hide();
        d.show();
        // Still the one message from the failed opening, so the mended file caused no new one.
        QCOMPARE(gezeigt().size(), 1);
        for (int i = 1; i <= 3; ++i)
            QTest::mouseClick(check(d, i), Qt::LeftButton);
        QVERIFY(ok(d)->isEnabled());
    }

    void unconfirmedDeclarationsBlinkInRed() {
        TVuvedazeDialog d;
        d.show();
        BlinkLabel* l = versicherung(d, 3);
        QVERIFY(!l->text().isEmpty());
        int hell = 0, dunkel = 0;
        // 24 samples 100 ms apart cover about 2.4 s. Two red and two dark ones are enough, so the
        // test does not depend on the exact moment of each change.
        for (int i = 0; i < 24; ++i) {
            QTest::qWait(100);
            const QImage bild = l->grab().toImage();
            bool rot = false;
            for (int y = 0; y < bild.height() && !rot; ++y)
                for (int x = 0; x < bild.width() && !rot; ++x) {
                    const QColor c = bild.pixelColor(x, y);
                    // The limits leave room for smoothed letter edges; a single clearly red pixel
                    // marks the sample as red.
                    rot = c.red() > 200 && c.green() < 80 && c.blue() < 80;
                }
            (rot ? hell : dunkel) += 1;
            // The box beside it stays drawn in both halves of the blink.
            QCheckBox* c = check(d, 1);
            // The picture is taken from the dialog and not from the box, so a label painted over
            // the box would show up as missing pixels.
            const QImage box = d.grab(QRect(c->mapTo(&d, QPoint(0, 0)), c->size())).toImage();
            // One pixel near the dialog's corner gives the background colour; whatever differs
            // from it in the cut-out counts as drawn.
            const QRgb grund = d.grab(QRect(2, 2, 1, 1)).toImage().pixel(0, 0);
            int gezeichnet = 0;
            for (int y = 0; y < box.height(); ++y)
                for (int x = 0; x < box.width(); ++x)
                    gezeichnet += box.pixel(x, y) != grund;
            QVERIFY2(gezeichnet > 40, qPrintable(QStringLiteral("box not drawn at sample %1").arg(i)));
        }
        QVERIFY2(hell >= 2 && dunkel >= 2, qPrintable(QStringLiteral("%1 red, %2 dark").arg(hell).arg(dunkel)));
    }

    void summaryShowsCountsAndFee() {
        TVuvedazeDialog d;
        d.show();
        const QStringList z = d.findChild<QPlainTextEdit*>(QStringLiteral("MemoAngaben"))->toPlainText().split(QLatin1Char('\n'));
        // The counts and the fee, then the name of every entry file the transfer writes.
        QCOMPARE(z.size(), 8);
        QCOMPARE(z.at(0), QStringLiteral("Die Meldedatei wird erstellt für"));
        QVERIFY2(z.at(7).endsWith(QStringLiteral(".DSV")), qPrintable(z.at(7)));
        // Single entries stand at index 2 and the fee at index 5; indexes 1 and 4 are blank
        // separators.
        QVERIFY2(z.at(2).contains(QStringLiteral("3")) && z.at(2).contains(QStringLiteral("Einzelmeldungen")), qPrintable(z.at(2)));
        QVERIFY2(z.at(5).contains(QStringLiteral("38,50")), qPrintable(z.at(5)));
        QCOMPARE(d.findChild<QGroupBox*>(QStringLiteral("GruppeDrucker"))->title(), QStringLiteral(" Drucker "));
    }

    void textsFollowTheLanguage() {
        const struct {
            char sprache;
            const char *abbruch, *hilfe, *drucker, *kopien, *name, *bemerkungen, *angaben0, *angaben3;
        } faelle[] = {
            {'D', "Abbruch", "Hilfe", " Drucker ", " Kopien", " Name &\n Anschluss", " Bemerkungen ",
             "Die Meldedatei wird erstellt für", "x Staffeldungen"},
            {'E', "Cancel", "Help", " Printer ", " Copies", " Name &\n Connection", " Comments ",
             "The Entering-File will be created for", "x relay-entries"},
            {'F', "Arrêter", "Appui", " Imprimeur ", " Copie", " Nom &\n Raccordement", " Remarques ",
             "le fichier des inscriptions est aménaget pour", "x inscriptions des relais"},
        };
        // One dialog serves all the languages and is never shown. SetzeSprache alone must exchange
        // the texts, and no counts have been read, so the lines carry an x where a number would
        // stand.
        TVuvedazeDialog d;
        const auto label = [&](const char* n) { return d.findChild<QLabel*>(QLatin1String(n))->text(); };
        const auto knopf = [&](const char* n) { return d.findChild<QPushButton*>(QLatin1String(n))->text(); };
        const auto gruppe = [&](const char* n) { return d.findChild<QGroupBox*>(QLatin1String(n))->title(); };
        const auto angaben = [&] {
            return d.findChild<QPlainTextEdit*>(QStringLiteral("MemoAngaben"))->toPlainText().split(QLatin1Char('\n'));
        };
        for (const auto& f : faelle) {
            G().Sprache = f.sprache;
            d.SetzeSprache();
            QCOMPARE(d.windowTitle(), QStringLiteral("Zoriroda"));
            QCOMPARE(knopf("SchalterOK"), QStringLiteral("OK"));
            QCOMPARE(knopf("SchalterAbbruch"), QString::fromUtf8(f.abbruch));
            QCOMPARE(knopf("SchalterHilfe"), QString::fromUtf8(f.hilfe));
            QCOMPARE(gruppe("GruppeDrucker"), QString::fromUtf8(f.drucker));
            QCOMPARE(label("Label6"), QString::fromUtf8(f.kopien));
            QCOMPARE(label("Label7"), QString::fromUtf8(f.name));
            QCOMPARE(gruppe("GruppeBemerkungen"), QString::fromUtf8(f.bemerkungen));
            QCOMPARE(gruppe("GruppeOK"), QStringLiteral(" Zoriroda "));
            const QStringList z = angaben();
            // Two lines fewer than after opening: the blank line and the file name are not there
            // yet.
            QCOMPARE(z.size(), 6);
            QCOMPARE(z.at(0), QString::fromUtf8(f.angaben0));
            QCOMPARE(z.at(3), QString::fromUtf8(f.angaben3));
            QVERIFY(z.at(1).isEmpty() && z.at(4).isEmpty());
            // The run data hold the declaration in Windows-1252, so it is decoded before it is
            // compared with the label.
            QCOMPARE(versicherung(d, 1)->text(), ausCp1252(d.lauf().Versicherungen.value(0)));
        }
        // An unknown language leaves the buttons as they were, here in French from the last row of
        // the table, while the summary becomes six empty lines.
        G().Sprache = 'X';
        d.SetzeSprache();
        QCOMPARE(knopf("SchalterAbbruch"), QStringLiteral("Arrêter"));
        QCOMPARE(angaben(), QStringList(6, QString()));
    }

    // A Bemerk.Dat longer than the memo: the opening says what the memo leaves out, and a
    // transfer with the remarks unchanged leaves the file as it was.
    void longerRemarksFileIsSaidAndKept() {
        G().Sprache = 'E';
        QByteArray lang;
        for (int i = 1; i <= 11; ++i)
            lang += "Zeile " + QByteArray::number(i) + "\r\n";
        test::writeAll(dir->path() + QStringLiteral("/Bemerk.Dat"), lang);
        TVuvedazeDialog d;
        d.show();
        QCOMPARE(gezeigt(),
                 QStringList{u"Bemerk.Dat holds more than the comments take (10 lines of 90 characters): not "
                             u"taken are line 11. The file stays as it is until the comments are changed."_qs});
        QCOMPARE(d.Bemerkungszeilen().size(), 10);
        // Forgets the message about the long file, so that the recorder starts afresh for the run.
        hinweise->vergiss();
        for (int i = 1; i <= 3; ++i)
            QTest::mouseClick(check(d, i), Qt::LeftButton);
        hinweise->antworte({ErgebnisNo}); // the printouts are not opened
        QTest::mouseClick(ok(d), Qt::LeftButton);
        QCOMPARE(exportDateien().size(), 1);
        QCOMPARE(test::readAll(dir->path() + QStringLiteral("/Bemerk.Dat")), lang);
    }

    // Ten lines of 90 characters: what would go beyond is refused whole and said; nothing
    // already written is cut.
    void remarksKeepTenLinesOfNinety() {
        G().Sprache = 'E';
        TVuvedazeDialog d;
        d.show();
        auto* memo = d.findChild<QPlainTextEdit*>(QStringLiteral("MemoBemerkungen"));
        QStringList zehn;
        for (int i = 1; i <= 10; ++i)
            zehn << QStringLiteral("Zeile %1").arg(i);
        const QString voll = zehn.join(QLatin1Char('\n'));
        memo->setPlainText(voll);
        memo->setFocus();
        QTextCursor c = memo->textCursor();
        // The caret stands inside the last line, because an Enter there would split it and make an
        // eleventh line just as one at the end would.
        c.setPosition(int(voll.size()) - 4); // line 10, before "e 10"
        memo->setTextCursor(c);
        for (int i = 0; i < 2; ++i) { // Enter on the last line, twice: nothing happens
            QTest::keyClick(memo, Qt::Key_Return);
            QCOMPARE(memo->toPlainText(), voll);
            QCOMPARE(memo->textCursor().position(), int(voll.size()) - 4);
        }
        QVERIFY(memo->toolTip().contains(u"at most 10 lines of 90 characters"_qs));
        // Cleared so that the next refusal has to set the hint again; the old text would otherwise
        // satisfy the check.
        memo->setToolTip(QString());
        // A paste that would add lines is refused whole; the caret stays where it was.
        c.setPosition(3);
        memo->setTextCursor(c);
        // One line break in the pasted text would make eleven lines. Taking just the "a" would be
        // wrong too, so the text and the caret must both be unchanged.
        memo->insertPlainText(QStringLiteral("a\nb"));
        QCOMPARE(memo->toPlainText(), voll);
        QCOMPARE(memo->textCursor().position(), 3);
        QVERIFY(memo->toolTip().contains(u"at most 10 lines"_qs));
        // Typing into a full line of 90 is refused; an Enter with room to spare is taken.
        memo->setPlainText(QString(90, QLatin1Char('x')));
        c.setPosition(45);
        memo->setTextCursor(c);
        QTest::keyClicks(memo, QStringLiteral("y"));
        // The full line refuses the 91st character, even in its middle.
        QCOMPARE(memo->toPlainText(), QString(90, QLatin1Char('x')));
        // Enter adds no character to a line: one line of 90 becomes two of 45, well within both
        // limits.
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(memo->toPlainText(), QString(45, QLatin1Char('x')) + u"\n"_qs + QString(45, QLatin1Char('x')));
        // Characters the file cannot store become their plain form, and the field says so.
        memo->setPlainText(QString::fromUtf8("Łódź €"));
        // Windows-1252 has ó and the euro sign, so these two stay; Ł and ź are not in it and lose
        // their marks.
        QCOMPARE(memo->toPlainText(), QString::fromUtf8("Lódz €"));
        QVERIFY(memo->toolTip().contains(QString::fromUtf8("Replaced, as the files cannot store it: Ł→L, ź→z")));
    }

    void scalesWithTheScreen() {
        G().ScalierZaehler = 1280;
        G().ScalierNenner = 640;
        TVuvedazeDialog d;
        d.Scalieren();
        TVersandadresse m;
        m.Scalieren();
        // Put back right after scaling and before the first check, so a failed check cannot leave
        // the scale to later tests. The dialogs keep the sizes they have taken.
        G().ScalierZaehler = G().ScalierNenner = 0;
        // Twice the design size of 513 x 454.
        QCOMPARE(d.size(), QSize(1026, 908));
        QCOMPARE(m.size(), QSize(854, 690));
        // Scaled, and below the group's title rather than across its frame.
        auto* knopf = d.findChild<QPushButton*>(QStringLiteral("SchalterOK"));
        QCOMPARE(knopf->geometry().left(), 192);
        // The button's geometry is relative to its parent, the group, so it can be compared
        // directly with the area inside the group's frame.
        QVERIFY(d.findChild<QGroupBox*>(QStringLiteral("GruppeOK"))->contentsRect().contains(knopf->geometry()));
        QCOMPARE(d.findChild<QPlainTextEdit*>(QStringLiteral("MemoAngaben"))->font().pointSize(), 16);
        // The scaled box answers a click away from its indicator.
        d.show();
        QCOMPARE(versicherung(d, 3)->font().pointSize(), 16);
        QCheckBox* box = check(d, 1);
        // Three pixels from the lower right corner, far from the indicator: the whole widget has
        // to react.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() - 3));
        QVERIFY(box->isChecked());
    }

    void printerSetupResetsCopies() {
        TVuvedazeDialog d;
        int geoeffnet = 0;
        // Stands in for the printer dialog, which would wait for a user, and counts how often it
        // is asked for.
        d.setzeDruckerdialog([&](QPrinter&) { ++geoeffnet; });
        d.show();
        auto* kopien = d.findChild<QSpinBox*>(QStringLiteral("Kopien"));
        kopien->setValue(7);
        auto* bild = d.findChild<QLabel*>(QStringLiteral("ImageSetup"));
        const QPoint vorher = bild->pos();
        QTest::mousePress(bild, Qt::LeftButton);
        // The picture moves by two pixels and the frame is sunken while the button is held; the
        // release undoes both and then opens the printer setup.
        QCOMPARE(bild->pos(), vorher + QPoint(2, 2));
        QCOMPARE(d.findChild<QFrame*>(QStringLiteral("SchalterSetup"))->frameShadow(), QFrame::Sunken);
        QTest::mouseRelease(bild, Qt::LeftButton);
        QCOMPARE(bild->pos(), vorher);
        QCOMPARE(geoeffnet, 1);
        // Printing to PDF, the dialog proposes the program's folder, not the home directory.
        if (d.drucker().outputFormat() == QPrinter::PdfFormat) {
            QCOMPARE(QFileInfo(d.drucker().outputFileName()).absolutePath(), QFileInfo(dir->path()).absoluteFilePath());
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("Druckername"))->toolTip(),
                     QDir::toNativeSeparators(dir->path() + QStringLiteral("/Ausdruck-NN.pdf")));
        }
        // The 7 from before the setup must be gone, so a new printer starts with one copy.
        QCOMPARE(kopien->value(), 1);
        QVERIFY(!d.findChild<QLabel*>(QStringLiteral("Druckername"))->text().isEmpty());
    }

    void wholeRunPrintsToPdfPacksAndHandsOverToMail() {
        test::UhrEinsatz uhr; // the e-mail dialog's 20 s pass at once
        // Declared before the transfer dialog, which holds its address, and so destroyed after it.
        TVersandadresse mail;
        TVuvedazeDialog d;
        d.setzeVersanddialog(&mail);
        // The question where the printouts went is answered yes: they open in the viewer.
        hinweise->antworte({ErgebnisYes});
        QList<QUrl> geoeffnet;
        // Takes the place of the system's viewer, notes what would be opened and reports success.
        d.setzeAnzeiger([&geoeffnet](const QUrl& u) {
            geoeffnet << u;
            return true;
        });
        d.drucker().setOutputFormat(QPrinter::PdfFormat);
        // The name is a pattern for the run: the jobs become Ausdruck-01.pdf, Ausdruck-02.pdf and
        // so on in the same folder.
        d.drucker().setOutputFileName(dir->path() + QStringLiteral("/druck/Ausdruck.pdf"));
        QDir(dir->path()).mkdir(QStringLiteral("druck"));
        d.show();
        // Two copies of the form and the list make four print jobs, which the file counts below
        // rely on.
        d.findChild<QSpinBox*>(QStringLiteral("Kopien"))->setValue(2);
        d.findChild<QPlainTextEdit*>(QStringLiteral("MemoBemerkungen"))->setPlainText(QStringLiteral("Bitte Bahn 3"));
        for (int i = 1; i <= 3; ++i)
            QTest::mouseClick(check(d, i), Qt::LeftButton);

        bool mailGezeigt = false, warWarten = false, dialogGesperrt = false;
        QString empfaenger, pruefText;
        QTimer t;
        // Runs while the click on OK is still waiting for the mail dialog. It copies what it sees
        // into locals and closes the dialog; the checks follow after the click, because a failed
        // check in here would leave only the lambda.
        connect(&t, &QTimer::timeout, &mail, [&] {
            // Wait for the choice: the printout check is over.
            if (!mail.isVisible() || !mail.findChild<QFrame*>(QStringLiteral("Panel1"))->isVisible())
                return;
            mailGezeigt = true;
            // The transfer dialog must be locked while the mail dialog is open, and the check
            // after the run shows that it is released again.
            dialogGesperrt = !d.isEnabled();
            empfaenger = mail.findChild<QPlainTextEdit*>(QStringLiteral("eMail"))->toPlainText();
            pruefText = mail.findChild<QLabel*>(QStringLiteral("Label2"))->text();
            warWarten = !mail.NachVuvedaze;
            // Even a rejected mail dialog ends the run as accepted, because the archive is
            // complete by then.
            mail.reject();
        });
        t.start(20);
        QTest::mouseClick(ok(d), Qt::LeftButton);
        t.stop();

        QCOMPARE(gezeigt(), QStringList{QString::fromUtf8("Die Ausdrucke sind als PDF-Dateien gespeichert:\n"
                                                          "Ausdruck-01.pdf … Ausdruck-04.pdf\nin ") +
                                        QDir::toNativeSeparators(dir->path() + QStringLiteral("/druck")) +
                                        QString::fromUtf8("\n\nJetzt mit dem Anzeigeprogramm öffnen ?")});
        // Checks each stage by its own trace: four files opened, four files remembered, and the
        // values the timer collected.
        QCOMPARE(geoeffnet.size(), 4);
        QCOMPARE(geoeffnet.first(), QUrl::fromLocalFile(dir->path() + QStringLiteral("/druck/Ausdruck-01.pdf")));
        QCOMPARE(d.pdfDateien().size(), 4);
        QVERIFY(mailGezeigt);
        QVERIFY(dialogGesperrt);
        QVERIFY(warWarten);
        QCOMPARE(empfaenger, QStringLiteral("meldungen@example.org"));
        QCOMPARE(pruefText, QStringLiteral("Bitte kontrollieren Sie den Ausdruck !"));
        QVERIFY(d.isEnabled());
        QCOMPARE(d.result(), int(QDialog::Accepted));

        // Only the archive stays in Export.
        const QStringList exp = exportDateien();
        QCOMPARE(exp.size(), 1);
        QVERIFY(exp.first().endsWith(QStringLiteral(".Zip")));
        QCOMPARE(d.letztesArchiv(), dir->path() + QStringLiteral("/Export/") + exp.first());
        QProcess unzip;
        // unzip -t reads every entry and compares its checksum, so exit code 0 means the archive
        // is complete and not merely present.
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), d.letztesArchiv()});
        QVERIFY(unzip.waitForFinished(20000));
        QCOMPARE(unzip.exitCode(), 0);

        // Form, list, form, list: one PDF a job.
        const QStringList pdf = QDir(dir->path() + QStringLiteral("/druck")).entryList(QDir::Files, QDir::Name);
        QCOMPARE(pdf, (QStringList{QStringLiteral("Ausdruck-01.pdf"), QStringLiteral("Ausdruck-02.pdf"),
                                   QStringLiteral("Ausdruck-03.pdf"), QStringLiteral("Ausdruck-04.pdf")}));
        QProcess info;
        // The dash sends the text to standard output, where the remark typed above must appear on
        // the printed form.
        info.start(QStringLiteral("pdftotext"), {dir->path() + QStringLiteral("/druck/Ausdruck-01.pdf"), QStringLiteral("-")});
        QVERIFY(info.waitForFinished(20000));
        QVERIFY(info.readAllStandardOutput().contains("Bitte Bahn 3"));

        // The remark is stored with a Windows line ending although the memo text had none.
        QCOMPARE(test::readAll(dir->path() + QStringLiteral("/Bemerk.Dat")), QByteArray("Bitte Bahn 3\r\n"));
    }

    void failingRunReportsEnablesAndSendsNothing() {
        TVersandadresse mail;
        TVuvedazeDialog d;
        d.setzeVersanddialog(&mail);
        int auftraege = 0;
        // Counts the devices asked for, so the test can prove that printing never began.
        d.setzeGeraetefabrik([&](QPrinter&) {
            ++auftraege;
            return std::make_unique<ZeichenAufzeichnung>();
        });
        d.show();
        for (int i = 1; i <= 3; ++i)
            QTest::mouseClick(check(d, i), Qt::LeftButton);
        // The event table breaks between opening the dialog and OK.
        test::writeAll(dir->path() + QStringLiteral("/WkTitel.dat"), QByteArray(10, 'x'));
        bool mailGezeigt = false;
        QTimer t;
        // Any moment in which the mail dialog is visible counts. It is closed at once, because the
        // click on OK would otherwise never return and the test would hang instead of failing.
        connect(&t, &QTimer::timeout, &mail, [&] {
            if (mail.isVisible()) {
                mailGezeigt = true;
                mail.reject();
            }
        });
        t.start(20);
        QTest::mouseClick(ok(d), Qt::LeftButton);
        t.stop();
        // One message, which names the broken table.
        QCOMPARE(gezeigt().size(), 1);
        QVERIFY2(gezeigt().first().contains(QStringLiteral("WkTitel")), qPrintable(gezeigt().first()));
        QVERIFY(!mailGezeigt);
        // After the failure the dialog must be open and enabled again, so that the user can mend
        // the file and repeat the run.
        QVERIFY(d.isEnabled());
        QVERIFY(d.isVisible());
        QCOMPARE(auftraege, 0);
    }
};

QTEST_MAIN(VuvedazeDialogTest)
#include "VuvedazeDialogTest.moc"
