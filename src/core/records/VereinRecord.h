// m_Verein.dat: record 0 the organiser's entry address, record 1 the entering club (380 bytes each).
#pragma once
#include "core/records/Satz.h"

namespace zr {

struct TVereinRecord : FesterSatz<380> {
#define ZR_FELD(name, off, cap) \
    QByteArray name() const { return str(off, cap); } \
    void set##name(const QByteArray& s) { setStr(off, cap, s); }
    ZR_FELD(Vereinsname, 2, 40)
    ZR_FELD(Verband, 43, 3)
    ZR_FELD(Partner, 47, 40)
    ZR_FELD(Strasse, 88, 40)
    ZR_FELD(PLZ, 129, 40)
    ZR_FELD(Ort, 170, 40)
    ZR_FELD(Land, 211, 40)
    ZR_FELD(Telefon, 252, 40)
    ZR_FELD(Fax, 293, 40)
    ZR_FELD(eMail, 334, 40)
    ZR_FELD(ID, 375, 4)
#undef ZR_FELD
};

} // namespace zr
