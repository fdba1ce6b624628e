// The drawing surface on QPainter over any paged device (printer, PDF writer), in device pixels.
#pragma once
#include "core/documents/Zeichengeraet.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <optional>

class QPagedPaintDevice;

namespace zr {

// Each job asks the subclass for the device to paint on and tells it when the job is over.
// Text is set in Arial (fontconfig substitutes the metric-compatible Liberation Sans);
// font heights are cell heights, as the printouts are laid out with them.
class PainterGeraet : public Zeichengeraet {
public:
    PainterGeraet() = default;
    ~PainterGeraet() override;

    void beginneDokument(const QString& titel) override;
    void neueSeite() override;
    void beendeDokument() override;
    void brecheDokumentAb() override;
    int aufloesungX() const override;
    int aufloesungY() const override;
    void setzeSchrift(const DruckSchriftart& schrift) override;
    void setzeStift(int breite) override;
    void setzePinsel(Pinsel pinsel) override;
    void setzeAusrichtung(Ausrichtung a) override { m_ausrichtung = a; }
    void setzeHintergrundTransparent() override;
    void text(int x, int y, const QString& s) override;
    void textGeschnitten(int x, int y, const Kasten& clip, const QString& s) override;
    void linie(int x1, int y1, int x2, int y2) override;
    void rechteck(const Kasten& k) override;
    void rundesRechteck(const Kasten& k, int ellipseBreite, int ellipseHoehe) override;
    int textBreite(const QString& s) override;
    int mittlereZeichenbreite() override;

    // The font a DruckSchriftart gives on `device`: its cell height (ascent + descent) is
    // the requested height in device pixels.
    static QFont schriftFuer(const DruckSchriftart& schrift, const QPaintDevice* device);

protected:
    // The device for a new job, or nullptr with the reason in `fehler`.
    virtual QPagedPaintDevice* oeffneAuftrag(const QString& titel, QString& fehler) = 0;
    // After the painter has ended; `abgebrochen` when the job is to be thrown away.
    virtual void schliesseAuftrag(bool abgebrochen) = 0;
    // Optional hook: true when the device itself abandons the job (printer abort).
    virtual bool brichGeraetAb() { return false; }

private:
    qreal linksVon(int x, const QString& s) const;
    void aufraeumen();

    QPainter m_painter;
    QPagedPaintDevice* m_geraet = nullptr;
    std::optional<QFontMetricsF> m_metrik;
    QHash<QString, QFont> m_schriften;
    Ausrichtung m_ausrichtung = Ausrichtung::Links;
    QString m_titel;
};

} // namespace zr
