// Every form of the program at once: how its edit fields take the focus, and that everything
// fits the screen in every language.
#include "Formulare.h"

#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "support/Hinweisprotokoll.h"
#include "ui/main/Symbole.h"
#include "ui/entries/MeldeDialog.h"
#include "ui/officials/TKampfrichterDlg.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace zr;
using namespace Qt::StringLiterals;

namespace {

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


QString ohneKuerzel(QString t) {
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

// The widest line of a text in the widget's font.
int textBreite(const QWidget* w, const QString& text) {
    const QFontMetrics fm(w->font());
    int breite = 0;
    for (const QString& z : text.split(QLatin1Char('\n')))
        breite = std::max(breite, fm.horizontalAdvance(z));
    return breite;
}

// What of the form's texts does not fit its control, and which control leaves its container.
QStringList abgeschnitten(QWidget* form) {
    QStringList fehler;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(form) || w->isWindow())
            continue;
        const QString wo = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && !l->text().trimmed().isEmpty()) {
            const QRect r = l->contentsRect();
            bool passt;
            if (l->wordWrap())
                passt = l->heightForWidth(l->width()) <= l->height() + 1;
            else if (Qt::mightBeRichText(l->text()) && l->textFormat() != Qt::PlainText)
                passt = l->sizeHint().width() <= l->width() + 1 && l->sizeHint().height() <= l->height() + 1;
            else {
                const QString t = l->textFormat() == Qt::PlainText || !l->buddy() ? l->text() : ohneKuerzel(l->text());
                const int zeilen = int(t.count(QLatin1Char('\n'))) + 1;
                passt = textBreite(l, t) <= r.width() - 2 * l->margin() &&
                        zeilen * QFontMetrics(l->font()).height() <= r.height() + 2;
            }
            if (!passt)
                fehler << wo + u": \""_s + l->text() + u"\" needs "_s + QString::number(textBreite(l, l->text())) +
                              u" in "_s + QString::number(r.width()) + u"x"_s + QString::number(r.height());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
            int bedarf = textBreite(b, ohneKuerzel(b->text())) + 6;
            if (!b->icon().isNull())
                bedarf += b->iconSize().width() + 4;
            if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
                bedarf += b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b);
            if (bedarf > b->width() || QFontMetrics(b->font()).height() > b->height())
                fehler << wo + u": \""_s + b->text() + u"\" needs "_s + QString::number(bedarf) + u" in "_s +
                              QString::number(b->width());
        } else if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().isEmpty()) {
            if (textBreite(g, ohneKuerzel(g->title())) + 12 > g->width())
                fehler << wo + u": \""_s + g->title() + u"\""_s;
        }
        // A control of a group box stays inside its frame.
        // A control of a group box stays inside its frame, below its title.
        if (auto* g = qobject_cast<QGroupBox*>(w->parentWidget()); g && !g->isFlat()) {
            if (!g->contentsRect().contains(w->geometry()))
                fehler << wo + u" crosses the frame of "_s + g->objectName() + u": "_s +
                              QString::number(w->geometry().top()) + u" above "_s +
                              QString::number(g->contentsRect().top());
        }
    }
    return fehler;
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
        // Leaving the fields of every form may ask anything: each question takes its default button.
        test::Hinweisprotokoll m({}, test::Hinweisprotokoll::Fragen::Vorgabe);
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

    // Every form fits the screen, and every text its control, in every language at every size.
    void passtAufDenBildschirm_data() {
        QTest::addColumn<char>("sprache");
        QTest::addColumn<QSize>("bildschirm");
        for (const char s : {'D', 'E', 'F'})
            for (const QSize g : {QSize(640, 480), QSize(800, 600), QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2x%3").arg(QLatin1Char(s)).arg(g.width()).arg(g.height())))
                    << s << g;
    }
    void passtAufDenBildschirm() {
        QFETCH(char, sprache);
        QFETCH(QSize, bildschirm);
        // Leaving the fields of every form may ask anything: each question takes its default button.
        test::Hinweisprotokoll m({}, test::Hinweisprotokoll::Fragen::Vorgabe);
        test::Formulare f(sprache, bildschirm);
        const int titel = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        QStringList fehler;
        for (const test::Formular& form : f.alle()) {
            std::unique_ptr<QWidget> w = form.baue();
            test::zeige(form, w.get());
            if (w->width() > bildschirm.width() || w->height() + titel > bildschirm.height())
                fehler << form.name + u": "_s + QString::number(w->width()) + u"x"_s + QString::number(w->height()) +
                              u" does not fit"_s;
            const auto pruefe = [&](const QString& wie) {
                for (const QString& t : abgeschnitten(w.get()))
                    fehler << form.name + wie + u"/"_s + t;
            };
            pruefe(QString());
            for (int i = 0; form.zustand && form.zustand(w.get(), i); ++i)
                pruefe(u"#"_s + QString::number(i));
            // Every page of a page control.
            for (QTabWidget* seiten : w->findChildren<QTabWidget*>())
                for (int i = 0; i < seiten->count(); ++i) {
                    seiten->setCurrentIndex(i);
                    QCoreApplication::processEvents();
                    pruefe(u"/"_s + seiten->objectName() + u"#"_s + QString::number(i));
                }
            w->hide();
        }
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(u"\n"_s)));
    }

    // The buttons of one kind show one picture in every form (help, OK, cancel).
    void gleicheKnoepfeGleicheBilder() {
        // Leaving the fields of every form may ask anything: each question takes its default button.
        test::Hinweisprotokoll m({}, test::Hinweisprotokoll::Fragen::Vorgabe);
        test::Formulare f('D', QSize(640, 480));
        const QMap<QString, quint8> arten = {{u"SchalterHilfe"_s, KnopfHelp}, {u"HelpBtn"_s, KnopfHelp},
                                             {u"SchalterOK"_s, KnopfOK}, {u"SchalterAbbruch"_s, KnopfCancel}};
        int gesehen = 0;
        for (const test::Formular& form : f.alle()) {
            std::unique_ptr<QWidget> w = form.baue();
            for (QPushButton* b : w->findChildren<QPushButton*>()) {
                if (!arten.contains(b->objectName()) || b->icon().isNull())
                    continue;
                if (form.name.startsWith(u"TKampfrichterDlg"_s) && b->objectName() == u"SchalterOK"_s)
                    continue; // the officials' OK closes the dialog: the close picture
                ++gesehen;
                const QImage soll = knopfSymbol(arten.value(b->objectName())).pixmap(16, 16).toImage();
                QVERIFY2(b->icon().pixmap(16, 16).toImage() == soll, qPrintable(form.name + u"/"_s + b->objectName()));
            }
        }
        QVERIFY(gesehen >= 10);
    }

    // The two placeholders testers typed into: the entry dialog's new name and the officials'.
    void platzhalterWerdenUeberschrieben() {
        // Leaving the fields of every form may ask anything: each question takes its default button.
        test::Hinweisprotokoll m({}, test::Hinweisprotokoll::Fragen::Vorgabe);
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
