// The frame every printout shares: one print job with its title, scale and font, and the logo.
#pragma once
#include "core/documents/DruckPrimitive.h"

#include <QString>

namespace zr {

// "Meldebogen  (1/2)": the title word, two blanks, copy / copies in brackets.
QString DruckTitel(const QString& titelwort, int kopie, int kopien);

// One print job. The constructor titles and begins it, takes the scale from the
// device's resolution, sets the initial font and a transparent background; Ende()
// lets pending messages through and ends the job. A job left by an error is
// abandoned, so the printer never gets half a document as if it were whole.
class Druckauftrag {
public:
    Druckauftrag(Zeichengeraet& dc, const QString& titelwort, int kopie, int kopien);
    ~Druckauftrag();
    Druckauftrag(const Druckauftrag&) = delete;
    Druckauftrag& operator=(const Druckauftrag&) = delete;

    Druck& druck() { return m_druck; }
    void Ende();

private:
    Druck m_druck;
    bool m_offen = false;
};

// The logo figure (LogoFigur) at (100, 70) and (1860, 70), each in its box of 440 x 188;
// leaves the hollow brush selected so that later boxes are outlines only.
void ZeichneLogo(Druck& d);

// The centred title of a printout: `titel` at (1200, 70) in 110 bold, the English and the
// French word below it in 45; leaves 45 normal and left alignment.
void ZeichneTitel(Druck& d, const QString& titel, const QString& englisch, const QString& franzoesisch);

// The pen of the page content: solid black, 6 page units wide.
void SeitenStift(Druck& d);

// An amount rounded to 2 decimals with a point, right-aligned in 10 characters, + " Euro".
QString BetragText(double betrag);

} // namespace zr
