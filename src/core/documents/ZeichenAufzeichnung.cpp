/*
 * Keeps drawing calls as a list of steps instead of putting them on a device. The setters only
 * change m_zustand; each drawing or job call copies that state, adds its own kind and arguments
 * and passes the copy to neu(), which stamps job and page and appends it. A step therefore shows
 * the font, pen and alignment in force when it was made, whatever is set later. Drawing is
 * possible only between beginneDokument and the end or abort of the job; the queries walk the list
 * in call order.
 */
#include "core/documents/ZeichenAufzeichnung.h"

#include <stdexcept>

namespace zr {

// Only message steps may come while no job is open; they then carry the number and page of the
// last job, or 0 and 0 before the first one.
void ZeichenAufzeichnung::neu(Zeichenschritt s) {
    // Drawing outside a job is a fault of the printing code; make it loud.
    if (!m_offen && s.art != Zeichenschritt::Nachrichten)
        throw std::logic_error("drawing outside a print job");
    s.auftrag = m_auftrag;
    s.seite = m_seite;
    m_schritte.append(s);
}

void ZeichenAufzeichnung::beginneDokument(const QString& titel) {
    if (m_offen)
        throw std::logic_error("print job begun inside a print job");
    ++m_auftrag;
    m_seite = 1;
    // Set before neu() is called, which would otherwise refuse the Beginn step.
    m_offen = true;
    // Every job starts from the device's defaults, as a new device context does.
    m_zustand = Zeichenschritt{};
    Zeichenschritt s = m_zustand;
    s.art = Zeichenschritt::Beginn;
    s.text = titel;
    neu(s);
}

void ZeichenAufzeichnung::neueSeite() {
    // Counted up first, so that the step already carries the number of the page it opens. The
    // drawing state carries over to the new page.
    ++m_seite;
    Zeichenschritt s = m_zustand;
    s.art = Zeichenschritt::NeueSeite;
    neu(s);
}

void ZeichenAufzeichnung::beendeDokument() {
    Zeichenschritt s = m_zustand;
    s.art = Zeichenschritt::Ende;
    neu(s);
    // Cleared only after neu(), which accepts the Ende step only while the job is open.
    m_offen = false;
}

// The steps drawn before the abort stay in the list, followed by the Abbruch step.
void ZeichenAufzeichnung::brecheDokumentAb() {
    Zeichenschritt s = m_zustand;
    s.art = Zeichenschritt::Abbruch;
    neu(s);
    m_offen = false;
}

void ZeichenAufzeichnung::verarbeiteNachrichten() {
    Zeichenschritt s = m_zustand;
    s.art = Zeichenschritt::Nachrichten;
    neu(s);
}

void ZeichenAufzeichnung::text(int x, int y, const QString& t) {
    Zeichenschritt s = m_zustand;
    s.art = Zeichenschritt::Text;
    s.x = x;
    s.y = y;
    s.text = t;
    neu(s);
}

void ZeichenAufzeichnung::textGeschnitten(int x, int y, const Kasten& clip, const QString& t) {
    Zeichenschritt s = m_zustand;
    s.art = Zeichenschritt::TextGeschnitten;
    s.x = x;
    s.y = y;
    s.kasten = clip;
    s.text = t;
    neu(s);
}

void ZeichenAufzeichnung::linie(int x1, int y1, int x2, int y2) {
    Zeichenschritt s = m_zustand;
    s.art = Zeichenschritt::Linie;
    s.kasten = Kasten{x1, y1, x2, y2};
    neu(s);
}

void ZeichenAufzeichnung::rechteck(const Kasten& k) {
    Zeichenschritt s = m_zustand;
    s.art = Zeichenschritt::Rechteck;
    s.kasten = k;
    neu(s);
}

void ZeichenAufzeichnung::rundesRechteck(const Kasten& k, int ellipseBreite, int ellipseHoehe) {
    Zeichenschritt s = m_zustand;
    s.art = Zeichenschritt::RundesRechteck;
    s.kasten = k;
    s.ellipseB = ellipseBreite;
    s.ellipseH = ellipseHoehe;
    neu(s);
}

// Job 0 can stand for all jobs because beginneDokument numbers them from 1.
QList<Zeichenschritt> ZeichenAufzeichnung::texte(int auftrag) const {
    QList<Zeichenschritt> r;
    for (const Zeichenschritt& s : m_schritte)
        if ((s.art == Zeichenschritt::Text || s.art == Zeichenschritt::TextGeschnitten) &&
            (auftrag == 0 || s.auftrag == auftrag))
            r.append(s);
    return r;
}

// The pointer leads into m_schritte, so use it before the next call is recorded: appending may
// move the list.
const Zeichenschritt* ZeichenAufzeichnung::findeText(const QString& t, int auftrag) const {
    for (const Zeichenschritt& s : m_schritte)
        if ((s.art == Zeichenschritt::Text || s.art == Zeichenschritt::TextGeschnitten) && s.text == t &&
            (auftrag == 0 || s.auftrag == auftrag))
            return &s;
    return nullptr;
}

QList<Zeichenschritt> ZeichenAufzeichnung::alle(Zeichenschritt::Art art, int auftrag) const {
    QList<Zeichenschritt> r;
    for (const Zeichenschritt& s : m_schritte)
        if (s.art == art && (auftrag == 0 || s.auftrag == auftrag))
            r.append(s);
    return r;
}

QStringList ZeichenAufzeichnung::titel() const {
    QStringList r;
    for (const Zeichenschritt& s : m_schritte)
        if (s.art == Zeichenschritt::Beginn)
            r.append(s.text);
    return r;
}

// The Beginn step stands for page 1, so a job with two calls of neueSeite counts 3. Here 0 does
// not mean all jobs.
int ZeichenAufzeichnung::seiten(int auftrag) const {
    int n = 0;
    for (const Zeichenschritt& s : m_schritte)
        if (s.auftrag == auftrag && (s.art == Zeichenschritt::Beginn || s.art == Zeichenschritt::NeueSeite))
            ++n;
    return n;
}

} // namespace zr
