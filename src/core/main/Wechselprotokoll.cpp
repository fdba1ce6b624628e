/*
 * Encodes and decodes the journal of a file change as checksummed text lines, and settles a change
 * that was cut off. vollendeWechsel locks the journal, has lies() parse it, and judges once from
 * the files on disk whether to go forward or back. The parsed lists then drive that direction,
 * directories, moves and new files going forward and the reverse going back. Steps look at what is
 * there before they act, so a later run can carry on after one that stopped. The journal itself is
 * removed last.
 */
#include "core/main/Wechselprotokoll.h"
#include "core/main/Fehler.h"
#include "core/main/FileIo.h"
#include "core/main/Texte.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <fcntl.h>
#ifndef _WIN32
#include <sys/file.h>
#include <unistd.h>
#endif

namespace zr {

namespace {

// lies() compares this line whole, so a journal ending in another number here is refused.
const QByteArray kKopf = QByteArrayLiteral("Zoriroda-Dateiwechsel 1");
const QByteArray kEnde = QByteArrayLiteral("Ende");
constexpr qint64 kProtokollHoechstens = 1024 * 1024;
// The files a change replaces are the competition's data files; none comes near this.
constexpr qint64 kDateiHoechstens = qint64(1) << 30;

// Encoding turns a tab into %09 and a line feed into %0A, so no file name can break the journal's
// fields or lines; '/' stays readable.
QByteArray pfadFeld(const QString& p) { return QUrl::toPercentEncoding(p, "/"); }

// A path the journal may name: below its directory, never above it.
std::optional<QString> pfadAus(const QByteArray& feld) {
    // Decoding comes first so that the checks see the real path: "%2E%2E/x" is refused just like
    // "../x".
    const QString p = QUrl::fromPercentEncoding(feld);
    // Backslash and colon are refused on every platform, because Windows reads them as separator
    // and drive mark. Comparing with cleanPath refuses detours such as "a/../b" or "a//b"; "../b"
    // is already in clean form and needs its own test.
    if (p.isEmpty() || QDir::isAbsolutePath(p) || p.contains(QLatin1Char('\\')) || p.contains(QLatin1Char(':')) ||
        QDir::cleanPath(p) != p || p == QLatin1String("..") || p.startsWith(QLatin1String("../")))
        return std::nullopt;
    return p;
}

QString nativ(const QString& p) { return QDir::toNativeSeparators(p); }

// exists() follows a link and is false when its target is missing, so the link itself is asked for
// too: it still occupies the name.
bool da(const QString& p) {
    const QFileInfo fi(p);
    return fi.exists() || fi.isSymLink();
}

// Whether `p` is a regular file holding exactly the bytes of `summe`.
bool haelt(const QString& p, const QByteArray& summe) {
    // isFile() follows links, so a link to a matching file has to be ruled out separately.
    const QFileInfo fi(p);
    if (fi.isSymLink() || !fi.isFile())
        return false;
    try {
        return Wechselprotokoll::pruefsumme(io::leseDatei(p, kDateiHoechstens)) == summe;
    } catch (const IoFehler&) {
        // An unreadable file counts as not matching. While the direction is being chosen this
        // leads to undoing, and during the undo it leaves the file alone.
        return false;
    }
}

// QFile::remove also fails for a missing file, so callers first make sure it is there. The
// exception stops the run before the journal is removed.
void entferne(const QString& p) {
    if (!QFile::remove(p))
        throw IoFehler(tr3("Datei \"%1\" kann nicht entfernt werden.", "File \"%1\" cannot be removed.",
                           "Le fichier \"%1\" ne peut pas être supprimé.", "File \"%1\" cannot be removed.")
                           .arg(nativ(p)));
}

// Short enough for the message dialog, whose texts end at 255 characters.
QString einleitung(const QString& dir) {
    return tr3("Das Ersetzen der Veranstaltungsdateien in \"%1\" war unterbrochen worden (Programmabbruch oder "
               "Stromausfall).",
               "Replacing the competition files in \"%1\" had been cut off (program killed or power loss).",
               "Le remplacement des fichiers de la compétition dans \"%1\" avait été interrompu (arrêt du "
               "programme ou panne de courant).",
               "Replacing the competition files in \"%1\" had been cut off (program killed or power loss).")
        .arg(nativ(dir));
}

} // namespace

QByteArray Wechselprotokoll::pruefsumme(const QByteArray& bytes) {
    // The 32 hash bytes become 64 lower-case hex digits, the length lies() demands of the sum in
    // an N line.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// One line per entry, its kind in the first field. A new file with a backup gives N, 1, the 64
// digits and the path, separated by tabs.
QByteArray Wechselprotokoll::kodiere() const {
    QByteArray b = kKopf + '\n';
    for (const QString& v : verzeichnisse)
        b += "V\t" + pfadFeld(v) + '\n';
    for (const Weg& w : wege)
        b += "W\t" + pfadFeld(w.von) + '\t' + pfadFeld(w.nach) + '\n';
    for (const Neu& n : neu)
        b += "N\t" + QByteArray(n.sicherung ? "1" : "0") + '\t' + n.pruefsumme + '\t' + pfadFeld(n.pfad) + '\n';
    // The sum over all lines before it: a journal that is not whole is never acted on.
    b += kEnde + '\t' + pruefsumme(b) + '\n';
    return b;
}

std::optional<Wechselprotokoll> Wechselprotokoll::lies(const QByteArray& bytes) {
    // The closing line feed is the last byte written, so a journal cut short inside its last line
    // already fails here.
    if (!bytes.endsWith('\n'))
        return std::nullopt;
    // Starting at size - 2 skips the final line feed and finds the one before it, so `ende` is
    // where the last line begins. For "a\nb\n" the search starts at index 2, finds 1 and gives 2.
    const qsizetype ende = bytes.lastIndexOf('\n', bytes.size() - 2) + 1;
    // The last line is rebuilt from the bytes before it and compared whole, so a change in either
    // part is noticed.
    if (bytes.mid(ende) != kEnde + '\t' + pruefsumme(bytes.left(ende)) + '\n')
        return std::nullopt;
    const QList<QByteArray> zeilen = bytes.left(ende).split('\n');
    if (zeilen.isEmpty() || zeilen.first() != kKopf)
        return std::nullopt;
    Wechselprotokoll p;
    // The text up to `ende` closes with a line feed, so split() adds an empty last element that
    // the loop must leave out. A header and one entry give three elements, and only index 1 is
    // read.
    for (qsizetype i = 1; i < zeilen.size() - 1; ++i) {
        // Even an empty line yields one field, so first() is valid; such a line ends in the
        // refusing branch.
        const QList<QByteArray> f = zeilen[i].split('\t');
        if (f.first() == "V" && f.size() == 2) {
            const auto v = pfadAus(f[1]);
            if (!v)
                return std::nullopt;
            p.verzeichnisse << *v;
        } else if (f.first() == "W" && f.size() == 3) {
            const auto von = pfadAus(f[1]);
            const auto nach = pfadAus(f[2]);
            if (!von || !nach)
                return std::nullopt;
            p.wege.push_back({*von, *nach});
        } else if (f.first() == "N" && f.size() == 4 && (f[1] == "0" || f[1] == "1") && f[2].size() == 64) {
            const auto pfad = pfadAus(f[3]);
            if (!pfad)
                return std::nullopt;
            p.neu.push_back({*pfad, f[1] == "1", f[2]});
        } else {
            // One unknown or malformed line rejects the whole journal, since acting on the rest
            // would carry out only part of a change.
            return std::nullopt;
        }
    }
    return p;
}

Wechselsperre::Wechselsperre(const QString& pfad) {
#ifndef _WIN32
    // O_NOFOLLOW refuses a link under the journal's name, O_NONBLOCK keeps the open from waiting
    // on a pipe, and O_CLOEXEC keeps a started program from inheriting the descriptor and with it
    // the lock.
    m_fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        // Makes gehalten() false and keeps the destructor from closing the descriptor a second
        // time.
        m_fd = -1;
    }
#else
    m_fd = QFileInfo::exists(pfad) ? 0 : -1; // no locks there: a journal counts as free
#endif
}

Wechselsperre::~Wechselsperre() {
#ifndef _WIN32
    // Closing releases the lock. The system does the same when a program is killed, so a dead
    // change does not keep its journal locked.
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

QString vollendeWechsel(const QString& dir, Wechselausgang* ausgang) {
    Wechselausgang egal;
    Wechselausgang& a = ausgang ? *ausgang : egal;
    // The outcome is set ahead of each test from here on, so an early return already leaves the
    // right value behind.
    a = Wechselausgang::Keiner;
    if (dir.isEmpty())
        return {};
    const QDir d(dir);
    const QString jp = d.filePath(QString::fromLatin1(kWechselprotokoll));
    if (!da(jp))
        return {};
    // A change still running in another program holds its journal locked.
    const Wechselsperre sperre(jp);
    // A journal that cannot be opened for locking ends with this outcome as well.
    a = Wechselausgang::Laeuft;
    if (!sperre.gehalten())
        return {};
    std::optional<Wechselprotokoll> p;
    try {
        p = Wechselprotokoll::lies(io::leseDatei(jp, kProtokollHoechstens));
    } catch (const IoFehler&) {
    }
    // A read that failed left `p` empty and is reported like a journal that did not parse.
    a = Wechselausgang::Beschaedigt;
    if (!p)
        return einleitung(dir) + QLatin1Char('\n') +
               tr3("Sein Protokoll %1 ist beschädigt; nichts wurde angerührt. Bitte neu einlesen.",
                   "Its journal %1 is damaged; nothing was touched. Please import again.",
                   "Son journal %1 est endommagé ; rien n'a été touché. Veuillez réimporter.",
                   "Its journal %1 is damaged; nothing was touched. Please import again.")
                   .arg(QString::fromLatin1(kWechselprotokoll));

    const auto abs = [&](const QString& rel) { return nativ(d.filePath(rel)); };
    const auto neuPfad = [&](const Wechselprotokoll::Neu& n) { return abs(n.pfad) + QStringLiteral(".zr-neu"); };
    const auto altPfad = [&](const Wechselprotokoll::Neu& n) { return abs(n.pfad) + QStringLiteral(".zr-alt"); };

    // Forward only when every new file is there in full, in its place or beside it.
    bool ganz = true;
    // With two of three files renamed, those two are checked in place and the third beside its
    // place. A .zr-neu that is present decides alone, even if the target matches.
    for (const Wechselprotokoll::Neu& n : p->neu)
        ganz = ganz && (da(neuPfad(n)) ? haelt(neuPfad(n), n.pruefsumme) : haelt(abs(n.pfad), n.pruefsumme));
    // A move is done once its target is there (a new file may take the old name again).
    for (const Wechselprotokoll::Weg& w : p->wege)
        ganz = ganz && (da(abs(w.nach)) || da(abs(w.von)));

    try {
        if (ganz) {
            // Directories come first because moves and new files may lead into them.
            for (const QString& v : p->verzeichnisse)
                if (!QDir().mkpath(abs(v)))
                    throw IoFehler(tr3("Verzeichnis \"%1\" kann nicht angelegt werden.",
                                       "Directory \"%1\" cannot be created.",
                                       "Le répertoire \"%1\" ne peut pas être créé.",
                                       "Directory \"%1\" cannot be created.")
                                       .arg(abs(v)));
            // Moves come before the new files: if a.dat moves to b.dat and a new a.dat arrives,
            // the other order would overwrite the old bytes before they reach b.dat.
            for (const Wechselprotokoll::Weg& w : p->wege)
                if (!da(abs(w.nach)))
                    io::ersetze(abs(w.von), abs(w.nach));
            for (const Wechselprotokoll::Neu& n : p->neu) {
                // A missing .zr-neu means its rename was already done, as the check above found
                // the new bytes in place.
                if (da(neuPfad(n)))
                    io::ersetze(neuPfad(n), abs(n.pfad));
            }
            // Backups go only after every new file is in place; until then they are what an undo
            // would need.
            for (const Wechselprotokoll::Neu& n : p->neu)
                if (n.sicherung && da(altPfad(n)))
                    entferne(altPfad(n));
        } else {
            // New files are taken back before the moves, which frees the old names the moves
            // return to.
            for (auto it = p->neu.rbegin(); it != p->neu.rend(); ++it) {
                if (da(neuPfad(*it)))
                    entferne(neuPfad(*it));
                if (it->sicherung) {
                    // Without a backup on disk the old file was not yet set aside and still stands
                    // at its place, so nothing is done.
                    if (da(altPfad(*it)))
                        io::ersetze(altPfad(*it), abs(it->pfad));
                } else if (haelt(abs(it->pfad), it->pruefsumme)) {
                    // Where no old file was recorded, only a file with exactly the new bytes is
                    // removed; other content stays.
                    entferne(abs(it->pfad));
                }
            }
            // Backwards, because moves can build on each other: after b to c and a to b, b must
            // return to a before c can return to b.
            for (auto it = p->wege.rbegin(); it != p->wege.rend(); ++it) {
                // A move that was not made still has its old name and is skipped.
                if (!da(abs(it->von)) && da(abs(it->nach)))
                    io::ersetze(abs(it->nach), abs(it->von));
            }
            // In reverse, a directory listed after its parent goes before it. A failing rmdir is
            // ignored.
            for (auto it = p->verzeichnisse.crbegin(); it != p->verzeichnisse.crend(); ++it)
                QDir().rmdir(abs(*it)); // only when empty, as it was made
        }
        // Last step of both directions: an exception earlier on skips it and the journal remains.
        entferne(jp);
    } catch (const IoFehler& e) {
        a = Wechselausgang::Fehlgeschlagen;
        return einleitung(dir) + QLatin1Char('\n') +
               tr3("Es ließ sich nicht in Ordnung bringen (beim nächsten Start erneut): %1",
                   "It could not be put right (tried again at the next start): %1",
                   "Il n'a pas pu être réparé (nouvel essai au prochain démarrage) : %1",
                   "It could not be put right (tried again at the next start): %1")
                   .arg(e.text());
    }
    a = ganz ? Wechselausgang::Vollendet : Wechselausgang::Zurueckgenommen;
    if (ganz)
        return einleitung(dir) + QLatin1Char('\n') +
               tr3("Es ist jetzt abgeschlossen: alle Dateien sind die neuen.",
                   "It is now finished: all the files are the new ones.",
                   "Il est maintenant achevé : tous les fichiers sont les nouveaux.",
                   "It is now finished: all the files are the new ones.");
    return einleitung(dir) + QLatin1Char('\n') +
           tr3("Es ist zurückgenommen: alle Dateien sind wieder die alten.",
               "It has been undone: all the files are the old ones again.",
               "Il a été annulé : tous les fichiers sont de nouveau les anciens.",
               "It has been undone: all the files are the old ones again.");
}

} // namespace zr
