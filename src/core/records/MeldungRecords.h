// EMeldung.Dat (swimmers, 306 bytes) and SMeldung.Dat (relay teams, 245 bytes),
// each with twenty 11-byte entry slots (TWkMeldung: WkIndex, Meldezeit).
#pragma once
#include "core/records/Satz.h"

namespace zr {

constexpr int AnzahlMeldungen = 20;

template <int N, int SlotBase>
struct MitMeldungen : FesterSatz<N> {
    // Slot i = 0..19.
    qint16 WkIndex(int i) const { return this->i16(SlotBase + 11 * i); }
    void setWkIndex(int i, qint16 v) { this->setI16(SlotBase + 11 * i, v); }
    QByteArray Meldezeit(int i) const { return this->str(SlotBase + 11 * i + 2, 8); }
    void setMeldezeit(int i, const QByteArray& s) { this->setStr(SlotBase + 11 * i + 2, 8, s); }
    qint16 Nummer() const { return this->i16(0); }
    void setNummer(qint16 v) { this->setI16(0, v); }
};

struct TEinzelmeldungRecord : MitMeldungen<306, 86> {
    QByteArray Familienname() const { return str(2, 25); }
    void setFamilienname(const QByteArray& s) { setStr(2, 25, s); }
    QByteArray Vorname() const { return str(28, 25); }
    void setVorname(const QByteArray& s) { setStr(28, 25, s); }
    QByteArray WkPassNr() const { return str(54, 25); }
    void setWkPassNr(const QByteArray& s) { setStr(54, 25, s); }
    QByteArray Jahrgang() const { return str(80, 4); }
    void setJahrgang(const QByteArray& s) { setStr(80, 4, s); }
    char Geschlecht() const { return b[85]; }
    void setGeschlecht(char c) { b[85] = c; }
};

struct TStaffelmeldungRecord : MitMeldungen<245, 25> {
    quint8 StaffelNr() const { return u8(2); }
    void setStaffelNr(quint8 v) { setU8(2, v); }
    QByteArray Altersklasse() const { return str(3, 20); }
    void setAltersklasse(const QByteArray& s) { setStr(3, 20, s); }
    char Geschlecht() const { return b[24]; }
    void setGeschlecht(char c) { b[24] = c; }
};

} // namespace zr
