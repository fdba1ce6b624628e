#include "core/mail/Statuslog.h"

namespace zr {
namespace {
constexpr int kMaxZeile = 255;
}

void Statuslog::SchreibeStatusZeichen(char c) {
    SchreibeStatus(QByteArray(1, c));
}

void Statuslog::SchreibeStatus(const QByteArray& text) {
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        if (u == 10) {
            m_zeilen.append(QByteArray());
            continue;
        }
        if (u == 13)
            continue;
        if (m_zeilen.isEmpty())
            m_zeilen.append(QByteArray());
        QByteArray& z = m_zeilen.last();
        if (z.size() >= kMaxZeile)
            continue;
        z.append(u >= 32 && u <= 126 ? ch : ' ');
    }
    melde();
}

void Statuslog::SchreibeStatusZeile(const QByteArray& text) { SchreibeStatus(text + '\n'); }

void Statuslog::SchreibeSeeFehler(int code, const QByteArray& fehlertext) {
    if (code >= 0)
        return;
    if (!fehlertext.isEmpty())
        SchreibeStatusZeile(fehlertext.left(120));
    SchreibeStatusZeile("SEE error " + QByteArray::number(code) + '.');
}

QByteArray Statuslog::text() const {
    QByteArray out;
    for (qsizetype i = 0; i < m_zeilen.size(); ++i) {
        if (i)
            out.append('\n');
        out.append(m_zeilen.at(i));
    }
    return out;
}

} // namespace zr
