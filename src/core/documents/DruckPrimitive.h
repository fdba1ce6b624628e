// Drawing operations in page units of 1/300 inch over a Zeichengeraet, so that the
// printouts come out the same on every printer resolution.
#pragma once
#include "core/documents/Zeichengeraet.h"

#include <QByteArray>
#include <QString>

namespace zr {

// Round to nearest, a value exactly halfway going to the even neighbour.
int rundeGerade(double v);

// The drawing state of one print job (device, scale, current font, page number).
class Druck {
public:
    explicit Druck(Zeichengeraet& dc) : DruckerDC(dc) {}

    Zeichengeraet& DruckerDC;
    double SkalaX = 1.0;
    double SkalaY = 1.0;
    DruckSchriftart DruckSchrift;
    int DruckSeite = 0;

    // Device units per page unit from the device's resolution (once the job has begun).
    void BerechneSkala();
    int SkaliereX(int v) const;
    int SkaliereY(int v) const;

    void SchriftInit(); // Arial, height 45, normal, not underlined
    void SchriftHoehe(int h);
    void SchriftGross() { SchriftHoehe(80); }
    void SchriftNormal() { SchriftHoehe(45); }
    void SchriftKlein() { SchriftHoehe(40); }
    void SchriftFett();
    void SchriftNichtFett();
    void SchriftUnterstrichen();
    void SchriftNichtUnterstrichen();

    void TextAus(int x, int y, const QString& s);
    void TextAus(int x, int y, const QByteArray& cp1252);
    void ZahlAus(int x, int y, qint64 n);
    // Clipped to x .. xRechts and the height of the current font; nothing wraps.
    void TextGeschnitten(int x, int y, int xRechts, const QString& s);
    void TextGeschnitten(int x, int y, int xRechts, const QByteArray& cp1252);
    // Tabs expand to stops every eight average character widths from x.
    void TextMitTabs(int x, int y, const QString& s);
    void TextMitTabs(int x, int y, const QByteArray& cp1252);
    void Linie(int x1, int y1, int x2, int y2);
    void Rechteck(int x1, int y1, int x2, int y2); // current pen and brush
    void RundesRechteck(int x1, int y1, int x2, int y2, int ellipseB = 50, int ellipseH = 50);

    void Stift(int breite);   // solid black, breite in page units
    void PinselSchwarz();
    void PinselHohl();
    void Ausrichten(Ausrichtung a);
    void HintergrundTransparent();

private:
    void erneuereSchrift();
    Ausrichtung m_ausrichtung = Ausrichtung::Links;
};

} // namespace zr
