#include "core/transfer/Bemerkungen.h"
#include "core/main/Fehler.h"
#include "core/main/FileIo.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"

#include <QDir>
#include <QFileInfo>

namespace zr {

QString Bemerkungsdatei() { return datenPfad(QStringLiteral("Bemerk.Dat")); }

QList<QByteArray> TeileBemerkungen(const QByteArray& text) {
    QList<QByteArray> zeilen;
    QByteArray zeile;
    bool offen = false; // a line has begun that no line end has closed yet
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            zeilen << zeile;
            zeile.clear();
            offen = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            zeile += c;
            offen = true;
        }
    }
    if (offen)
        zeilen << zeile;
    if (zeilen.size() > BemerkungenZeilen)
        zeilen.resize(BemerkungenZeilen);
    for (QByteArray& z : zeilen)
        z.truncate(BemerkungenBreite);
    return zeilen;
}

namespace {
// Far beyond ten lines of 90 characters, and still no burden for the memory.
constexpr qint64 HoechstensBytes = 1 << 20;
QByteArray bemerkungstext(const QList<QByteArray>& zeilen) {
    QByteArray text;
    for (const QByteArray& z : zeilen)
        text += z + "\r\n";
    return text;
}
} // namespace

QList<QByteArray> LeseBemerkungen(const QString& pfad) {
    return TeileBemerkungen(io::leseDatei(loeseAuf(pfad), HoechstensBytes));
}

bool SpeichereBemerkungen(const QList<QByteArray>& zeilen, const QString& pfad) {
    const QByteArray text = bemerkungstext(zeilen);
    const QString real = loeseAuf(pfad);
    if (QFileInfo(real).isFile() && !QFileInfo(real).isSymLink()) {
        try {
            if (io::leseDatei(real, HoechstensBytes) == text)
                return false;
        } catch (const IoFehler&) {
            // Unreadable or too long: it is written anew.
        }
    }
    schreibeAtomar(real, text);
    return true;
}

} // namespace zr
