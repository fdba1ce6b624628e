/*
 * Turns page units into device units and passes each drawing call on to the Zeichengeraet.
 * BerechneSkala has to run before fonts are set or anything is drawn, because the scale is 1.0
 * until then. The font is kept as one record that the setters change and send whole, and the
 * alignment is remembered so that tabbed text can be placed by hand.
 */
#include "core/documents/DruckPrimitive.h"
#include "core/main/Win1252.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace zr {

// floor keeps the remainder between 0 and 1 for negative values too: 2.5 gives 2, 3.5 gives 4 and
// -1.5 gives -2. The result must fit an int.
int rundeGerade(double v) {
    const double unten = std::floor(v);
    const double rest = v - unten;
    double r = unten;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(unten, 2.0) != 0.0))
        r = unten + 1.0;
    return int(r);
}

// A printer with 600 dots per inch gets the scale 2, so x = 150 becomes 300. The two directions
// are kept apart because their resolutions may differ.
void Druck::BerechneSkala() {
    SkalaX = DruckerDC.aufloesungX() * (1.0 / 300.0);
    SkalaY = DruckerDC.aufloesungY() * (1.0 / 300.0);
}

// Coordinates are scaled one by one, not as widths, so edges that share a page coordinate meet on
// the same device unit.
int Druck::SkaliereX(int v) const { return rundeGerade(SkalaX * v); }
int Druck::SkaliereY(int v) const { return rundeGerade(SkalaY * v); }

void Druck::erneuereSchrift() { DruckerDC.setzeSchrift(DruckSchrift); }

void Druck::SchriftInit() {
    DruckSchrift = DruckSchriftart{};
    DruckSchrift.hoehe = SkaliereY(45);
    DruckSchrift.gewicht = 400;
    DruckSchrift.unterstrichen = false;
    erneuereSchrift();
}

// The height is stored already scaled; a later change of scale would not reach it.
void Druck::SchriftHoehe(int h) {
    DruckSchrift.hoehe = SkaliereY(h);
    erneuereSchrift();
}

void Druck::SchriftFett() {
    DruckSchrift.gewicht = 700;
    erneuereSchrift();
}

void Druck::SchriftNichtFett() {
    DruckSchrift.gewicht = 400;
    erneuereSchrift();
}

void Druck::SchriftUnterstrichen() {
    DruckSchrift.unterstrichen = true;
    erneuereSchrift();
}

void Druck::SchriftNichtUnterstrichen() {
    DruckSchrift.unterstrichen = false;
    erneuereSchrift();
}

void Druck::TextAus(int x, int y, const QString& s) { DruckerDC.text(SkaliereX(x), SkaliereY(y), s); }
void Druck::TextAus(int x, int y, const QByteArray& cp1252) { TextAus(x, y, ausCp1252(cp1252)); }

void Druck::ZahlAus(int x, int y, qint64 n) { TextAus(x, y, QString::number(n)); }

// The font height is in device units already and is added to the scaled y without scaling it
// again.
void Druck::TextGeschnitten(int x, int y, int xRechts, const QString& s) {
    const int dx = SkaliereX(x);
    const int dy = SkaliereY(y);
    DruckerDC.textGeschnitten(dx, dy, Kasten{dx, dy, SkaliereX(xRechts), dy + DruckSchrift.hoehe}, s);
}
void Druck::TextGeschnitten(int x, int y, int xRechts, const QByteArray& cp1252) {
    TextGeschnitten(x, y, xRechts, ausCp1252(cp1252));
}

void Druck::TextMitTabs(int x, int y, const QString& s) {
    const int dx = SkaliereX(x);
    const int dy = SkaliereY(y);
    if (!s.contains(QLatin1Char('\t'))) {
        DruckerDC.text(dx, dy, s);
        return;
    }
    // The stops are counted from the start of the text; a segment that ends on a stop
    // moves on to the next one, as the printer API's tabbed output does.
    const int abstand = std::max(1, 8 * DruckerDC.mittlereZeichenbreite());
    const QStringList teile = s.split(QLatin1Char('\t'));
    QList<int> anfang;
    // With stops 80 apart, a first segment 25 wide puts the next at 80, and one exactly 80 wide
    // puts it at 160.
    int pos = 0;
    for (int i = 0; i < teile.size(); ++i) {
        if (i > 0)
            pos = (pos / abstand + 1) * abstand;
        anfang.append(pos);
        pos += DruckerDC.textBreite(teile.at(i));
    }
    // `pos` now holds the full width. The segments have to be drawn left-aligned at their own
    // offsets, so centring or right alignment is applied by shifting them all, and the device gets
    // its alignment back at the end.
    int versatz = 0;
    if (m_ausrichtung == Ausrichtung::Mitte)
        versatz = -pos / 2;
    else if (m_ausrichtung == Ausrichtung::Rechts)
        versatz = -pos;
    if (m_ausrichtung != Ausrichtung::Links)
        DruckerDC.setzeAusrichtung(Ausrichtung::Links);
    for (int i = 0; i < teile.size(); ++i)
        if (!teile.at(i).isEmpty())
            DruckerDC.text(dx + versatz + anfang.at(i), dy, teile.at(i));
    if (m_ausrichtung != Ausrichtung::Links)
        DruckerDC.setzeAusrichtung(m_ausrichtung);
}
void Druck::TextMitTabs(int x, int y, const QByteArray& cp1252) { TextMitTabs(x, y, ausCp1252(cp1252)); }

void Druck::Linie(int x1, int y1, int x2, int y2) {
    DruckerDC.linie(SkaliereX(x1), SkaliereY(y1), SkaliereX(x2), SkaliereY(y2));
}

void Druck::Rechteck(int x1, int y1, int x2, int y2) {
    DruckerDC.rechteck(Kasten{SkaliereX(x1), SkaliereY(y1), SkaliereX(x2), SkaliereY(y2)});
}

void Druck::RundesRechteck(int x1, int y1, int x2, int y2, int ellipseB, int ellipseH) {
    DruckerDC.rundesRechteck(Kasten{SkaliereX(x1), SkaliereY(y1), SkaliereX(x2), SkaliereY(y2)}, SkaliereX(ellipseB),
                             SkaliereY(ellipseH));
}

void Druck::Stift(int breite) { DruckerDC.setzeStift(SkaliereX(breite)); }
void Druck::PinselSchwarz() { DruckerDC.setzePinsel(Pinsel::Schwarz); }
void Druck::PinselHohl() { DruckerDC.setzePinsel(Pinsel::Hohl); }

// Changes must come through here, as TextMitTabs relies on the remembered value.
void Druck::Ausrichten(Ausrichtung a) {
    m_ausrichtung = a;
    DruckerDC.setzeAusrichtung(a);
}

void Druck::HintergrundTransparent() { DruckerDC.setzeHintergrundTransparent(); }

} // namespace zr
