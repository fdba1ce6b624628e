// Veranst.Tit: the competition header, one 614-byte record written by the organiser.
#pragma once
#include "core/records/Satz.h"

namespace zr {

struct TVeranstaltungRecord : FesterSatz<614> {
    struct Feld {
        static constexpr Textfeld Titelzeile1{"Titelzeile1", 0, 70};
        // Starts right behind the length byte and 70 characters of Titelzeile1. 255 is the largest
        // length a byte can state, so reading never clamps it.
        static constexpr Textfeld Titelzeile2{"Titelzeile2", 71, 255};
    };
    static constexpr Textfeld Textfelder[] = {Feld::Titelzeile1, Feld::Titelzeile2};

    ZR_TEXTFELD(Titelzeile1)
    ZR_TEXTFELD(Titelzeile2)
    quint8 Meldezahl() const { return u8(559); }
    void setMeldezahl(quint8 v) { setU8(559, v); }
    // Any nonzero byte reads as true; the setter stores 1.
    bool ZeitenMitStunden() const { return u8(561) != 0; }
    void setZeitenMitStunden(bool v) { setU8(561, v ? 1 : 0); }
};

} // namespace zr
