// m_Verein.dat: record 0 the organiser's entry address, record 1 the entering club (380 bytes each).
#pragma once
#include "core/records/Satz.h"

namespace zr {

struct TVereinRecord : FesterSatz<380> {
    struct Feld {
        static constexpr Textfeld Vereinsname{"Vereinsname", 2, 40};
        static constexpr Textfeld Verband{"Verband", 43, 3};
        static constexpr Textfeld Partner{"Partner", 47, 40};
        static constexpr Textfeld Strasse{"Strasse", 88, 40};
        static constexpr Textfeld PLZ{"PLZ", 129, 40};
        static constexpr Textfeld Ort{"Ort", 170, 40};
        static constexpr Textfeld Land{"Land", 211, 40};
        static constexpr Textfeld Telefon{"Telefon", 252, 40};
        static constexpr Textfeld Fax{"Fax", 293, 40};
        static constexpr Textfeld eMail{"eMail", 334, 40};
        static constexpr Textfeld ID{"ID", 375, 4};
    };
    // In the order of the record, which is the order the address is shown in.
    static constexpr Textfeld Textfelder[] = {Feld::Vereinsname, Feld::Verband, Feld::Partner, Feld::Strasse,
                                              Feld::PLZ,         Feld::Ort,     Feld::Land,    Feld::Telefon,
                                              Feld::Fax,         Feld::eMail,   Feld::ID};

    ZR_TEXTFELD(Vereinsname)
    ZR_TEXTFELD(Verband)
    ZR_TEXTFELD(Partner)
    ZR_TEXTFELD(Strasse)
    ZR_TEXTFELD(PLZ)
    ZR_TEXTFELD(Ort)
    ZR_TEXTFELD(Land)
    ZR_TEXTFELD(Telefon)
    ZR_TEXTFELD(Fax)
    ZR_TEXTFELD(eMail)
    ZR_TEXTFELD(ID)
};

} // namespace zr
