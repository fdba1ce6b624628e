/*
 * Draws a bevelled picture button and turns mouse and keyboard input into the signals mausRunter,
 * mausHoch and geklickt. The input handlers do not change the look themselves: whoever receives
 * the signals calls druecke and loslassen, except when the focus is lost with Space held, where
 * the button lifts itself. Mouse events on the picture reach the panel through an event filter.
 * The arrow keys move the focus among sibling buttons by their position on the parent.
 */
#include "ui/main/BildSchalter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace zr {

// The renderer is a child of the widget, so Qt deletes it along with the picture.
Bild::Bild(const QString& svg, QWidget* parent)
    : QWidget(parent), m_quelle(svg), m_renderer(new QSvgRenderer(svg, this)) {}

void Bild::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m_renderer->render(&p, QRectF(rect())); // stretched to the image's size
}

BildSchalter::BildSchalter(const QString& panelName, const QString& bildName, const QString& svg, int x, int y,
                           QWidget* parent, bool nurBild)
    : QFrame(parent), m_nurBild(nurBild) {
    setObjectName(panelName);
    setGeometry(x, y, 73, 49);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);
    m_bild = new Bild(svg, this);
    m_bild->setObjectName(bildName);
    // Leaves 6 pixels at the sides and 7 above and below (6 + 61 + 6 = 73, 7 + 35 + 7 = 49). The
    // bevels take 4, so the picture shifted by 2 still ends at 69 and does not cover them.
    m_bild->setGeometry(6, 7, 61, 35);
    // The picture lies on top and gets the mouse events first; the filter brings them to this
    // class.
    m_bild->installEventFilter(this);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void BildSchalter::setGesenkt(bool g) {
    m_gesenkt = g;
    update();
}

// The move is relative, so m_verschoben makes sure it happens once: (6, 7) becomes (8, 9), and a
// second call leaves it there. repaint shows the pressed state at once, even if the receiver is
// busy afterwards.
void BildSchalter::druecke() {
    setGesenkt(true);
    if (!m_verschoben) {
        m_bild->move(m_bild->pos() + QPoint(2, 2));
        m_verschoben = true;
    }
    repaint();
}

void BildSchalter::loslassen() {
    setGesenkt(false);
    if (m_verschoben) {
        m_bild->move(m_bild->pos() - QPoint(2, 2));
        m_verschoben = false;
    }
    repaint();
}

void BildSchalter::paintEvent(QPaintEvent*) {
    // Outer and inner bevel, two pixels each: light top-left and dark bottom-right when raised.
    QPainter p(this);
    const QColor hell(255, 255, 255), dunkel(128, 128, 128), mitte(223, 223, 223), schwarz(64, 64, 64);
    // The second colour is drawn last and so owns the top-right and bottom-left corner pixels.
    auto fase = [&p](QRect r, const QColor& ol, const QColor& ur) {
        p.setPen(ol);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(ur);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    QRect r = rect();
    // Draws four rings from the outside in, two for each level. Each ring shrinks r by one pixel
    // per side, so a 73 x 49 panel leaves 65 x 41 for the focus frame. Lowered simply swaps the
    // two colours.
    for (int ebene = 0; ebene < 2; ++ebene) {
        const QColor ol = ebene == 0 ? hell : mitte;
        const QColor ur = ebene == 0 ? schwarz : dunkel;
        for (int i = 0; i < 2; ++i) {
            if (m_gesenkt)
                fase(r, ur, ol);
            else
                fase(r, ol, ur);
            r.adjust(1, 1, -1, -1);
        }
    }
    // The keyboard's place: a dotted frame inside the bevels, as a focused button shows it.
    if (hasFocus()) {
        QPen stift(QColor(0, 0, 0));
        stift.setStyle(Qt::DotLine);
        p.setPen(stift);
        // drawRect with a one-pixel pen reaches one pixel beyond width and height, hence the -1.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

bool BildSchalter::eventFilter(QObject* o, QEvent* e) {
    if (o == m_bild && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)) {
        if (e->type() == QEvent::MouseButtonPress) {
            Q_EMIT mausRunter();
        } else {
            // Sent wherever the release happens, so the button always comes up, and before
            // geklickt, so it is up when the action starts. The position is in the picture's
            // coordinates: x = 60 is still inside, x = 61 is not.
            Q_EMIT mausHoch();
            if (m_bild->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint()))
                Q_EMIT geklickt();
        }
        // Consumes the event. Passed on, it would rise from the picture to the panel, and the
        // panel's own mouse handlers would send the signals a second time.
        return true;
    }
    return QFrame::eventFilter(o, e);
}

void BildSchalter::mousePressEvent(QMouseEvent* e) {
    // The base class leaves the press unaccepted, so it goes on to the parent widget.
    if (m_nurBild)
        return QFrame::mousePressEvent(e);
    Q_EMIT mausRunter();
}

void BildSchalter::mouseReleaseEvent(QMouseEvent* e) {
    if (m_nurBild)
        return QFrame::mouseReleaseEvent(e);
    Q_EMIT mausHoch();
    if (rect().contains(e->position().toPoint()))
        Q_EMIT geklickt();
}

void BildSchalter::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Space:
        // Holding the key produces repeats; they are swallowed here so that one press gives one
        // mausRunter.
        if (!e->isAutoRepeat() && !m_leertaste) {
            m_leertaste = true;
            Q_EMIT mausRunter();
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (e->isAutoRepeat())
            return;
        Q_EMIT mausRunter();
        Q_EMIT mausHoch();
        Q_EMIT geklickt();
        return;
    case Qt::Key_Left: return geheZuNachbar(-1, 0);
    case Qt::Key_Right: return geheZuNachbar(1, 0);
    case Qt::Key_Up: return geheZuNachbar(0, -1);
    case Qt::Key_Down: return geheZuNachbar(0, 1);
    default: QFrame::keyPressEvent(e);
    }
}

void BildSchalter::keyReleaseEvent(QKeyEvent* e) {
    // Acts only if Space went down on this button; a key pressed elsewhere and released here does
    // nothing.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && m_leertaste) {
        m_leertaste = false;
        Q_EMIT mausHoch();
        Q_EMIT geklickt();
        return;
    }
    QFrame::keyReleaseEvent(e);
}

void BildSchalter::focusInEvent(QFocusEvent* e) {
    QFrame::focusInEvent(e);
    update();
}

void BildSchalter::focusOutEvent(QFocusEvent* e) {
    QFrame::focusOutEvent(e);
    // Space let go elsewhere: the button comes up without acting.
    if (m_leertaste) {
        // With the flag cleared, a later release of Space no longer clicks. The button is lifted
        // directly, without mausHoch or geklickt.
        m_leertaste = false;
        loslassen();
    }
    update();
}

// Chooses the nearest visible and enabled sibling in the given direction; exactly one of dx and dy
// is 1 or -1. If there is none, the focus stays here.
void BildSchalter::geheZuNachbar(int dx, int dy) {
    if (!parentWidget())
        return;
    const QPoint mitte = geometry().center();
    BildSchalter* bester = nullptr;
    qint64 besterAbstand = 0;
    for (BildSchalter* b : parentWidget()->findChildren<BildSchalter*>(Qt::FindDirectChildrenOnly)) {
        if (b == this || !b->isVisible() || !b->isEnabled())
            continue;
        const QPoint d = b->geometry().center() - mitte;
        // Only buttons lying in that direction; the one straight ahead counts nearer than one aside.
        const int vor = dx != 0 ? d.x() * dx : d.y() * dy;
        const int seit = dx != 0 ? d.y() : d.x();
        if (vor <= 0)
            continue;
        // Sideways offset weighs four times in the squared distance. A button 80 to the right
        // scores 6400, one 50 to the right and 40 lower 2500 + 6400 = 8900, so the first wins. On
        // a tie the one found first stays.
        const qint64 abstand = qint64(vor) * vor + 4 * qint64(seit) * seit;
        if (!bester || abstand < besterAbstand) {
            bester = b;
            besterAbstand = abstand;
        }
    }
    if (bester)
        bester->setFocus(Qt::TabFocusReason);
}

} // namespace zr
