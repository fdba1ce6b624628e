// An edit field with an optional input mask written the way the forms were designed
// ("0" a required digit, "9" an optional one), plus the enter/leave/Enter-key signals
// the entry dialog hangs its handlers on.
#pragma once
#include <QLineEdit>

namespace zr {

// The designed mask "mask;save;blank" in Qt's notation, whose digit characters are the
// other way round ("9" required, "0" optional); other mask characters are translated alike.
QString qtMaske(const QString& entworfen);

class TMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMaskEdit(QWidget* parent = nullptr);

    // Puts a designed mask on the field (an empty mask removes it) and then the text.
    void setzeMaske(const QString& entworfen, const QString& text);
    bool hatMaske() const { return !inputMask().isEmpty(); }
    // The text as the field holds it, an empty mask position read back as a blank.
    QString maskenText() const;
    // Every required position of the mask is filled.
    bool vollstaendig() const { return !hatMaske() || hasAcceptableInput(); }

    // The text Escape brings back while the field holds something else.
    // Call after the mask is set.
    void setzeRuecksetztext(const QString& t);

Q_SIGNALS:
    void betreten();       // the field took the focus (not merely its window)
    void verlassen();      // the field lost the focus (not merely its window)
    void eingabetaste();   // Enter or Return

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QChar m_leer = QLatin1Char(' ');
    bool m_hatFokus = false; // between a real focus-in and the matching leave
    QString m_ruecksetztext;
    QString m_ruecksetzform;
};

} // namespace zr
