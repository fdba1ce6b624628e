// WkTitel.dat: the event table, 774-byte records; record i (i >= 1) is event i.
#pragma once
#include "core/records/Satz.h"

namespace zr {

struct TWkTitelRecord : FesterSatz<774> {
    // The age classes fill the record exactly to its end: 154 + 31 * 20 = 774.
    static constexpr int AnzahlAltersklassen = 20;
    // The gaps between the text fields are single bytes with accessors of their own: NichtMeldbar
    // at 7, Abschnitt at 131, WkGeschlecht at 143. A larger capacity would overlap the byte or
    // field behind it.
    struct Feld {
        static constexpr Textfeld WkNr{"WkNr", 2, 4};
        static constexpr Textfeld TitelD{"TitelD", 8, 40};
        static constexpr Textfeld TitelE{"TitelE", 49, 40};
        static constexpr Textfeld TitelF{"TitelF", 90, 40};
        static constexpr Textfeld Datum{"Datum", 132, 10};
        static constexpr Textfeld JahrgangVon{"JahrgangVon", 144, 4};
        static constexpr Textfeld JahrgangBis{"JahrgangBis", 149, 4};
        // i = 0..19
        static constexpr Textfeld Altersklasse(int i) { return {"Altersklasse", 154 + 31 * i, 30}; }
    };
    // The single text fields; the twenty age classes follow them.
    static constexpr Textfeld Textfelder[] = {Feld::WkNr,  Feld::TitelD,      Feld::TitelE,     Feld::TitelF,
                                              Feld::Datum, Feld::JahrgangVon, Feld::JahrgangBis};

    ZR_TEXTFELD(WkNr)
    bool NichtMeldbar() const { return u8(7) != 0; }
    void setNichtMeldbar(bool v) { setU8(7, v ? 1 : 0); }
    ZR_TEXTFELD(TitelD)
    ZR_TEXTFELD(TitelE)
    ZR_TEXTFELD(TitelF)
    quint8 Abschnitt() const { return u8(131); }
    void setAbschnitt(quint8 v) { setU8(131, v); }
    ZR_TEXTFELD(Datum)
    char WkGeschlecht() const { return b[143]; }
    void setWkGeschlecht(char c) { b[143] = c; }
    ZR_TEXTFELD(JahrgangVon)
    ZR_TEXTFELD(JahrgangBis)
    QByteArray Altersklasse(int i) const { return str(Feld::Altersklasse(i)); }
    // i is not checked: class 19 starts at 154 + 589 = 743 and ends with the record, so i = 20
    // would write past it.
    void setAltersklasse(int i, const QByteArray& s) { setStr(Feld::Altersklasse(i), s); }
};

} // namespace zr
