#include "core/documents/DruckRahmen.h"
#include "core/documents/RtfSchreiber.h"
#include "core/documents/Logo.h"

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

void ZeichneLogo(Druck& d) {
    d.Stift(6);
    d.PinselSchwarz();
    // The figure of the RTF documents. Half the pen lies outside a rectangle's edges, so
    // each is drawn that much smaller: the ink covers the figure exactly and stays in the box.
    constexpr int halb = 3;
    for (int ox : {100, 1860}) {
        for (const LogoRechteck& r : LogoFigur())
            d.Rechteck(ox + r.links + halb, 70 + r.oben + halb, ox + r.rechts - halb, 70 + r.unten - halb);
    }
    d.PinselHohl();
}

void ZeichneTitel(Druck& d, const QString& titel, const QString& englisch, const QString& franzoesisch) {
    d.Ausrichten(Ausrichtung::Mitte);
    d.SchriftHoehe(110);
    d.SchriftFett();
    d.TextAus(1200, 70, titel);
    d.SchriftNormal();
    d.SchriftNichtFett();
    d.TextAus(1200, 180, englisch);
    d.TextAus(1200, 225, franzoesisch);
    d.Ausrichten(Ausrichtung::Links);
}

void SeitenStift(Druck& d) { d.Stift(6); }

QString BetragText(double betrag) {
    // The same text as the RTF entry form: halves away from zero, no "-0.00".
    return QString::fromLatin1(rtf::betrag(betrag));
}

} // namespace zr
