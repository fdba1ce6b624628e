/*
 * Builds the text of a refusal and throws it as IoFehler.
 */
#include "core/import/Lesefehler.h"
#include "core/main/Fehler.h"
#include "core/main/Texte.h"

#include <QDir>

namespace zr {

void definitionsfehler(const QString& datei, int zeile, const QString& was) {
    const QString name = QDir::toNativeSeparators(datei);
    // Callers without a position pass 0. One arg call fills all placeholders, so percent signs in
    // the path or reason stay as they are.
    if (zeile > 0)
        throw IoFehler(tr3("Datei \"%1\", Zeile %2: %3", "File \"%1\", line %2: %3", "Fichier \"%1\", ligne %2 : %3",
                           "File \"%1\", line %2: %3")
                           .arg(name, QString::number(zeile), was));
    throw IoFehler(tr3("Datei \"%1\": %2", "File \"%1\": %2", "Fichier \"%1\" : %2", "File \"%1\": %2").arg(name, was));
}

} // namespace zr
