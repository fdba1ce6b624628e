/*
 * Reads whole files or blocks of them, and replaces files by writing a temporary beside the target
 * and renaming it into place. Reading looks at the path first, opens it and then works on the
 * descriptor alone. Writing goes through NeueDatei: the constructor creates the temporary, the
 * write calls fill it, sichere() syncs and closes it, and commit() renames it and syncs the
 * directory. The thin system wrappers differ per platform but report failure through errno, which
 * callers must pick up before the next call overwrites it. A process-wide hook can inject faults
 * ahead of the operations.
 */
#include "core/main/FileIo.h"
#include "core/main/Fehler.h"
#include "core/main/Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/file.h>
#include <unistd.h>
#else
#include <io.h>
#include <windows.h>
#endif

namespace zr::io {
namespace {

// Not owned: whoever sets the hook keeps it alive until it is replaced or set back to nullptr.
FaultHook* g_hook = nullptr;

// Without a hook this returns 0 and leaves `bytes` as it is, so callers run the real operation at
// full size.
int stoerung(Op op, const QString& path, qint64& bytes) { return g_hook ? g_hook->before(op, path, bytes) : 0; }
// For operations that have no size; whatever the hook does to the byte count is dropped here.
int stoerung(Op op, const QString& path) {
    qint64 n = 0;
    return stoerung(op, path, n);
}

QString nativ(const QString& p) { return QDir::toNativeSeparators(p); }
QByteArray kodiert(const QString& p) { return QFile::encodeName(p); }

// Both values go into one arg() call, which fills the places in a single pass. Chained calls would
// also replace a "%2" that happens to stand in the path itself.
[[noreturn]] void wirf(const QString& path, const QString& was) {
    throw IoFehler(tr3("Datei \"%1\": %2", "File \"%1\": %2", "Fichier \"%1\" : %2", "File \"%1\": %2")
                       .arg(nativ(path), was));
}

// Takes the errno value as a parameter, so a caller that closes or removes something first has to
// save errno before that.
QString mitGrund(const char* de, const char* en, const char* fr, int err) {
    return tr3(de, en, fr, en).arg(grund(err));
}

#ifndef _WIN32
// Zero, so that callers can add it to their flags on both platforms.
constexpr int Binaer = 0;
// A signal can interrupt open() before it has done anything, so EINTR just means another try.
// O_CLOEXEC keeps the descriptor out of programs started later.
int sysOpen(const QByteArray& p, int flags, int mode = 0) {
    int fd;
    do
        fd = ::open(p.constData(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}
qint64 sysPread(int fd, char* b, qint64 n, qint64 off) { return ::pread(fd, b, size_t(n), off_t(off)); }
qint64 sysPwrite(int fd, const char* b, qint64 n, qint64 off) { return ::pwrite(fd, b, size_t(n), off_t(off)); }
int sysSync(int fd) {
#if defined(__APPLE__)
    return ::fsync(fd);
#else
    // Flushes the data and what is needed to read it back, such as a changed size, but not mere
    // time stamps.
    return ::fdatasync(fd);
#endif
}
int sysClose(int fd) { return ::close(fd); }
#else
// Without binary mode the Windows runtime would translate line ends and so shift the offsets of
// binary records.
constexpr int Binaer = _O_BINARY;
int sysOpen(const QByteArray& p, int flags, int mode = _S_IREAD | _S_IWRITE) {
    return ::_wopen(reinterpret_cast<const wchar_t*>(QFile::decodeName(p).utf16()), flags | _O_BINARY, mode);
}
// Built from a seek and a read, so unlike pread() it moves the descriptor's position. Nothing here
// depends on that position, as each access names its own offset.
qint64 sysPread(int fd, char* b, qint64 n, qint64 off) {
    if (::_lseeki64(fd, off, SEEK_SET) < 0)
        return -1;
    return ::_read(fd, b, unsigned(n));
}
qint64 sysPwrite(int fd, const char* b, qint64 n, qint64 off) {
    if (::_lseeki64(fd, off, SEEK_SET) < 0)
        return -1;
    return ::_write(fd, b, unsigned(n));
}
int sysSync(int fd) { return ::_commit(fd); }
int sysClose(int fd) { return ::_close(fd); }
#endif

// What kind of thing stands at a path that should be a data file.
QString artVon(const QString& path, bool& gewoehnlich, bool& vorhanden) {
    gewoehnlich = false;
    vorhanden = true;
#ifndef _WIN32
    struct stat st;
    // lstat() looks at the link itself; stat() would follow it and report a link to a regular file
    // as regular.
    if (::lstat(kodiert(path).constData(), &st) != 0) {
        vorhanden = false;
        return {};
    }
    if (S_ISREG(st.st_mode)) {
        gewoehnlich = true;
        return {};
    }
    if (S_ISLNK(st.st_mode))
        return tr3("eine symbolische Verknüpfung", "a symbolic link", "un lien symbolique", "a symbolic link");
    if (S_ISFIFO(st.st_mode))
        return tr3("eine benannte Pipe (FIFO)", "a named pipe (FIFO)", "un tube nommé (FIFO)", "a named pipe (FIFO)");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return tr3("ein Gerät", "a device", "un périphérique", "a device");
    if (S_ISDIR(st.st_mode))
        return tr3("ein Verzeichnis", "a directory", "un répertoire", "a directory");
    return tr3("keine gewöhnliche Datei", "not a regular file", "pas un fichier ordinaire", "not a regular file");
#else
    const QFileInfo fi(path);
    // exists() follows links and is false for one whose target is gone, so the second test still
    // counts such a link as present.
    if (!fi.exists() && !fi.isSymLink()) {
        vorhanden = false;
        return {};
    }
    if (fi.isSymLink() || fi.isShortcut() || fi.isJunction())
        return tr3("eine Verknüpfung", "a link", "un lien", "a link");
    if (fi.isDir())
        return tr3("ein Verzeichnis", "a directory", "un répertoire", "a directory");
    gewoehnlich = fi.isFile();
    return gewoehnlich ? QString()
                       : tr3("keine gewöhnliche Datei", "not a regular file", "pas un fichier ordinaire",
                             "not a regular file");
#endif
}

// `art` is set into the sentence after "is", for example "is a symbolic link, not a regular file;
// ...", so it must be a phrase with its article.
[[noreturn]] void keineDatei(const QString& path, const QString& art) {
    wirf(path, tr3("ist %1, keine gewöhnliche Datei; sie wird weder gelesen noch beschrieben.",
                   "is %1, not a regular file; it is neither read nor written.",
                   "est %1, pas un fichier ordinaire ; il n'est ni lu ni écrit.",
                   "is %1, not a regular file; it is neither read nor written.")
                   .arg(art));
}

// Syncs the directory that holds `path`, so that a rename in it survives a crash.
int synchronisiereVerzeichnis(const QString& path) {
    // The hook gets the path of the renamed entry, not that of its directory.
    if (const int e = stoerung(Op::SyncDir, path))
        return e;
#ifndef _WIN32
    const QByteArray dir = kodiert(QFileInfo(path).absolutePath());
    const int fd = sysOpen(dir, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return errno;
    const int r = ::fsync(fd);
    // Saved at once, because the close() that follows may change errno.
    const int e = errno;
    ::close(fd);
    // Some file systems cannot sync a directory at all; that is no failure of ours.
    return r == 0 || e == EINVAL || e == ENOTSUP ? 0 : e;
#else
    // Nothing to do here: the move in umbenennen() already asks for write-through.
    return 0;
#endif
}

// Returns 0 or an errno value and leaves the cleanup and the message to the caller. An existing
// file at `to` is replaced in one step, so a reader finds either the old or the new content there.
int umbenennen(const QString& from, const QString& to) {
    if (const int e = stoerung(Op::Rename, to))
        return e;
#ifndef _WIN32
    return ::rename(kodiert(from).constData(), kodiert(to).constData()) == 0 ? 0 : errno;
#else
    // Callers expect an errno value, so each failure of the Windows call is reported as EACCES.
    return ::MoveFileExW(reinterpret_cast<const wchar_t*>(from.utf16()), reinterpret_cast<const wchar_t*>(to.utf16()),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : EACCES;
#endif
}

// Stands between the target's name and six random characters. The NeueDatei constructor builds
// names with it and istTemporaer() recognises them, so both must change together.
const QLatin1String TmpMarke(".zrtmp-");

} // namespace

void setFaultHook(FaultHook* hook) { g_hook = hook; }

QString grund(int err) {
    // strerror(0) would describe success, which makes no sense inside an error message.
    if (err == 0)
        return tr3("unbekannter Grund", "unknown reason", "raison inconnue", "unknown reason");
    return QString::fromLocal8Bit(std::strerror(err));
}

void pruefeGewoehnlich(const QString& path) {
    bool gewoehnlich, vorhanden;
    const QString art = artVon(path, gewoehnlich, vorhanden);
    // An absent path passes, since NeueDatei also creates files that did not exist before.
    if (vorhanden && !gewoehnlich)
        keineDatei(path, art);
}

// Checks twice: the look at the path gives a precise message, the look at the open descriptor
// covers a path that was exchanged in between. The caller owns the returned descriptor and gives
// it back through schliesse().
int oeffneLesend(const QString& path, qint64& size) {
    bool gewoehnlich, vorhanden;
    const QString art = artVon(path, gewoehnlich, vorhanden);
    if (!vorhanden)
        wirf(path, tr3("Öffnen fehlgeschlagen, die Datei fehlt.", "opening failed, the file does not exist.",
                       "l'ouverture a échoué, le fichier n'existe pas.", "opening failed, the file does not exist."));
    if (!gewoehnlich)
        keineDatei(path, art);
#ifndef _WIN32
    // Not blocking on a FIFO put in place after the look above; the check below refuses it.
    const int fd = sysOpen(kodiert(path), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | Binaer);
#else
    const int fd = sysOpen(kodiert(path), O_RDONLY | Binaer);
#endif
    if (fd < 0)
        wirf(path, mitGrund("Öffnen fehlgeschlagen (%1).", "opening failed (%1).", "l'ouverture a échoué (%1).",
                            errno));
#ifndef _WIN32
    struct stat st;
    // Asks the descriptor, not the path, so the answer holds for exactly what will be read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        keineDatei(path, tr3("keine gewöhnliche Datei", "not a regular file", "pas un fichier ordinaire",
                             "not a regular file"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Taken from the open descriptor, so it belongs to the same file even if the path is replaced
    // later.
    size = qint64(st.st_size);
#else
    struct _stat64 st;
    if (::_fstat64(fd, &st) != 0) {
        ::_close(fd);
        wirf(path, mitGrund("Öffnen fehlgeschlagen (%1).", "opening failed (%1).", "l'ouverture a échoué (%1).",
                            errno));
    }
    size = qint64(st.st_size);
#endif
    return fd;
}

// Accepts a negative descriptor and ignores it. The result of closing is dropped, as leseDatei()
// has its bytes by then.
void schliesse(int fd) {
    if (fd >= 0)
        sysClose(fd);
}

// One call may deliver fewer bytes than asked for, hence the loop. With n = 0 it succeeds without
// reading.
bool leseBei(int fd, char* buffer, qint64 n, qint64 offset) {
    while (n > 0) {
        const qint64 r = sysPread(fd, buffer, n, offset);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            // End of file is no system error: errno 0 lets leseDatei() and kopiereVon() tell a
            // file that became shorter from a real read failure.
            if (r == 0)
                errno = 0;
            return false;
        }
        buffer += r;
        n -= r;
        offset += r;
    }
    return true;
}

// Unlike leseBei(), reaching the end is no failure here. If 100 bytes are asked for and 30 remain,
// it returns 30.
qint64 leseBlock(int fd, const QString& path, char* buffer, qint64 n, qint64 offset) {
    qint64 erlaubt = n;
    if (const int e = stoerung(Op::Read, path, erlaubt)) {
        errno = e;
        return -1;
    }
    // Keeps the hook's answer within the buffer: it can shorten the read but never lengthen it.
    n = std::clamp<qint64>(erlaubt, 0, n);
    qint64 gelesen = 0;
    while (gelesen < n) {
        const qint64 r = sysPread(fd, buffer + gelesen, n - gelesen, offset + gelesen);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        gelesen += r;
    }
    return gelesen;
}

QByteArray leseDatei(const QString& path, qint64 limit) {
    qint64 size = 0;
    const int fd = oeffneLesend(path, size);
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > limit) {
        schliesse(fd);
        wirf(path, tr3("Lesen fehlgeschlagen: die Datei hat %1 Bytes, mehr als die %2, die sie haben darf.",
                       "reading failed: the file has %1 bytes, more than the %2 it may have.",
                       "la lecture a échoué : le fichier a %1 octets, plus que les %2 permis.",
                       "reading failed: the file has %1 bytes, more than the %2 it may have.")
                       .arg(QString::number(size), QString::number(limit)));
    }
    // May stay uninitialised, because it is returned only after leseBei() has filled all of it.
    QByteArray bytes(size, Qt::Uninitialized);
    const bool ok = leseBei(fd, bytes.data(), size, 0);
    // Saved before schliesse(), which may overwrite errno.
    const int err = errno;
    schliesse(fd);
    if (!ok)
        wirf(path, err == 0 ? tr3("Lesen fehlgeschlagen: die Datei wurde beim Lesen kürzer.",
                                  "reading failed: the file became shorter while it was read.",
                                  "la lecture a échoué : le fichier a raccourci pendant la lecture.",
                                  "reading failed: the file became shorter while it was read.")
                            : mitGrund("Lesen fehlgeschlagen (%1).", "reading failed (%1).",
                                       "la lecture a échoué (%1).", err));
    return bytes;
}

// "EMeldung.Dat.zrtmp-aB3xY9" matches: the mark starts at 12, and 12 + 7 + 6 is the length, 25. A
// name that begins with the mark has no target name before it and does not match.
bool istTemporaer(const QString& fileName) {
    const qsizetype i = fileName.lastIndexOf(TmpMarke);
    return i > 0 && fileName.size() == i + TmpMarke.size() + 6;
}

NeueDatei::NeueDatei(const QString& ziel, Sicherung sicherung) : m_ziel(ziel), m_sicherung(sicherung) {
    pruefeGewoehnlich(ziel);
    const QFileInfo fi(ziel);
    int modus = 0666;
#ifndef _WIN32
    struct stat st;
    const bool alt = ::stat(kodiert(ziel).constData(), &st) == 0;
    if (alt)
        modus = int(st.st_mode & 07777);
#endif
    // In the target's own directory, so that the final rename stays within one file system and can
    // replace the old file in one step.
    const QString basis = QDir(fi.absolutePath()).filePath(fi.fileName());
    static const char zeichen[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    int err = 0;
    // Only a name that is already taken (EEXIST) leads to another try, at most 16 in all; other
    // errors end the loop at once.
    for (int versuch = 0; versuch < 16 && m_fd < 0; ++versuch) {
        QString endung;
        // The array holds 62 characters and a closing zero byte; the minus 1 keeps that byte out
        // of the draw.
        for (int i = 0; i < 6; ++i)
            endung += QLatin1Char(zeichen[QRandomGenerator::global()->bounded(int(sizeof zeichen - 1))]);
        m_tmp = basis + TmpMarke + endung;
        // The hook sees the target's path, since the temporary's name is random.
        err = stoerung(Op::Open, ziel);
        if (err)
            break;
        // O_EXCL refuses an existing name instead of opening it. Read access is needed for
        // leseBei(), and 0600 keeps the content private until the final permissions are set below.
        m_fd = sysOpen(kodiert(m_tmp), O_RDWR | O_CREAT | O_EXCL | Binaer, 0600);
        err = m_fd < 0 ? errno : 0;
        if (err != EEXIST)
            break;
    }
    if (m_fd < 0)
        fehler(mitGrund("Anlegen fehlgeschlagen (%1).", "creating it failed (%1).", "la création a échoué (%1).",
                        err));
#ifndef _WIN32
    // Marks the temporary as in use, so that the cleanup of another run leaves it alone.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    // The new file gets the old one's permissions (or the usual ones, as the umask allows).
    if (!alt) {
        // umask() can only be read by setting it, so it is set to 0 and put back at once.
        const mode_t maske = ::umask(0);
        ::umask(maske);
        // With a umask of 022 this gives 0666 & ~022 = 0644.
        modus = 0666 & ~int(maske);
    }
    ::fchmod(m_fd, mode_t(modus));
#endif
}

NeueDatei::~NeueDatei() { verwirf(); }

// Acts only while a temporary is pending, either open or closed by sichere(). After commit()
// neither holds, so the destructor leaves the finished file alone, and calling this twice does no
// harm.
void NeueDatei::verwirf() {
    if (m_fd < 0 && !m_gesichert)
        return;
    if (m_fd >= 0)
        sysClose(m_fd);
    m_fd = -1;
    m_gesichert = false;
    // Comes after the close, because Windows does not remove a file that is still open.
    QFile::remove(m_tmp);
}

void NeueDatei::fehler(const QString& was) {
    verwirf();
    wirf(m_ziel, was + QLatin1Char(' ') +
                     tr3("Die Datei bleibt, wie sie war.", "The file stays as it was.", "Le fichier reste tel qu'il était.",
                         "The file stays as it was."));
}

// Returns 0 or an errno value and does not clean up; schreibeOderWirf() and versucheBei() decide
// what a failure means.
int NeueDatei::schreibeRoh(const char* data, qint64 n, qint64 offset) {
    // The descriptor is gone after sichere(), commit() or verwirf(), so a late write fails here.
    if (m_fd < 0)
        return EBADF;
    while (n > 0) {
        qint64 erlaubt = n;
        // If the hook lowers 100 bytes to 40 and returns ENOSPC, 40 bytes are written first and
        // then ENOSPC is returned, as on a disk that fills up.
        const int e = stoerung(Op::Write, m_ziel, erlaubt);
        erlaubt = std::clamp<qint64>(erlaubt, 0, n);
        if (erlaubt > 0) {
            const qint64 r = sysPwrite(m_fd, data, erlaubt, offset);
            if (r < 0 && errno == EINTR)
                continue;
            // A write that accepts nothing would keep the loop running forever, so it is reported
            // as a full disk.
            if (r <= 0)
                return r == 0 ? ENOSPC : errno;
            data += r;
            n -= r;
            offset += r;
            // The furthest end written so far, not the last position. After 100 bytes at 0 and 10
            // bytes at 20 it is still 100.
            m_ende = std::max(m_ende, offset);
        }
        if (e)
            return e; // the fault strikes after what it let through
    }
    return 0;
}

void NeueDatei::schreibeOderWirf(const char* data, qint64 n, qint64 offset) {
    if (const int err = schreibeRoh(data, n, offset))
        fehler(mitGrund("Schreiben fehlgeschlagen (%1).", "writing failed (%1).", "l'écriture a échoué (%1).", err));
}

// Appends at m_ende, so after kopiereVon() or schreibeBei() it continues behind the furthest byte
// written.
void NeueDatei::schreibe(const char* data, qint64 n) { schreibeOderWirf(data, n, m_ende); }

void NeueDatei::schreibeBei(const char* data, qint64 n, qint64 offset) { schreibeOderWirf(data, n, offset); }

// After a failure the object has no temporary any more: further writes return EBADF, and commit()
// raises.
int NeueDatei::versucheBei(const char* data, qint64 n, qint64 offset) {
    const int err = schreibeRoh(data, n, offset);
    if (err)
        verwirf();
    return err;
}

// Reads from the temporary, so changes already made through this object are seen. It needs the
// open descriptor and therefore fails after sichere().
bool NeueDatei::leseBei(char* buffer, qint64 n, qint64 offset) const { return io::leseBei(m_fd, buffer, n, offset); }

// Reads `fd` from offset 0, wherever its position stands, in blocks of 65536 bytes: 150000 bytes
// are copied as 65536, 65536 and 18928.
void NeueDatei::kopiereVon(int fd, qint64 n) {
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (qint64 pos = 0; pos < n;) {
        const qint64 stueck = std::min<qint64>(block.size(), n - pos);
        if (!io::leseBei(fd, block.data(), stueck, pos)) {
            // Taken before any message is built, as that could change errno; 0 means the source
            // ended early.
            const int err = errno;
            fehler(err ? mitGrund("Lesen fehlgeschlagen (%1).", "reading failed (%1).", "la lecture a échoué (%1).", err)
                       : tr3("Lesen fehlgeschlagen: die Datei wurde beim Lesen kürzer.",
                             "reading failed: the file became shorter while it was read.",
                             "la lecture a échoué : le fichier a raccourci pendant la lecture.",
                             "reading failed: the file became shorter while it was read."));
        }
        schreibeOderWirf(block.constData(), stueck, pos);
        pos += stueck;
    }
}

// May be called ahead of commit(), which calls it again; the second call returns at once. A caller
// with several files can so finish the steps likely to fail before it renames the first one.
void NeueDatei::sichere() {
    if (m_gesichert)
        return;
    if (m_fd < 0)
        wirf(m_ziel, tr3("Speichern nicht möglich, die Datei ist nicht geöffnet.", "cannot save, the file is not open.",
                         "impossible d'enregistrer, le fichier n'est pas ouvert.", "cannot save, the file is not open."));
    // A working file skips both the sync and its hook call, but its close is still checked below.
    int err = m_sicherung == Sicherung::Dauerhaft ? stoerung(Op::Sync, m_ziel) : 0;
    if (!err && m_sicherung == Sicherung::Dauerhaft && sysSync(m_fd) != 0)
        err = errno;
    if (err)
        fehler(mitGrund("Sichern auf die Platte fehlgeschlagen (%1).", "syncing it to the disk failed (%1).",
                        "l'écriture sur le disque a échoué (%1).", err));
    err = stoerung(Op::Close, m_ziel);
    // Given up before closing: a descriptor must not be closed a second time, even when close()
    // reports an error.
    const int fd = m_fd;
    m_fd = -1;
    // The close stands first in the condition, so it also runs when the hook has already set an
    // error; that earlier error is the one kept.
    if (sysClose(fd) != 0 && !err)
        err = errno;
    if (err) {
        // verwirf() would do nothing here, as the descriptor is cleared and m_gesichert is not yet
        // set.
        QFile::remove(m_tmp);
        wirf(m_ziel, mitGrund("Schließen fehlgeschlagen (%1). Die Datei bleibt, wie sie war.",
                              "closing failed (%1). The file stays as it was.",
                              "la fermeture a échoué (%1). Le fichier reste tel qu'il était.", err));
    }
    m_gesichert = true;
}

void NeueDatei::commit() {
    sichere();
    // From here on the destructor no longer removes the temporary, so the failure paths before the
    // rename do it themselves.
    m_gesichert = false;
    int err = 0;
    // The temporary stands complete on the disk: now it takes the old file's place.
    try {
        // Looked at again, because something else may have been put at the target since the
        // constructor checked it.
        pruefeGewoehnlich(m_ziel);
    } catch (...) {
        QFile::remove(m_tmp);
        throw;
    }
    err = umbenennen(m_tmp, m_ziel);
    if (err) {
        QFile::remove(m_tmp);
        wirf(m_ziel, mitGrund("Ersetzen fehlgeschlagen (%1). Die Datei bleibt, wie sie war.",
                              "replacing it failed (%1). The file stays as it was.",
                              "le remplacement a échoué (%1). Le fichier reste tel qu'il était.", err));
    }
    // The new file is already in place at this point, so a failure removes nothing and the message
    // says that it was saved.
    err = m_sicherung == Sicherung::Dauerhaft ? synchronisiereVerzeichnis(m_ziel) : 0;
    if (err)
        wirf(m_ziel, mitGrund("gespeichert, aber das Sichern des Verzeichnisses ist fehlgeschlagen (%1): bei einem "
                              "Stromausfall kann die Änderung verloren gehen.",
                              "saved, but syncing its directory failed (%1): a power loss may undo the change.",
                              "enregistré, mais la synchronisation du répertoire a échoué (%1) : une coupure de "
                              "courant peut annuler la modification.",
                              err));
}

// If writing raises, the destructor of `f` removes the temporary and the old file remains.
void schreibeAtomar(const QString& path, const QByteArray& bytes, Sicherung sicherung) {
    NeueDatei f(path, sicherung);
    f.schreibe(bytes);
    f.commit();
}

void ersetze(const QString& from, const QString& to) {
    // A rename moves names, it writes through nothing: a directory may be moved this way too.
    const auto fehler = [&](const QString& was) {
        // Has its own message instead of wirf(), since both paths must be named.
        throw IoFehler(tr3("Datei \"%1\": Umbenennen in \"%2\" fehlgeschlagen (%3).",
                           "File \"%1\": renaming it to \"%2\" failed (%3).",
                           "Fichier \"%1\" : le renommage en \"%2\" a échoué (%3).",
                           "File \"%1\": renaming it to \"%2\" failed (%3).")
                           .arg(nativ(from), nativ(to), was));
    };
    int err = umbenennen(from, to);
    if (err)
        fehler(grund(err));
    // The rename has happened by now: an error raised from here on does not mean that `from` is
    // still in its old place.
    err = synchronisiereVerzeichnis(to);
    if (err)
        fehler(tr3("umbenannt, aber das Sichern des Verzeichnisses ist fehlgeschlagen: %1",
                   "renamed, but syncing its directory failed: %1",
                   "renommé, mais la synchronisation du répertoire a échoué : %1", "renamed, but syncing its directory failed: %1")
                   .arg(grund(err)));
}

void entferneReste(const QString& dir) {
    // QDir takes an empty path as the current directory, which would then be cleaned instead.
    if (dir.isEmpty())
        return;
    for (const QString& d : {dir, QDir(dir).filePath(QStringLiteral("Export"))}) {
        const QDir verz(d);
        // Hidden entries are included, because the temporary of a target whose name starts with a
        // dot is hidden too.
        for (const QString& name : verz.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (!istTemporaer(name))
                continue;
            const QString pfad = verz.filePath(name);
#ifndef _WIN32
            // O_NONBLOCK keeps a FIFO with a matching name from stalling the cleanup, and
            // O_NOFOLLOW makes a link fail to open, so it is passed over.
            const int fd = sysOpen(kodiert(pfad), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
            if (fd < 0)
                continue;
            struct stat st;
            // The lock cannot be had while a NeueDatei still holds its descriptor open, even one
            // in this same process, as flock() locks belong to the opened file and not to the
            // process.
            const bool frei = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            // Removed while the lock is still held; the close after it releases the lock.
            if (frei)
                ::unlink(kodiert(pfad).constData());
            ::close(fd);
#else
            QFile::remove(pfad); // a file still open elsewhere cannot be removed there
#endif
        }
    }
}

} // namespace zr::io
