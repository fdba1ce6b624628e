/*
 * Turns drawing calls in device pixels into QPainter operations on a paged device that the
 * subclass opens and closes. A job runs from beginneDokument through the drawing calls to
 * beendeDokument or brecheDokumentAb, and a set m_geraet marks it as running. Fonts and metrics
 * belong to that device, so they are dropped between jobs and setzeSchrift has to be called in
 * each job before text can be measured or aligned.
 */
#include "ui/documents/PainterGeraet.h"
#include "core/main/Fehler.h"
#include "core/main/Texte.h"

#include <QPagedPaintDevice>
#include <QPen>

namespace zr {

// The hooks of a subclass can't be reached from here, so a subclass has to abandon a running job
// in its own destructor.
PainterGeraet::~PainterGeraet() {
    if (m_painter.isActive())
        m_painter.end();
}

void PainterGeraet::beginneDokument(const QString& titel) {
    if (m_geraet)
        throw IoFehler(tr3("Druckauftrag \"%1\": der vorige Auftrag läuft noch.",
                           "Print job \"%1\": the previous job is still running.",
                           "Impression \"%1\" : l'impression précédente n'est pas terminée.",
                           "Print job \"%1\": the previous job is still running.")
                           .arg(titel));
    QString fehler;
    QPagedPaintDevice* geraet = oeffneAuftrag(titel, fehler);
    // The painter is not started without a device. If it fails on an opened one, the subclass is
    // told to discard the job.
    if (!geraet || !m_painter.begin(geraet)) {
        if (geraet)
            schliesseAuftrag(true);
        throw IoFehler(tr3("Druckauftrag \"%1\" konnte nicht beginnen. %2", "Print job \"%1\" could not begin. %2",
                           "L'impression \"%1\" n'a pas pu commencer. %2", "Print job \"%1\" could not begin. %2")
                           .arg(titel, fehler));
    }
    // Set after the painter has begun, so a failed start leaves no job marked as running and
    // another can be tried.
    m_geraet = geraet;
    m_titel = titel;
    m_ausrichtung = Ausrichtung::Links;
    m_metrik.reset();
    // Cached point sizes were computed for the previous device's resolution.
    m_schriften.clear();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setPen(QPen(Qt::black, 1));
    m_painter.setBrush(Qt::NoBrush);
}

// The painter's start already provides the first page, so this belongs between pages. It throws
// when no job is running.
void PainterGeraet::neueSeite() {
    if (!m_geraet || !m_geraet->newPage())
        throw IoFehler(tr3("Druckauftrag \"%1\": neue Seite nicht möglich.", "Print job \"%1\": cannot begin a new page.",
                           "Impression \"%1\" : impossible de commencer une nouvelle page.",
                           "Print job \"%1\": cannot begin a new page.")
                           .arg(m_titel));
}

void PainterGeraet::aufraeumen() {
    m_geraet = nullptr;
    m_metrik.reset();
}

void PainterGeraet::beendeDokument() {
    const bool ok = m_painter.end();
    // Clearing the job before the subclass closes it means that an exception from there does not
    // block the next beginneDokument.
    aufraeumen();
    schliesseAuftrag(false);
    if (!ok)
        throw IoFehler(tr3("Druckauftrag \"%1\" konnte nicht abgeschlossen werden.",
                           "Print job \"%1\" could not be finished.", "L'impression \"%1\" n'a pas pu être terminée.",
                           "Print job \"%1\" could not be finished.")
                           .arg(m_titel));
}

// Without a running job this does nothing, so destructors can call it at any time.
void PainterGeraet::brecheDokumentAb() {
    if (!m_geraet)
        return;
    // The device has to abort while the painter is still active, because ending the painter first
    // would complete the document.
    brichGeraetAb();
    if (m_painter.isActive())
        m_painter.end();
    aufraeumen();
    schliesseAuftrag(true);
}

int PainterGeraet::aufloesungX() const { return m_geraet ? m_geraet->logicalDpiX() : 300; }
int PainterGeraet::aufloesungY() const { return m_geraet ? m_geraet->logicalDpiY() : 300; }

QFont PainterGeraet::schriftFuer(const DruckSchriftart& schrift, const QPaintDevice* device) {
    QFont f(schrift.name);
    f.setStyleHint(QFont::SansSerif);
    f.setWeight(schrift.gewicht >= 700 ? QFont::Bold : QFont::Normal);
    f.setUnderline(schrift.unterstrichen);
    f.setKerning(false); // the printer API sets text without kerning
    // Unhinted advances keep a line as long at 300 dpi as at 1200.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    const int dpi = device ? device->logicalDpiY() : 72;
    // The ratio of cell to em, measured large so that no rounding of small sizes enters it.
    QFont gross = f;
    gross.setPixelSize(2000);
    const QFontMetricsF probe(gross);
    // With a ratio of 1.15, a height of 100 pixels at 600 dpi gives 100 / 1.15 * 72 / 600 = 10.43
    // points; the em is then about 87 pixels and the cell 100 again.
    const qreal zelleJeEm = (probe.ascent() + probe.descent()) / 2000.0;
    const qreal hoehe = std::max(1, schrift.hoehe);
    f.setPointSizeF(hoehe / (zelleJeEm > 0 ? zelleJeEm : 1.0) * 72.0 / dpi);
    return f;
}

void PainterGeraet::setzeSchrift(const DruckSchriftart& schrift) {
    // Every property that schriftFuer reads from the font description is in the key, as in
    // "Arial/100/700/n".
    const QString schluessel = schrift.name + QLatin1Char('/') + QString::number(schrift.hoehe) + QLatin1Char('/') +
                               QString::number(schrift.gewicht) + (schrift.unterstrichen ? QStringLiteral("/u") : QStringLiteral("/n"));
    auto it = m_schriften.find(schluessel);
    if (it == m_schriften.end())
        it = m_schriften.insert(schluessel, schriftFuer(schrift, m_geraet));
    m_painter.setFont(*it);
    m_metrik.emplace(*it, m_geraet);
}

void PainterGeraet::setzeStift(int breite) {
    m_painter.setPen(QPen(Qt::black, std::max(1, breite), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void PainterGeraet::setzePinsel(Pinsel pinsel) {
    m_painter.setBrush(pinsel == Pinsel::Schwarz ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
}

void PainterGeraet::setzeHintergrundTransparent() { m_painter.setBackgroundMode(Qt::TransparentMode); }

// For text 120 wide at x = 500, centring starts it at 440 and right alignment at 380.
qreal PainterGeraet::linksVon(int x, const QString& s) const {
    if (m_ausrichtung == Ausrichtung::Links || !m_metrik)
        return x;
    const qreal w = m_metrik->horizontalAdvance(s);
    return m_ausrichtung == Ausrichtung::Mitte ? x - w / 2 : x - w;
}

void PainterGeraet::text(int x, int y, const QString& s) {
    if (s.isEmpty())
        return;
    // y is the top of the text cell, while drawText expects the baseline, so the ascent is added.
    const qreal oben = m_metrik ? m_metrik->ascent() : 0;
    // Every pen is black, so text takes the pen's colour as it is.
    m_painter.drawText(QPointF(linksVon(x, s), y + oben), s);
}

void PainterGeraet::textGeschnitten(int x, int y, const Kasten& clip, const QString& s) {
    if (s.isEmpty() || clip.x2 <= clip.x1 || clip.y2 <= clip.y1)
        return;
    m_painter.setClipRect(QRectF(clip.x1, clip.y1, clip.x2 - clip.x1, clip.y2 - clip.y1), Qt::ReplaceClip);
    text(x, y, s);
    // Without this, the clip would also cut off whatever is drawn next.
    m_painter.setClipping(false);
}

void PainterGeraet::linie(int x1, int y1, int x2, int y2) { m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2)); }

void PainterGeraet::rechteck(const Kasten& k) {
    m_painter.drawRect(QRectF(k.x1, k.y1, k.x2 - k.x1, k.y2 - k.y1));
}

// The ellipse is given by its full width and height but Qt takes radii, so 40 by 20 becomes 20 and
// 10.
void PainterGeraet::rundesRechteck(const Kasten& k, int ellipseBreite, int ellipseHoehe) {
    m_painter.drawRoundedRect(QRectF(k.x1, k.y1, k.x2 - k.x1, k.y2 - k.y1), ellipseBreite / 2.0, ellipseHoehe / 2.0,
                              Qt::AbsoluteSize);
}

int PainterGeraet::textBreite(const QString& s) { return m_metrik ? qRound(m_metrik->horizontalAdvance(s)) : 0; }

int PainterGeraet::mittlereZeichenbreite() { return m_metrik ? qRound(m_metrik->averageCharWidth()) : 0; }

} // namespace zr
