#include "ui/entries/MaskEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace zr {

QString qtMaske(const QString& entworfen) {
    const QStringList teile = entworfen.split(QLatin1Char(';'));
    if (teile.isEmpty() || teile.first().isEmpty())
        return QString();
    QString out;
    bool literal = false;
    for (QChar c : teile.first()) {
        if (literal) {
            out += QLatin1Char('\\');
            out += c;
            literal = false;
            continue;
        }
        switch (c.unicode()) {
        case '\\': literal = true; break;
        case '0': out += QLatin1Char('9'); break; // required digit
        case '9': out += QLatin1Char('0'); break; // optional digit
        case 'L': out += QLatin1Char('A'); break; // required letter
        case 'l': out += QLatin1Char('a'); break;
        case 'A': out += QLatin1Char('N'); break; // required letter or digit
        case 'a': out += QLatin1Char('n'); break;
        case 'C': out += QLatin1Char('X'); break; // required character
        case 'c': out += QLatin1Char('x'); break;
        case '#': out += QLatin1Char('#'); break;
        case '>': case '<': out += c; break;
        default:
            // Everything else is a literal; escape what Qt would read as a mask character.
            if (QStringLiteral("AaNnXx90Dd#HhBb><!\\{}[]").contains(c))
                out += QLatin1Char('\\');
            out += c;
        }
    }
    const QChar leer = teile.size() >= 3 && !teile.at(2).isEmpty() ? teile.at(2).at(0) : QLatin1Char('_');
    out += QLatin1Char(';');
    out += leer;
    return out;
}

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent) {}

void TMaskEdit::setzeMaske(const QString& entworfen, const QString& text) {
    const QString m = qtMaske(entworfen);
    const int semi = m.lastIndexOf(QLatin1Char(';'));
    m_leer = semi >= 0 && semi + 1 < m.size() ? m.at(semi + 1) : QLatin1Char(' ');
    setInputMask(m);
    setText(text);
}

void TMaskEdit::setzeRuecksetztext(const QString& t) {
    m_ruecksetztext = t;
    // The same text as the mask shows it, to tell a changed field from an unchanged one.
    QLineEdit probe;
    probe.setInputMask(inputMask());
    probe.setText(t);
    m_ruecksetzform = hatMaske() ? probe.displayText().replace(m_leer, QLatin1Char(' ')) : t;
}

QString TMaskEdit::maskenText() const {
    if (!hatMaske())
        return text();
    QString t = displayText();
    t.replace(m_leer, QLatin1Char(' '));
    return t;
}

namespace {
// Focus moving to another window (a message, a popup) is not leaving the field.
bool nurFenster(const QFocusEvent* e) {
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}
} // namespace

void TMaskEdit::focusInEvent(QFocusEvent* e) {
    const bool neu = !m_hatFokus;
    m_hatFokus = true;
    if (!nurFenster(e) || neu)
        Q_EMIT betreten();
    QLineEdit::focusInEvent(e);
    // Typing replaces the whole entry, as in the designed forms.
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason ||
        e->reason() == Qt::OtherFocusReason || e->reason() == Qt::ShortcutFocusReason)
        selectAll();
}

void TMaskEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // A field that never held the focus was not left: when a refusing field takes the focus
    // back while another one was about to get it, the other one only sees the focus going.
    if (!m_hatFokus || nurFenster(e))
        return;
    m_hatFokus = false;
    Q_EMIT verlassen();
}

void TMaskEdit::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Q_EMIT eingabetaste();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape && hatMaske() && !m_ruecksetztext.isNull() && maskenText() != m_ruecksetzform) {
        // Escape abandons the change; only an unchanged field passes it on to the dialog.
        setText(m_ruecksetztext);
        selectAll();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

} // namespace zr
