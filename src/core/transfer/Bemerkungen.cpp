#include "core/transfer/Bemerkungen.h"
#include "core/main/Fehler.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"

#include <QDir>
#include <QFile>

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

QList<QByteArray> LeseBemerkungen(const QString& pfad) {
    QFile f(loeseAuf(pfad));
    if (!f.open(QIODevice::ReadOnly))
        throw IoFehler(tr3("Datei \"%1\": Lesen fehlgeschlagen (%2).", "File \"%1\": reading failed (%2).",
                           "Fichier \"%1\" : la lecture a échoué (%2).", "File \"%1\": reading failed (%2).")
                           .arg(QDir::toNativeSeparators(f.fileName()), f.errorString()));
    return TeileBemerkungen(f.readAll());
}

void SpeichereBemerkungen(const QList<QByteArray>& zeilen, const QString& pfad) {
    QByteArray text;
    for (const QByteArray& z : zeilen)
        text += z + "\r\n";
    schreibeAtomar(pfad, text);
}

} // namespace zr
