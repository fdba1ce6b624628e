#include "core/main/Pfade.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"
#include "core/main/Texte.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zr {

QString loeseAuf(const QString& path) {
    QFileInfo fi(path);
    if (fi.exists())
        return path;
    const QDir dir = fi.dir();
    const QString name = fi.fileName();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return QDir::toNativeSeparators(dir.filePath(e));
    return path;
}

QString verbinde(const QString& dir, const QString& name) {
    if (dir.endsWith(QDir::separator()) || dir.endsWith(QLatin1Char('/')))
        return dir + name;
    return dir + QDir::separator() + name;
}

QString datenPfad(const QString& name) { return loeseAuf(verbinde(G().Programmverzeichnis, name)); }

void ersetzeDatei(const QString& from, const QString& to) {
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), ec);
    if (ec)
        throw IoFehler(tr3("Datei \"%1\": Umbenennen in \"%2\" fehlgeschlagen (%3).",
                           "File \"%1\": renaming it to \"%2\" failed (%3).",
                           "Fichier \"%1\" : le renommage en \"%2\" a échoué (%3).",
                           "File \"%1\": renaming it to \"%2\" failed (%3).")
                           .arg(from, to, QString::fromStdString(ec.message())));
#ifndef _WIN32
    // The rename itself must survive a crash: sync the directory entry.
    const QByteArray dir = QFile::encodeName(QFileInfo(to).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

void schreibeAtomar(const QString& path, const QByteArray& bytes) {
    QSaveFile f(loeseAuf(path));
    const auto fail = [&] {
        throw IoFehler(tr3("Datei \"%1\": Schreiben fehlgeschlagen (%2).",
                           "File \"%1\": writing failed (%2).",
                           "Fichier \"%1\" : l'écriture a échoué (%2).",
                           "File \"%1\": writing failed (%2).")
                           .arg(QDir::toNativeSeparators(f.fileName()), f.errorString()));
    };
    if (!f.open(QIODevice::WriteOnly))
        fail();
    if (f.write(bytes) != bytes.size())
        fail();
    if (!f.commit())
        fail();
}

} // namespace zr
