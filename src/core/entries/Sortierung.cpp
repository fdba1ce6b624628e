/*
 * Turns a Windows-1252 text into a key that sorts by plain byte comparison. Each character is
 * folded to one or two capital base letters plus a diacritic class, and a weight table built once
 * on first use gives the letters their rank. The key holds the weights, a 0 byte, then the
 * classes. Comparing two texts builds both keys anew, so long sorts do better to keep the keys.
 */
#include "core/entries/Sortierung.h"

#include <array>
#include <cstring>

namespace zr {
namespace {

// Diacritic classes of the tie-break; the plain letter comes first.
enum Zeichen : quint8 { Schlicht = 1, Akut, Gravis, Zirkumflex, Tilde, Trema, Ring, Cedille, Hatschek, Strich,
                        Ligatur, Sonder };

struct Faltung {
    char basis[3] = {0, 0, 0}; // one or two base letters (upper case); empty: not a letter
    quint8 zeichen = Schlicht;
};

// A character that reaches no case keeps an empty basis; the weight table and the key both read
// that as "not a letter".
Faltung falte(unsigned char c) {
    Faltung f;
    // For a single base letter b[1] is the literal's closing 0, which later ends the loop over
    // basis.
    auto setze = [&f](const char* b, quint8 z) {
        f.basis[0] = b[0];
        f.basis[1] = b[1];
        f.zeichen = z;
    };
    if (c >= 'a' && c <= 'z')
        c = static_cast<unsigned char>(c - 32);
    if (c >= 'A' && c <= 'Z') {
        f.basis[0] = static_cast<char>(c);
        return f;
    }
    // Windows-1252 letters above 127; lower case folded onto upper case first.
    if (c >= 0xE0 && c != 0xF7 && c != 0xFF)
        c = static_cast<unsigned char>(c - 0x20);
    // 0xF7 (the division sign) and 0xFF were kept out of the shift above: ÿ has its capital at
    // 0x9F, not 0x20 lower, so it needs its own case.
    switch (c) {
    case 0x9A: case 0x8A: setze("S", Hatschek); break;
    case 0x9E: case 0x8E: setze("Z", Hatschek); break;
    case 0x9C: case 0x8C: setze("OE", Ligatur); break;
    case 0xFF: case 0x9F: setze("Y", Trema); break;
    case 0x83: setze("F", Sonder); break;
    case 0xC0: setze("A", Gravis); break;
    case 0xC1: setze("A", Akut); break;
    case 0xC2: setze("A", Zirkumflex); break;
    case 0xC3: setze("A", Tilde); break;
    case 0xC4: setze("A", Trema); break;
    case 0xC5: setze("A", Ring); break;
    case 0xC6: setze("AE", Ligatur); break;
    case 0xC7: setze("C", Cedille); break;
    case 0xC8: setze("E", Gravis); break;
    case 0xC9: setze("E", Akut); break;
    case 0xCA: setze("E", Zirkumflex); break;
    case 0xCB: setze("E", Trema); break;
    case 0xCC: setze("I", Gravis); break;
    case 0xCD: setze("I", Akut); break;
    case 0xCE: setze("I", Zirkumflex); break;
    case 0xCF: setze("I", Trema); break;
    case 0xD0: setze("D", Strich); break;
    case 0xD1: setze("N", Tilde); break;
    case 0xD2: setze("O", Gravis); break;
    case 0xD3: setze("O", Akut); break;
    case 0xD4: setze("O", Zirkumflex); break;
    case 0xD5: setze("O", Tilde); break;
    case 0xD6: setze("O", Trema); break;
    case 0xD8: setze("O", Strich); break;
    case 0xD9: setze("U", Gravis); break;
    case 0xDA: setze("U", Akut); break;
    case 0xDB: setze("U", Zirkumflex); break;
    case 0xDC: setze("U", Trema); break;
    case 0xDD: setze("Y", Akut); break;
    case 0xDE: setze("TH", Sonder); break;
    case 0xDF: setze("SS", Ligatur); break;
    default: break;
    }
    return f;
}

// Primary weights: every other character (by its code) before the digits, the digits
// before the letters; 0 is kept free as the separator of the key's parts.
struct Gewichte {
    std::array<quint8, 256> gewicht{};
    std::array<Faltung, 256> faltung{};
    Gewichte() {
        for (int c = 0; c < 256; ++c)
            faltung[c] = falte(static_cast<unsigned char>(c));
        // The 124 other characters get 1 to 124, the digits 125 to 134 and A to Z 135 to 160, so a
        // quint8 is wide enough.
        quint8 w = 1;
        for (int c = 0; c < 256; ++c)
            if (!(c >= '0' && c <= '9') && faltung[c].basis[0] == 0)
                gewicht[c] = w++;
        for (int c = '0'; c <= '9'; ++c)
            gewicht[c] = w++;
        for (int c = 'A'; c <= 'Z'; ++c)
            gewicht[c] = quint8(w + (c - 'A'));
    }
    // Takes a folded capital only: lower-case and accented codes keep weight 0 in the table, which
    // would read as the separator.
    quint8 buchstabe(char b) const { return gewicht[static_cast<unsigned char>(b)]; }
};

const Gewichte& gewichte() {
    static const Gewichte g;
    return g;
}

} // namespace

// "Bar" gives 136 135 152, 0, 1 1 1 and "Bär" 136 135 152, 0, 1 6 1, so "Bar" comes first. "Bars"
// has 153 where both have the 0 and follows them.
QByteArray Sortierschluessel(const QByteArray& text) {
    const Gewichte& g = gewichte();
    QByteArray primaer;
    QByteArray sekundaer;
    primaer.reserve(text.size() + 4);
    sekundaer.reserve(text.size() + 4);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const Faltung& f = g.faltung[c];
        if (f.basis[0] == 0) {
            primaer.append(static_cast<char>(g.gewicht[c]));
            sekundaer.append(static_cast<char>(Schlicht));
            continue;
        }
        // One class per base letter keeps both parts equally long; ß adds two S weights and two
        // Ligatur classes.
        for (int i = 0; i < 2 && f.basis[i]; ++i) {
            primaer.append(static_cast<char>(g.buchstabe(f.basis[i])));
            sekundaer.append(static_cast<char>(f.zeichen));
        }
    }
    primaer.append('\0');
    primaer.append(sekundaer);
    return primaer;
}

int VergleicheText(const QByteArray& a, const QByteArray& b) {
    const QByteArray ka = Sortierschluessel(a);
    const QByteArray kb = Sortierschluessel(b);
    const int n = int(std::min(ka.size(), kb.size()));
    // memcmp compares unsigned bytes, which matters because letter weights lie above 127.
    const int r = std::memcmp(ka.constData(), kb.constData(), size_t(n));
    if (r != 0)
        return r;
    // Keys equal so far have their 0 at the same place and thus equal lengths, so texts differing
    // only in case give 0.
    return int(ka.size()) - int(kb.size());
}

} // namespace zr
