#include "ui/main/BildSchalter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace zr {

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
    m_bild->setGeometry(6, 7, 61, 35);
    m_bild->installEventFilter(this);
    setCursor(Qt::PointingHandCursor);
}

void BildSchalter::setGesenkt(bool g) {
    m_gesenkt = g;
    update();
}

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
    auto fase = [&p](QRect r, const QColor& ol, const QColor& ur) {
        p.setPen(ol);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(ur);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    QRect r = rect();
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
}

bool BildSchalter::eventFilter(QObject* o, QEvent* e) {
    if (o == m_bild && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)) {
        if (e->type() == QEvent::MouseButtonPress) {
            Q_EMIT mausRunter();
        } else {
            Q_EMIT mausHoch();
            if (m_bild->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint()))
                Q_EMIT geklickt();
        }
        return true;
    }
    return QFrame::eventFilter(o, e);
}

void BildSchalter::mousePressEvent(QMouseEvent* e) {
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

} // namespace zr
