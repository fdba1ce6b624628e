// The file layer under every read and write of the core: regular files only, every result
// checked, whole files replaced through a temporary beside them, and a seam for tests that
// makes any of its operations fail.
#pragma once
#include <QByteArray>
#include <QString>

namespace zr::io {

// The operations the seam can make fail.
enum class Op {
    Open,    // creating or opening a file for writing
    Write,   // one write call
    Sync,    // flushing a file's data to the disk
    Close,   // closing a written file
    Rename,  // putting a finished file in place
    SyncDir, // making a rename durable
    Read,    // one block read of a record file
};

// Test seam: asked before each operation with the path it works on. Returns 0 to let the
// operation run, or an errno value it then fails with. Before a write `bytes` is the size
// asked for; lowering it lets that many bytes through before the fault strikes the rest.
// Before a read `bytes` is the size asked for; lowering it ends the file there.
class FaultHook {
public:
    virtual ~FaultHook() = default;
    virtual int before(Op op, const QString& path, qint64& bytes) = 0;
};
void setFaultHook(FaultHook* hook); // nullptr: none, as in the program

// The system's words for an errno value.
QString grund(int err);

// Raises the error naming `path` unless it is absent or a regular file: a symbolic link,
// FIFO, device, socket or directory is never read or written in place of a data file.
void pruefeGewoehnlich(const QString& path);

// Opens an existing regular file for reading (links are not followed); raises naming it.
// `size` receives the file's size.
int oeffneLesend(const QString& path, qint64& size);
void schliesse(int fd);

// Reads a regular file whole, but never more than it holds when opened, nor more than
// `limit` bytes (beyond that it raises, naming the file and the limit).
QByteArray leseDatei(const QString& path, qint64 limit);

// Reads exactly n bytes at `offset`; false with errno set on failure or a short file.
bool leseBei(int fd, char* buffer, qint64 n, qint64 offset);

// Reads up to n bytes at `offset` of the file `path` open as `fd`, fewer where the file ends
// sooner: the count read, or -1 with errno set.
qint64 leseBlock(int fd, const QString& path, char* buffer, qint64 n, qint64 offset);

// A file being written: a temporary beside `ziel` that takes its place only in commit().
// Until then (and whenever anything fails) the old file stays as it was; a temporary that is
// not committed is removed. Every failure raises IoFehler naming `ziel` and the reason.
// A working file is one the run packs and removes again (the transfer's unpacked files): every
// result is still checked, but it is not synced on its own, since what must survive a power loss
// is the archive that holds it, and that is synced.
enum class Sicherung { Dauerhaft, Arbeitsdatei };

class NeueDatei {
public:
    explicit NeueDatei(const QString& ziel, Sicherung sicherung = Sicherung::Dauerhaft);
    ~NeueDatei();
    NeueDatei(const NeueDatei&) = delete;
    NeueDatei& operator=(const NeueDatei&) = delete;

    // Starts with the bytes of `fd` (n bytes), as the copy a change is made on.
    void kopiereVon(int fd, qint64 n);
    void schreibe(const char* data, qint64 n);
    void schreibe(const QByteArray& bytes) { schreibe(bytes.constData(), bytes.size()); }
    void schreibeBei(const char* data, qint64 n, qint64 offset);
    // As schreibeBei, but a failure returns its errno (the temporary is then thrown away).
    int versucheBei(const char* data, qint64 n, qint64 offset);
    bool leseBei(char* buffer, qint64 n, qint64 offset) const;
    // Syncs and closes the temporary: all that is left for commit() is the rename.
    void sichere();
    void commit();
    void verwirf();

    const QString& ziel() const { return m_ziel; }
    bool offen() const { return m_fd >= 0 || m_gesichert; }

private:
    [[noreturn]] void fehler(const QString& was);
    int schreibeRoh(const char* data, qint64 n, qint64 offset);
    void schreibeOderWirf(const char* data, qint64 n, qint64 offset);

    QString m_ziel;
    QString m_tmp;
    int m_fd = -1;
    bool m_gesichert = false;
    qint64 m_ende = 0;
    Sicherung m_sicherung = Sicherung::Dauerhaft;
};

// Writes a whole file through NeueDatei.
void schreibeAtomar(const QString& path, const QByteArray& bytes, Sicherung sicherung = Sicherung::Dauerhaft);

// Renames `from` (a file or a directory) over `to` in one step and makes it durable; raises
// naming both.
void ersetze(const QString& from, const QString& to);

// Removes temporaries that an interrupted run left in `dir` (and its Export folder); one that a
// running program still writes is kept.
void entferneReste(const QString& dir);

// The name pattern of the temporaries, for the cleanup and tests.
bool istTemporaer(const QString& fileName);

} // namespace zr::io
