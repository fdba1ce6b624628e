// Files of fixed-size records without header, numbered from 0.
#pragma once
#include <QFile>
#include <QString>

namespace zr {

// Every failing operation raises IoFehler naming the file, the operation and the record.
// Writes go straight to the file; close() flushes and syncs a written file to disk.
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
    bool isOpen() const { return m_file.isOpen(); }
    qint64 size() const;         // whole records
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
    void checkSize(int recordSize) const;
    void requireOpen(const char* op) const;

    QString m_path;
    QFile m_file;
    int m_recSize = 0;
    qint64 m_pos = 0;
    bool m_dirty = false;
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
