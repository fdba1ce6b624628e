#include "core/documents/Logo.h"

#include <QCryptographicHash>

namespace zr {

const QList<LogoRechteck>& LogoFigur() {
    static const QList<LogoRechteck> figur = [] {
        QList<LogoRechteck> r;
        // The "Z": top and bottom bar, the diagonal as six stair steps.
        r.append({0, 0, 170, 28});
        for (int k = 0; k < 6; ++k)
            r.append({130 - 26 * k, 28 + 22 * k, 170 - 26 * k, 50 + 22 * k});
        r.append({0, 160, 170, 188});
        // Nine lanes to the right, their starts forming a wedge.
        const int einzug[9] = {0, 20, 40, 60, 80, 60, 40, 20, 0};
        for (int i = 0; i < 9; ++i)
            r.append({200 + einzug[i], 22 * i, LogoBreite, 22 * i + 12});
        return r;
    }();
    return figur;
}

namespace {
class Wmf {
public:
    void satz(quint16 funktion, std::initializer_list<quint16> parameter) {
        const quint32 groesse = 3 + quint32(parameter.size());
        dword(groesse);
        word(funktion);
        for (const quint16 p : parameter)
            word(p);
        m_groesster = std::max(m_groesster, groesse);
    }
    QByteArray fertig(quint16 objekte) {
        QByteArray kopf;
        const auto w = [&](quint16 v) { kopf += char(v & 0xFF); kopf += char(v >> 8); };
        const quint32 worte = 9 + quint32(m_daten.size() / 2);
        w(1);      // in memory
        w(9);      // header size in words
        w(0x0300); // version
        w(quint16(worte & 0xFFFF));
        w(quint16(worte >> 16));
        w(objekte);
        w(quint16(m_groesster & 0xFFFF));
        w(quint16(m_groesster >> 16));
        w(0);
        return kopf + m_daten;
    }

private:
    void word(quint16 v) {
        m_daten += char(v & 0xFF);
        m_daten += char(v >> 8);
    }
    void dword(quint32 v) {
        word(quint16(v & 0xFFFF));
        word(quint16(v >> 16));
    }
    QByteArray m_daten;
    quint32 m_groesster = 0;
};
} // namespace

const QByteArray& LogoMetafile() {
    static const QByteArray bytes = [] {
        Wmf m;
        m.satz(0x020B, {0, 0});                          // SetWindowOrg(y, x)
        m.satz(0x020C, {LogoHoehe, LogoBreite});         // SetWindowExt(y, x)
        m.satz(0x02FC, {0 /*solid*/, 0, 0 /*black*/, 0}); // CreateBrushIndirect -> object 0
        m.satz(0x012D, {0});                             // SelectObject(brush)
        m.satz(0x02FA, {5 /*null pen*/, 0, 0, 0, 0});    // CreatePenIndirect -> object 1
        m.satz(0x012D, {1});                             // SelectObject(pen)
        for (const LogoRechteck& r : LogoFigur())        // Rectangle(bottom, right, top, left)
            m.satz(0x041B, {quint16(r.unten), quint16(r.rechts), quint16(r.oben), quint16(r.links)});
        m.satz(0x01F0, {1}); // DeleteObject
        m.satz(0x01F0, {0});
        m.satz(0x0000, {});  // end of file
        return m.fertig(2);
    }();
    return bytes;
}

const QByteArray& LogoKennung() {
    static const QByteArray id = QCryptographicHash::hash(LogoMetafile(), QCryptographicHash::Md5).toHex();
    return id;
}

} // namespace zr
