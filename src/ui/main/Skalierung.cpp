/*
 * Works out one scale factor from the screen size and applies it to forms designed for 640 x 480.
 * bestimmeSkalierung stores the factor as a fraction in the global state and has to run before the
 * forms are scaled. skaliereFormular then treats the controls first and the form itself last. The
 * geometry found is always the input, so scaling the same form twice enlarges it twice.
 */
#include "ui/main/Skalierung.h"

#include "core/main/Global.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace zr {
namespace {
// Starts out invalid, which makes the functions below ask the real screen.
QSize g_bildschirm;
}

QSize Bildschirmgroesse() {
    if (g_bildschirm.isValid() && !g_bildschirm.isEmpty())
        return g_bildschirm;
    if (const QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry().size();
    return QSize(640, 480);
}

void setzeBildschirmgroesse(QSize s) { g_bildschirm = s; }

QRect verfuegbareFlaeche() {
    if (g_bildschirm.isValid() && !g_bildschirm.isEmpty())
        return QRect(QPoint(0, 0), g_bildschirm);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        return s->availableGeometry();
    return QRect(0, 0, 640, 480);
}

void begrenzeAufBildschirm(QWidget* fenster) {
    const QRect flaeche = verfuegbareFlaeche();
    // The frame is not known before the window manager shows it: room for a usual title bar.
    const int titel = std::max(30, fenster->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const int rand = 4;
    // On a 640 x 480 area with a 30 pixel title bar this leaves 632 x 442 for the contents.
    const QSize hoechstens(flaeche.width() - 2 * rand, flaeche.height() - titel - 2 * rand);
    const QSize neu = fenster->size().boundedTo(hoechstens);
    if (neu != fenster->size())
        fenster->resize(neu);
    // For a top-level window pos() is the corner of the frame, so the frame's share is added to
    // the size. At the largest size this rectangle just fills the area, so centring it is enough
    // to bring it wholly inside.
    QRect r(fenster->pos(), neu + QSize(2 * rand, titel + 2 * rand));
    if (!flaeche.contains(r)) {
        r.moveCenter(flaeche.center());
        fenster->move(r.topLeft());
    }
}

void bestimmeSkalierung(QSize b) {
    Global& g = G();
    // Height / 480 < width / 640, compared without rounding.
    if (qint64(b.height()) * 640 < qint64(b.width()) * 480) {
        g.ScalierZaehler = b.height();
        g.ScalierNenner = 480;
    } else {
        g.ScalierZaehler = b.width();
        g.ScalierNenner = 640;
    }
}

int kuerze(int wert) {
    const Global& g = G();
    // No factor has been set yet: the value stays as designed.
    if (g.ScalierNenner == 0)
        return wert;
    // With 1080 / 480, 33 becomes 74.25 and then 74. The product is formed in 64 bits so that it
    // cannot overflow.
    return int(qint64(wert) * g.ScalierZaehler / g.ScalierNenner);
}

int schriftgroesse(const QWidget* w) {
    const QFont f = w->font();
    // Qt reports a point size of -1 for a font set in pixels.
    return f.pointSize() > 0 ? f.pointSize() : f.pixelSize();
}

void setzeSchriftgroesse(QWidget* w, int groesse) {
    QFont f = w->font();
    if (groesse < 1)
        groesse = 1;
    // Keeps the unit the font already uses, so that reading, scaling and writing back stay
    // consistent. Qt rejects sizes below 1, hence the lower bound above.
    if (f.pointSize() > 0)
        f.setPointSize(groesse);
    else
        f.setPixelSize(groesse);
    w->setFont(f);
}

bool hatEigeneSchriftgroesse(const QWidget* w) {
    if (!w->testAttribute(Qt::WA_SetFont))
        return false;
    // A control may set only bold or underline; such a font still inherits its size and must not
    // be scaled separately.
    return (w->font().resolveMask() & QFont::SizeResolved) != 0;
}

void skaliereSteuerelemente(QWidget* container) {
    const auto kinder = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : kinder) {
        if (w->isWindow())
            continue; // a window of its own is scaled by its own Scalieren
        skaliereSteuerelemente(w);
        const QRect r = w->geometry();
        const int links = skaliere(r.x());
        const int oben = skaliere(r.y());
        // The extent is the difference of two scaled edges, so controls that touch keep touching.
        // At factor 1.5, x = 3 and width 5 give edges 4.5 and 12, rounded to 5 and 12: width 7,
        // where scaling the width alone would give 8.
        const int breite = skaliere(r.x() + r.width()) - links;
        const int hoehe = skaliere(r.y() + r.height()) - oben;
        // Controls a layout places follow the layout; only their fonts are ours to scale.
        if (!(container->layout() && container->layout()->indexOf(w) >= 0))
            w->setGeometry(links, oben, breite, hoehe);
        if (hatEigeneSchriftgroesse(w))
            setzeSchriftgroesse(w, skaliere(schriftgroesse(w)));
        // A button's kind symbol grows with it.
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->icon().isNull())
            b->setIconSize(QSize(skaliere(b->iconSize().width()), skaliere(b->iconSize().height())));
    }
}

void passeInRahmen(QGroupBox* gruppe) {
    const QRect innen = gruppe->contentsRect();
    for (QWidget* w : gruppe->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow())
            continue;
        QRect r = w->geometry();
        if (r.top() < innen.top())
            r.moveTop(innen.top());
        // With an inside from 20 to 99, a control 30 high that ends at 119 moves to 70 to 99. One
        // 100 high would then begin at 0, so its top is cut to 20 and 80 remain.
        if (r.bottom() > innen.bottom()) {
            r.moveBottom(innen.bottom());
            if (r.top() < innen.top())
                r.setTop(innen.top());
        }
        if (r != w->geometry())
            w->setGeometry(r);
    }
}

void entferneSystemmenue(QWidget* form) {
    Qt::WindowFlags f = form->windowFlags();
    f &= ~(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint |
           Qt::WindowContextHelpButtonHint);
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // setWindowFlags hides a visible window, so its state is noted first and restored afterwards.
    const bool sichtbar = form->isVisible();
    form->setWindowFlags(f);
    if (sichtbar)
        form->show();
}

void skaliereFormular(QWidget* form, bool systemmenueEntfernen) {
    if (systemmenueEntfernen)
        entferneSystemmenue(form);
    skaliereSteuerelemente(form);
    const QRect r = form->geometry();
    // Truncated, whereas the controls are rounded: a width of 321 at factor 1.5 gives 481 here.
    const int oben = kuerze(r.y());
    const int links = kuerze(r.x());
    const int breite = kuerze(r.width());
    const int hoehe = kuerze(r.height());
    // A form that is centred when shown keeps that; only one placed on purpose moves.
    if (form->testAttribute(Qt::WA_Moved))
        form->move(links, oben);
    // A dialog of fixed size keeps it fixed, at the scaled size.
    if (form->minimumSize() == form->maximumSize())
        form->setFixedSize(breite, hoehe);
    else
        form->resize(breite, hoehe);
    setzeSchriftgroesse(form, kuerze(schriftgroesse(form)));
}

} // namespace zr
