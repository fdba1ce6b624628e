#include "core/documents/DruckRahmen.h"

#include <cmath>

namespace zr {

QString DruckTitel(const QString& titelwort, int kopie, int kopien) {
    return titelwort + QStringLiteral("  (") + QString::number(kopie) + QLatin1Char('/') + QString::number(kopien) +
           QLatin1Char(')');
}

Druckauftrag::Druckauftrag(Zeichengeraet& dc, const QString& titelwort, int kopie, int kopien) : m_druck(dc) {
    dc.beginneDokument(DruckTitel(titelwort, kopie, kopien));
    m_offen = true;
    try {
        m_druck.DruckSeite = 1;
        m_druck.BerechneSkala();
        m_druck.SchriftInit();
        m_druck.HintergrundTransparent();
    } catch (...) {
        // The destructor does not run for a half-made object.
        m_offen = false;
        dc.brecheDokumentAb();
        throw;
    }
}

Druckauftrag::~Druckauftrag() {
    if (m_offen) {
        try {
            m_druck.DruckerDC.brecheDokumentAb();
        } catch (...) {
        }
    }
}

void Druckauftrag::Ende() {
    m_druck.DruckerDC.verarbeiteNachrichten();
    m_offen = false;
    m_druck.DruckerDC.beendeDokument();
}

namespace {
// The logo figure, relative to its box of 440 x 188: a frame of bars around three
// lanes of rising blocks, the club's entries on their way to the pool.
struct LogoTeil {
    int x1, y1, x2, y2;
};
constexpr LogoTeil kLogo[] = {
    // kept 3 units inside the box, so that the 6-unit pen stays in it too
    {3, 3, 437, 14},     // top bar
    {3, 174, 437, 185},  // bottom bar
    {3, 14, 14, 174},    // left post
    {426, 14, 437, 174}, // right post
    // lane ropes
    {14, 62, 426, 68},
    {14, 120, 426, 126},
    // lane 1: short blocks
    {40, 30, 90, 50},
    {110, 30, 160, 50},
    {180, 30, 230, 50},
    // lane 2: longer
    {40, 84, 130, 104},
    {150, 84, 240, 104},
    {260, 84, 350, 104},
    // lane 3: the longest, almost at the wall
    {40, 140, 200, 160},
    {220, 140, 380, 160},
    {396, 136, 410, 164}, // the touch pad
};
} // namespace

void ZeichneLogo(Druck& d) {
    d.Stift(6);
    d.PinselSchwarz();
    for (int ox : {100, 1860}) {
        for (const LogoTeil& t : kLogo)
            d.Rechteck(ox + t.x1, 70 + t.y1, ox + t.x2, 70 + t.y2);
    }
    d.PinselHohl();
}

void SeitenStift(Druck& d) { d.Stift(6); }

QString BetragText(double betrag) {
    // A flat charge computed as total minus parts can come out a hair below zero.
    if (std::fabs(betrag) < 0.005)
        betrag = 0.0;
    return QString::asprintf("%10.2f", betrag) + QStringLiteral(" Euro");
}

} // namespace zr
