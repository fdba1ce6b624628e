// A fixed-size record as it lies on disk, with typed access to its fields.
#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cstring>

namespace zr {

// A short-string field of a record: its name as the files' readers know it, the offset of its
// length byte and its capacity. Each record states its fields once; its accessors and every
// reader that walks the fields (damage reports, dumps) use the same list.
struct Textfeld {
    const char* name;
    int off;
    int cap;
};

template <int N>
struct FesterSatz {
    static constexpr int Groesse = N;
    std::array<char, N> b{};

    char* data() { return b.data(); }
    const char* data() const { return b.data(); }

    // A short string of capacity cap at off: length byte, then cap bytes.
    // Only the first `length` bytes count; a damaged length is clamped to cap.
    QByteArray str(int off, int cap) const {
        const int len = std::min<int>(static_cast<unsigned char>(b[off]), cap);
        return QByteArray(b.data() + off + 1, len);
    }
    // Cuts to cap and leaves the bytes after the new length as they were.
    void setStr(int off, int cap, const QByteArray& s) {
        const int len = std::min<int>(int(s.size()), cap);
        b[off] = static_cast<char>(len);
        std::memcpy(b.data() + off + 1, s.constData(), size_t(len));
    }
    QByteArray str(const Textfeld& f) const { return str(f.off, f.cap); }
    void setStr(const Textfeld& f, const QByteArray& s) { setStr(f.off, f.cap, s); }
    // The length byte as stored, which a damaged record may set beyond the capacity.
    int laenge(const Textfeld& f) const { return static_cast<unsigned char>(b[f.off]); }
    quint8 u8(int off) const { return static_cast<quint8>(b[off]); }
    void setU8(int off, quint8 v) { b[off] = static_cast<char>(v); }
    qint16 i16(int off) const {
        return static_cast<qint16>(quint16(u8(off)) | quint16(quint16(u8(off + 1)) << 8));
    }
    void setI16(int off, qint16 v) {
        const auto u = static_cast<quint16>(v);
        b[off] = static_cast<char>(u & 0xFF);
        b[off + 1] = static_cast<char>(u >> 8);
    }
    bool operator==(const FesterSatz&) const = default;
};

// Declares a record's text field once: the field constant in `Feld` is written by the record
// itself; this adds the getter and setter that read and write it.
#define ZR_TEXTFELD(name) \
    QByteArray name() const { return this->str(Feld::name); } \
    void set##name(const QByteArray& s) { this->setStr(Feld::name, s); }

} // namespace zr
