// The drawing surface the printouts draw on, in device units of the current printer.
// The printing code never talks to it directly: it goes through Druck (page units).
#pragma once
#include <QString>

namespace zr {

enum class Ausrichtung { Links, Mitte, Rechts }; // reference point: top left, top centre, top right
enum class Pinsel { Schwarz, Hohl };

// The font of a print job; the height is the cell height in device units.
struct DruckSchriftart {
    int hoehe = 0;
    int gewicht = 400; // 400 normal, 700 bold
    bool unterstrichen = false;
    QString name = QStringLiteral("Arial");
    bool fett() const { return gewicht >= 700; }
    bool operator==(const DruckSchriftart&) const = default;
};

// A rectangle in device units; right and bottom lie just outside, as the printer API counts.
struct Kasten {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const Kasten&) const = default;
};

// One printer or PDF target; each beginneDokument .. beendeDokument is one print job.
class Zeichengeraet {
public:
    virtual ~Zeichengeraet() = default;

    // Starts a job with its title on its first page.
    virtual void beginneDokument(const QString& titel) = 0;
    virtual void neueSeite() = 0;
    // Ends the job and hands it to the printer.
    virtual void beendeDokument() = 0;
    // Gives up a job that failed half-way; nothing is sent.
    virtual void brecheDokumentAb() = 0;

    // Dots per inch of the device (the printer API's LOGPIXELSX / LOGPIXELSY).
    virtual int aufloesungX() const = 0;
    virtual int aufloesungY() const = 0;

    virtual void setzeSchrift(const DruckSchriftart& schrift) = 0;
    virtual void setzeStift(int breite) = 0; // solid black
    virtual void setzePinsel(Pinsel pinsel) = 0;
    virtual void setzeAusrichtung(Ausrichtung a) = 0;
    virtual void setzeHintergrundTransparent() = 0;

    virtual void text(int x, int y, const QString& s) = 0;
    virtual void textGeschnitten(int x, int y, const Kasten& clip, const QString& s) = 0;
    virtual void linie(int x1, int y1, int x2, int y2) = 0;
    virtual void rechteck(const Kasten& k) = 0;
    virtual void rundesRechteck(const Kasten& k, int ellipseBreite, int ellipseHoehe) = 0;

    // Metrics of the current font, for expanding tabs.
    virtual int textBreite(const QString& s) = 0;
    virtual int mittlereZeichenbreite() = 0;

    // Lets the user interface repaint between and at the end of jobs.
    virtual void verarbeiteNachrichten() {}
};

} // namespace zr
