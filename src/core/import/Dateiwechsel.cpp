/*
 * Carries out a group of file changes (new directories, moves, new contents) so that a failure
 * part way is rolled back. New contents are first written in full under temporary names, then a
 * journal of the plan is put in place, and only then do renames touch the real names. Each
 * finished step is noted in lists, which the cleanup walks backwards when an IoFehler arrives.
 * Disk changes go through a Dateisystem object, whose throwing methods trigger that rollback.
 */
#include "core/import/Dateiwechsel.h"
#include "core/main/Fehler.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"
#include "core/main/Wechselprotokoll.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace zr {

namespace {
QString nativ(const QString& p) { return QDir::toNativeSeparators(p); }
} // namespace

// Creates the file and returns only once its contents are written out; after a failed write the
// partial file is removed and IoFehler raised.
void Dateisystem::schreibe(const QString& pfad, const QByteArray& bytes) {
    QFile f(pfad);
    const auto fehler = [&] {
        // Read before closing, because close() resets the error string.
        const QString grund = f.errorString();
        f.close();
        QFile::remove(pfad);
        throw IoFehler(tr3("Datei \"%1\": Schreiben fehlgeschlagen (%2).", "File \"%1\": writing failed (%2).",
                           "Fichier \"%1\" : l'écriture a échoué (%2).", "File \"%1\": writing failed (%2).")
                           .arg(nativ(pfad), grund));
    };
    // NewOnly: an existing name, a link among them, is never written through.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw IoFehler(tr3("Datei \"%1\": Schreiben fehlgeschlagen (%2).", "File \"%1\": writing failed (%2).",
                           "Fichier \"%1\" : l'écriture a échoué (%2).", "File \"%1\": writing failed (%2).")
                           .arg(nativ(pfad), f.errorString()));
    // write() may only fill Qt's buffer, so a full disk can show up as late as flush().
    if (f.write(bytes) != bytes.size() || !f.flush())
        fehler();
#ifndef _WIN32
    // flush() hands the bytes to the system; fsync() waits until they have reached the device, so
    // that a later rename does not expose an incomplete file after a power cut.
    if (::fsync(f.handle()) != 0)
        fehler();
#endif
    f.close();
    if (f.error() != QFileDevice::NoError)
        fehler();
}

void Dateisystem::verschiebe(const QString& von, const QString& nach) { ersetzeDatei(von, nach); }

// mkpath() also creates missing parents and succeeds if the directory already exists.
void Dateisystem::legeVerzeichnisAn(const QString& pfad) {
    if (!QDir().mkpath(pfad))
        throw IoFehler(tr3("Verzeichnis \"%1\" kann nicht angelegt werden.", "Directory \"%1\" cannot be created.",
                           "Le répertoire \"%1\" ne peut pas être créé.", "Directory \"%1\" cannot be created.")
                           .arg(nativ(pfad)));
}

// Failure is reported by the result and not by an exception, so the cleanup can call this without
// being interrupted.
bool Dateisystem::entferne(const QString& pfad) { return QFile::remove(pfad); }

// Removes empty directories only; one that has gained other contents stays.
bool Dateisystem::entferneVerzeichnis(const QString& pfad) { return QDir().rmdir(pfad); }

Dateisystem& echtesDateisystem() {
    static Dateisystem fs;
    return fs;
}

// Either returns with all changes made or throws IoFehler, whose text says whether everything was
// undone and, if not, which file now lies where.
void Dateiwechsel::ausfuehren() {
    QStringList temporaere;
    QStringList angelegt;
    std::vector<Weg> getan; // renames done, undone in reverse
    QStringList sicherungen;
    const QDir basis(m_verzeichnis);
    const QString protokoll = basis.filePath(QString::fromLatin1(kWechselprotokoll));
    // Set once the journal has its final name; before that there is none of this run to remove.
    bool protokolliert = false;
    // Declared outside the try block so that the lock is held through the rollback and the removal
    // of the backups as well.
    std::optional<Wechselsperre> sperre;
    const auto aufraeumen = [&](const QString& fehler) {
        QStringList offen;
        // Backwards, because names are reused: a replaced file went to .zr-alt before the new one
        // took its name, so the new one must leave before the old one can return. A failed step is
        // noted and the rest still undone.
        for (auto it = getan.rbegin(); it != getan.rend(); ++it) {
            try {
                m_fs.verschiebe(it->nach, it->von);
            } catch (const IoFehler&) {
                offen << tr3("\"%1\" liegt jetzt unter \"%2\"", "\"%1\" is now at \"%2\"", "\"%1\" se trouve maintenant sous \"%2\"")
                             .arg(nativ(it->von), nativ(it->nach));
            }
        }
        // Comes after the undoing, which has brought the new files back to their temporary names.
        for (const QString& t : temporaere)
            m_fs.entferne(t);
        // Last created, first removed, so a subdirectory goes before its parent.
        for (auto it = angelegt.crbegin(); it != angelegt.crend(); ++it)
            m_fs.entferneVerzeichnis(*it);
        // What could not be undone stays in the journal, for the next binding to put right.
        if (offen.isEmpty() && protokolliert)
            m_fs.entferne(protokoll);
        if (offen.isEmpty())
            throw IoFehler(fehler + QLatin1Char('\n') +
                           tr3("Es wurde nichts geändert.", "Nothing was changed.", "Rien n'a été modifié.",
                               "Nothing was changed."));
        throw IoFehler(fehler + QLatin1Char('\n') +
                       tr3("Nicht alles ließ sich zurücknehmen: ", "Not everything could be undone: ",
                           "Tout n'a pas pu être annulé : ", "Not everything could be undone: ") +
                       offen.join(QStringLiteral("; ")));
    };
    try {
        Wechselprotokoll plan;
        // The journal stores paths relative to the base directory and with forward slashes.
        const auto relativ = [&](const QString& p) { return QDir::fromNativeSeparators(basis.relativeFilePath(p)); };
        // Every new file in full beside its place first.
        for (const Neu& n : m_neu) {
            const QString t = n.pfad + QStringLiteral(".zr-neu");
            if (QFileInfo(t).exists() || QFileInfo(t).isSymLink())
                m_fs.entferne(t); // left by an earlier run that was cut off
            // Listed before writing, so the cleanup knows the name even if the write fails.
            temporaere << t;
            m_fs.schreibe(t, n.bytes);
        }
        // Only directories that do not exist yet are planned.
        for (const QString& v : m_verzeichnisse)
            if (!QFileInfo::exists(v))
                plan.verzeichnisse << relativ(v);
        for (const Weg& w : m_wege)
            plan.wege.push_back({relativ(w.von), relativ(w.nach)});
        // An old file that is replaced (and not moved away) stays as a backup until all new ones are in place.
        std::vector<bool> mitSicherung;
        // A backup is needed only if the name is taken and no planned move vacates it. Paths are
        // compared in absolute form, so different spellings of a relative path still match.
        for (const Neu& n : m_neu) {
            const QFileInfo fi(n.pfad);
            bool alt = fi.exists() || fi.isSymLink();
            for (const Weg& w : m_wege)
                alt = alt && QFileInfo(w.von).absoluteFilePath() != fi.absoluteFilePath();
            mitSicherung.push_back(alt);
            plan.neu.push_back({relativ(n.pfad), alt, Wechselprotokoll::pruefsumme(n.bytes)});
        }
        // The journal, whole and durable, before the first rename.
        const QString protokollNeu = protokoll + QStringLiteral(".zr-neu");
        if (QFileInfo(protokollNeu).exists() || QFileInfo(protokollNeu).isSymLink())
            m_fs.entferne(protokollNeu);
        temporaere << protokollNeu;
        m_fs.schreibe(protokollNeu, plan.kodiere());
        sperre.emplace(protokollNeu); // the lock goes with the file through the rename
        m_fs.verschiebe(protokollNeu, protokoll);
        protokolliert = true;
        // Checked again at this point; only directories created here enter the list, so a rollback
        // leaves existing ones alone.
        for (const QString& v : m_verzeichnisse) {
            if (QFileInfo::exists(v))
                continue;
            m_fs.legeVerzeichnisAn(v);
            angelegt << v;
        }
        // Moves come before the new files, so that a file moved away frees its name for its
        // successor. Each is noted only after it succeeded.
        for (const Weg& w : m_wege) {
            m_fs.verschiebe(w.von, w.nach);
            getan.push_back(w);
        }
        for (std::size_t i = 0; i < m_neu.size(); ++i) {
            if (!mitSicherung[i])
                continue;
            const QString& pfad = m_neu[i].pfad;
            const QString s = pfad + QStringLiteral(".zr-alt");
            // Clears a leftover backup so that the name is free.
            if (QFileInfo(s).exists())
                m_fs.entferne(s);
            m_fs.verschiebe(pfad, s);
            getan.push_back({pfad, s});
            sicherungen << s;
        }
        // By now every target name has been vacated, by a move or by a backup, or was free from
        // the start.
        for (const Neu& n : m_neu) {
            const QString t = n.pfad + QStringLiteral(".zr-neu");
            m_fs.verschiebe(t, n.pfad);
            getan.push_back({t, n.pfad});
        }
    } catch (const IoFehler& e) {
        // Always throws, so the lines after the block run only when every rename succeeded.
        aufraeumen(e.text());
    }
    for (const QString& s : sicherungen)
        m_fs.entferne(s);
    // Last, so that an interruption while the backups are being removed still leaves the journal
    // behind.
    m_fs.entferne(protokoll);
}

} // namespace zr
