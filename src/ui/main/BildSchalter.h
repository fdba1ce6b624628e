// A picture button of the main screen: a bevelled panel holding a stretched picture.
#pragma once
#include <QFrame>
#include <QString>

class QSvgRenderer;

namespace zr {

// The picture inside a panel, drawn from an SVG so that it stays sharp at every scale.
class Bild : public QWidget {
    Q_OBJECT
public:
    Bild(const QString& svg, QWidget* parent);
    QString quelle() const { return m_quelle; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_quelle;
    QSvgRenderer* m_renderer;
};

class BildSchalter : public QFrame {
    Q_OBJECT
public:
    // A 73 x 49 panel at (x, y) with a 61 x 35 picture at (6, 7); `nurBild`: only the picture
    // takes the mouse, the panel's border does not.
    BildSchalter(const QString& panelName, const QString& bildName, const QString& svg, int x, int y,
                 QWidget* parent, bool nurBild = false);

    Bild* bild() const { return m_bild; }
    bool gesenkt() const { return m_gesenkt; }
    // The bevels lowered (true) or raised.
    void setGesenkt(bool g);
    // The pressed-button effect: bevels lowered and the picture 2 pixels right and down, or back.
    void druecke();
    void loslassen();

Q_SIGNALS:
    void mausRunter();
    void mausHoch();
    // A click: the release lies on the part that took the press (the flags choose on it only).
    void geklickt();

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // Space presses and releases like the mouse; Enter presses at once; the arrows move to the
    // neighbouring button in that direction.
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void geheZuNachbar(int dx, int dy);

    Bild* m_bild;
    bool m_leertaste = false; // Space is held down on this button
    bool m_gesenkt = false;
    bool m_nurBild;
    bool m_verschoben = false;
};

} // namespace zr
