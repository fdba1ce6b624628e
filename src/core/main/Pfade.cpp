#include "core/main/Pfade.h"
#include "core/main/Fehler.h"
#include "core/main/FileIo.h"
#include "core/main/Global.h"
#include "core/main/Texte.h"

#include <QDir>
#include <QFileInfo>

namespace zr {

QString loeseAuf(const QString& path) {
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    if (name.isEmpty())
        return path;
    const QDir dir = fi.dir();
    // Every spelling of the name, so that two files meaning one are never taken for one.
    QStringList treffer;
    for (const QString& e : dir.entryList({QString(name).replace(QLatin1Char('['), QLatin1String("[[]"))
                                               .replace(QLatin1Char('*'), QLatin1String("[*]"))
                                               .replace(QLatin1Char('?'), QLatin1String("[?]"))},
                                          QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            treffer << e;
    if (treffer.size() > 1) {
        treffer.sort();
        throw IoFehler(tr3("Im Verzeichnis \"%1\" stehen %2 Dateien für \"%3\", die sich nur in der Groß- und "
                           "Kleinschreibung unterscheiden: \"%4\". Welche gilt, ist nicht zu entscheiden; bitte "
                           "entfernen oder benennen Sie die überzähligen um.",
                           "The directory \"%1\" holds %2 files for \"%3\" that differ only in capitals: \"%4\". "
                           "Which of them counts cannot be told; please remove or rename the others.",
                           "Le répertoire \"%1\" contient %2 fichiers pour \"%3\" qui ne diffèrent que par les "
                           "majuscules : \"%4\". Impossible de savoir lequel compte ; veuillez supprimer ou renommer "
                           "les autres.",
                           "The directory \"%1\" holds %2 files for \"%3\" that differ only in capitals: \"%4\". "
                           "Which of them counts cannot be told; please remove or rename the others.")
                           .arg(QDir::toNativeSeparators(dir.path()), QString::number(treffer.size()), name,
                                treffer.join(QLatin1String("\", \""))));
    }
    if (treffer.isEmpty() || treffer.front() == name)
        return path;
    return QDir::toNativeSeparators(dir.filePath(treffer.front()));
}

QString verbinde(const QString& dir, const QString& name) {
    if (dir.endsWith(QDir::separator()) || dir.endsWith(QLatin1Char('/')))
        return dir + name;
    return dir + QDir::separator() + name;
}

QString datenPfad(const QString& name) { return loeseAuf(verbinde(G().Programmverzeichnis, name)); }

void ersetzeDatei(const QString& from, const QString& to) { io::ersetze(from, to); }

void schreibeAtomar(const QString& path, const QByteArray& bytes) { io::schreibeAtomar(loeseAuf(path), bytes); }

} // namespace zr
