// Reading back printed PDF files with poppler's tools: word boxes and page counts, pixels.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace zr::test {

struct Wort {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0; // points from the page's top left
    int seite = 0;                                  // 1 for the first page
};

// When fehler is set, the list is empty and the counts are zero. Check it first, otherwise a
// failed tool looks like an empty PDF.
struct PdfText {
    QList<Wort> woerter;
    int seiten = 0;
    double breite = 0, hoehe = 0; // of the first page, in points
    QString fehler;
};

// pdftotext -bbox writes one element per page and per word with its coordinates, and "-" sends
// that to standard output, so no temporary file is needed.
inline PdfText liesPdfText(const QString& pdf) {
    PdfText r;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // waitForFinished() is also false when the program could not be started, for example because
    // poppler's tools are not installed.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        r.fehler = QStringLiteral("pdftotext failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // One pattern takes both elements: groups 1 and 2 belong to a page, groups 3 to 7 to a word.
    static const QRegularExpression seite(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                       "xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = seite.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // A page element comes before its words, so the running count is the page number of the
        // words that follow. Group 1 is empty for a word.
        if (!m.captured(1).isEmpty()) {
            ++r.seiten;
            if (r.seiten == 1) {
                r.breite = m.captured(1).toDouble();
                r.hoehe = m.captured(2).toDouble();
            }
            continue;
        }
        Wort w;
        w.xMin = m.captured(3).toDouble();
        w.yMin = m.captured(4).toDouble();
        w.xMax = m.captured(5).toDouble();
        w.yMax = m.captured(6).toDouble();
        QString t = m.captured(7);
        t.replace(QLatin1String("&lt;"), QLatin1String("<"));
        t.replace(QLatin1String("&gt;"), QLatin1String(">"));
        t.replace(QLatin1String("&quot;"), QLatin1String("\""));
        t.replace(QLatin1String("&apos;"), QLatin1String("'"));
        t.replace(QLatin1String("&#39;"), QLatin1String("'"));
        // The ampersand has to come last: "&amp;lt;" must become "&lt;", and with the ampersand
        // replaced first it would end up as "<".
        t.replace(QLatin1String("&amp;"), QLatin1String("&"));
        w.text = t;
        w.seite = r.seiten;
        r.woerter.append(w);
    }
    return r;
}

// Page `seite` rendered in grey at `dpi`.
inline QImage seitenBild(const QString& pdf, int seite, int dpi, QString& fehler) {
    QProcess p;
    // First and last page are the same, so one picture comes out. Without an output name pdftoppm
    // writes it to standard output.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-f"), QString::number(seite), QStringLiteral("-l"),
                                         QString::number(seite), pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        fehler = QStringLiteral("pdftoppm failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    QImage bild;
    // On failure the image stays null and fehler says why, so callers test isNull().
    if (!bild.loadFromData(p.readAllStandardOutput(), "PGM"))
        fehler = QStringLiteral("pdftoppm gave no PGM picture");
    return bild;
}

// Gives an empty string when the field is missing or the tool fails, so a comparison with the
// expected value fails. The colon belongs to the search, so that "Page" does not match "Pages:".
// Trimming leaves double blanks inside a title alone.
inline QString pdfInfo(const QString& pdf, const QString& feld) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    for (const QString& z : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (z.startsWith(feld + QLatin1Char(':')))
            return z.mid(feld.size() + 1).trimmed();
    return QString();
}

} // namespace zr::test
