// MeldGeld.dat: one 6-byte real per record; record 0 the base fee, record i the fee of event i.
#pragma once
#include "core/main/Real48.h"
#include "core/records/Satz.h"

#include <algorithm>

namespace zr {

struct TMeldegeldRecord : FesterSatz<6> {
    TMeldegeldRecord() = default;
    explicit TMeldegeldRecord(double betrag) { setBetrag(betrag); }
    double Betrag() const {
        Real48 r;
        std::copy(b.begin(), b.end(), r.begin());
        return ausReal48(r);
    }
    void setBetrag(double v) {
        const Real48 r = nachReal48(v);
        std::copy(r.begin(), r.end(), b.begin());
    }
};

} // namespace zr
