// Kari.Dat: the club's officials, 288-byte records; record 0 is a placeholder.
#pragma once
#include "core/records/Satz.h"

namespace zr {

struct TKampfrichterRecord : FesterSatz<288> {
    struct Feld {
        static constexpr Textfeld Name{"Name", 0, 30};
    };
    static constexpr Textfeld Textfelder[] = {Feld::Name};

    ZR_TEXTFELD(Name)
    quint8 Gruppe() const { return u8(31); }
    void setGruppe(quint8 v) { setU8(31, v); }
    // Section i = 0..255 (element 0 is always false).
    bool Einsatz(int i) const { return u8(32 + i) != 0; }
    void setEinsatz(int i, bool v) { setU8(32 + i, v ? 1 : 0); }
};

} // namespace zr
