// EMeldung.Dat (swimmers, 306 bytes) and SMeldung.Dat (relay teams, 245 bytes),
// each with twenty 11-byte entry slots (TWkMeldung: WkIndex, Meldezeit).
#pragma once
#include "core/records/Satz.h"

namespace zr {

constexpr int AnzahlMeldungen = 20;

// A slot takes 11 bytes: two for WkIndex, a length byte and up to 8 characters of Meldezeit.
// SlotBase plus twenty slots has to give N, as 86 + 220 = 306 and 25 + 220 = 245. No accessor
// checks i, so callers keep to 0..19.
template <int N, int SlotBase>
struct MitMeldungen : FesterSatz<N> {
    // Slot i = 0..19.
    static constexpr int WkIndexOffset(int i) { return SlotBase + 11 * i; }
    // Slot 1 of a swimmer starts at 86 + 11 = 97, so its length byte lies at 99 and its text at
    // 100..107.
    static constexpr Textfeld MeldezeitFeld(int i) { return {"Meldezeit", SlotBase + 11 * i + 2, 8}; }
    qint16 WkIndex(int i) const { return this->i16(WkIndexOffset(i)); }
    void setWkIndex(int i, qint16 v) { this->setI16(WkIndexOffset(i), v); }
    QByteArray Meldezeit(int i) const { return this->str(MeldezeitFeld(i)); }
    void setMeldezeit(int i, const QByteArray& s) { this->setStr(MeldezeitFeld(i), s); }
    qint16 Nummer() const { return this->i16(0); }
    void setNummer(qint16 v) { this->setI16(0, v); }
};

struct TEinzelmeldungRecord : MitMeldungen<306, 86> {
    // Each field takes its capacity plus the length byte, so they adjoin: 2 + 26 = 28, then 54, 80
    // and 85, the gender byte just before the slots.
    struct Feld {
        static constexpr Textfeld Familienname{"Familienname", 2, 25};
        static constexpr Textfeld Vorname{"Vorname", 28, 25};
        static constexpr Textfeld WkPassNr{"WkPassNr", 54, 25};
        static constexpr Textfeld Jahrgang{"Jahrgang", 80, 4};
    };
    static constexpr Textfeld Textfelder[] = {Feld::Familienname, Feld::Vorname, Feld::WkPassNr, Feld::Jahrgang};

    ZR_TEXTFELD(Familienname)
    ZR_TEXTFELD(Vorname)
    ZR_TEXTFELD(WkPassNr)
    ZR_TEXTFELD(Jahrgang)
    char Geschlecht() const { return b[85]; }
    void setGeschlecht(char c) { b[85] = c; }
};

struct TStaffelmeldungRecord : MitMeldungen<245, 25> {
    // Altersklasse fills 3..23, between the StaffelNr byte and the gender byte.
    struct Feld {
        static constexpr Textfeld Altersklasse{"Altersklasse", 3, 20};
    };
    static constexpr Textfeld Textfelder[] = {Feld::Altersklasse};

    quint8 StaffelNr() const { return u8(2); }
    void setStaffelNr(quint8 v) { setU8(2, v); }
    ZR_TEXTFELD(Altersklasse)
    char Geschlecht() const { return b[24]; }
    void setGeschlecht(char c) { b[24] = c; }
};

} // namespace zr
