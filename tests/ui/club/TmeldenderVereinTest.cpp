// The club dialog and the nation code dialog driven as a user drives them, on real files.
#include "support/Hinweisprotokoll.h"
#include "support/Programmverzeichnis.h"
#include "support/TestSupport.h"
#include "core/club/Verband.h"
#include "core/club/Verein.h"
#include "core/records/VereinRecord.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Win1252.h"
#include "ui/club/TSchwimmverband.h"
#include "ui/club/TmeldenderVerein.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace zr;

namespace {

// The first record of the club file. Tests compare the file's size or leading bytes with it to see
// whether saving has left it alone and whether a second record was added.
TVereinRecord meldeadresse() { return test::verein({.name = "Ausrichter", .mail = "meldung@example.org"}); }

// Runs `schritt` on the nation code dialog once it is shown modally. A step that fails
// midway must not leave the modal dialog open, so it is closed afterwards in any case.
void imNationsDialog(std::function<void(TSchwimmverband*)> schritt) {
    // Call this before the click that opens the dialog: that click returns only when the dialog is
    // closed, so the step has to run from the dialog's own event loop. The timer keeps a copy of
    // the step, which therefore outlives this call.
    QTimer::singleShot(0, qApp, [schritt] {
        // Two rounds, so that events queued while the first one runs are handled before the step
        // begins.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        auto* n = qobject_cast<TSchwimmverband*>(QApplication::activeModalWidget());
        if (!n) {
            QFAIL("the nation code dialog is not shown");
        }
        schritt(n);
        // A failed QCOMPARE returns only from the step, not from the test. The dialog would then
        // stay open and the click that opened it would never return.
        if (n->isVisible()) {
            n->EditFina->setText(QStringLiteral("ZZZ"));
            n->accept();
        }
    });
}

// Types any characters, also those outside Latin-1, as key presses.
void tippe(QWidget* w, const QString& text) {
    for (QChar c : text) {
        // The key code is 0 and the character travels only as the event's text. The loop goes by
        // QChar, so a character beyond the basic plane would arrive as two separate halves.
        QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &druck);
        QKeyEvent los(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &los);
    }
}

// Leaves the focused field the way Tab does and lets the check run.
void verlasse(QWidget* nach) {
    // The leave check runs from the event queue and not inside setFocus, and it may move the focus
    // back. Without the two rounds below, a test would look at the focus before the check has
    // decided.
    nach->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

// Drives one dialog per test against a club file in a temporary directory. QtTest calls init() and
// cleanup() around every test function and every data row, so no row sees the file or the global
// state of another. A test that counts messages creates its recorder before oeffne(), because
// opening the dialog can already raise one.
class TmeldenderVereinTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // The club file inside dir; a new path for each test, set by init().
    QString pfad;
    std::unique_ptr<TmeldenderVerein> d;

    // Sets the language before SetzeSprache(), which reads it from the global state. A failed
    // QVERIFY in here leaves only this helper, and the calling test goes on.
    void oeffne(char sprache) {
        G().Sprache = sprache;
        d = std::make_unique<TmeldenderVerein>();
        d->Scalieren();
        d->SetzeSprache();
        d->show();
        // The focus checks need an active window: QApplication::focusWidget() is null while no
        // window of the program has the focus.
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
    }
    void fuelleAus() {
        d->Vereinsname->setText(QStringLiteral("SV Neptun"));
        d->Partner->setText(QStringLiteral("Eva Maier"));
        d->Strasse->setText(QStringLiteral("Badweg 2"));
        d->PLZ->setText(QStringLiteral("50667"));
        d->Ort->setText(QStringLiteral("Köln"));
        d->Telefon->setText(QStringLiteral("+49 221 1234567"));
        d->eMail->setText(QStringLiteral("info@sv-neptun.de"));
        d->EditID->setText(QStringLiteral("1234"));
    }
    void waehle(int eintrag) {
        // Setting the index from code does not emit activated(), which a user's choice does, so
        // the signal is sent by hand afterwards.
        d->Verband->setCurrentIndex(eintrag);
        Q_EMIT d->Verband->activated(eintrag);
    }

private Q_SLOTS:
    void init() {
        dir = test::tempDir();
        test::bindeProgramm(dir->path(), 'E');
        // Equal values give a scale of 1, so the form keeps its designed size unless a test sets
        // another ratio.
        G().ScalierZaehler = G().ScalierNenner = 640;
        pfad = QDir(dir->path()).filePath(QStringLiteral("m_Verein.dat"));
        // The file starts with the first record only. The club's own record is missing, which is
        // the state of a first start.
        test::Programmverzeichnis().vereine(meldeadresse()).schreibe(dir->path());
    }
    void cleanup() {
        // The dialog goes before the global state it works with is reset. The directory stays
        // until the next init() replaces it.
        d.reset();
        G().zuruecksetzen();
    }

    // Without a club record the form shows placeholders, and these count as not filled in: OK is
    // disabled and Cancel is the default button.
    void firstStartShowsTheDefaults() {
        test::Hinweisprotokoll a;
        oeffne('E');
        for (QLineEdit* e : {d->Vereinsname, d->Partner, d->Strasse, d->PLZ, d->Ort, d->Telefon, d->Fax, d->eMail})
            QCOMPARE(e->text(), QStringLiteral("???"));
        QCOMPARE(d->Land->currentText(), QStringLiteral("Germany"));
        QCOMPARE(d->Verband->currentText(), QStringLiteral("DSV - Nordrhein-Westfalen"));
        QCOMPARE(d->Verband->currentIndex(), 9);
        QCOMPARE(d->EditID->text(), QStringLiteral("????"));
        QVERIFY(d->EditID->isEnabled());
        QVERIFY(!d->SchalterOK->isEnabled());
        QVERIFY(d->SchalterAbbruch->isDefault());
        QCOMPARE(QApplication::focusWidget(), d->Vereinsname);
        // The placeholder is selected as a whole, so the first key typed replaces it.
        QCOMPARE(d->Vereinsname->selectedText(), QStringLiteral("???"));
        QVERIFY(a.gezeigt.empty());
    }

    void formHasTheNamedControlsAndRedLabels() {
        oeffne('E');
        // 69 is the length of the list without a custom nation; the nation dialog tests build on
        // this number.
        QCOMPARE(d->Verband->count(), 69);
        QCOMPARE(d->Land->count(), 55);
        QCOMPARE(d->Land->itemText(0), QStringLiteral("???"));
        QCOMPARE(d->Land->itemText(54), QStringLiteral("Yugoslavia"));
        for (const char* name : {"Vereinsname", "Verband", "EditID", "SchalterVerband", "Partner", "Strasse", "PLZ",
                                 "Ort", "Land", "Telefon", "Fax", "eMail", "SchalterOK", "SchalterAbbruch",
                                 "SchalterHilfe", "GruppeOK", "ListBoxD", "ListBoxE", "ListBoxF"})
            QVERIFY2(d->findChild<QWidget*>(QLatin1String(name)), name);
        for (const char* name : {"LabelVerein", "LabelVerband", "Label1", "LabelPartner", "LabelStrasse",
                                 "LabelPLZ", "LabelWohnort", "LabelLand", "LabelTelefon", "LabeleMail"}) {
            auto* l = d->findChild<QLabel*>(QLatin1String(name));
            QVERIFY2(l, name);
            QCOMPARE(l->palette().color(QPalette::WindowText), QColor(Qt::red));
        }
        // Red marks the fields that OK requires, and the fax is the one contact field that may
        // stay empty.
        QVERIFY(d->LabelFax->palette().color(QPalette::WindowText) != QColor(Qt::red));
        QVERIFY(!d->ListBoxD->isVisible());
    }

    void textsInEachLanguage_data() {
        QTest::addColumn<char>("sprache");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("verein");
        QTest::addColumn<QString>("abbruch");
        QTest::addColumn<QString>("verband");
        // Entry 20 has the code ALB in all three languages: the name is translated while code and
        // position stay the same. The leading blanks in the label texts belong to the expected
        // value.
        QTest::addColumn<QString>("nation20");
        QTest::newRow("D") << 'D' << u"meldender Verein"_qs << u" Vereinsname"_qs << u"Abbruch"_qs
                           << u"anderer Verband"_qs << u"Albanien   ( ALB )"_qs;
        QTest::newRow("E") << 'E' << u"Entering Club"_qs << u" Name of Club"_qs << u"Cancel"_qs
                           << u"other Association"_qs << u"Albania   ( ALB )"_qs;
        QTest::newRow("F") << 'F' << u"association inscriptant"_qs << u" Nom de l'association"_qs
                           << u"Arrêter"_qs << u"autre Fédération"_qs << u"Albanie   ( ALB )"_qs;
    }
    void textsInEachLanguage() {
        QFETCH(char, sprache);
        oeffne(sprache);
        // QTEST compares with the column of that name in the current data row.
        QTEST(d->windowTitle(), "titel");
        QTEST(d->LabelVerein->text(), "verein");
        QTEST(d->SchalterAbbruch->text(), "abbruch");
        QTEST(d->SchalterVerband->text(), "verband");
        QTEST(d->Verband->itemText(20), "nation20");
        QCOMPARE(d->Label1->text(), QStringLiteral(" ID"));
        QCOMPARE(d->SchalterOK->text(), QStringLiteral("OK"));
        // An unset language keeps the texts.
        G().Sprache = 0;
        const QString vorher = d->LabelVerein->text();
        d->SetzeSprache();
        QCOMPARE(d->LabelVerein->text(), vorher);
    }

    // The state of OK follows each change of a field at once; no field has to be left first. The
    // steps build on each other, so their order matters.
    void okFollowsTheRules() {
        test::Hinweisprotokoll a;
        oeffne('E');
        fuelleAus();
        QVERIFY(d->SchalterOK->isEnabled());
        QVERIFY(d->SchalterOK->isDefault());
        QVERIFY(!d->SchalterAbbruch->isDefault());
        // The ID needs four digits, so three are not enough. "0000" has four but is kept for
        // nations and is refused while a federation is chosen.
        d->EditID->setText(QStringLiteral("123"));
        QVERIFY(!d->SchalterOK->isEnabled());
        d->EditID->setText(QStringLiteral("0000"));
        QVERIFY(!d->SchalterOK->isEnabled());
        d->EditID->setText(QStringLiteral("1234"));
        // Both the placeholder and an empty country block OK. Any other text will do, even a
        // country that is not in the list.
        d->Land->setEditText(QStringLiteral("???"));
        QVERIFY(!d->SchalterOK->isEnabled());
        d->Land->setEditText(QString());
        QVERIFY(!d->SchalterOK->isEnabled());
        d->Land->setEditText(QStringLiteral("Narnia"));
        QVERIFY(d->SchalterOK->isEnabled());
        // The fax is not required.
        d->Fax->setText(QStringLiteral("???"));
        QVERIFY(d->SchalterOK->isEnabled());
        // Selection team: ID 9999, disabled, and OK allowed.
        waehle(18);
        QCOMPARE(d->EditID->text(), QStringLiteral("9999"));
        QVERIFY(!d->EditID->isEnabled());
        QVERIFY(d->SchalterOK->isEnabled());
        // Back to a federation: the ID has to be typed again.
        waehle(0);
        QCOMPARE(d->EditID->text(), QStringLiteral("????"));
        QVERIFY(d->EditID->isEnabled());
        QVERIFY(!d->SchalterOK->isEnabled());
        // A nation: 0000, disabled.
        waehle(25);
        QCOMPARE(d->EditID->text(), QStringLiteral("0000"));
        QVERIFY(!d->EditID->isEnabled());
        QVERIFY(d->SchalterOK->isEnabled());
        QVERIFY(a.gezeigt.empty());
    }

    // The choice is not undone: the list stays on the separator, and the disabled OK keeps it from
    // being saved although the other fields are filled.
    void separatorCannotBeChosen() {
        test::Hinweisprotokoll a;
        oeffne('F');
        fuelleAus();
        waehle(VerbandTrenner);
        QCOMPARE(a.gezeigt.size(), size_t(1));
        QCOMPARE(a.gezeigt[0].text, QString::fromUtf8("Ne peut pas être choisi !"));
        QCOMPARE(a.gezeigt[0].typ, 'E');
        QCOMPARE(a.gezeigt[0].anzahl, quint8(1));
        QCOMPARE(d->Verband->currentIndex(), VerbandTrenner);
        QVERIFY(!d->SchalterOK->isEnabled());
        QCOMPARE(QApplication::focusWidget(), d->Verband);
    }

    void phoneMessageKeepsTheFocus() {
        test::Hinweisprotokoll a;
        oeffne('E');
        // The field needs the focus first, since the check runs when it is left.
        d->Telefon->setFocus(Qt::TabFocusReason);
        d->Telefon->setText(QStringLiteral("0221 1234567"));
        verlasse(d->Fax);
        QCOMPARE(a.gezeigt.size(), size_t(1));
        QVERIFY(a.gezeigt[0].text.startsWith(QStringLiteral("Please enter the phone-number")));
        QCOMPARE(a.gezeigt[0].typ, 'E');
        QCOMPARE(QApplication::focusWidget(), d->Telefon);
        // Leading blanks before the "+" are fine.
        d->Telefon->setText(QStringLiteral("  +49 221 1234567"));
        verlasse(d->Fax);
        // The recorder keeps adding up, so an unchanged count means that this step raised no new
        // message.
        QCOMPARE(a.gezeigt.size(), size_t(1));
        QCOMPARE(QApplication::focusWidget(), d->Fax);
        // An emptied fax becomes "???" without a message; a digit brings the phone message.
        d->Fax->setText(QStringLiteral("   "));
        verlasse(d->eMail);
        QCOMPARE(d->Fax->text(), QStringLiteral("???"));
        QCOMPARE(a.gezeigt.size(), size_t(1));
        d->Fax->setFocus(Qt::TabFocusReason);
        d->Fax->setText(QStringLiteral("0221 99"));
        verlasse(d->eMail);
        QCOMPARE(a.gezeigt.size(), size_t(2));
        QCOMPARE(QApplication::focusWidget(), d->Fax);
        // Cancel needs no valid number.
        d->Fax->setText(QStringLiteral("+49 1"));
        // The fax was made valid just before, so leaving it for the phone field adds no message
        // and the count of two still holds at the end.
        d->Telefon->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        d->Telefon->setText(QStringLiteral("0221"));
        QTest::mouseClick(d->SchalterAbbruch, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(a.gezeigt.size(), size_t(2));
        QCOMPARE(d->result(), int(QDialog::Rejected));
        // The size of a single record shows that Cancel has written no club record.
        QCOMPARE(test::readAll(pfad).size(), qsizetype(TVereinRecord::Groesse));
    }

    void eMailKeepsTheFocusWithoutMessage_data() {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<QString>("ziel"); // where Tab leads
        QTest::addColumn<bool>("gueltig");
        QTest::addColumn<QString>("danach");
        QTest::newRow("valid") << u"info@sv.de"_qs << u"Fax"_qs << true << u"info@sv.de"_qs;
        QTest::newRow("no dot") << u"info@sv"_qs << u"Fax"_qs << false << u"info@sv"_qs;
        QTest::newRow("blank") << u"in fo@sv.de"_qs << u"Fax"_qs << false << u"in fo@sv.de"_qs;
        QTest::newRow("two @") << u"a@b@c.de"_qs << u"Fax"_qs << false << u"a@b@c.de"_qs;
        QTest::newRow("no @") << u"info.sv.de"_qs << u"Fax"_qs << false << u"info.sv.de"_qs;
        QTest::newRow("emptied") << u"  "_qs << u"Fax"_qs << true << u"???"_qs;
        QTest::newRow("trimmed") << u"  a@b.de "_qs << u"Fax"_qs << true << u"a@b.de"_qs;
        // Tab onto Cancel or Help is a leaving like any other; only a click on them is not.
        QTest::newRow("emptied, Tab onto Cancel") << u"  "_qs << u"SchalterAbbruch"_qs << true << u"???"_qs;
        QTest::newRow("invalid, Tab onto Cancel") << u"info@sv"_qs << u"SchalterAbbruch"_qs << false << u"info@sv"_qs;
        QTest::newRow("invalid, Tab onto Help") << u"info.sv.de"_qs << u"SchalterHilfe"_qs << false << u"info.sv.de"_qs;
    }
    void eMailKeepsTheFocusWithoutMessage() {
        QFETCH(QString, adresse);
        QFETCH(QString, ziel);
        QFETCH(bool, gueltig);
        test::Hinweisprotokoll a;
        oeffne('D');
        auto* nach = d->findChild<QWidget*>(ziel);
        QVERIFY(nach);
        d->eMail->setFocus(Qt::TabFocusReason);
        d->eMail->setText(adresse);
        verlasse(nach);
        QTEST(d->eMail->text(), "danach");
        // An invalid address pulls the focus back to the field and keeps the text as typed, so the
        // user can correct it. Unlike the phone check, this one shows no message.
        QCOMPARE(QApplication::focusWidget(), gueltig ? nach : static_cast<QWidget*>(d->eMail));
        QVERIFY(a.gezeigt.empty());
    }

    // Follows a club from the form into the file and back. The same dialog object is shown again
    // instead of a new one, so the fields must be filled from the record at every showing.
    void okSavesRecordOneAndReopensIt() {
        test::Hinweisprotokoll a;
        oeffne('E');
        fuelleAus();
        d->Fax->setText(QString());
        waehle(10); // DSV - Rheinland
        d->EditID->setText(QStringLiteral("4711"));
        QVERIFY(d->SchalterOK->isEnabled());
        QTest::mouseClick(d->SchalterOK, Qt::LeftButton);
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QVERIFY(!d->isVisible());
        const QByteArray datei = test::readAll(pfad);
        // The club is the second record. The first one must come through byte for byte, which the
        // next line checks.
        QCOMPARE(datei.size(), qsizetype(2 * TVereinRecord::Groesse));
        QCOMPARE(datei.left(TVereinRecord::Groesse), test::satzBytes(meldeadresse()));
        TVereinRecord r;
        std::memcpy(r.data(), datei.constData() + TVereinRecord::Groesse, TVereinRecord::Groesse);
        // The stored code is not the list index: entry 10 is saved as "#09" and entry 9, further
        // down, as "#16". Loading has to map the code back to the entry.
        QCOMPARE(r.Verband(), QByteArray("#09"));
        QCOMPARE(r.ID(), QByteArray("4711"));
        QCOMPARE(r.Fax(), QByteArray("???"));
        // The file holds Windows-1252, where "ö" is the single byte F6; in UTF-8 it would take
        // two.
        QCOMPARE(r.Ort(), QByteArray("K\xF6ln"));
        QCOMPARE(VerbandText(r.Verband()), QByteArray("DSV - Rheinland [10]"));

        // Showing it again reads the record back.
        d->show();
        QCOMPARE(d->Vereinsname->text(), QStringLiteral("SV Neptun"));
        QCOMPARE(d->Ort->text(), QStringLiteral("Köln"));
        QCOMPARE(d->Verband->currentIndex(), 10);
        QCOMPARE(d->EditID->text(), QStringLiteral("4711"));
        QVERIFY(d->SchalterOK->isEnabled());
        // Nordrhein-Westfalen is stored as #16 and found again as entry 9.
        waehle(9);
        d->EditID->setText(QStringLiteral("4711"));
        QTest::mouseClick(d->SchalterOK, Qt::LeftButton);
        // Saving also leaves the record in the global state, so the code can be read there without
        // opening the file.
        QCOMPARE(G().VereinSatz.Verband(), QByteArray("#16"));
        d->show();
        QCOMPARE(d->Verband->currentIndex(), 9);
        QVERIFY(a.gezeigt.empty());
        QTest::mouseClick(d->SchalterHilfe, Qt::LeftButton);
        QCOMPARE(a.hilfe, QStringList{u"meldender_Verein"_qs});
    }

    void okRefusesABadNumberTypedJustBefore() {
        test::Hinweisprotokoll a;
        oeffne('E');
        fuelleAus();
        // The phone field does not have the focus, so no leave check sees this number. OK's own
        // check has to catch it.
        d->Telefon->setText(QStringLiteral("0221 1"));
        // The slot is called directly; a mouse click could move the focus and bring in the leave
        // check.
        d->SchalterOKClick();
        QCOMPARE(a.gezeigt.size(), size_t(1));
        QCOMPARE(QApplication::focusWidget(), d->Telefon);
        QVERIFY(d->isVisible());
        QCOMPARE(test::readAll(pfad).size(), qsizetype(TVereinRecord::Groesse));
    }

    void okClickedFromABadNumberShowsTheMessageOnce_data() {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("telefon");
        QTest::addColumn<QString>("fax");
        QTest::newRow("phone") << u"Telefon"_qs << u"0221 1"_qs << u"???"_qs;
        QTest::newRow("fax") << u"Fax"_qs << u"+49 221 1"_qs << u"0221 2"_qs;
    }
    void okClickedFromABadNumberShowsTheMessageOnce() {
        // The message is a real modal window here: its event loop runs the leave check of the
        // field while OK's own check is showing the same message.
        QFETCH(QString, feld);
        QFETCH(QString, telefon);
        QFETCH(QString, fax);
        test::Hinweisprotokoll a;
        a.beimZeigen([](const test::Hinweis&) {
            QDialog box;
            // The box closes itself after 50 ms; nobody is there to press its button and exec()
            // would wait for ever.
            QTimer::singleShot(50, &box, [&box] { box.done(ErgebnisOK); });
            box.exec();
        });
        oeffne('E');
        fuelleAus();
        d->Telefon->setText(telefon);
        d->Fax->setText(fax);
        auto* f = d->findChild<QLineEdit*>(feld);
        f->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // Press and release arrive together, before the leave check has run.
        QTest::mouseClick(d->SchalterOK, Qt::LeftButton);
        // Longer than the 50 ms of the box, so that a second message, if one were raised, would
        // have appeared before the count is checked.
        QTest::qWait(200);
        QCOMPARE(a.gezeigt.size(), size_t(1));
        QVERIFY(a.gezeigt[0].text.startsWith(QStringLiteral("Please enter the phone-number")));
        // Asks the dialog and not the application: the dialog remembers its focus widget even if
        // its window has not become active again after the box.
        QCOMPARE(d->focusWidget(), static_cast<QWidget*>(f));
        QVERIFY(d->isVisible());
        QCOMPARE(test::readAll(pfad).size(), qsizetype(TVereinRecord::Groesse));
    }

    // The stored ID is 1234 in every row. Nations replace it with 0000 and the selection team with
    // 9999; only the federation row keeps it. A code missing from the list gets an entry named
    // "other".
    void storedNationAndHashCodes_data() {
        QTest::addColumn<char>("sprache");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("eintrag");
        QTest::addColumn<QString>("id");
        QTest::newRow("AUT fr") << 'F' << QByteArray("AUT") << u"Autriche   ( AUT )"_qs << u"0000"_qs;
        QTest::newRow("unlisted") << 'E' << QByteArray("ZZZ") << u"other   ( ZZZ )"_qs << u"0000"_qs;
        QTest::newRow("team") << 'D' << QByteArray("#98") << u"Auswahlmannschaft DSV, LGrp. etc."_qs << u"9999"_qs;
        QTest::newRow("NRW") << 'D' << QByteArray("#16") << u"DSV - Nordrhein-Westfalen"_qs << u"1234"_qs;
    }
    void storedNationAndHashCodes() {
        QFETCH(char, sprache);
        QFETCH(QByteArray, code);
        VereinAngaben v = VereinVorgaben();
        v.Verband = code;
        v.ID = QStringLiteral("1234");
        G().Sprache = sprache;
        // The record has to be in the file before oeffne(), because the dialog reads it when it is
        // shown.
        SchreibeVerein(v);
        oeffne(sprache);
        QTEST(d->Verband->currentText(), "eintrag");
        QTEST(d->EditID->text(), "id");
    }

    void brokenHashCodeIsReported() {
        VereinAngaben v = VereinVorgaben();
        // The "#" announces a number, but "x1" is none. The message must name the code, and the
        // dialog must open all the same.
        v.Verband = "#x1";
        SchreibeVerein(v);
        test::Hinweisprotokoll a;
        oeffne('E');
        QCOMPARE(a.gezeigt.size(), size_t(1));
        QVERIFY(a.gezeigt[0].text.contains(QStringLiteral("#x1")));
        QVERIFY(d->isVisible());
    }

    void nationDialogWithAut() {
        test::Hinweisprotokoll a;
        oeffne('D');
        // The step is only planned here and runs during the click further down.
        imNationsDialog([](TSchwimmverband* n) {
            QCOMPARE(n->Label1->text(),
                     QString::fromUtf8("Bitte geben Sie das 3-stellige Nationen-Kürzel der FINA an:"));
            QCOMPARE(QApplication::focusWidget(), n->EditFina);
            // Typed in small letters; the field turns them into capitals.
            QTest::keyClicks(n->EditFina, QStringLiteral("aut"));
            QCOMPARE(n->EditFina->text(), QStringLiteral("AUT"));
            QTest::mouseClick(n->SchalterOK, Qt::LeftButton);
        });
        QTest::mouseClick(d->SchalterVerband, Qt::LeftButton);
        QCOMPARE(d->Verband->currentText(), QString::fromUtf8("Österreich   ( AUT )"));
        // AUT is in the list already, so its entry is selected and none is added.
        QCOMPARE(d->Verband->count(), 69);
        QCOMPARE(d->EditID->text(), QStringLiteral("0000"));
        QVERIFY(!d->EditID->isEnabled());
        QVERIFY(a.gezeigt.empty());
    }

    void nationDialogWithUnlistedCodes() {
        test::Hinweisprotokoll a;
        oeffne('E');
        // Captured by reference, which works because the step runs while the click below is still
        // waiting in this function.
        bool offenNachZwei = false;
        imNationsDialog([&offenNachZwei](TSchwimmverband* n) {
            QTest::keyClicks(n->EditFina, QStringLiteral("xy"));
            QTest::mouseClick(n->SchalterOK, Qt::LeftButton);
            // With two letters neither OK nor Escape closes the dialog. The third letter then
            // completes the code to XYZ.
            QTest::keyClick(n, Qt::Key_Escape);
            offenNachZwei = n->isVisible();
            QTest::keyClicks(n->EditFina, QStringLiteral("z"));
            QTest::mouseClick(n->SchalterOK, Qt::LeftButton);
        });
        QTest::mouseClick(d->SchalterVerband, Qt::LeftButton);
        QVERIFY(offenNachZwei);
        // An unlisted code is appended after the 69 fixed entries and so gets index 69.
        QCOMPARE(d->Verband->count(), 70);
        QCOMPARE(d->Verband->currentIndex(), 69);
        QCOMPARE(d->Verband->currentText(), QStringLiteral("other   ( XYZ )"));
        imNationsDialog([](TSchwimmverband* n) {
            QTest::keyClicks(n->EditFina, QStringLiteral("qrs"));
            QTest::mouseClick(n->SchalterOK, Qt::LeftButton);
        });
        QTest::mouseClick(d->SchalterVerband, Qt::LeftButton);
        // The second unlisted code takes the place of the first; otherwise the count would be 71.
        QCOMPARE(d->Verband->count(), 70);
        QCOMPARE(d->Verband->currentText(), QStringLiteral("other   ( QRS )"));
        fuelleAus();
        // fuelleAus() has just put 1234 into the ID, so the value for a nation is set again before
        // saving.
        d->EditID->setText(QStringLiteral("0000"));
        QTest::mouseClick(d->SchalterOK, Qt::LeftButton);
        QCOMPARE(G().VereinSatz.Verband(), QByteArray("QRS"));
        QCOMPARE(G().VereinSatz.ID(), QByteArray("0000"));
        // A language change rebuilds the list without the custom entry.
        G().Sprache = 'D';
        d->SetzeSprache();
        QCOMPARE(d->Verband->count(), 69);
        QVERIFY(a.gezeigt.empty());
    }

    // GER stands for no single entry, since Germany is listed by its federations. The dialog
    // selects the first of them and asks the user to pick the right one.
    void germanCodeFallsBackToBaden() {
        test::Hinweisprotokoll a;
        oeffne('E');
        imNationsDialog([](TSchwimmverband* n) {
            QTest::keyClicks(n->EditFina, QStringLiteral("ger"));
            QTest::mouseClick(n->SchalterOK, Qt::LeftButton);
        });
        QTest::mouseClick(d->SchalterVerband, Qt::LeftButton);
        QCOMPARE(d->Verband->currentIndex(), 0);
        QCOMPARE(d->Verband->currentText(), QStringLiteral("DSV - Baden"));
        QCOMPARE(a.gezeigt.size(), size_t(1));
        QCOMPARE(a.gezeigt[0].text,
                 QStringLiteral("Please, select the concerning German national swimming Federation !\n(   DSV - ???   )"));
        QCOMPARE(a.gezeigt[0].typ, 'I');
        QVERIFY(d->EditID->isEnabled());
    }

    void scaledOnceForALargerScreen() {
        G().ScalierZaehler = 800;
        G().ScalierNenner = 640;
        // Built without oeffne(), which would already scale the form and hide the original
        // geometry.
        d = std::make_unique<TmeldenderVerein>();
        const QRect vorher = d->Vereinsname->geometry();
        d->Scalieren();
        d->Scalieren(); // a second call must not enlarge it again
        const QRect r = d->Vereinsname->geometry();
        QCOMPARE(r.left(), skaliere(vorher.left()));
        // Both edges are scaled and then subtracted. Scaling the width itself could differ by a
        // pixel through rounding.
        QCOMPARE(r.width(), skaliere(vorher.left() + vorher.width()) - skaliere(vorher.left()));
        QCOMPARE(r.top(), skaliere(vorher.top()));
        // In whole numbers this is 461. A second enlargement would have made it 576.
        QCOMPARE(d->width(), 369 * 800 / 640);
    }

    void fieldsRefuseWhatTheFileCannotHold() {
        oeffne('D');
        // The placeholder has to go first, or the typed characters would mix with it.
        d->Vereinsname->clear();
        QTest::keyClicks(d->Vereinsname, QStringLiteral("SV;1"));
        QCOMPARE(d->Vereinsname->text(), QStringLiteral("SV1"));
        d->Partner->clear();
        // "Ł" is missing from Windows-1252 and becomes "L", while "€" is part of it and stays. The
        // tool tip names only the replaced character.
        tippe(d->Partner, QString::fromUtf8("Łukasz €"));
        QCOMPARE(d->Partner->text(), QString::fromUtf8("Lukasz €"));
        QCOMPARE(d->Partner->toolTip(), QString::fromUtf8("Ersetzt, da die Dateien es nicht speichern können: Ł→L"));
        d->Ort->clear();
        QTest::keyClicks(d->Ort, QString(45, QLatin1Char('o')));
        // 45 characters are typed and the field stops at 40.
        QCOMPARE(d->Ort->text().size(), 40);
        d->Land->setEditText(QString());
        QTest::keyClicks(d->Land->lineEdit(), QStringLiteral("A;T"));
        QCOMPARE(d->Land->currentText(), QStringLiteral("AT"));
        d->EditID->clear();
        // The letter is dropped and the remaining digits are cut after the fourth, so 12a345
        // leaves 1234.
        QTest::keyClicks(d->EditID, QStringLiteral("12a345"));
        QCOMPARE(d->EditID->text(), QStringLiteral("1234"));
    }
};

QTEST_MAIN(TmeldenderVereinTest)
#include "TmeldenderVereinTest.moc"
