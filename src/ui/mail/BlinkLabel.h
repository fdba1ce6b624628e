// A label whose text blinks on a timer of its own (the declarations, the wait text).
#pragma once
#include <QLabel>
#include <QTimer>

namespace zr {

class BlinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit BlinkLabel(QWidget* parent = nullptr, int intervallMs = 600);
    void setBlinkt(bool an);
    bool blinkt() const { return m_timer.isActive(); }
    // True while the text is drawn; false in the dark half of a blink.
    bool textSichtbar() const { return m_sichtbar; }
    int intervall() const { return m_timer.interval(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QTimer m_timer;
    bool m_sichtbar = true;
};

} // namespace zr
