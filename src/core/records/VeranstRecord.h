// Veranst.Tit: the competition header, one 614-byte record written by the organiser.
#pragma once
#include "core/records/Satz.h"

namespace zr {

struct TVeranstaltungRecord : FesterSatz<614> {
    QByteArray Titelzeile1() const { return str(0, 70); }
    void setTitelzeile1(const QByteArray& s) { setStr(0, 70, s); }
    QByteArray Titelzeile2() const { return str(71, 255); }
    void setTitelzeile2(const QByteArray& s) { setStr(71, 255, s); }
    quint8 Meldezahl() const { return u8(559); }
    void setMeldezahl(quint8 v) { setU8(559, v); }
    bool ZeitenMitStunden() const { return u8(561) != 0; }
    void setZeitenMitStunden(bool v) { setU8(561, v ? 1 : 0); }
};

} // namespace zr
