/*
 * Draws the message symbols and the button pictures with QPainter instead of loading image files.
 * zeichneSymbol fits a fixed design box into the target and hands over to one drawing function per
 * shape, which therefore works in design units only. SymbolBild calls it on each repaint.
 * knopfSymbol is separate: it paints straight into a 32 x 32 pixmap with its own coordinates.
 */
#include "ui/main/Symbole.h"

#include "core/main/Hinweis.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zr {
namespace {

// The symbols are drawn in a 54 x 72 design box and scaled into the target.
constexpr qreal kB = 54, kH = 72;

// The parts are painted from back to front: fingers and thumb first, then the palm over their
// lower ends, then the details.
void hand(QPainter& p) {
    // An open, raised hand: stop.
    const QColor haut(246, 200, 160), rand(120, 60, 30);
    p.setPen(QPen(rand, 1.6));
    p.setBrush(haut);
    // Each row holds left edge, top and height. The fingers end at 46 or 48, well below the palm's
    // top at 34, so no gap opens between them.
    const qreal finger[4][3] = {{11, 14, 34}, {19.5, 6, 40}, {28, 8, 38}, {36.5, 16, 30}};
    for (const auto& f : finger)
        p.drawRoundedRect(QRectF(f[0], f[1], 8, f[2]), 4, 4);
    QPainterPath daumen;
    // Built around the origin so that the rotation below turns it about its own lower part.
    daumen.addRoundedRect(QRectF(-4, -16, 8, 24), 4, 4);
    p.save();
    // Kept inside the design box, so that the thumb's tip is not cut off.
    p.translate(41, 46);
    // Leans the thumb 30 degrees clockwise. Its round tip is centred 12 above the pivot, so it
    // lands at x = 41 + 6 = 47 and with radius 4 reaches 51, inside the width of 54.
    p.rotate(30);
    p.drawPath(daumen);
    p.restore();
    p.drawRoundedRect(QRectF(11, 34, 34, 28), 9, 9);
    // Cover the seams between palm and fingers.
    p.setPen(Qt::NoPen);
    // Still filled with the skin colour, but without an outline, and one unit narrower than the
    // palm on each side so that the palm's side edges stay visible.
    p.drawRect(QRectF(12, 33, 32, 8));
    p.setPen(QPen(rand, 1.2));
    p.drawLine(QPointF(16, 60), QPointF(40, 60));
    // A red stop bar across the wrist.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 0, 0));
    p.drawRoundedRect(QRectF(8, 63, 40, 7), 2, 2);
}

// Shared by the information and question symbols, which differ only in colour and character. The
// circle's centre (27, 36) is that of the design box.
void kreisMitZeichen(QPainter& p, const QColor& farbe, const QString& zeichen) {
    p.setPen(QPen(farbe.darker(160), 2));
    p.setBrush(farbe);
    p.drawEllipse(QRectF(3, 12, 48, 48));
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Liberation Serif"));
    // In design units: the painter's scale enlarges the character together with the circle.
    f.setPixelSize(38);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(3, 12, 48, 48), Qt::AlignCenter, zeichen);
}

void warnDreieck(QPainter& p) {
    QPainterPath d;
    d.moveTo(27, 10);
    d.lineTo(52, 60);
    d.lineTo(2, 60);
    d.closeSubpath();
    p.setPen(QPen(QColor(90, 70, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 215, 0));
    p.drawPath(d);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The exclamation mark is a bar tapering from 6 to 3 units with a dot below, both centred on x
    // = 27 like the triangle.
    QPainterPath strich;
    strich.moveTo(24, 26);
    strich.lineTo(30, 26);
    strich.lineTo(28.5, 47);
    strich.lineTo(25.5, 47);
    strich.closeSubpath();
    p.drawPath(strich);
    p.drawEllipse(QRectF(24.5, 50, 5, 5));
}

} // namespace

void zeichneSymbol(QPainter& p, const QRectF& r, Symbol s) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The smaller ratio wins so that the whole box fits. A target of 108 x 108 gives min(2, 1.5) =
    // 1.5, a picture of 81 x 108 with 13.5 free on the left and right.
    const qreal f = std::min(r.width() / kB, r.height() / kH);
    // Moved before scaling, so the offset counts in target units. The surrounding save and restore
    // give the caller its painter back unchanged.
    p.translate(r.center().x() - kB * f / 2, r.center().y() - kH * f / 2);
    p.scale(f, f);
    switch (s) {
    case Symbol::Hand: hand(p); break;
    case Symbol::Auskunft: kreisMitZeichen(p, QColor(0, 70, 200), QStringLiteral("i")); break;
    case Symbol::Fragezeichen: kreisMitZeichen(p, QColor(0, 140, 70), QStringLiteral("?")); break;
    case Symbol::Ausrufezeichen: warnDreieck(p); break;
    }
    p.restore();
}

QIcon knopfSymbol(quint8 art) {
    // A null icon, which callers can tell from a picture with isNull.
    if (art == KnopfCustom || art > KnopfAll)
        return {};
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gruen(0, 140, 0), rot(200, 0, 0), blau(0, 60, 190);
    // Also clears the brush, so a shape that is to be filled must set its brush after this call.
    auto stift = [&](const QColor& c, qreal w = 4) {
        p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
    };
    // Uses the current pen. KnopfAll draws it twice, shifted by 3 to either side, with a thinner
    // pen to keep the two ticks apart.
    auto haken = [&](qreal dx) {
        QPainterPath h;
        h.moveTo(5 + dx, 17);
        h.lineTo(12 + dx, 25);
        h.lineTo(27 + dx, 7);
        p.drawPath(h);
    };
    switch (art) {
    case KnopfOK:
    case KnopfYes:
        stift(gruen);
        haken(0);
        break;
    case KnopfAll:
        stift(gruen, 3);
        haken(-3);
        haken(3);
        break;
    case KnopfCancel: {
        // A turn back: leaving without a change, told apart from "No".
        stift(rot, 3.5);
        // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. This one
        // runs from the bottom over the right side to 110 degrees, ending near (13.6, 8.5), where
        // the arrowhead sits. The line below continues from its start at (17, 26).
        p.drawArc(QRectF(7, 8, 20, 18), -90 * 16, 200 * 16);
        p.drawLine(QPointF(17, 26), QPointF(9, 26));
        QPainterPath spitze;
        spitze.moveTo(4, 8.5);
        spitze.lineTo(13, 2);
        spitze.lineTo(13, 15);
        spitze.closeSubpath();
        p.setBrush(rot);
        p.setPen(Qt::NoPen);
        p.drawPath(spitze);
        break;
    }
    case KnopfNo:
        stift(rot);
        p.drawLine(QPointF(7, 7), QPointF(25, 25));
        p.drawLine(QPointF(25, 7), QPointF(7, 25));
        break;
    case KnopfAbort:
        stift(rot, 3);
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.drawLine(QPointF(11, 11), QPointF(21, 21));
        p.drawLine(QPointF(21, 11), QPointF(11, 21));
        break;
    case KnopfHelp: {
        stift(blau, 3);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(26);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case KnopfClose:
        stift(QColor(110, 70, 20), 3);
        p.drawRect(QRectF(8, 4, 16, 24));
        p.setBrush(QColor(110, 70, 20));
        p.drawEllipse(QRectF(19, 15, 3, 3));
        break;
    case KnopfRetry: {
        stift(gruen, 3);
        // From 60 degrees on through 290, leaving a gap of 70 degrees; the arrowhead covers the
        // starting end near (21, 7).
        p.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 290 * 16);
        QPainterPath spitze;
        spitze.moveTo(19, 2);
        spitze.lineTo(27, 8);
        spitze.lineTo(18, 12);
        p.setBrush(gruen);
        p.drawPath(spitze);
        break;
    }
    case KnopfIgnore:
        stift(blau, 3);
        p.drawEllipse(QRectF(5, 5, 22, 22));
        p.drawLine(QPointF(9, 23), QPointF(23, 9));
        break;
    default: break;
    }
    return QIcon(pm);
}

SymbolBild::SymbolBild(Symbol s, QWidget* parent) : QWidget(parent), m_symbol(s) {}

void SymbolBild::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Takes the current size on each paint, so the symbol follows a resize or scaling of the
    // widget.
    zeichneSymbol(p, QRectF(rect()), m_symbol);
}

} // namespace zr
