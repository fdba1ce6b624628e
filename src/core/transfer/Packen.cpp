#include "core/transfer/Packen.h"
#include "core/main/Fehler.h"
#include "core/main/FileIo.h"
#include "core/main/Pfade.h"
#include "core/main/Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <numeric>
#include <system_error>
#include <utility>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace zr {
namespace {

constexpr quint32 Kompression = 6;
// Deflating is most of packing: entries are compressed in parts of about this size, up to four
// at a time on threads of their own, each part an archive; the archive takes the parts'
// compressed entries unchanged, in order, so every entry's bytes are those one thread makes.
constexpr qint64 TeilMindestens = 256 * 1024;
constexpr int HoechstensTeile = 4;
constexpr qint64 GroesstesEintrag = qint64(1) << 30; // a file packed from the disk; ours are far smaller

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

[[noreturn]] void fehler(const QString& archiv, const QString& grund) {
    throw IoFehler(tr3("Archiv \"%1\": Packen fehlgeschlagen (%2).", "Archive \"%1\": packing failed (%2).",
                       "Archive \"%1\" : la compression a échoué (%2).", "Archive \"%1\": packing failed (%2).")
                       .arg(native(archiv), grund));
}

QString zipText(zip_error_t* e) { return QString::fromLocal8Bit(zip_error_strerror(e)); }

// An archive built in memory; the caller adds entries and takes the bytes when it is done.
// Every failure raises IoFehler naming `archiv`.
class Pufferarchiv {
public:
    explicit Pufferarchiv(const QString& archiv) : m_archiv(archiv) {
        zip_error_t ze;
        zip_error_init(&ze);
        m_puffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
        if (!m_puffer) {
            const QString t = zipText(&ze);
            zip_error_fini(&ze);
            fehler(archiv, t);
        }
        zip_source_keep(m_puffer); // stays ours after zip_close, to read the archive back
        m_za = zip_open_from_source(m_puffer, ZIP_TRUNCATE, &ze);
        if (!m_za) {
            const QString t = zipText(&ze);
            zip_error_fini(&ze);
            zip_source_free(m_puffer);
            zip_source_free(m_puffer);
            fehler(archiv, t);
        }
        zip_error_fini(&ze);
    }
    ~Pufferarchiv() {
        if (m_za)
            zip_discard(m_za);
        zip_source_free(m_puffer);
    }
    Pufferarchiv(const Pufferarchiv&) = delete;
    Pufferarchiv& operator=(const Pufferarchiv&) = delete;

    zip_t* za() const { return m_za; }

    // Adds `src` (taken over) as `name`; `stufe` > 0 deflates it at that level.
    void fuegeHinzu(const QString& name, zip_source_t* src, quint32 stufe) {
        if (!src)
            abbruch(name + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(m_za)));
        const QByteArray roh = name.toUtf8();
        const zip_int64_t idx = zip_file_add(m_za, roh.constData(), src, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(src);
            abbruch(name + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(m_za)));
        }
        if (stufe > 0 && zip_set_file_compression(m_za, zip_uint64_t(idx), ZIP_CM_DEFLATE, stufe) < 0)
            abbruch(QString::fromLocal8Bit(zip_strerror(m_za)));
    }

    // Compresses what was added and writes the archive through the file layer, block by block,
    // without a second copy in memory: the old file stays whole until the new one is complete.
    void schliesseNach(const QString& ziel) {
        if (zip_close(m_za) < 0)
            abbruch(QString::fromLocal8Bit(zip_strerror(m_za)));
        m_za = nullptr;
        if (zip_source_open(m_puffer) < 0)
            fehler(m_archiv, zipText(zip_source_error(m_puffer)));
        QString grund;
        try {
            io::NeueDatei f(ziel);
            QByteArray block(1 << 18, Qt::Uninitialized);
            zip_int64_t n;
            while ((n = zip_source_read(m_puffer, block.data(), zip_uint64_t(block.size()))) > 0)
                f.schreibe(block.constData(), n);
            if (n < 0)
                grund = zipText(zip_source_error(m_puffer));
            else
                f.commit();
        } catch (const IoFehler& e) {
            grund = e.text();
        }
        zip_source_close(m_puffer);
        if (!grund.isEmpty())
            fehler(m_archiv, grund);
    }

    // Compresses what was added and returns the whole archive.
    QByteArray schliesse() {
        if (zip_close(m_za) < 0)
            abbruch(QString::fromLocal8Bit(zip_strerror(m_za)));
        m_za = nullptr;
        const auto lesefehler = [&] { fehler(m_archiv, zipText(zip_source_error(m_puffer))); };
        if (zip_source_open(m_puffer) < 0)
            lesefehler();
        zip_stat_t st;
        zip_stat_init(&st);
        QByteArray bytes;
        const bool ok = zip_source_stat(m_puffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
                        (bytes.resize(qsizetype(st.size)), zip_source_read(m_puffer, bytes.data(), st.size) ==
                                                               zip_int64_t(st.size));
        zip_source_close(m_puffer);
        if (!ok)
            lesefehler();
        return bytes;
    }

private:
    [[noreturn]] void abbruch(const QString& grund) {
        zip_discard(m_za);
        m_za = nullptr;
        fehler(m_archiv, grund);
    }

    QString m_archiv;
    zip_source_t* m_puffer = nullptr;
    zip_t* m_za = nullptr;
};

// One archive of `eintraege`, each deflated at level 6; the bytes are released once compressed.
QByteArray packeTeil(const QString& archiv, QList<Archiveintrag> eintraege) {
    QByteArray teil;
    {
        Pufferarchiv a(archiv);
        for (const Archiveintrag& e : eintraege)
            a.fuegeHinzu(e.name, zip_source_buffer(a.za(), e.inhalt.constData(), zip_uint64_t(e.inhalt.size()), 0),
                         Kompression);
        teil = a.schliesse();
    }
    return teil;
}

// A part archive opened for reading; closed with the object.
class Teil {
public:
    Teil(const QString& archiv, const QByteArray& bytes) {
        zip_error_t ze;
        zip_error_init(&ze);
        zip_source_t* quelle = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &ze);
        m_za = quelle ? zip_open_from_source(quelle, ZIP_RDONLY | ZIP_CHECKCONS, &ze) : nullptr;
        const QString grund = m_za ? QString() : zipText(&ze);
        zip_error_fini(&ze);
        if (!m_za) {
            zip_source_free(quelle);
            fehler(archiv, grund);
        }
    }
    ~Teil() { zip_discard(m_za); }
    Teil(const Teil&) = delete;
    Teil& operator=(const Teil&) = delete;
    zip_t* za() const { return m_za; }
    zip_int64_t anzahl() const { return zip_get_num_entries(m_za, 0); }

private:
    zip_t* m_za = nullptr;
};

// What an interrupted run left of its new archive goes before the next one is written.
void entferneReste(const QString& archiv) {
    const QFileInfo fi(archiv);
    const QDir dir = fi.dir();
    for (const QString& n : dir.entryList({fi.fileName() + QStringLiteral(".*.tmp")}, QDir::Files | QDir::System))
        QFile::remove(dir.filePath(n));
}

// Through the file layer: the old archive stays whole until the new one is complete on disk.
void schreibeArchiv(const QString& archiv, const QByteArray& bytes) {
    try {
        io::NeueDatei f(archiv);
        f.schreibe(bytes);
        f.commit();
    } catch (const IoFehler& e) {
        fehler(archiv, e.text());
    }
}

} // namespace

Archivbau::Archivbau(const QString& archiv) : m_archiv(archiv) {}

Archivbau::~Archivbau() = default; // a part still being deflated is waited for by its future

void Archivbau::fuegeHinzu(Archiveintrag e, int rang) {
    m_namen << e.name;
    m_raenge << rang;
    m_offenBytes += e.inhalt.size();
    m_offen.append(std::move(e));
    if (m_offenBytes >= TeilMindestens)
        gibAb();
}

void Archivbau::gibAb() {
    if (m_offen.isEmpty() || !m_fehler.isEmpty())
        return;
    while (int(m_laufend.size()) >= HoechstensTeile)
        nimmAeltesten();
    QList<Archiveintrag> teil = std::exchange(m_offen, {});
    m_offenBytes = 0;
    try {
        m_laufend.push_back(std::async(std::launch::async, packeTeil, m_archiv, std::move(teil)));
    } catch (const std::system_error&) {
        // No thread to be had: the part is deflated when it is asked for.
        m_laufend.push_back(std::async(std::launch::deferred, packeTeil, m_archiv, std::move(teil)));
    }
}

void Archivbau::nimmAeltesten() {
    std::future<QByteArray> f = std::move(m_laufend.front());
    m_laufend.pop_front();
    try {
        m_teile << f.get();
    } catch (const IoFehler& e) {
        m_fehler = e.text(); // the entries of that part are lost: the archive cannot be made
        throw;
    }
}

void Archivbau::warteAufAlle() {
    if (!m_fehler.isEmpty())
        throw IoFehler(m_fehler);
    gibAb();
    while (!m_laufend.empty())
        nimmAeltesten();
}

QList<qsizetype> Archivbau::reihenfolge() const {
    QList<qsizetype> r(m_namen.size());
    std::iota(r.begin(), r.end(), qsizetype(0));
    std::stable_sort(r.begin(), r.end(), [&](qsizetype a, qsizetype b) { return m_raenge.at(a) < m_raenge.at(b); });
    return r;
}

QStringList Archivbau::namen() const {
    QStringList n;
    for (qsizetype i : reihenfolge())
        n << m_namen.at(i);
    return n;
}

QList<Archiveintrag> Archivbau::eintraege() {
    warteAufAlle();
    QList<QByteArray> inhalte; // in the order added
    for (const QByteArray& bytes : m_teile) {
        const Teil t(m_archiv, bytes);
        for (zip_int64_t i = 0; i < t.anzahl(); ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            zip_file_t* f = zip_stat_index(t.za(), zip_uint64_t(i), 0, &st) == 0 ? zip_fopen_index(t.za(), zip_uint64_t(i), 0)
                                                                                 : nullptr;
            QByteArray inhalt(f ? qsizetype(st.size) : 0, Qt::Uninitialized);
            const bool ok = f && zip_fread(f, inhalt.data(), st.size) == zip_int64_t(st.size);
            if (f)
                zip_fclose(f);
            if (!ok)
                fehler(m_archiv, QString::fromLocal8Bit(zip_strerror(t.za())));
            inhalte << std::move(inhalt);
        }
    }
    if (inhalte.size() != m_namen.size())
        fehler(m_archiv, QStringLiteral("%1 of %2 entries").arg(QString::number(inhalte.size()), QString::number(m_namen.size())));
    QList<Archiveintrag> alle;
    for (qsizetype i : reihenfolge())
        alle.append({m_namen.at(i), inhalte.at(i)});
    return alle;
}

void Archivbau::schreibe() {
    if (QFileInfo(m_archiv).isDir())
        fehler(m_archiv, tr3("an seiner Stelle steht ein Verzeichnis", "a directory stands in its place",
                             "un répertoire se trouve à sa place", "a directory stands in its place"));
    warteAufAlle();
    entferneReste(m_archiv);
    const QList<qsizetype> reihe = reihenfolge();
    if (m_teile.size() == 1 && std::is_sorted(reihe.begin(), reihe.end())) {
        schreibeArchiv(m_archiv, m_teile.first()); // the one part is the archive
        return;
    }
    // The parts stay open until the archive that copies from them is closed; every entry is
    // found in its part by the order it was added in.
    std::vector<std::unique_ptr<Teil>> teile;
    std::vector<std::pair<const Teil*, zip_uint64_t>> ort;
    for (const QByteArray& teil : m_teile) {
        teile.push_back(std::make_unique<Teil>(m_archiv, teil));
        for (zip_int64_t i = 0; i < teile.back()->anzahl(); ++i)
            ort.emplace_back(teile.back().get(), zip_uint64_t(i));
    }
    if (qsizetype(ort.size()) != m_namen.size())
        fehler(m_archiv, QStringLiteral("%1 of %2 entries").arg(QString::number(ort.size()), QString::number(m_namen.size())));
    Pufferarchiv a(m_archiv);
    for (qsizetype i : reihe)
        // Start 0 and length -1: the compressed bytes are copied, not deflated again.
        a.fuegeHinzu(m_namen.at(i), zip_source_zip(a.za(), ort[size_t(i)].first->za(), ort[size_t(i)].second, 0, 0, -1), 0);
    a.schliesseNach(m_archiv);
}

void Packe(const QString& archiv, const QList<Archiveintrag>& eintraege) {
    Archivbau bau(archiv);
    for (const Archiveintrag& e : eintraege)
        bau.fuegeHinzu(e);
    bau.schreibe();
}

void Packe(const QString& archiv, const QStringList& dateien) {
    QList<Archiveintrag> eintraege;
    for (const QString& d : dateien) {
        // Name a missing file plainly, in the archive's message.
        if (!QFileInfo(d).isFile())
            fehler(archiv, tr3("die Datei \"%1\" fehlt", "the file \"%1\" is missing",
                               "le fichier \"%1\" manque", "the file \"%1\" is missing")
                               .arg(native(d)));
        try {
            eintraege.append({QFileInfo(d).fileName(), io::leseDatei(d, GroesstesEintrag)});
        } catch (const IoFehler& e) {
            fehler(archiv, e.text());
        }
    }
    Packe(archiv, eintraege);
}

} // namespace zr
