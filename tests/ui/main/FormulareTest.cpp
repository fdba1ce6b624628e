// Every form of the program at once: how its edit fields take the focus, and that everything
// fits the screen in every language.
#include "Formulare.h"

#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "ui/entries/MeldeDialog.h"
#include "ui/officials/TKampfrichterDlg.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

using namespace zr;
using namespace Qt::StringLiterals;

namespace {

// Every message is answered by its default button and remembered.
struct Meldungen {
    QStringList texte;
    Meldungen() {
        setzeHinweisHandler([this](const QString& t, quint8 n, quint8 v, quint8 a1, quint8 a2, quint8 a3, char) {
            texte << t;
            const quint8 arten[3] = {a1, a2, a3};
            return ergebnisVon(arten[n <= 1 ? 0 : n == 2 ? (v == 2 ? 1 : 0) : qBound(0, v - 1, 2)]);
        });
    }
    ~Meldungen() { setzeHinweisHandler({}); }
};

// The edit fields a user can type into: line edits of their own, editable lists, spin boxes.
QList<QWidget*> editFelder(QWidget* form) {
    QList<QWidget*> l;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(form) || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (!e->isReadOnly() && !qobject_cast<QComboBox*>(e->parentWidget()) &&
                !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
                l << e;
        } else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) {
            l << c;
        } else if (qobject_cast<QAbstractSpinBox*>(w)) {
            l << w;
        }
    }
    return l;
}

QLineEdit* zeile(QWidget* feld) {
    if (auto* e = qobject_cast<QLineEdit*>(feld))
        return e;
    if (auto* c = qobject_cast<QComboBox*>(feld))
        return c->lineEdit();
    return feld->findChild<QLineEdit*>();
}

void show(QWidget* w) {
    w->show();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("%s not active", qPrintable(w->objectName()));
    QCoreApplication::processEvents();
}

} // namespace

class FormulareTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QApplication::restoreOverrideCursor(); }

    // Typing into a field that took the focus by the program, Tab or a shortcut replaces its
    // text; a click places the caret.
    void feldWaehltBeimBetretenAlles_data() {
        QTest::addColumn<int>("grund");
        QTest::newRow("program") << int(Qt::OtherFocusReason);
        QTest::newRow("Tab") << int(Qt::TabFocusReason);
        QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason);
        QTest::newRow("shortcut") << int(Qt::ShortcutFocusReason);
        QTest::newRow("click") << int(Qt::MouseFocusReason);
    }
    void feldWaehltBeimBetretenAlles() {
        QFETCH(int, grund);
        Meldungen m;
        test::Formulare f('D', QSize(640, 480));
        QStringList geprueft;
        for (const test::Formular& form : f.alle()) {
            std::unique_ptr<QWidget> w = form.baue();
            test::zeige(form, w.get());
            for (QWidget* feld : editFelder(w.get())) {
                QLineEdit* e = zeile(feld);
                QVERIFY(e);
                if (e->text().isEmpty())
                    e->setText(u"???"_s);
                feld->clearFocus();
                QCoreApplication::processEvents();
                if (grund == Qt::MouseFocusReason)
                    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(2, e->height() / 2));
                else
                    feld->setFocus(Qt::FocusReason(grund));
                QCoreApplication::processEvents();
                const QString wo = form.name + u"/"_s + feld->objectName();
                QVERIFY2(feld->hasFocus(), qPrintable(wo));
                geprueft << wo;
                if (grund == Qt::MouseFocusReason)
                    QVERIFY2(!e->hasSelectedText(), qPrintable(wo));
                else
                    QVERIFY2(e->selectionStart() == 0 && e->selectionLength() == e->displayText().size(),
                             qPrintable(wo + u": "_s + e->selectedText()));
            }
            w->hide();
        }
        for (const char* n : {"TmeldenderVerein/Vereinsname", "TmeldenderVerein/Land", "TSchwimmverband/EditFina",
                              "TMeldeDialog-Einzel/Familienname", "TMeldeDialog-Einzel/MaskEdit01",
                              "TKampfrichterDlg/EditName", "TVuvedazeDialog/Kopien", "TMailEinstellungen/ePort"})
            QVERIFY2(geprueft.contains(QLatin1String(n)), n);
    }

    // The two placeholders testers typed into: the entry dialog's new name and the officials'.
    void platzhalterWerdenUeberschrieben() {
        Meldungen m;
        test::Formulare f('D', QSize(640, 480));
        {
            TMeldeDialog d;
            d.Scalieren();
            d.Einzelmodus = true;
            show(&d);
            QTest::keyClick(d.ComboAktiver, Qt::Key_Home);
            QCOMPARE(d.ComboAktiver->currentText(), u" ### neuer Name ###"_s);
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), d.Familienname);
            QTest::keyClicks(QApplication::focusWidget(), u"Muster"_s);
            QCOMPARE(d.Familienname->text(), u"Muster"_s);
            d.close();
        }
        {
            TKampfrichterDlg d;
            d.Scalieren();
            show(&d);
            d.ComboKampfrichter->setCurrentIndex(0);
            Q_EMIT d.ComboKampfrichter->activated(0);
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), d.EditName);
            QTest::keyClicks(d.EditName, u"Otto Frei"_s);
            QCOMPARE(d.EditName->text(), u"Otto Frei"_s);
            d.Geaendert = false;
            d.close();
        }
    }
};

QTEST_MAIN(FormulareTest)
#include "FormulareTest.moc"
