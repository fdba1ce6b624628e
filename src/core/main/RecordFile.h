// Files of fixed-size records without header, numbered from 0.
#pragma once
#include "core/main/FileIo.h"

#include <QString>
#include <memory>

namespace zr {

// Every failing operation raises IoFehler naming the file, the operation and the record.
// The file is opened for reading only. The first write makes a copy beside it that takes
// the file's place in close(), synced and in one rename, so a crash or a full disk never
// leaves a torn record and the bytes stay those the organiser's program reads. A write that
// fails throws the copy away: nothing written since the file was opened is stored.
// Reads take the file in blocks of whole records (a small file at once), never beyond the size
// it had when opened, so a pass over all records costs a few system calls, not one a record.
class RecordFile {
public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile();

    void bind(const QString& path);
    const QString& path() const { return m_path; }

    void open(int recordSize);   // existing file; closes an open binding first
    void create(int recordSize); // new or truncated to zero records
    bool isOpen() const { return m_fd >= 0 || m_neu; }
    qint64 size() const;         // whole records, as known since the open
    void seek(qint64 n);
    qint64 position() const { return m_pos; }
    void read(char* buffer);
    void write(const char* buffer);
    void close();
    void erase();
    // Gives the (closed) file a new path; an existing file there is replaced in one step.
    void rename(const QString& newPath);

    template <class R> void read(R& r) { checkSize(R::Groesse); read(r.data()); }
    template <class R> void write(const R& r) { checkSize(R::Groesse); write(r.data()); }
    template <class R> R readAt(qint64 n) { R r; seek(n); read(r); return r; }
    template <class R> void writeAt(qint64 n, const R& r) { seek(n); write(r); }

private:
    [[noreturn]] void fail(const QString& what) const;
    static QString lesefehler(qint64 satz, int err);
    void checkSize(int recordSize) const;
    void requireOpen(const char* op) const;
    void beginneKopie();
    void verwirf();
    void ladeBlock(qint64 offset);

    QString m_path;
    QString m_real; // the resolved path of the open file
    int m_fd = -1;  // the file as opened, read-only; -1 once a copy holds the changes
    std::unique_ptr<io::NeueDatei> m_neu;
    bool m_gescheitert = false; // a write failed since the open: no more writes
    int m_recSize = 0;
    qint64 m_bytes = 0; // the file's size, kept here instead of asked on every read
    qint64 m_pos = 0;
    QByteArray m_block;   // bytes of the file as opened, from m_blockAb on
    qint64 m_blockAb = 0;
};

// Opens for one action and closes on every way out of the scope.
class Geoeffnet {
public:
    Geoeffnet(RecordFile& f, int recordSize) : m_f(f) { m_f.open(recordSize); }
    ~Geoeffnet() { try { if (m_f.isOpen()) m_f.close(); } catch (...) {} }
    Geoeffnet(const Geoeffnet&) = delete;
    Geoeffnet& operator=(const Geoeffnet&) = delete;
    RecordFile* operator->() { return &m_f; }
    RecordFile& operator*() { return m_f; }

private:
    RecordFile& m_f;
};

} // namespace zr
