// WkTitel.dat: the event table, 774-byte records; record i (i >= 1) is event i.
#pragma once
#include "core/records/Satz.h"

namespace zr {

struct TWkTitelRecord : FesterSatz<774> {
    static constexpr int AnzahlAltersklassen = 20;
    QByteArray WkNr() const { return str(2, 4); }
    void setWkNr(const QByteArray& s) { setStr(2, 4, s); }
    bool NichtMeldbar() const { return u8(7) != 0; }
    void setNichtMeldbar(bool v) { setU8(7, v ? 1 : 0); }
    QByteArray TitelD() const { return str(8, 40); }
    void setTitelD(const QByteArray& s) { setStr(8, 40, s); }
    QByteArray TitelE() const { return str(49, 40); }
    void setTitelE(const QByteArray& s) { setStr(49, 40, s); }
    QByteArray TitelF() const { return str(90, 40); }
    void setTitelF(const QByteArray& s) { setStr(90, 40, s); }
    quint8 Abschnitt() const { return u8(131); }
    void setAbschnitt(quint8 v) { setU8(131, v); }
    QByteArray Datum() const { return str(132, 10); }
    void setDatum(const QByteArray& s) { setStr(132, 10, s); }
    char WkGeschlecht() const { return b[143]; }
    void setWkGeschlecht(char c) { b[143] = c; }
    QByteArray JahrgangVon() const { return str(144, 4); }
    void setJahrgangVon(const QByteArray& s) { setStr(144, 4, s); }
    QByteArray JahrgangBis() const { return str(149, 4); }
    void setJahrgangBis(const QByteArray& s) { setStr(149, 4, s); }
    QByteArray Altersklasse(int i) const { return str(154 + 31 * i, 30); } // i = 0..19
    void setAltersklasse(int i, const QByteArray& s) { setStr(154 + 31 * i, 30, s); }
};

} // namespace zr
