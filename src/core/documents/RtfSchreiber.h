// The line notation shared by the RTF entry form and entry list: paragraph formats,
// text lines, table rows and cells, the document header with the logo, and the document's bytes.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace zr::rtf {

// The backslash and the braces of an inserted text get a backslash in front.
QByteArray esc(const QByteArray& text);
// Trimmed of blanks, then escaped: the form every variable text is inserted in.
QByteArray feld(const QByteArray& text);
// Two decimals with a point, right-aligned in ten places (wider when needed), + " Euro".
QByteArray betrag(double euro);

// Cell borders: top, left, bottom, right, and the shading all cells carry.
inline const QByteArray oben = R"(\clbrdrt\brdrs\brdrw32\brdrcf4)";
inline const QByteArray links = R"(\clbrdrl\brdrs\brdrw32\brdrcf4)";
inline const QByteArray unten = R"(\clbrdrb\brdrs\brdrw32\brdrcf4)";
inline const QByteArray rechts = R"(\clbrdrr\brdrs\brdrw32\brdrcf4)";
inline const QByteArray schatten = R"(\clcfpat4\clshdng1000\clcbpat3)";
// The right edge of a cell in twips.
inline QByteArray bis(int x) { return "\\cellx" + QByteArray::number(x); }

enum class Ausrichtung { Links, Rechts, Mitte };

// The two documents differ in a few trailing blanks.
enum class Form { Meldebogen, Liste };

// The paragraph format F(q, f, b, a); the list's formats end with a blank unless `ohneBlank`.
QByteArray F(Ausrichtung q, int f, int b, int a, Form form, bool ohneBlank = false);

// Text lines; x is already escaped.
QByteArray P(const QByteArray& x = QByteArray());
QByteArray P16(const QByteArray& x);
QByteArray B(const QByteArray& x);
QByteArray S(const QByteArray& x);
QByteArray C(const QByteArray& x);
QByteArray C16(const QByteArray& x);
QByteArray CB(const QByteArray& x);

struct Absatz {
    Ausrichtung q;
    int f;
    int b;
    int a;
    QByteArray text; // the whole text line; empty for an empty line
    bool ohneBlank = false;
};
using Zelle = QList<Absatz>; // no paragraphs: a merged cell

struct Tabellenzeile {
    QByteArray zeilenzeile;          // "\trowd ..." with its prefix
    QList<QByteArray> definitionen;  // one cell-definition line per cell
    QList<Zelle> zellen;
};
QByteArray Zeilenzeile(int gap, bool mitKlammer = false);

// A document built line by line with CR LF in memory; the transfer packs its bytes, and a
// caller that wants a file writes them through the file layer.
class Datei {
public:
    Datei() { m_inhalt.reserve(1 << 16); }
    explicit Datei(qsizetype groesse) { m_inhalt.reserve(groesse); } // when the size is known

    Datei(const Datei&) = delete;
    Datei& operator=(const Datei&) = delete;

    void zeile(QByteArrayView text); // text + CR LF
    void teil(QByteArrayView text);  // text without line end
    QByteArray schliesse();             // the whole document; the writer is empty after

private:
    QByteArray m_inhalt;
};

void schreibe(Datei& d, const Tabellenzeile& zeile, Form form);
// Header lines, field line and the logo block, up to the line before the title.
void schreibeKopf(Datei& d, Form form);
// The nine outline-level lines of the header.
void schreibeGliederung(Datei& d);

} // namespace zr::rtf
