/*
 * Converts between QString and Windows-1252 bytes and finds plain substitutes for characters the
 * code page lacks. byteFor() holds the whole rule of what is storable; the encoder, both istCp1252
 * forms and the substitution rest on it. Text is handled one UTF-16 unit at a time, so a character
 * outside the basic plane counts as two units.
 */
#include "core/main/Win1252.h"

namespace zr {
namespace {
// 0x80..0x9F; 0 marks the five codes Windows-1252 leaves undefined.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int byteFor(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // The position in the table gives the byte: U+201E stands at index 4 and becomes 0x84. Empty
    // slots are skipped so that they match nothing.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == u)
            return 0x80 + i;
    return -1;
}

// Characters without a canonical decomposition onto a stored letter, and punctuation.
struct Einfach {
    char16_t von;
    char16_t nach;
};
constexpr Einfach kEinfach[] = {
    {0x0141, u'L'}, {0x0142, u'l'}, {0x0110, u'D'}, {0x0111, u'd'}, {0x0126, u'H'}, {0x0127, u'h'},
    {0x0131, u'i'}, {0x013F, u'L'}, {0x0140, u'l'}, {0x0166, u'T'}, {0x0167, u't'}, {0x0180, u'b'},
    {0x0197, u'I'}, {0x01B5, u'Z'}, {0x01B6, u'z'}, {0x0189, u'D'}, {0x0256, u'd'}, {0x0138, u'k'},
    {0x2010, u'-'}, {0x2011, u'-'}, {0x2012, 0x2013}, {0x2015, 0x2014}, {0x2212, u'-'},
    {0x2032, u'\''}, {0x2033, u'"'}, {0x201B, 0x2018}, {0x201F, 0x201C}, {0x02BC, 0x2019},
    {0x2002, u' '}, {0x2003, u' '}, {0x2009, u' '}, {0x200A, u' '}, {0x202F, 0x00A0}, {0x2007, u' '},
    {0x2008, u' '}, {0x2005, u' '}, {0x2004, u' '}, {0x2006, u' '}, {0x2024, u'.'}, {0x2043, u'-'},
    {0x2044, u'/'}, {0x2215, u'/'},
};

bool istMarke(QChar c) {
    return c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_SpacingCombining ||
           c.category() == QChar::Mark_Enclosing;
}
} // namespace

QChar einfacheCp1252Form(QChar c) {
    if (istCp1252(c))
        return c;
    // The table is asked before the decomposition, so U+202F becomes the no-break space and not
    // the plain space it decomposes to. Its targets are returned unchecked and must therefore be
    // storable.
    for (const Einfach& e : kEinfach)
        if (e.von == c.unicode())
            return QChar(e.nach);
    // This covers compatibility forms too: the ligature U+FB01 gives f and i, and is refused below
    // because i is no mark.
    const QString d = c.decomposition();
    if (d.isEmpty())
        return {};
    // The double acute has no stored form; its letters (Hungarian) are written with a diaeresis.
    if (d.size() == 2 && d.at(1).unicode() == 0x030B) {
        // For ő the parts are o and U+030B; with U+0308 instead they compose to ö. If no single
        // storable character results, the bare letter is tried.
        const QString mitUmlaut = (QString(d.at(0)) + QChar(0x0308)).normalized(QString::NormalizationForm_C);
        if (mitUmlaut.size() == 1 && istCp1252(mitUmlaut.at(0)))
            return mitUmlaut.at(0);
    }
    // A letter and its marks: the letter alone (itself perhaps still to be made plain).
    for (qsizetype i = 1; i < d.size(); ++i)
        if (!istMarke(d.at(i)))
            return {};
    // The letter runs through all the steps again, as it may itself need the table. The comparison
    // stops a character that yields itself from recursing forever.
    return d.at(0) == c ? QChar() : einfacheCp1252Form(d.at(0));
}

Cp1252Anpassung passeAnCp1252(const QString& text) {
    Cp1252Anpassung a;
    a.text.reserve(text.size());
    for (QChar c : text) {
        if (istCp1252(c)) {
            a.text.append(c);
            continue;
        }
        const QChar e = einfacheCp1252Form(c);
        if (e.isNull()) {
            if (!a.verworfen.contains(c))
                a.verworfen.append(c);
            continue;
        }
        a.text.append(e);
        const QString paar = QString(c) + QChar(0x2192) + e;
        if (!a.ersetzt.contains(paar))
            a.ersetzt.append(paar);
    }
    return a;
}

QString ausCp1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Only 0x80 to 0x9F differ from Latin-1. An undefined code keeps its own number, so 0x81
        // becomes U+0081.
        if (b >= 0x80 && b < 0xA0)
            out.append(QChar(kHigh[b - 0x80] ? kHigh[b - 0x80] : char16_t(b)));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

QByteArray nachCp1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int b = byteFor(c.unicode());
        out.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

bool istCp1252(QChar c) { return byteFor(c.unicode()) >= 0; }

bool istCp1252(const QString& text) {
    for (QChar c : text)
        if (!istCp1252(c))
            return false;
    return true;
}

} // namespace zr
