#include "core/main/Installation.h"
#include "core/main/Fehler.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zr {

namespace {

const char* const kOrganiserDateien[] = {"Veranst.Tit", "WkTitel.dat", "MeldGeld.dat", "m_Verein.dat"};
// The organiser files of a competition are small; a demo file beyond this is not ours.
constexpr qint64 kHoechstgroesse = 16 * 1024 * 1024;

QString dateiImOrdner(const QString& ordner, const char* name) {
    return loeseAuf(verbinde(ordner, QString::fromLatin1(name)));
}

} // namespace

std::optional<Installation> erkenneInstallation(const QString& programmdatei) {
    const QFileInfo fi(programmdatei);
    const QDir bin = fi.absoluteDir();
    if (QFileInfo::exists(loeseAuf(bin.filePath(QStringLiteral("Trans-D.hlp")))))
        return std::nullopt;
    const QString share = QDir::cleanPath(bin.filePath(QStringLiteral("../share/zoriroda")));
    const QString hilfe = share + QStringLiteral("/help");
    if (!QFileInfo::exists(hilfe + QStringLiteral("/Trans-D.hlp")))
        return std::nullopt;
    return Installation{fi.absoluteFilePath(), QDir::toNativeSeparators(hilfe),
                        QDir::toNativeSeparators(share + QStringLiteral("/demo/competition"))};
}

QString waehleWettkampfordner(const QStringList& argumente, const QString& zuletzt, const QString& home) {
    QString ordner;
    if (!argumente.isEmpty() && !argumente.first().isEmpty())
        ordner = argumente.first();
    else if (!zuletzt.isEmpty())
        ordner = zuletzt;
    else
        ordner = verbinde(home, QStringLiteral("Zoriroda"));
    // Absolute and without a trailing separator, as the start-up measures and shows it.
    return QDir::toNativeSeparators(QDir::cleanPath(QDir(ordner).absolutePath()));
}

bool richteWettkampfordnerEin(const QString& ordner, const QString& demoverzeichnis) {
    const QFileInfo fi(ordner);
    if (fi.exists() && !fi.isDir())
        throw IoFehler(tr3("\"%1\" ist kein Ordner.", "\"%1\" is not a folder.", "\"%1\" n'est pas un dossier.",
                           "\"%1\" is not a folder.")
                           .arg(QDir::toNativeSeparators(ordner)));
    if (!fi.exists() && !QDir().mkpath(ordner))
        throw IoFehler(tr3("Der Ordner \"%1\" kann nicht angelegt werden.", "The folder \"%1\" cannot be created.",
                           "Le dossier \"%1\" ne peut pas être créé.", "The folder \"%1\" cannot be created.")
                           .arg(QDir::toNativeSeparators(ordner)));
    for (const char* name : kOrganiserDateien)
        if (QFileInfo::exists(dateiImOrdner(ordner, name)))
            return false; // the organiser's files, or some of them: the start-up judges them
    // Read every demo file first, so that a damaged installation leaves the folder untouched.
    QList<QByteArray> inhalte;
    for (const char* name : kOrganiserDateien) {
        const QString quelle = dateiImOrdner(demoverzeichnis, name);
        QFile f(quelle);
        const auto fehler = [&](const QString& grund) {
            throw IoFehler(tr3("Datei \"%1\": Lesen fehlgeschlagen (%2).", "File \"%1\": reading failed (%2).",
                               "Fichier \"%1\" : la lecture a échoué (%2).", "File \"%1\": reading failed (%2).")
                               .arg(QDir::toNativeSeparators(quelle), grund));
        };
        if (QFileInfo(quelle).size() > kHoechstgroesse)
            fehler(tr3("zu groß", "too large", "trop grand", "too large"));
        if (!f.open(QIODevice::ReadOnly))
            fehler(f.errorString());
        QByteArray bytes = f.read(kHoechstgroesse + 1);
        if (bytes.size() > kHoechstgroesse)
            fehler(tr3("zu groß", "too large", "trop grand", "too large"));
        inhalte << bytes;
    }
    // All four or none: a half-laid folder would fail the next start with missing files.
    QStringList geschrieben;
    try {
        int i = 0;
        for (const char* name : kOrganiserDateien) {
            const QString ziel = verbinde(ordner, QString::fromLatin1(name));
            schreibeAtomar(ziel, inhalte[i++]);
            geschrieben << ziel;
        }
    } catch (...) {
        for (const QString& p : geschrieben)
            QFile::remove(p);
        throw;
    }
    return true;
}

} // namespace zr
