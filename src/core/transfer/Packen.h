// The zip archive the organiser receives.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <future>
#include <memory>
#include <vector>

namespace zr {

// One file of the archive: its bare name and its bytes.
struct Archiveintrag {
    QString name;
    QByteArray inhalt;
};

struct Archivteil; // a part's compressed entries
namespace io {
class NeueDatei;
}

// An archive made entry by entry: each entry is deflated at level 6 soon after it is added, in
// parts of about 256 KiB on up to four threads, and only the compressed bytes are kept, most of
// them in a working file beside the archive until it is written, so a run never holds all of
// its documents at once. Each entry keeps its bare name, no encryption. A part that fails, or
// the working file's write, raises IoFehler naming the archive, at the next add or at schreibe().
class Archivbau {
public:
    explicit Archivbau(const QString& archiv);
    ~Archivbau();
    Archivbau(const Archivbau&) = delete;
    Archivbau& operator=(const Archivbau&) = delete;

    const QString& archiv() const { return m_archiv; }
    // Entries stand in the archive by their rank, those of one rank in the order added.
    void fuegeHinzu(Archiveintrag e, int rang = 0);
    // The names in the archive's order.
    QStringList namen() const;
    // Every entry added, in the archive's order, its bytes inflated again (for a run that keeps
    // them after a failure); once the archive is written, read back from it.
    QList<Archiveintrag> eintraege();
    // Writes the archive, once: an old one of that name is replaced only when the new one is
    // complete and synced to disk; on failure the old one stays as it was, nothing new is left
    // behind and IoFehler says what failed. The compressed parts are freed once it is written.
    void schreibe();

private:
    QList<qsizetype> reihenfolge() const; // the entries as added, in the archive's order
    void gibAb();
    // The oldest part once it is deflated; `beiseite` sets it aside in the working file.
    void nimmAeltesten(bool beiseite);
    void legeBeiseite(Archivteil& teil);
    void warteAufAlle();

    QString m_archiv;
    QStringList m_namen;  // as added
    QList<int> m_raenge;  // as added
    QList<Archiveintrag> m_offen; // added, not yet given to a part
    qint64 m_offenBytes = 0;
    std::deque<std::future<std::unique_ptr<Archivteil>>> m_laufend;
    std::vector<std::unique_ptr<Archivteil>> m_teile; // the finished parts, in order
    // The parts finished while entries are still added wait in a working file beside the
    // archive, not in memory; those finished last stay in memory, to be read at once.
    std::unique_ptr<io::NeueDatei> m_beiseite;
    qint64 m_beiseiteBytes = 0;
    QString m_fehler;          // why a part failed; nothing more is made then
    bool m_geschrieben = false;
};

// Packs `eintraege` in this order from memory into a new archive `archiv` (Archivbau).
void Packe(const QString& archiv, const QList<Archiveintrag>& eintraege);

// The same for the files `dateien` (full paths), each under its bare file name: each is read
// whole through the file layer (regular files only) and stays where it is. A missing file is
// named.
void Packe(const QString& archiv, const QStringList& dateien);

} // namespace zr
