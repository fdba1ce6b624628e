// The pictures of the message dialog and of the standard button kinds, drawn by us.
#pragma once
#include <QIcon>
#include <QWidget>

class QPainter;

namespace zr {

enum class Symbol { Hand, Auskunft, Fragezeichen, Ausrufezeichen };

// Draws the symbol centred in r, keeping its proportions.
void zeichneSymbol(QPainter& p, const QRectF& r, Symbol s);

// The small picture a button of the given kind shows beside its caption (none for custom).
QIcon knopfSymbol(quint8 art);

// One symbol image of the message dialog (`Hand`, `Auskunft`, `Fragezeichen`, `Ausrufezeichen`).
class SymbolBild : public QWidget {
    Q_OBJECT
public:
    SymbolBild(Symbol s, QWidget* parent);
    Symbol symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Symbol m_symbol;
};

} // namespace zr
