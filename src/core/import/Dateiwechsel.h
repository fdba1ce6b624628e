// Replaces a set of files and moves others away all-or-none: until every new file is
// written in full and every move is done, the directory keeps its old state, and a failure
// half-way undoes what was done. A journal in `verzeichnis`, in place before the first rename
// and gone after the last, lets the next binding of that directory finish or undo a change
// that a crash cut off (vollendeWechsel).
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace zr {

// The file operations a change of files needs; tests put in one that fails on purpose.
class Dateisystem {
public:
    virtual ~Dateisystem() = default;
    // A new file (never through a link), flushed and synced; raises IoFehler naming it.
    virtual void schreibe(const QString& pfad, const QByteArray& bytes);
    // One rename, made durable; raises IoFehler naming both.
    virtual void verschiebe(const QString& von, const QString& nach);
    virtual void legeVerzeichnisAn(const QString& pfad);
    // Best effort: false when it failed.
    virtual bool entferne(const QString& pfad);
    virtual bool entferneVerzeichnis(const QString& pfad);
};

Dateisystem& echtesDateisystem();

class Dateiwechsel {
public:
    // Every path of the change lies below `verzeichnis`.
    Dateiwechsel(Dateisystem& fs, const QString& verzeichnis) : m_fs(fs), m_verzeichnis(verzeichnis) {}

    void verzeichnis(const QString& pfad) { m_verzeichnisse << pfad; }
    void verschiebe(const QString& von, const QString& nach) { m_wege.push_back({von, nach}); }
    void schreibe(const QString& pfad, const QByteArray& bytes) { m_neu.push_back({pfad, bytes}); }

    // Raises IoFehler naming the file that failed; the old state is then back in place.
    void ausfuehren();

private:
    struct Weg {
        QString von, nach;
    };
    struct Neu {
        QString pfad;
        QByteArray bytes;
    };
    Dateisystem& m_fs;
    QString m_verzeichnis;
    QStringList m_verzeichnisse;
    std::vector<Weg> m_wege;
    std::vector<Neu> m_neu;
};

} // namespace zr
