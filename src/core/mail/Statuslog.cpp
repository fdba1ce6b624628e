/*
 * Splits written bytes into lines whose last one stays open, filtering them in SchreibeStatus,
 * where the other writers end up too. The view is told once per such call, after all bytes are in.
 */
#include "core/mail/Statuslog.h"
#include "core/main/Texte.h"
#include "core/main/Win1252.h"

namespace zr {
namespace {
constexpr int kMaxZeile = 255;
}

void Statuslog::SchreibeStatusZeichen(char c) {
    SchreibeStatus(QByteArray(1, c));
}

void Statuslog::SchreibeStatus(const QByteArray& text, bool eigenerText) {
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        if (u == 10) {
            m_zeilen.append(QByteArray());
            continue;
        }
        // CR is swallowed, so a CRLF ends one line and leaves no stray blank.
        if (u == 13)
            continue;
        if (m_zeilen.isEmpty())
            m_zeilen.append(QByteArray());
        QByteArray& z = m_zeilen.last();
        // Bytes past 255 in a line are dropped, not wrapped, until the next LF.
        if (z.size() >= kMaxZeile)
            continue;
        // Even with eigenerText the bytes 0x7F to 0x9F become blanks, for instance the
        // Windows-1252 euro sign 0x80.
        z.append((u >= 32 && u <= 126) || (eigenerText && u >= 0xA0) ? ch : ' ');
    }
    melde();
}

void Statuslog::SchreibeStatusZeile(const QByteArray& text, bool eigenerText) {
    SchreibeStatus(text + '\n', eigenerText);
}

void Statuslog::SchreibeSeeFehler(int code, const QByteArray& fehlertext, bool eigenerText) {
    if (code >= 0)
        return;
    if (!fehlertext.isEmpty())
        SchreibeStatusZeile(fehlertext.left(120), eigenerText);
    SchreibeMeldung(nachCp1252(tr3("SEE-Fehler ", "SEE error ", "erreur SEE ", "SEE error ")) +
                    QByteArray::number(code) + '.');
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
