// A Zeichengeraet that keeps every call with the state it was made in: the tests'
// printer, and the benchmark's baseline without a real paint engine.
#pragma once
#include "core/documents/Zeichengeraet.h"

#include <QList>
#include <QStringList>

namespace zr {

struct Zeichenschritt {
    enum Art { Beginn, NeueSeite, Ende, Abbruch, Nachrichten, Text, TextGeschnitten, Linie, Rechteck, RundesRechteck };
    Art art = Text;
    int auftrag = 0; // 1 for the first job
    int seite = 0;   // 1 for the first page of the job
    int x = 0, y = 0;
    Kasten kasten;   // clip rectangle, rectangle, or the line's end points (x1, y1)-(x2, y2)
    int ellipseB = 0, ellipseH = 0;
    QString text;    // the text, or the job title at Beginn
    DruckSchriftart schrift;
    Ausrichtung ausrichtung = Ausrichtung::Links;
    int stift = 0;
    Pinsel pinsel = Pinsel::Schwarz;
    bool transparent = false;
};

class ZeichenAufzeichnung final : public Zeichengeraet {
public:
    explicit ZeichenAufzeichnung(int dpiX = 300, int dpiY = 300) : m_dpiX(dpiX), m_dpiY(dpiY) {}

    void beginneDokument(const QString& titel) override;
    void neueSeite() override;
    void beendeDokument() override;
    void brecheDokumentAb() override;
    int aufloesungX() const override { return m_dpiX; }
    int aufloesungY() const override { return m_dpiY; }
    void setzeSchrift(const DruckSchriftart& schrift) override { m_zustand.schrift = schrift; }
    void setzeStift(int breite) override { m_zustand.stift = breite; }
    void setzePinsel(Pinsel pinsel) override { m_zustand.pinsel = pinsel; }
    void setzeAusrichtung(Ausrichtung a) override { m_zustand.ausrichtung = a; }
    void setzeHintergrundTransparent() override { m_zustand.transparent = true; }
    void text(int x, int y, const QString& s) override;
    void textGeschnitten(int x, int y, const Kasten& clip, const QString& s) override;
    void linie(int x1, int y1, int x2, int y2) override;
    void rechteck(const Kasten& k) override;
    void rundesRechteck(const Kasten& k, int ellipseBreite, int ellipseHoehe) override;
    // Made-up but fixed metrics: half the cell height per character, 0.4 of it on average.
    int textBreite(const QString& s) override { return int(s.size()) * m_zustand.schrift.hoehe / 2; }
    int mittlereZeichenbreite() override { return m_zustand.schrift.hoehe * 2 / 5; }
    void verarbeiteNachrichten() override;

    const QList<Zeichenschritt>& schritte() const { return m_schritte; }
    // Texts of both kinds, optionally only those of one job.
    QList<Zeichenschritt> texte(int auftrag = 0) const;
    // The first text equal to s (of one job when auftrag > 0); nullptr when there is none.
    const Zeichenschritt* findeText(const QString& s, int auftrag = 0) const;
    QList<Zeichenschritt> alle(Zeichenschritt::Art art, int auftrag = 0) const;
    QStringList titel() const;
    int auftraege() const { return m_auftrag; }
    int seiten(int auftrag) const;
    bool offen() const { return m_offen; }

private:
    void neu(Zeichenschritt s);

    int m_dpiX, m_dpiY;
    Zeichenschritt m_zustand;
    QList<Zeichenschritt> m_schritte;
    int m_auftrag = 0;
    int m_seite = 0;
    bool m_offen = false;
};

} // namespace zr
