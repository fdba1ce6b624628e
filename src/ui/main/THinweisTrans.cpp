/*
 * Runs the program's modal message dialog: a text, a kind letter and one to three button kinds go
 * in, and the modal result of the answer comes out. installieren registers a handler that forwards
 * to Zeige; Zeige has Vorbereiten fill the widgets and then either runs exec or lets the test hook
 * answer. Answers end in done: a click through schalterGedrueckt, Escape through reject, which
 * clicks a button, and a window close through closeEvent. m_laeuft and m_fertig tell closeEvent
 * whether an answer is still owed. The same widgets serve each message, so Vorbereiten first
 * resets what the previous one left.
 */
#include "ui/main/THinweisTrans.h"
#include "ui/main/Schrift.h"

#include "core/main/Global.h"
#include "core/main/Hinweis.h"
#include "core/main/Texte.h"
#include "ui/main/Skalierung.h"
#include "ui/main/Symbole.h"
#include "ui/main/Textfelder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextEdit>

namespace zr {
namespace {
// One hook shared by all dialogs, created on first use. While it is empty it tests as false, which
// is how Zeige decides to run exec.
THinweisTrans::Pruefhaken& pruefhaken() {
    static THinweisTrans::Pruefhaken h;
    return h;
}

// One row of captions. French has two texts, because the left button may be worded differently
// from the other two.
struct Beschriftung {
    const char* de;
    const char* en;
    const char* frLinks;
    const char* frSonst;
};
// Index = button kind.
constexpr Beschriftung kBeschriftungen[] = {
    {"", "", "", ""},
    {"OK", "OK", "OK", "OK"},
    {"stornieren", "cancel", "annuler", "annuler"},
    {"Hilfe", "Help", "Appui", "Appui"},
    {"ja", "yes", "oui", "oui"},
    {"nein", "no", "non", "non"},
    {"schließen", "close", "fermé", "fermé"},
    {"abbrechen", "abort", "arrêter", "arréter"},
    {"wiederholen", "retry", "répéter", "répéter"},
    {"ignorieren", "ignore", "ignorer??", "négliger"},
    {"alle", "all", "tout", "tout"},
};

// Changes only the Window role of the widget's own palette. Without autoFillBackground a child
// widget would not paint that colour.
void setzeFarbe(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}
} // namespace

ArtSchalter::ArtSchalter(QWidget* parent) : QPushButton(parent) { setIconSize(QSize(16, 16)); }

// Sets the symbol only. The caption also depends on the button's position and the language, so
// Vorbereiten sets it separately.
void ArtSchalter::setArt(quint8 art) {
    m_art = art;
    setIcon(knopfSymbol(art));
}

int ArtSchalter::modalErgebnis() const { return ergebnisVon(m_art); }

bool ArtSchalter::antwortetEscape() const { return m_art == KnopfCancel || m_art == KnopfNo; }

// Kinds above KnopfAll give an empty string, which keeps the index inside the table; KnopfAll
// therefore has to stay the kind of the last row. Kind 7, for example, reads "abort" in English,
// and in French takes frLinks on the left button and frSonst elsewhere.
QString knopfBeschriftung(quint8 art, bool linkerSchalter) {
    if (art > KnopfAll)
        return {};
    const Beschriftung& b = kBeschriftungen[art];
    return tr3(b.de, b.en, linkerSchalter ? b.frLinks : b.frSonst);
}

THinweisTrans::THinweisTrans(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("HinweisTrans"));
    // CustomizeWindowHint drops the default window decorations, so only the title bar is asked
    // for, with no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Dialog"));
    setFont(arial(8));
    resize(404, 200);

    m_panel1 = new QFrame(this);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panel1->setLineWidth(2);
    m_panel1->setGeometry(5, 8, 395, 113);
    setzeFarbe(m_panel1, QColor(192, 192, 192));

    // The four symbols lie on the same rectangle and start hidden; at most one may be shown at a
    // time.
    auto bild = [this](Symbol s, const char* name) {
        auto* b = new SymbolBild(s, m_panel1);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(8, 24, 54, 72);
        b->hide();
        return b;
    };
    m_hand = bild(Symbol::Hand, "Hand");
    m_auskunft = bild(Symbol::Auskunft, "Auskunft");
    m_fragezeichen = bild(Symbol::Fragezeichen, "Fragezeichen");
    m_ausrufezeichen = bild(Symbol::Ausrufezeichen, "Ausrufezeichen");

    m_textfeld = new QTextEdit(m_panel1);
    m_textfeld->setObjectName(QStringLiteral("Textfeld"));
    m_textfeld->setGeometry(72, 8, 313, 97);
    m_textfeld->setReadOnly(true);
    m_textfeld->setFrameStyle(QFrame::NoFrame);
    // The text never takes the keyboard focus, so Enter and Escape stay with the buttons and the
    // dialog. It can still be selected with the mouse.
    m_textfeld->setFocusPolicy(Qt::NoFocus);
    m_textfeld->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_textfeld->setLineWrapMode(QTextEdit::WidgetWidth);
    // The parent's colour through the palette: a style sheet would keep the text at the designed
    // font size when the dialog's font grows with the screen.
    m_textfeld->viewport()->setAutoFillBackground(false);
    QPalette tp = m_textfeld->palette();
    tp.setColor(QPalette::Base, Qt::transparent);
    m_textfeld->setPalette(tp);

    m_gruppe3 = new QFrame(this);
    m_gruppe3->setObjectName(QStringLiteral("Gruppe3"));
    m_gruppe3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_gruppe3->setLineWidth(2);
    // Buttons wider than designed (73) in a panel wider than designed (281), still centred: the
    // longest caption of any kind in any language ("wiederholen") and its symbol fit at 640 x 480.
    m_gruppe3->setGeometry(40, 134, 324, 53);
    setzeFarbe(m_gruppe3, QColor(192, 192, 192));
    // Three buttons of 100 with gaps of 4: 8 to 108, 112 to 212, 216 to 316, which leaves 8 on
    // each side of the 324 wide panel.
    const int xs[3] = {8, 112, 216};
    for (int i = 0; i < 3; ++i) {
        auto* s = new ArtSchalter(m_gruppe3);
        s->setObjectName(QStringLiteral("Schalter%1").arg(i + 1));
        s->setGeometry(xs[i], 10, 100, 33);
        s->hide();
        connect(s, &QPushButton::clicked, this, [this, s] { schalterGedrueckt(s); });
        m_schalter[i] = s;
    }
}

THinweisTrans::~THinweisTrans() {
    if (m_installiert)
        setzeHinweisHandler(nullptr);
}

void THinweisTrans::installieren() {
    // QPointer becomes null when the dialog is destroyed, so a call through the handler after that
    // returns Cancel instead of using a dead object.
    QPointer<THinweisTrans> self(this);
    setzeHinweisHandler([self](const QString& text, quint8 anzahl, quint8 vorgabe, quint8 art1, quint8 art2,
                               quint8 art3, char typ) {
        if (!self)
            return int(ErgebnisCancel);
        return self->Zeige(text, anzahl, vorgabe, art1, art2, art3, typ);
    });
    m_installiert = true;
}

// Passing an empty function brings back the real modal run.
void THinweisTrans::setzePruefhaken(Pruefhaken h) { pruefhaken() = std::move(h); }

void THinweisTrans::Scalieren() {
    skaliereFormular(this, false);
    // The kind symbols come with each message, after the scaling: their size is set here.
    for (ArtSchalter* s : m_schalter)
        s->setIconSize(QSize(skaliere(16), skaliere(16)));
    const int hoehe = Bildschirmgroesse().height();
    QRect r = m_textfeld->geometry();
    // Replaces the height that the general scaling gave. Integer arithmetic: a screen 480 high
    // gives 3360 / 60 + 45 = 101, one 1080 high gives 126 + 45 = 171.
    r.setHeight(hoehe * 7 / 60 + 45);
    m_textfeld->setGeometry(r);
}

void THinweisTrans::Vorbereiten(const QString& text, quint8 anzahl, quint8 vorgabe, quint8 art1, quint8 art2,
                                quint8 art3, char typ) {
    const QString t = text.left(255);
    m_text = t;
    // The lines, split at every line feed.
    m_textfeld->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QStringList zeilen = t.split(QLatin1Char('\n'));
    // Vertical centring by empty lines on top.
    const qsizetype n = zeilen.size();
    // One line gets three empty lines above it, two or three lines get two, four or five get one,
    // and six or more start at the top. An empty text still counts as one line. Padding brings a
    // message to six lines at most, so it never causes the scroll bar by itself.
    const int leer = n == 1 ? 3 : n <= 3 ? 2 : n <= 5 ? 1 : 0;
    for (int i = 0; i < leer; ++i)
        zeilen.prepend(QString());
    // Kept with the empty lines on top, unlike m_text, which holds the bare message.
    m_zeilen = zeilen;
    setzeZentrierteZeilen(m_textfeld, zeilen);
    m_textfeld->verticalScrollBar()->setValue(0);
    // The scroll bar only from 8 lines on.
    if (zeilen.size() < 8)
        m_textfeld->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // No default button, everything hidden.
    for (ArtSchalter* s : m_schalter) {
        s->setDefault(false);
        s->hide();
    }
    for (SymbolBild* b : {m_hand, m_auskunft, m_fragezeichen, m_ausrufezeichen})
        b->hide();

    // The default button.
    ArtSchalter* vorgabeS = nullptr;
    // A single button is the middle one and is the default whatever vorgabe says. Two buttons use
    // the outer places, so vorgabe 2 means index 2. A vorgabe outside the number of buttons leaves
    // no default.
    if (anzahl == 1)
        vorgabeS = m_schalter[1];
    else if (anzahl == 2 && (vorgabe == 1 || vorgabe == 2))
        vorgabeS = m_schalter[vorgabe == 1 ? 0 : 2];
    else if (anzahl == 3 && vorgabe >= 1 && vorgabe <= 3)
        vorgabeS = m_schalter[vorgabe - 1];
    if (vorgabeS)
        vorgabeS->setDefault(true);

    // The kind of message.
    const bool sprache = G().Sprache == 'D' || G().Sprache == 'E' || G().Sprache == 'F';
    // In a language other than the three the title stays as it was; symbol and panel colour are
    // set regardless.
    auto art = [&](const char* de, const char* en, const char* fr, SymbolBild* b, const QColor& c) {
        if (sprache)
            setWindowTitle(tr3(de, en, fr));
        b->show();
        setzeFarbe(m_gruppe3, c);
    };
    switch (typ) {
    case 'C': art("Frage", "Question", "Question", m_fragezeichen, QColor(51, 204, 102)); break;
    case 'E': art("Fehler", "Error", "Faute", m_hand, QColor(255, 0, 0)); break;
    case 'I': art("Information", "Information", "Information", m_auskunft, QColor(0, 0, 255)); break;
    case 'W': art("Warnung", "Warning", "Avertissement", m_ausrufezeichen, QColor(255, 255, 0)); break;
    // An unknown kind shows no symbol and keeps the title and panel colour of the message before.
    default: break;
    }

    // The buttons and their kinds.
    if (anzahl == 1) {
        m_schalter[1]->setArt(art1);
        m_schalter[1]->show();
    } else if (anzahl == 2) {
        // The places must match the choice of the default button above: with two buttons the
        // second kind goes to the right one, index 2.
        m_schalter[0]->setArt(art1);
        m_schalter[2]->setArt(art2);
        m_schalter[0]->show();
        m_schalter[2]->show();
    } else if (anzahl == 3) {
        m_schalter[0]->setArt(art1);
        m_schalter[1]->setArt(art2);
        m_schalter[2]->setArt(art3);
        for (ArtSchalter* s : m_schalter)
            s->show();
    }

    // Captions by kind and language.
    for (ArtSchalter* s : m_schalter)
        s->setText(QString());
    // Hidden buttons get a caption too, from the kind they last had. A single button sits in the
    // middle and so takes the French text for the other buttons.
    for (int i = 0; i < 3; ++i)
        m_schalter[i]->setText(knopfBeschriftung(m_schalter[i]->art(), i == 0));

    // Repaint with the new contents.
    update();
}

int THinweisTrans::Zeige(const QString& text, quint8 anzahl, quint8 vorgabe, quint8 art1, quint8 art2, quint8 art3,
                         char typ) {
    Vorbereiten(text.left(255), anzahl, vorgabe, art1, art2, art3, typ);
    // Hides a dialog that is still open and lets pending events run before the flags are reset for
    // the new message.
    hide();
    QApplication::processEvents();
    m_fertig = false;
    setResult(0);
    if (pruefhaken()) {
        m_laeuft = true;
        // The dialog is not shown on this path, so showEvent does not come and the focus is set
        // here.
        FormShow();
        for (int runde = 0; runde < 10 && !m_fertig; ++runde) {
            const int antwort = pruefhaken()(*this);
            if (antwort >= 1 && antwort <= 3) {
                ArtSchalter* s = m_schalter[antwort - 1];
                // isVisibleTo asks whether the button would be visible if the dialog were, which
                // works although the dialog is hidden here. A click on a button that this message
                // does not use is ignored but still costs a round.
                if (s->isVisibleTo(this) && s->isEnabled())
                    s->click();
            } else if (antwort == DrueckeEscape) {
                // A real key event takes the same way as the keyboard: QDialog turns Escape into a
                // call of reject.
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(this, &esc);
            } else if (antwort == SchliesseFenster) {
                close();
            }
        }
        m_laeuft = false;
        // Ten rounds without an answer return 0.
        return m_fertig ? result() : 0;
    }
    m_laeuft = true;
    const int r = exec();
    m_laeuft = false;
    return r;
}

void THinweisTrans::FormShow() {
    for (ArtSchalter* s : m_schalter)
        if (s->isDefault() && s->isVisibleTo(this)) {
            s->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void THinweisTrans::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void THinweisTrans::schalterGedrueckt(ArtSchalter* s) {
    // Help opens its topic and leaves the dialog open, so the user can still answer.
    if (s->art() == KnopfHelp) {
        ZeigeHilfe(QStringLiteral("Uebersicht"));
        return;
    }
    const int r = s->modalErgebnis();
    if (r != 0)
        done(r);
}

void THinweisTrans::done(int r) {
    // Set before the base class closes the dialog, so that a close event arriving meanwhile does
    // not answer a second time.
    m_fertig = true;
    QDialog::done(r);
}

void THinweisTrans::reject() {
    // Escape: the Cancel button if there is one, else the No button; otherwise nothing.
    ArtSchalter* antwort = nullptr;
    // Cancel replaces a No found earlier, but No never replaces a Cancel. With Yes, No, Cancel
    // from left to right, No is taken first and then gives way to Cancel.
    for (ArtSchalter* s : m_schalter)
        if (s->isVisibleTo(this) && s->antwortetEscape() && (!antwort || s->art() == KnopfCancel))
            antwort = s;
    if (antwort)
        antwort->click();
}

// Does not call the base class, which would go through reject and get no answer from a message
// without Cancel or No. An OK message closed this way returns ErgebnisCancel.
void THinweisTrans::closeEvent(QCloseEvent* e) {
    // Closed by the window manager while shown: the result of Cancel.
    if (m_laeuft && !m_fertig)
        done(ErgebnisCancel);
    e->accept();
}

QList<ArtSchalter*> THinweisTrans::sichtbareSchalter() const {
    QList<ArtSchalter*> l;
    for (ArtSchalter* s : m_schalter)
        if (s->isVisibleTo(this))
            l.append(s);
    return l;
}

// Reads the policy that Vorbereiten chose, not whether the text really overflows.
bool THinweisTrans::hatScrollbalken() const {
    return m_textfeld->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

SymbolBild* THinweisTrans::sichtbaresSymbol() const {
    for (SymbolBild* b : {m_hand, m_auskunft, m_fragezeichen, m_ausrufezeichen})
        if (b->isVisibleTo(this))
            return b;
    return nullptr;
}

QColor THinweisTrans::gruppenfarbe() const { return m_gruppe3->palette().color(QPalette::Window); }

ArtSchalter* THinweisTrans::schalter(int i) const { return i >= 1 && i <= 3 ? m_schalter[i - 1] : nullptr; }

ArtSchalter* THinweisTrans::vorgabeSchalter() const {
    for (ArtSchalter* s : m_schalter)
        if (s->isDefault())
            return s;
    return nullptr;
}

} // namespace zr
