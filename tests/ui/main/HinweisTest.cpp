// The message dialog behind ZeigeHinweis, the form scaling and the Windows-1252 validator.
#include "support/TestSupport.h"
#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "ui/main/Cp1252Validator.h"
#include "ui/main/Hilfe.h"
#include "ui/main/Skalierung.h"
#include "ui/main/Symbole.h"
#include "ui/main/THinweisTrans.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTimer>
#include <memory>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using namespace zr;
using namespace Qt::StringLiterals;

namespace {
// Besides the button numbers 1 to 3, these two can stand in a list of answers: Esc for the Escape
// key, Zu for closing the window without a button.
constexpr int Esc = THinweisTrans::DrueckeEscape;
constexpr int Zu = THinweisTrans::SchliesseFenster;

// What the dialog shows at one moment. It is copied out while the dialog waits for an answer, so
// the comparisons can run after ZeigeHinweis has returned.
struct Gesehen {
    QString titel;
    QStringList beschriftungen; // visible buttons, left to right
    // Object name of the visible symbol, empty when none is shown; vorgabe below does the same for
    // the default button.
    QString symbol;
    QColor farbe;
    QString vorgabe;
    QStringList zeilen;
    bool scroll = false;
};

// Runs `f` once the dialog is really shown; a dialog still open two seconds later is ended
// with -99, so that a failing check cannot hang the test.
template <class F>
void wennSichtbar(QDialog& d, F f) {
    // Call this before ZeigeHinweis, which blocks until the dialog is answered: the timer then
    // fires inside the dialog's own event loop. As a child of the dialog it cannot outlive it.
    auto* t = new QTimer(&d);
    t->setInterval(5);
    // Focus arrives with the activation, which a busy machine may deliver a moment after the
    // dialog shows; a dialog never activated is answered after a second all the same.
    auto gezeigt = std::make_shared<int>(0);
    // The counter is shared because the lambda outlives this function. `f` is copied, but what it
    // captures by reference stays valid, as the calling test is still waiting in ZeigeHinweis.
    QObject::connect(t, &QTimer::timeout, &d, [t, &d, f, gezeigt] {
        if (!d.isVisible())
            return;
        // Counts the ticks on which the dialog is visible but inactive. The 200th tick goes on
        // regardless: 200 x 5 ms is the one second named above.
        if (!d.isActiveWindow() && ++*gezeigt < 200)
            return;
        // Stopped before `f` runs, since `f` may process events and a further tick would answer
        // twice. deleteLater is needed because this is the timer's own signal.
        t->stop();
        t->deleteLater();
        f();
        // No test expects -99, so the comparison of the result fails instead of waiting forever.
        QTimer::singleShot(2000, &d, [&d] {
            if (d.isVisible())
                d.done(-99);
        });
    });
    t->start();
}

// Types text as the keyboard would, one key event per character (non-ASCII included).
void tippe(QWidget* w, const QString& text) {
    // The key code is 0 and the character travels as the event's text, which is what the edit
    // fields insert. sendEvent delivers at once, so a validator has dealt with one character
    // before the next arrives.
    for (QChar c : text) {
        QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &druck);
    }
}

// Symbol and default button may be missing, as with message kind 'X' or a Vorgabe of 4; the null
// checks turn that into empty names which a table row can expect.
Gesehen lies(const THinweisTrans& d) {
    Gesehen g;
    g.titel = d.windowTitle();
    for (ArtSchalter* s : d.sichtbareSchalter())
        g.beschriftungen << s->text();
    g.symbol = d.sichtbaresSymbol() ? d.sichtbaresSymbol()->objectName() : QString();
    g.farbe = d.gruppenfarbe();
    g.vorgabe = d.vorgabeSchalter() ? d.vorgabeSchalter()->objectName() : QString();
    g.zeilen = d.zeilen();
    g.scroll = d.hatScrollbalken();
    return g;
}
} // namespace

// Tests the message dialog, the form scaling, the symbols, the help window and the input validator
// without a user. ZeigeHinweis blocks, so its answers are arranged beforehand: either through the
// hook of setzePruefhaken, which sees the waiting dialog and returns a button number, or through
// wennSichtbar, which sends real keys to the shown dialog. The language and the scale factor live
// in G() and the handlers are global as well, so init and cleanup around each test row keep the
// rows independent of each other.
class HinweisTest : public QObject {
    Q_OBJECT
    QStringList m_hilfe;

private Q_SLOTS:
    // Tests write the language and the scale factor into G(), so each one starts from reset
    // values. Help requests are collected by topic in m_hilfe instead of opening a window.
    void init() {
        G().zuruecksetzen();
        m_hilfe.clear();
        setzeHilfeHandler([this](const QString& t) { m_hilfe << t; });
    }
    // Runs even when a check has failed and left the test early. The hook must go because its
    // lambda refers to local variables of the test, and a forced screen size would change the
    // scaling in later tests.
    void cleanup() {
        THinweisTrans::setzePruefhaken(nullptr);
        setzeHilfeHandler(nullptr);
        setzeBildschirmgroesse(QSize());
    }

    // The columns up to typ are the arguments of the message, druecke holds the answers given one
    // after the other, and the rest is what the dialog must show and return.
    void knoepfe_data() {
        QTest::addColumn<char>("sprache");
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<int>("vorgabe");
        // Kinds of the buttons from left to right. The rows tie each kind to a result: 1 gives 1,
        // 2 and 6 give 2, 4 gives 6, 5 gives 7, 7 gives 3, 8 gives 4, 9 gives 5 and 10 gives 8.
        // Kind 3 asks for help and kind 0 does nothing, so neither ends the dialog.
        QTest::addColumn<int>("art1");
        QTest::addColumn<int>("art2");
        QTest::addColumn<int>("art3");
        QTest::addColumn<char>("typ");
        // Numbers are the fixed places 1 left, 2 middle, 3 right, not the position among the
        // visible buttons: with two buttons the right one is 3.
        QTest::addColumn<QList<int>>("druecke");
        QTest::addColumn<int>("ergebnis");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QStringList>("beschriftungen");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QColor>("farbe");
        QTest::addColumn<QString>("vorgabeSchalter");
        QTest::addColumn<QStringList>("hilfe");

        const QColor gruen(51, 204, 102), rot(255, 0, 0), blau(0, 0, 255), gelb(255, 255, 0);
        const QColor silber(192, 192, 192);
        // One button takes the middle place, two take the left and right ones, three take them
        // all. That is why the answer here is 2 and the default is Schalter2.
        QTest::newRow("error OK, single button in the middle")
            << 'E' << 1 << 1 << 1 << 0 << 0 << 'E' << QList<int>{2} << 1 << u"Error"_s << QStringList{u"OK"_s} << u"Hand"_s
            << rot << u"Schalter2"_s << QStringList{};
        QTest::newRow("single button is the default whatever Vorgabe says")
            << 'D' << 1 << 3 << 1 << 0 << 0 << 'I' << QList<int>{2} << 1 << u"Information"_s << QStringList{u"OK"_s}
            << u"Auskunft"_s << blau << u"Schalter2"_s << QStringList{};
        QTest::newRow("German question yes/no, Escape answers no")
            << 'D' << 2 << 1 << 4 << 5 << 0 << 'C' << QList<int>{Esc} << 7 << u"Frage"_s << QStringList{u"ja"_s, u"nein"_s}
            << u"Fragezeichen"_s << gruen << u"Schalter1"_s << QStringList{};
        QTest::newRow("English question yes pressed")
            << 'E' << 2 << 1 << 4 << 5 << 0 << 'C' << QList<int>{1} << 6 << u"Question"_s << QStringList{u"yes"_s, u"no"_s}
            << u"Fragezeichen"_s << gruen << u"Schalter1"_s << QStringList{};
        QTest::newRow("French question oui/non")
            << 'F' << 2 << 1 << 4 << 5 << 0 << 'C' << QList<int>{3} << 7 << u"Question"_s << QStringList{u"oui"_s, u"non"_s}
            << u"Fragezeichen"_s << gruen << u"Schalter1"_s << QStringList{};
        // Vorgabe counts the buttons, not the places: the second of two is Schalter3. Pressing
        // place 3 answers with its kind 5, hence 7.
        QTest::newRow("two buttons, Vorgabe 2 is the right one")
            << 'E' << 2 << 2 << 4 << 5 << 0 << 'W' << QList<int>{3} << 7 << u"Warning"_s << QStringList{u"yes"_s, u"no"_s}
            << u"Ausrufezeichen"_s << gelb << u"Schalter3"_s << QStringList{};
        // With both a no and a cancel button, Escape takes cancel: the result is 2, not 7 as in
        // the yes/no row above.
        QTest::newRow("yes/no/cancel, Escape answers cancel")
            << 'D' << 3 << 1 << 4 << 5 << 2 << 'C' << QList<int>{Esc} << 2 << u"Frage"_s
            << QStringList{u"ja"_s, u"nein"_s, u"stornieren"_s} << u"Fragezeichen"_s << gruen << u"Schalter1"_s << QStringList{};
        QTest::newRow("yes/no/cancel, middle pressed")
            << 'E' << 3 << 1 << 4 << 5 << 2 << 'C' << QList<int>{2} << 7 << u"Question"_s
            << QStringList{u"yes"_s, u"no"_s, u"cancel"_s} << u"Fragezeichen"_s << gruen << u"Schalter1"_s << QStringList{};
        // Kind 7 stands at both ends with two spellings, so the French caption depends on the
        // place as well as the kind. The result is 3 from either kind 7 button.
        QTest::newRow("French abort left and right differ")
            << 'F' << 3 << 2 << 7 << 9 << 7 << 'W' << QList<int>{3} << 3 << u"Avertissement"_s
            << QStringList{u"arrêter"_s, u"négliger"_s, u"arréter"_s} << u"Ausrufezeichen"_s << gelb << u"Schalter2"_s
            << QStringList{};
        // Kind 9 also has a caption of its own on the left; the same kind on the right reads as it
        // does in the middle of the row above.
        QTest::newRow("French ignore on the left")
            << 'F' << 2 << 2 << 9 << 9 << 0 << 'E' << QList<int>{1} << 5 << u"Faute"_s
            << QStringList{u"ignorer??"_s, u"négliger"_s} << u"Hand"_s << rot << u"Schalter3"_s << QStringList{};
        QTest::newRow("German retry/all/close")
            << 'D' << 3 << 3 << 8 << 10 << 6 << 'I' << QList<int>{1} << 4 << u"Information"_s
            << QStringList{u"wiederholen"_s, u"alle"_s, u"schließen"_s} << u"Auskunft"_s << blau << u"Schalter3"_s << QStringList{};
        QTest::newRow("all pressed")
            << 'E' << 3 << 3 << 8 << 10 << 6 << 'I' << QList<int>{2} << 8 << u"Information"_s
            << QStringList{u"retry"_s, u"all"_s, u"close"_s} << u"Auskunft"_s << blau << u"Schalter3"_s << QStringList{};
        QTest::newRow("close kind closes with 2")
            << 'F' << 3 << 3 << 8 << 10 << 6 << 'I' << QList<int>{3} << 2 << u"Information"_s
            << QStringList{u"répéter"_s, u"tout"_s, u"fermé"_s} << u"Auskunft"_s << blau << u"Schalter3"_s << QStringList{};
        // Two answers: place 3 is the help button, which reports the topic and leaves the dialog
        // waiting, then place 1 ends it with 1.
        QTest::newRow("OK and help: help keeps the dialog open")
            << 'E' << 2 << 1 << 1 << 3 << 0 << 'E' << QList<int>{3, 1} << 1 << u"Error"_s << QStringList{u"OK"_s, u"Help"_s}
            << u"Hand"_s << rot << u"Schalter1"_s << QStringList{u"Uebersicht"_s};
        QTest::newRow("French help caption")
            << 'F' << 2 << 1 << 1 << 3 << 0 << 'E' << QList<int>{1} << 1 << u"Faute"_s << QStringList{u"OK"_s, u"Appui"_s}
            << u"Hand"_s << rot << u"Schalter1"_s << QStringList{};
        // Escape finds neither a cancel nor a no button and is ignored, so the dialog asks again
        // and the second answer, the middle button, gives 1.
        QTest::newRow("Escape without cancel or no does nothing")
            << 'E' << 1 << 1 << 1 << 0 << 0 << 'E' << QList<int>{Esc, 2} << 1 << u"Error"_s << QStringList{u"OK"_s}
            << u"Hand"_s << rot << u"Schalter2"_s << QStringList{};
        QTest::newRow("closed by the window manager gives 2")
            << 'D' << 1 << 1 << 1 << 0 << 0 << 'I' << QList<int>{Zu} << 2 << u"Information"_s << QStringList{u"OK"_s}
            << u"Auskunft"_s << blau << u"Schalter2"_s << QStringList{};
        // Kind 0 has no caption and no result: two presses leave the dialog open, and closing the
        // window ends it with 2.
        QTest::newRow("custom kind does not close")
            << 'D' << 1 << 1 << 0 << 0 << 0 << 'E' << QList<int>{2, 2, Zu} << 2 << u"Fehler"_s << QStringList{u""_s}
            << u"Hand"_s << rot << u"Schalter2"_s << QStringList{};
        // A language of 0 matches none of D, E and F. The captions stay empty and the title
        // remains the one the fresh dialog was built with, while the result 6 still comes from
        // kind 4.
        QTest::newRow("no language: no captions, designed title")
            << char(0) << 2 << 1 << 4 << 5 << 0 << 'C' << QList<int>{1} << 6 << u"Dialog"_s << QStringList{u""_s, u""_s}
            << u"Fragezeichen"_s << gruen << u"Schalter1"_s << QStringList{};
        QTest::newRow("unknown kind of message keeps title, symbol and colour")
            << 'E' << 1 << 1 << 1 << 0 << 0 << 'X' << QList<int>{2} << 1 << u"Dialog"_s << QStringList{u"OK"_s} << u""_s
            << silber << u"Schalter2"_s << QStringList{};
        // Unlike the single button, which is the default under any Vorgabe, three buttons with
        // Vorgabe 4 have no default at all.
        QTest::newRow("three buttons, Vorgabe out of range leaves no default")
            << 'E' << 3 << 4 << 4 << 5 << 2 << 'C' << QList<int>{1} << 6 << u"Question"_s
            << QStringList{u"yes"_s, u"no"_s, u"cancel"_s} << u"Fragezeichen"_s << gruen << u""_s << QStringList{};
    }

    void knoepfe() {
        QFETCH(char, sprache);
        QFETCH(int, anzahl);
        QFETCH(int, vorgabe);
        QFETCH(int, art1);
        QFETCH(int, art2);
        QFETCH(int, art3);
        QFETCH(char, typ);
        QFETCH(QList<int>, druecke);
        QFETCH(int, ergebnis);
        QFETCH(QString, titel);
        QFETCH(QStringList, beschriftungen);
        QFETCH(QString, symbol);
        QFETCH(QColor, farbe);
        QFETCH(QString, vorgabeSchalter);
        QFETCH(QStringList, hilfe);

        G().Sprache = sprache;
        // A new dialog for each row, because titles and button kinds carry over from one message
        // to the next. installieren makes it the dialog that ZeigeHinweis uses.
        THinweisTrans dlg;
        dlg.installieren();
        QList<Gesehen> gesehen;
        qsizetype schritt = 0;
        // Asked again as long as the dialog stays open. The snapshot is taken before the answer,
        // so the first one shows the untouched dialog; once the list is used up, 0 is returned and
        // schritt stands still.
        THinweisTrans::setzePruefhaken([&](THinweisTrans& d) {
            gesehen << lies(d);
            return schritt < druecke.size() ? druecke[schritt++] : 0;
        });
        const int r = ZeigeHinweis(QStringLiteral("Eine Nachricht"), quint8(anzahl), quint8(vorgabe), quint8(art1),
                                   quint8(art2), quint8(art3), typ);
        QCOMPARE(r, ergebnis);
        // Catches a dialog that ends too early: if help closed it in the row with the answers 3
        // and 1, schritt would stop at 1 instead of 2.
        QCOMPARE(schritt, druecke.size());
        QVERIFY(!gesehen.isEmpty());
        const Gesehen& g = gesehen.first();
        QCOMPARE(g.titel, titel);
        QCOMPARE(g.beschriftungen, beschriftungen);
        QCOMPARE(g.symbol, symbol);
        QCOMPARE(g.farbe, farbe);
        QCOMPARE(g.vorgabe, vorgabeSchalter);
        QCOMPARE(m_hilfe, hilfe);
    }

    // The title and the kinds persist from the call before when a call does not set them.
    void titelBleibtVomVorigenAufruf() {
        // One dialog serves both calls on purpose. The first writes the German warning title; the
        // second has no language and therefore leaves it, though its message kind is now 'E'.
        G().Sprache = 'D';
        THinweisTrans dlg;
        dlg.installieren();
        QString titel;
        THinweisTrans::setzePruefhaken([&](THinweisTrans& d) {
            titel = d.windowTitle();
            return 2;
        });
        ZeigeHinweis(QStringLiteral("a"), 1, 1, 1, 0, 0, 'W');
        QCOMPARE(titel, QStringLiteral("Warnung"));
        G().Sprache = 0;
        ZeigeHinweis(QStringLiteral("b"), 1, 1, 1, 0, 0, 'E');
        QCOMPARE(titel, QStringLiteral("Warnung"));
    }

    // The text is moved towards the middle of seven lines: the rows agree with (7 - lines) / 2,
    // rounded down, empty lines above. One line gets 3, two or three get 2, four or five get 1,
    // six and seven none. The scroll bar appears from the eighth line on.
    void zeilen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<bool>("scroll");
        // Gives the lines "1" to "k".
        auto n = [](int k) {
            QStringList l;
            for (int i = 1; i <= k; ++i)
                l << QString::number(i);
            return l;
        };
        // Puts k empty lines in front, which is the padding the dialog is expected to add.
        auto leer = [](int k, QStringList l) {
            for (int i = 0; i < k; ++i)
                l.prepend(QString());
            return l;
        };
        QTest::newRow("one line, three empty above") << u"eins"_s << leer(3, {u"eins"_s}) << false;
        // The blank line inside the text counts as a line: three lines, so two empty ones above.
        QTest::newRow("font message")
            << u"The Windows-Font ARIAL was not found.\n\nPlease install this font."_s
            << leer(2, {u"The Windows-Font ARIAL was not found."_s, u""_s, u"Please install this font."_s}) << false;
        QTest::newRow("two lines") << u"1\n2"_s << leer(2, n(2)) << false;
        QTest::newRow("four lines") << n(4).join(u'\n') << leer(1, n(4)) << false;
        QTest::newRow("five lines") << n(5).join(u'\n') << leer(1, n(5)) << false;
        QTest::newRow("six lines, none above") << n(6).join(u'\n') << n(6) << false;
        QTest::newRow("seven lines, no scroll bar") << n(7).join(u'\n') << n(7) << false;
        QTest::newRow("eight lines, scroll bar") << n(8).join(u'\n') << n(8) << true;
        // The part after the last line feed counts too, so this is two lines with two empty ones
        // above.
        QTest::newRow("a trailing line feed gives an empty last line") << u"a\n"_s << leer(2, {u"a"_s, u""_s}) << false;
        // Three lines of padding and the empty text itself make four empty lines.
        QTest::newRow("empty text is one empty line") << u""_s << leer(3, {u""_s}) << false;
        QTest::newRow("missing files message")
            << u"Directory of VUVEDAZE.EXE\nwas not found correctly !\n\n( /x )\n(  SEE32.DLL   )"_s
            << leer(1, {u"Directory of VUVEDAZE.EXE"_s, u"was not found correctly !"_s, u""_s, u"( /x )"_s,
                        u"(  SEE32.DLL   )"_s})
            << false;
    }

    void zeilen() {
        QFETCH(QString, text);
        QFETCH(QStringList, zeilen);
        QFETCH(bool, scroll);
        // Vorbereiten only fills the dialog in, so neither an answer nor installieren is needed
        // here.
        THinweisTrans dlg;
        dlg.Vorbereiten(text, 1, 1, 1, 0, 0, 'I');
        QCOMPARE(dlg.zeilen(), zeilen);
        QCOMPARE(dlg.hatScrollbalken(), scroll);
        // The memo shows the same lines, each centred.
        auto* memo = dlg.findChild<QTextEdit*>(QStringLiteral("Textfeld"));
        QVERIFY(memo);
        QCOMPARE(memo->toPlainText(), zeilen.join(u'\n'));
        // Alignment belongs to each text block, so the empty lines and the last one are checked as
        // well; centring a single block would not do.
        for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
            QVERIFY(b.blockFormat().alignment() & Qt::AlignHCenter);
    }

    void textWirdBei255Gekuerzt() {
        G().Sprache = 'E';
        THinweisTrans dlg;
        dlg.installieren();
        QStringList zeilen;
        THinweisTrans::setzePruefhaken([&](THinweisTrans& d) {
            zeilen = d.zeilen();
            return 2;
        });
        // 259 characters. The cut at 255 keeps the 250 a's and the first five of the tail,
        // "bcdef"; the differing letters show that the end is dropped and not the beginning.
        const QString lang = QString(250, QLatin1Char('a')) + QStringLiteral("bcdefghij");
        ZeigeHinweis(lang, 1, 1, 1, 0, 0, 'E');
        // last(), because the padding puts empty lines before the text.
        QCOMPARE(zeilen.last(), QString(250, QLatin1Char('a')) + QStringLiteral("bcdef"));
        // Vorbereiten cuts too, whoever calls it.
        dlg.Vorbereiten(QString(300, QLatin1Char('x')), 1, 1, 1, 0, 0, 'E');
        QCOMPARE(dlg.zeilen().last().size(), 255);
    }

    // Shown for real: the default button has the focus and Escape/Enter answer.
    void echtModalMitTastatur() {
        // No hook is set here, so the dialog runs its real modal loop. Each wennSichtbar has to
        // come before the ZeigeHinweis it answers.
        G().Sprache = 'E';
        THinweisTrans dlg;
        dlg.installieren();
        wennSichtbar(dlg, [&] {
            // Kinds 4 and 5 sit on places 1 and 3. Vorgabe 1 focuses yes, yet Escape answers no,
            // so 7 cannot come from the focused button.
            QCOMPARE(QApplication::focusWidget(), dlg.schalter(1));
            QTest::keyClick(&dlg, Qt::Key_Escape);
        });
        QCOMPARE(ZeigeHinweis(QStringLiteral("Save?"), 2, 1, 4, 5, 0, 'C'), 7);
        wennSichtbar(dlg, [&] {
            // Vorgabe 2 focuses the right button, no. Return goes to the focused widget, not to
            // the dialog, and gives 7 through the button itself.
            QCOMPARE(QApplication::focusWidget(), dlg.schalter(3));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(ZeigeHinweis(QStringLiteral("Save?"), 2, 2, 4, 5, 0, 'C'), 7);
        wennSichtbar(dlg, [&] { dlg.close(); });
        QCOMPARE(ZeigeHinweis(QStringLiteral("Note"), 1, 1, 1, 0, 0, 'I'), 2);
    }

    void symboleWerdenGezeichnet() {
        // Each symbol puts its own picture on a blank image.
        QList<QImage> bilder;
        // The margin is 20 pixels on each side, so drawing outside the box lands on the image and
        // can be counted.
        for (Symbol s : {Symbol::Hand, Symbol::Auskunft, Symbol::Fragezeichen, Symbol::Ausrufezeichen}) {
            // Drawn into its 54 x 72 box in the middle of a larger image: nothing falls outside
            // the box, where the image's edge would cut it off (the hand's thumb did).
            QImage gross(54 + 40, 72 + 40, QImage::Format_ARGB32);
            // A new QImage holds undefined pixels; without the fill the alpha count below would
            // mean nothing.
            gross.fill(Qt::transparent);
            QPainter p(&gross);
            zeichneSymbol(p, QRectF(20, 20, 54, 72), s);
            p.end();
            // farbig counts the drawn pixels inside the box, draussen those in the margin.
            int farbig = 0, draussen = 0;
            for (int y = 0; y < gross.height(); ++y)
                for (int x = 0; x < gross.width(); ++x)
                    if (qAlpha(gross.pixel(x, y)) > 0)
                        (QRect(20, 20, 54, 72).contains(x, y) ? farbig : draussen) += 1;
            // The box has 54 x 72 = 3888 pixels, so roughly a tenth of it must be covered; a few
            // stray strokes do not pass.
            QVERIFY2(farbig > 400, "symbol drawn");
            QCOMPARE(draussen, 0);
            const QImage img = gross.copy(20, 20, 54, 72);
            for (const QImage& b : bilder)
                QVERIFY(b != img);
            bilder << img;
        }
        // Every button kind has a picture of its own ("nein" and "stornieren" are told apart);
        // only OK and Yes share the tick, as they mean the same.
        QList<QImage> knoepfe;
        // Each picture is compared with those of the lower kinds. The list starts at 0 and the
        // kinds at 1, hence i + 1. The exception needs just one direction because OK comes before
        // Yes. The picture is appended after the comparison, or it would meet itself.
        for (int art = 1; art <= 10; ++art) {
            QVERIFY(!knopfSymbol(quint8(art)).isNull());
            const QImage k = knopfSymbol(quint8(art)).pixmap(32, 32).toImage();
            for (int i = 0; i < knoepfe.size(); ++i)
                if (!(i + 1 == KnopfOK && art == KnopfYes))
                    QVERIFY2(knoepfe[i] != k,
                             qPrintable(QStringLiteral("kinds %1 and %2 look alike").arg(i + 1).arg(art)));
            knoepfe << k;
        }
        // Kind 0, which has no caption either, gets an empty icon.
        QVERIFY(knopfSymbol(0).isNull());
    }

    // The factor is the smaller of width / 640 and height / 480, kept as an unreduced fraction.
    // 1280x1024 gives 2 and 2.13, so the width counts; 1920x1080 gives 3 and 2.25, so the height
    // does. Equal ratios take the width, and 600x800 shows that a factor below 1 is possible.
    void bestimmeSkalierung_data() {
        QTest::addColumn<QSize>("bildschirm");
        QTest::addColumn<int>("zaehler");
        QTest::addColumn<int>("nenner");
        QTest::newRow("640x480") << QSize(640, 480) << 640 << 640;
        QTest::newRow("800x600 equal ratios: width") << QSize(800, 600) << 800 << 640;
        QTest::newRow("1024x768") << QSize(1024, 768) << 1024 << 640;
        QTest::newRow("1280x1024 width smaller") << QSize(1280, 1024) << 1280 << 640;
        QTest::newRow("1920x1080 height smaller") << QSize(1920, 1080) << 1080 << 480;
        QTest::newRow("portrait 600x800") << QSize(600, 800) << 600 << 640;
    }
    void bestimmeSkalierung() {
        QFETCH(QSize, bildschirm);
        QFETCH(int, zaehler);
        QFETCH(int, nenner);
        // The zr:: is required: the test method has the same name and would hide the function.
        zr::bestimmeSkalierung(bildschirm);
        QCOMPARE(G().ScalierZaehler, zaehler);
        QCOMPARE(G().ScalierNenner, nenner);
    }

    // A dialog with a nested control, one with a font size of its own and one that inherits.
    void skaliereFormular_data() {
        // Left and right edges are scaled and rounded separately, and the size is their
        // difference. The group at factor 1.25: 61 becomes 76, its right edge 342 becomes 427.5
        // and so 428, which leaves a width of 352, where 281 x 1.25 alone would give 351.
        QTest::addColumn<QSize>("bildschirm");
        QTest::addColumn<QRect>("knopf");     // at (16, 10) 73 x 33 inside a group at (61, 134)
        QTest::addColumn<QRect>("gruppe");    // (61, 134) 281 x 53
        QTest::addColumn<QSize>("formular");  // 404 x 200
        QTest::addColumn<int>("formSchrift"); // 8
        QTest::addColumn<int>("eigeneSchrift"); // 8, own
        QTest::newRow("factor 1") << QSize(640, 480) << QRect(16, 10, 73, 33) << QRect(61, 134, 281, 53)
                                  << QSize(404, 200) << 8 << 8;
        // 16*1.25 = 20; (16+73)*1.25 = 111.25 -> 111, width 91; 10*1.25 = 12.5 -> 13 (half away from zero)
        QTest::newRow("factor 1.25") << QSize(800, 600) << QRect(20, 13, 91, 41) << QRect(76, 168, 352, 66)
                                     << QSize(505, 250) << 10 << 10;
        // 8 * 1.6 = 12.8: the form's font truncated to 12, an own font by MulDiv 13.
        QTest::newRow("factor 1.6") << QSize(1024, 768) << QRect(26, 16, 116, 53) << QRect(98, 214, 449, 85)
                                    << QSize(646, 320) << 12 << 13;
        // Here the group's right edge 342 becomes 769.5 and so 770; minus the left edge 137 that
        // is 633.
        QTest::newRow("factor 2.25 by the height") << QSize(1920, 1080) << QRect(36, 23, 164, 74)
                                                   << QRect(137, 302, 633, 119) << QSize(909, 450) << 18 << 18;
    }
    void skaliereFormular() {
        QFETCH(QSize, bildschirm);
        QFETCH(QRect, knopf);
        QFETCH(QRect, gruppe);
        QFETCH(QSize, formular);
        QFETCH(int, formSchrift);
        QFETCH(int, eigeneSchrift);
        zr::bestimmeSkalierung(bildschirm);
        QDialog form;
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(8);
        form.setFont(f);
        form.resize(404, 200);
        auto* g = new QFrame(&form);
        g->setGeometry(61, 134, 281, 53);
        auto* k = new QPushButton(g);
        k->setGeometry(16, 10, 73, 33);
        // Setting a font on the label gives it a size of its own, which the form's font no longer
        // reaches. geerbt below is left without one and must follow the form; at factor 1.6 the
        // two end at 13 and 12.
        auto* eigen = new QLabel(&form);
        QFont ef = eigen->font();
        ef.setPointSize(8);
        eigen->setFont(ef);
        auto* geerbt = new QLabel(&form);
        // zr:: again because of the test method's own name.
        zr::skaliereFormular(&form);
        QCOMPARE(k->geometry(), knopf);
        QCOMPARE(g->geometry(), gruppe);
        QCOMPARE(form.size(), formular);
        QCOMPARE(form.font().pointSize(), formSchrift);
        QCOMPARE(geerbt->font().pointSize(), formSchrift);
        QCOMPARE(eigen->font().pointSize(), eigeneSchrift);
        // Scaling also takes the system menu and the close button from the title bar, which a
        // QDialog has by default.
        QVERIFY(!(form.windowFlags() & Qt::WindowSystemMenuHint));
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
    }

    // The buttons follow the factor, edge by edge as in the test above: 8 to 108 becomes 10 to 135
    // at 1.25. The memo does not: 101 x 1.25 would be 126, but 115 is expected.
    void hinweisScalieren_data() {
        QTest::addColumn<QSize>("bildschirm");
        QTest::addColumn<int>("memoHoehe");
        QTest::addColumn<QRect>("schalter1");
        QTest::newRow("480") << QSize(640, 480) << 101 << QRect(8, 10, 100, 33);
        QTest::newRow("600") << QSize(800, 600) << 115 << QRect(10, 13, 125, 41);
        QTest::newRow("768") << QSize(1024, 768) << 134 << QRect(13, 16, 160, 53);
    }
    void hinweisScalieren() {
        QFETCH(QSize, bildschirm);
        QFETCH(int, memoHoehe);
        QFETCH(QRect, schalter1);
        // The forced screen size and the factor in G() are separate states, so both are set for
        // the same screen before the dialog is built and scaled.
        setzeBildschirmgroesse(bildschirm);
        zr::bestimmeSkalierung(bildschirm);
        THinweisTrans dlg;
        const Qt::WindowFlags vorher = dlg.windowFlags();
        dlg.Scalieren();
        QCOMPARE(dlg.findChild<QTextEdit*>(QStringLiteral("Textfeld"))->height(), memoHoehe);
        QCOMPARE(dlg.schalter(1)->geometry(), schalter1);
        QCOMPARE(dlg.windowFlags(), vorher); // designed without border icons, left so
    }

    // The message text takes the dialog's font, Trunc(8 x factor), as the buttons do.
    void textSchriftWaechstMit_data() {
        QTest::addColumn<QSize>("bildschirm");
        QTest::addColumn<int>("punkte");
        QTest::newRow("640x480") << QSize(640, 480) << 8;
        QTest::newRow("1280x1024") << QSize(1280, 1024) << 16;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 18;
    }
    void textSchriftWaechstMit() {
        QFETCH(QSize, bildschirm);
        QFETCH(int, punkte);
        setzeBildschirmgroesse(bildschirm);
        zr::bestimmeSkalierung(bildschirm);
        THinweisTrans dlg;
        dlg.Scalieren();
        // Multiplied first and divided last in whole numbers, which truncates: 8 x 1080 / 480 =
        // 18. The font is in place before Vorbereiten writes the text.
        setzeSchriftgroesse(&dlg, int(qint64(8) * G().ScalierZaehler / G().ScalierNenner));
        dlg.Vorbereiten(u"Soll dieser Name mit allen Meldungen gelöscht werden ?"_s, 2, 2, 4, 5, 0, 'C');
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto* memo = dlg.findChild<QTextEdit*>(QStringLiteral("Textfeld"));
        QCOMPARE(dlg.schalter(1)->font().pointSize(), punkte);
        QCOMPARE(memo->font().pointSize(), punkte);
        // The icon's side is twice the point size, for example 36 pixels at 18 points.
        QCOMPARE(dlg.schalter(1)->iconSize(), QSize(2 * punkte, 2 * punkte)); // the symbols grow too
        // Each piece of text carries its own character format, which can differ from the font of
        // the widget, so checking memo->font() alone would not prove the size that is drawn.
        for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                QCOMPARE(it.fragment().charFormat().font().pointSize(), punkte);
        // The line is drawn that large: its height in the document follows the font.
        const QFontMetrics fm(memo->font());
        // The last block, because the padding may put empty lines before the message.
        const QTextBlock letzte = memo->document()->lastBlock();
        QVERIFY(memo->document()->documentLayout()->blockBoundingRect(letzte).height() >= fm.height());
    }

    void hilfedateien_data() {
        QTest::addColumn<QString>("datei");
        QTest::newRow("D") << u"Trans-D.hlp"_s;
        QTest::newRow("E") << u"Trans-E.hlp"_s;
        QTest::newRow("F") << u"Trans-F.hlp"_s;
    }
    // Every help file is one HTML document with one anchor per topic the program opens.
    void hilfedateien() {
        QFETCH(QString, datei);
        const QString pfad = test::sourceDir() + u"/help/"_s + datei;
        const QString html = QString::fromUtf8(test::readAll(pfad));
        // These names are the interface between program and help files: renaming an anchor in one
        // of the languages fails here for that file.
        for (const char* thema : {"Uebersicht", "meldender_Verein", "Einzelmeldungen", "Staffelmeldungen",
                                  "Kampfrichter", "Vuvedaze_Dialog", "Zeiteingabe"})
            QVERIFY2(hatAnker(html, QString::fromLatin1(thema)), thema);
        // "Zeit" is the beginning of the existing anchor "Zeiteingabe", so a search for a mere
        // prefix would wrongly find it.
        QVERIFY(!hatAnker(html, u"Zeit"_s)); // whole names only
        Hilfefenster f;
        QVERIFY(f.oeffne(pfad, u"Kampfrichter"_s));
        QCOMPARE(f.thema(), u"Kampfrichter"_s);
        // An unknown topic is no failure: oeffne still returns true and falls back to the overview
        // topic.
        QVERIFY(f.oeffne(pfad, u"gibt_es_nicht"_s));
        QCOMPARE(f.thema(), u"Uebersicht"_s);
        QVERIFY(f.browser()->toPlainText().contains(u"KWB-Zoriroda"_s));
        // A link to another topic stays in the same document.
        f.browser()->setSource(QUrl(u"#Zeiteingabe"_s));
        // The address consists of a fragment only. The text checked next is still there, so the
        // jump has not replaced the document.
        QCOMPARE(f.browser()->source().fragment(), u"Zeiteingabe"_s);
        QVERIFY(f.browser()->toPlainText().contains(u"KWB-Zoriroda"_s));
    }

    // ZeigeHilfe opens the current language's file in the program directory, or the one the
    // language choice set; a missing file is reported by name.
    void zeigeHilfe() {
        // The files are copied because the program directory is a temporary one here, bound
        // together with the language 'F'.
        auto dir = test::tempDir();
        for (const char* n : {"Trans-D.hlp", "Trans-E.hlp", "Trans-F.hlp"})
            QVERIFY(QFile::copy(test::sourceDir() + u"/help/"_s + QLatin1String(n),
                                dir->path() + u'/' + QLatin1String(n)));
        test::bindeProgramm(dir->path(), 'F');
        // init has installed a handler that merely records topics; this puts the real one back,
        // without which no window would open.
        installiereHilfe();
        // With no file set, the name comes from the language in G(), here Trans-F.hlp.
        setzeHilfedatei(QString());
        ZeigeHilfe(u"Zeiteingabe"_s);
        QVERIFY(hilfefenster());
        QCOMPARE(QFileInfo(hilfefenster()->datei()).fileName(), u"Trans-F.hlp"_s);
        QCOMPARE(hilfefenster()->thema(), u"Zeiteingabe"_s);
        QVERIFY(hilfefenster()->isVisible());
        // The name the language choice writes, found without regard to case.
        setzeHilfedatei(dir->path() + u"/Trans-D.HLP"_s);
        // The file that was set takes precedence over the language, which is still 'F'.
        ZeigeHilfe(u"Einzelmeldungen"_s);
        QVERIFY(hilfefenster()->browser()->toPlainText().contains(u"Einzelmeldungen"_s));
        QCOMPARE(hilfefenster()->thema(), u"Einzelmeldungen"_s);

        // Catches the report of the missing file instead of showing it. Text and message kind are
        // joined by '|', so the ending "|E" proves an error message.
        QStringList meldungen;
        setzeHinweisHandler([&](const QString& t, quint8, quint8, quint8, quint8, quint8, char typ) {
            meldungen << t + u'|' + QLatin1Char(typ);
            return 1;
        });
        setzeHilfedatei(dir->path() + u"/Trans-X.hlp"_s);
        ZeigeHilfe(u"Uebersicht"_s);
        // Removed before the checks: a failing check leaves the function at once, and the handler
        // would keep a reference to the dead list.
        setzeHinweisHandler(nullptr);
        setzeHilfedatei(QString());
        QCOMPARE(meldungen.size(), 1);
        QVERIFY(meldungen[0].contains(u"Trans-X.hlp"_s));
        QVERIFY(meldungen[0].endsWith(u"|E"_s));
        // The window is shared through hilfefenster() and does not belong to this test, so it is
        // deleted here by hand.
        delete hilfefenster();
        setzeHilfeHandler(nullptr);
    }

    // What a stored field makes of typed or pasted text, and what it tells about it.
    void validator_data() {
        // angenommen is false only where the input is too long; it is then left unchanged.
        // Characters that cannot be kept are replaced or left out instead, and the shortened text
        // is accepted.
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<int>("max");
        QTest::addColumn<bool>("ohneSemikolon");
        QTest::addColumn<bool>("angenommen");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hinweis"); // empty: nothing to tell
        QTest::newRow("umlauts and euro") << u"Größe € ß"_s << 25 << false << true << u"Größe € ß"_s << u""_s;
        QTest::newRow("typographic quotes and dashes kept")
            << u"„SV“ – ‚a‘ — b"_s << 25 << false << true << u"„SV“ – ‚a‘ — b"_s << u""_s;
        // The ó stays, as Windows-1252 has it; only Ł and ź are replaced and named in the hint.
        QTest::newRow("polish letters made plain") << u"Łódź"_s << 25 << false << true << u"Lódz"_s
                                                   << u"Replaced, as the files cannot store it: Ł→L, ź→z"_s;
        QTest::newRow("hungarian double acute as diaeresis")
            << u"Erdős"_s << 25 << false << true << u"Erdös"_s << u"Replaced, as the files cannot store it: ő→ö"_s;
        QTest::newRow("cyrillic left out") << u"Иван"_s << 25 << false << true << u""_s
                                           << u"Left out, as the files cannot store it: Иван"_s;
        // The emoji takes two UTF-16 units. Both must go together, and the hint has to show the
        // character whole.
        QTest::newRow("emoji left out") << QString::fromUtf8("a\xF0\x9F\x98\x80") << 25 << false << true << u"a"_s
                                        << QString::fromUtf8("Left out, as the files cannot store it: \xF0\x9F\x98\x80");
        QTest::newRow("semicolon allowed") << u"a;b"_s << 25 << false << true << u"a;b"_s << u""_s;
        QTest::newRow("semicolon left out") << u"a;b"_s << 25 << true << true << u"ab"_s
                                            << u"Not allowed in this field, left out: ;"_s;
        // The hint names the tab by its visible symbol, since the tab itself could not be seen
        // there.
        QTest::newRow("tab left out") << u"a\tb"_s << 25 << false << true << u"ab"_s
                                      << u"Not allowed in this field, left out: \u2409"_s;
        // Windows-1252 assigns no character to 0x81, so it counts as not storable, unlike the tab,
        // which is not allowed.
        QTest::newRow("undefined 0x81 left out") << QString(QChar(0x81)) << 25 << false << true << u""_s
                                                 << u"Left out, as the files cannot store it: \u0081"_s;
        QTest::newRow("at the maximum") << u"abcde"_s << 5 << false << true << u"abcde"_s << u""_s;
        QTest::newRow("beyond the maximum refused whole")
            << u"abcdef"_s << 5 << false << false << u"abcdef"_s << u"Not taken: the field holds at most 5 characters."_s;
        // Ł becomes the single letter L, so five characters stay five and the limit holds.
        QTest::newRow("a plain form fits where the original would too")
            << u"abcdŁ"_s << 5 << false << true << u"abcdL"_s << u"Replaced, as the files cannot store it: Ł→L"_s;
    }
    void validator() {
        QFETCH(QString, eingabe);
        QFETCH(int, max);
        QFETCH(bool, ohneSemikolon);
        QFETCH(bool, angenommen);
        QFETCH(QString, text);
        QFETCH(QString, hinweis);
        G().Sprache = 'E';
        QLineEdit feld;
        // The field is the parent and receives the hint as its tool tip. Declared after the field,
        // the validator is destroyed first and leaves its parent; in the other order the field
        // would delete an object on the stack.
        Cp1252Validator v(max, ohneSemikolon, &feld);
        QString s = eingabe;
        int pos = int(s.size());
        QCOMPARE(v.validate(s, pos) == QValidator::Acceptable, angenommen);
        QCOMPARE(s, text);
        // Leaving characters out shortens the text, so the caret, which started at the end, must
        // move back with it.
        QVERIFY(pos <= s.size());
        QCOMPARE(feld.toolTip(), hinweis);
    }

    // Typed and pasted into real fields: the caret stays behind the typing, nothing already there is cut.
    void validatorBeimTippen() {
        G().Sprache = 'D';
        QLineEdit edit;
        Cp1252Validator::anwenden(&edit, 5, true);
        // Typed one by one: a and b stay, the semicolon is dropped, Ł becomes L, c and d fill the
        // five places, and e, f and Ø are refused.
        tippe(&edit, QStringLiteral("ab;ŁcdefØ"));
        QCOMPARE(edit.text(), QStringLiteral("abLcd"));
        // The three kinds of hint stand on separate lines and gather over several key strokes,
        // rather than the last one replacing the others.
        QCOMPARE(edit.toolTip(), u"In diesem Feld nicht erlaubt, weggelassen: ;\n"
                                 u"Ersetzt, da die Dateien es nicht speichern können: Ł→L\n"
                                 u"Nicht übernommen: das Feld fasst höchstens 5 Zeichen."_s);
        edit.setText(QStringLiteral("ab"));
        edit.setCursorPosition(1);
        // Inserted after the a: the text becomes aSxb and the caret moves from 1 to 3, behind the
        // two new characters.
        edit.insert(u"Şx"_s);
        QCOMPARE(edit.text(), QStringLiteral("aSxb"));
        QCOMPARE(edit.cursorPosition(), 3);
        QVERIFY(edit.toolTip().endsWith(u"\nErsetzt, da die Dateien es nicht speichern können: Ş→S"_s));
        // 4 + 5 = 9 characters against a limit of 5. The one place still free is not filled with a
        // part of the paste.
        edit.insert(u"12345"_s); // a paste longer than the room left is refused whole
        QCOMPARE(edit.text(), QStringLiteral("aSxb"));

        QPlainTextEdit memo;
        // The multi-line field takes the same rules, here with the semicolon allowed because the
        // third argument is left out.
        Cp1252Validator::anwenden(&memo, 10);
        tippe(&memo, QStringLiteral("Zeile"));
        // A line break is accepted in this field, whereas other control characters such as the tab
        // are left out.
        QTest::keyClick(&memo, Qt::Key_Return);
        tippe(&memo, QStringLiteral("Ж2ЖÄ"));
        QCOMPARE(memo.toPlainText(), QStringLiteral("Zeile\n2Ä"));
        // Ж was typed twice but is named once.
        QCOMPARE(memo.toolTip(), u"Weggelassen, da die Dateien es nicht speichern können: Ж"_s);
        // "Zeile", the line break and "2Ä" make 8; seven more would exceed 10, so the paste is
        // refused whole and its hint joins the earlier one.
        memo.insertPlainText(QStringLiteral("xxxxxxx"));
        QCOMPARE(memo.toPlainText(), QStringLiteral("Zeile\n2Ä"));
        QCOMPARE(memo.toolTip(), u"Weggelassen, da die Dateien es nicht speichern können: Ж\n"
                                 u"Nicht übernommen: das Feld fasst höchstens 10 Zeichen."_s);
    }
};

// Provides main with the QApplication that the widgets need. The .moc file is included because the
// Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(HinweisTest)
#include "HinweisTest.moc"
