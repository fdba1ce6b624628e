/*
 * Builds RTF in memory from small pieces: escaped fields, paragraph formats, text lines, table
 * rows and the document header with its logo. A caller makes a Datei, lets schreibeKopf open the
 * document, adds lines and rows, and takes the bytes with schliesse; the brace that ends the
 * document is the caller's to write. Text lines with a \par leave their last group open for the
 * next output to close, so the order of writing decides whether the braces match.
 */
#include "core/documents/RtfSchreiber.h"
#include "core/documents/Logo.h"
#include "core/entries/Zeit.h"
#include "core/main/Fehler.h"
#include "core/main/Texte.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace zr::rtf {

// Most texts have nothing to escape: they are shared, not copied.
QByteArray esc(const QByteArray& text) {
    const auto besonders = [](char c) { return c == '\\' || c == '{' || c == '}'; };
    // Counting first gives the exact size, so the loop can write straight into the buffer: a{b}
    // has two special bytes and grows from four to six, a\{b\}.
    const qsizetype n = std::count_if(text.begin(), text.end(), besonders);
    if (n == 0)
        return text;
    QByteArray out(text.size() + n, Qt::Uninitialized);
    char* o = out.data();
    for (const char c : text) {
        if (besonders(c))
            *o++ = '\\';
        *o++ = c;
    }
    return out;
}

QByteArray feld(const QByteArray& text) { return esc(EntferneLeerzeichen(text)); }

QByteArray betrag(double euro) {
    // The binary value itself rounded to cents (an exact half away from zero), as the transfer
    // dialog shows the fee; scaling by 100 first would round a second time (1.115 to 1.12).
    // QByteArray::number never follows the C locale. A flat rate that is only a rounding
    // residue below zero shows as 0.00, not -0.00.
    QByteArray t = QByteArray::number(euro, 'f', 2);
    // "-0.00" has five characters and three zeros, so the sign goes; "-0.01" has only two zeros
    // and keeps it.
    if (t.startsWith('-') && t.count('0') == t.size() - 2)
        t.remove(0, 1);
    return t.rightJustified(10, ' ') + " Euro";
}

namespace {
const char* wort(Ausrichtung q) {
    switch (q) {
    case Ausrichtung::Rechts: return "qr";
    case Ausrichtung::Mitte: return "qc";
    case Ausrichtung::Links: break;
    }
    return "ql";
}
} // namespace

QByteArray F(Ausrichtung q, int f, int b, int a, Form form, bool ohneBlank) {
    QByteArray t = "\\pard \\fs" + QByteArray::number(f) + "\\intbl \\" + wort(q) + "\\fi0\\li0\\ri0\\sb" +
                   QByteArray::number(b) + "\\sa" + QByteArray::number(a) + "\\sl240\\slmult1";
    if (form == Form::Liste && !ohneBlank)
        t += ' ';
    return t;
}

// P, P16, B and S end with \par in a group left open, for use where another paragraph follows in
// the cell. B and S close their own text first, so that the paragraph mark itself is plain 9
// point.
QByteArray P(const QByteArray& x) { return "{\\plain \\fs18 \\f1\\fs18 " + x + "\\par"; }
QByteArray P16(const QByteArray& x) { return "{\\plain \\fs16 \\f1\\fs16 " + x + "\\par"; }
QByteArray B(const QByteArray& x) { return "{\\plain \\fs18 \\b\\f1\\fs18 " + x + "}{\\plain \\fs18 \\f1\\fs18 \\par"; }
QByteArray S(const QByteArray& x) { return "{\\plain \\fs16 \\f1\\fs16 " + x + "}{\\plain \\fs18 \\f1\\fs18 \\par"; }
// C, C16 and CB are closed and have no \par: they end a cell, where \cell takes the place of the
// paragraph mark and no brace follows.
QByteArray C(const QByteArray& x) { return "{\\plain \\fs18 \\f1\\fs18 " + x + "}"; }
QByteArray C16(const QByteArray& x) { return "{\\plain \\fs16 \\f1\\fs16 " + x + "}"; }
QByteArray CB(const QByteArray& x) { return "{\\plain \\fs18 \\b\\f1\\fs18 " + x + "}"; }

QByteArray Zeilenzeile(int gap, bool mitKlammer) {
    // The brace is for a row right after an open text line. A row after another row needs none, as
    // schreibe ends with no group open.
    return QByteArray(mitKlammer ? "}" : "") + "\\trowd \\trql\\trgaph" + QByteArray::number(gap) + "\\trkeep";
}

void schreibe(Datei& d, const Tabellenzeile& zeile, Form form) {
    const bool liste = form == Form::Liste;
    d.zeile(zeile.zeilenzeile);
    for (const QByteArray& def : zeile.definitionen)
        d.zeile(def);
    d.zeile(liste ? "\\qj " : "\\qj");
    // Each cell after the first begins with the \cell that ends the one before it, and the row's
    // end adds the last: seven cells give six and one. The count holds only if the first cell has
    // a paragraph, since an empty cell writes its \cell at once.
    for (qsizetype z = 0; z < zeile.zellen.size(); ++z) {
        const Zelle& zelle = zeile.zellen.at(z);
        if (zelle.isEmpty()) {
            d.zeile(liste ? "\\cell \\pard \\intbl " : "\\cell \\pard \\intbl");
            continue;
        }
        for (qsizetype i = 0; i < zelle.size(); ++i) {
            const Absatz& a = zelle.at(i);
            QByteArray vor;
            // Closes the paragraph before. Within a cell every text but the last must therefore be
            // left open, and the last one closed.
            if (i > 0)
                vor = "}";
            else if (z == 0)
                vor = a.q == Ausrichtung::Mitte ? "\\qc " : "";
            else {
                vor = "\\cell \\pard \\intbl ";
                if (a.q == Ausrichtung::Rechts)
                    vor += "\\qr ";
                else if (a.q == Ausrichtung::Mitte)
                    vor += "\\qc ";
            }
            d.zeile(vor + F(a.q, a.f, a.b, a.a, form, a.ohneBlank));
            d.zeile(a.text);
        }
    }
    d.zeile("\\cell \\pard \\intbl \\row");
}

void schreibeGliederung(Datei& d) {
    d.zeile(R"({\*\pnseclvl1\pndec\pnstart1{\pntxta .}})");
    d.zeile(R"({\*\pnseclvl2\pnlcltr\pnstart1{\pntxta .}})");
    d.zeile(R"({\*\pnseclvl3\pnlcrm\pnstart1{\pntxta .}})");
    d.zeile(R"({\*\pnseclvl4\pndec\pnstart1{\pntxtb (}{\pntxta )}})");
    d.zeile(R"({\*\pnseclvl5\pnlcltr\pnstart1{\pntxtb (}{\pntxta )}})");
    d.zeile(R"({\*\pnseclvl6\pnlcrm\pnstart1{\pntxtb (}{\pntxta )}})");
    d.zeile(R"({\*\pnseclvl7\pndec\pnstart1{\pntxta .}})");
    d.zeile(R"({\*\pnseclvl8\pnlcltr\pnstart1{\pntxta .}})");
    d.zeile(R"({\*\pnseclvl9\pnlcrm\pnstart1})");
}

namespace {
// The metafile as lowercase hex, 254 digits to a line, the last line followed by `ende`.
void schreibeBild(Datei& d, const QByteArray& ende) {
    static const QByteArray hex = LogoMetafile().toHex();
    constexpr qsizetype breite = 254;
    qsizetype pos = 0;
    // Strictly greater, so that the last line keeps its digits: 508 digits give one full line here
    // and leave 254 to stand before `ende`.
    while (hex.size() - pos > breite) {
        d.zeile(hex.mid(pos, breite));
        pos += breite;
    }
    d.zeile(hex.mid(pos) + ende);
}
} // namespace

void schreibeKopf(Datei& d, Form form) {
    const bool liste = form == Form::Liste;
    const QByteArray blank = liste ? " " : "";
    d.zeile(R"({\rtf1\ansi \deflang1031\deff0{\fonttbl)");
    d.zeile(R"({\f0\froman \fcharset0 \fprq2 Times New Roman Standard;}{\f1\fswiss \fcharset0 \fprq2 Arial;}{\f2\fswiss \fcharset238 \fprq2 Arial CE;})");
    if (liste)
        d.zeile(R"({\f3\fnil \fcharset0 \fprq2 WP TypographicSymbols;}}{\colortbl;\red0\green0\blue0;\red128\green128\blue128;)");
    else
        d.zeile(R"({\f3\fswiss \fcharset2 \fprq2 WP MultinationalA Helve;}{\f4\fnil \fcharset0 \fprq2 WP TypographicSymbols;}}{\colortbl;\red0\green0\blue0;\red128\green128\blue128;)");
    // The semicolon right after \colortbl is entry 0, so these two are entries 3 and 4, the white
    // and black that the cell borders and shading refer to by number.
    d.zeile(R"(\red255\green255\blue255;\red0\green0\blue0;})");
    d.zeile(R"({\stylesheet{\fs20 \snext0 Normal;})");
    d.zeile(R"(}\notabind\paperw11905\paperh16837\margl1440\margr1440\margt735\margb566\hyphhotz803\ftnbj\fet2\ftnrstpg\aftnnar\viewkind1\lytprtmet\subfontbysize \sectd \marglsxn849\margrsxn566\headery1440\footery1440\endnhere\endnhere)" +
            blank);
    schreibeGliederung(d);
    d.zeile("");
    // The raw string keeps \\h and \\r doubled, which RTF reads as one literal backslash in the
    // field's instruction.
    d.zeile(R"({\field{\*\fldinst {\lang4105  SEQ CHAPTER \\h \\r 1}}{\fldrslt }}\pard \fs18\qj)" + blank);

    // The logo: a shape with the picture, and the same picture as the result for readers
    // that do not know shapes.
    d.zeile("{\\shp{");
    QByteArray shape = R"(\*\shpinst\shpleft0\shptop0\shpright2154\shpbottom921\shpbypara\shpbxmargin\shpwr3)";
    static const std::pair<const char*, const char*> eigenschaften[] = {
        {"fLine", "0"},           {"fBehindDocument", "1"}, {"dxTextLeft", "0"},         {"dxTextRight", "0"},
        {"dyTextTop", "0"},       {"dyTextBottom", "0"},    {"dxWrapDistLeft", "57150"}, {"dyWrapDistTop", "57150"},
        {"dxWrapDistRight", "57150"}, {"dyWrapDistBottom", "57150"}, {"fFilled", "0"},   {"cropFromLeft", "0"},
        {"cropFromRight", "0"},   {"cropFromBottom", "0"},  {"cropFromTop", "0"},        {"shapeType", "75"}};
    for (const auto& [name, wert] : eigenschaften)
        shape += QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + wert + "}}";
    // The picture is the value of this property, so the \sp and \sv groups stay open around the
    // \pict that follows.
    shape += R"({\sp{\sn pib}{\sv\pard \fs24\qj)" + blank;
    d.zeile(shape);
    d.zeile(R"({\pict\picw3990\pich1936\picwgoal2154\pichgoal921\wmetafile8)");
    schreibeBild(d, R"(}\pard \fs24\qj)" + blank);
    // schreibeBild has closed \pict; these three braces end the value, the property and \shpinst.
    // \shp stays open for \shprslt, and the two braces after the second picture close both.
    d.zeile(R"(}}}{\shprslt\par\pard\pvpara\phmrg\posxl\absw2154{\pict\picw3990\pich1936\picwgoal2154\pichgoal921\wmetafile8{\*\blipuid )" +
            LogoKennung() + "}");
    schreibeBild(d, R"(}\pard \fs24\qj)" + blank);
    d.zeile("\\par");
    d.zeile(R"(}}\pard \fs18\qc)" + blank);
}

void Datei::teil(QByteArrayView text) { m_inhalt.append(text); }

void Datei::zeile(QByteArrayView text) {
    m_inhalt.append(text);
    m_inhalt.append("\r\n");
}

// Pages are held until they are deflated: each gives back what its reserve left unused.
QByteArray Datei::schliesse() {
    m_inhalt.squeeze();
    // The exchange leaves an array without the reserve: the writer can be filled again, but has to
    // allocate anew.
    return std::exchange(m_inhalt, QByteArray());
}

} // namespace zr::rtf
