// What the writers of the new formats append to their bytes: numbers without a string of
// their own, text as UTF-8 with characters replaced on the way, so that a file is one buffer
// filled once and no copy is made per field.
#pragma once
#include <QByteArray>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <utility>

namespace zr::puffer {

// The file's bytes, written through a pointer into a buffer that grows by doubling: a big
// club's file is a million small pieces.
class Puffer {
public:
    explicit Puffer(qsizetype schaetzung) { groesse(std::max<qsizetype>(schaetzung, 64)); }
    void append(char c) {
        platz(1);
        m_p[m_n++] = c;
    }
    void append(const char* s, qsizetype n) {
        platz(n);
        std::memcpy(m_p + m_n, s, size_t(n));
        m_n += n;
    }
    void append(const char* s) { append(s, qsizetype(std::strlen(s))); }
    void append(qsizetype anzahl, char c) {
        platz(anzahl);
        std::memset(m_p + m_n, c, size_t(anzahl));
        m_n += anzahl;
    }
    QByteArray fertig() {
        m_b.resize(m_n);
        m_b.squeeze();
        return std::move(m_b);
    }

private:
    void platz(qsizetype n) {
        if (m_n + n > m_b.size())
            groesse(std::max(m_b.size() * 2, m_n + n));
    }
    // Reserved first: resize() alone would round the block up to a power of two, up to twice
    // the file while it is written.
    void groesse(qsizetype g) {
        m_b.reserve(g);
        m_b.resize(g);
        m_p = m_b.data();
    }
    QByteArray m_b;
    char* m_p = nullptr;
    qsizetype m_n = 0;
};

// `n` in decimal, filled with leading zeros to `mindestens` characters (the sign counted), as
// QString::arg with the fill character '0' does.
inline void zahl(Puffer& b, qint64 n, int mindestens = 1) {
    char ziffern[24];
    char* ende = ziffern + sizeof ziffern;
    char* p = ende;
    const bool minus = n < 0;
    quint64 u = minus ? 0 - quint64(n) : quint64(n);
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u != 0);
    while (ende - p < mindestens - (minus ? 1 : 0))
        *--p = '0';
    if (minus)
        *--p = '-';
    b.append(p, ende - p);
}

// A time of hundredths as "HH:MM:SS" + `komma` + "hh", the hours at least two digits.
inline void uhrzeit(Puffer& b, qint64 h, char komma) {
    zahl(b, h / 360000, 2);
    b.append(':');
    zahl(b, h / 6000 % 60, 2);
    b.append(':');
    zahl(b, h / 100 % 60, 2);
    b.append(komma);
    zahl(b, h % 100, 2);
}

// `s` as UTF-8. Each ASCII character goes through `ascii(b, c)`, which appends what stands for
// it; a character that `behalten(u)` refuses is left out; a lone surrogate becomes `ohnePaar`
// (0: left out).
template <class Ascii, class Behalten>
void text(Puffer& b, QStringView s, Ascii ascii, Behalten behalten, char ohnePaar) {
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i].unicode();
        if (u < 0x80) {
            ascii(b, char(u));
        } else if (u < 0x800) {
            b.append(char(0xC0 | (u >> 6)));
            b.append(char(0x80 | (u & 0x3F)));
        } else if (u >= 0xD800 && u < 0xDC00 && i + 1 < n && s[i + 1].unicode() >= 0xDC00 &&
                   s[i + 1].unicode() < 0xE000) {
            const char32_t c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (s[i + 1].unicode() - 0xDC00);
            ++i;
            b.append(char(0xF0 | (c >> 18)));
            b.append(char(0x80 | ((c >> 12) & 0x3F)));
            b.append(char(0x80 | ((c >> 6) & 0x3F)));
            b.append(char(0x80 | (c & 0x3F)));
        } else if (u >= 0xD800 && u < 0xE000) {
            if (ohnePaar)
                b.append(ohnePaar);
        } else if (behalten(u)) {
            b.append(char(0xE0 | (u >> 12)));
            b.append(char(0x80 | ((u >> 6) & 0x3F)));
            b.append(char(0x80 | (u & 0x3F)));
        }
    }
}

} // namespace zr::puffer
