/*
 * Lets a timer flip a flag that decides whether the label paints itself, so the text blinks while
 * the layout stays still.
 */
#include "ui/mail/BlinkLabel.h"

namespace zr {

BlinkLabel::BlinkLabel(QWidget* parent, int intervallMs) : QLabel(parent) {
    m_timer.setInterval(intervallMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_sichtbar = !m_sichtbar;
        update();
    });
}

void BlinkLabel::setBlinkt(bool an) {
    if (an)
        m_timer.start();
    else
        m_timer.stop();
    // Stopping in the dark half would otherwise leave the text hidden.
    m_sichtbar = true;
    update();
}

void BlinkLabel::paintEvent(QPaintEvent* e) {
    if (m_sichtbar)
        QLabel::paintEvent(e);
}

} // namespace zr
