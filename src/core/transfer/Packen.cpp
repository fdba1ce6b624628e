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
#include <thread>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace zr {
namespace {

constexpr quint32 Kompression = 6;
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

// One archive of `eintraege`, each deflated at level 6 from the caller's bytes.
QByteArray packeTeil(const QString& archiv, const Archiveintrag* von, const Archiveintrag* bis) {
    Pufferarchiv a(archiv);
    for (const Archiveintrag* e = von; e != bis; ++e)
        // The bytes stay the caller's until schliesse() has compressed them.
        a.fuegeHinzu(e->name, zip_source_buffer(a.za(), e->inhalt.constData(), zip_uint64_t(e->inhalt.size()), 0),
                     Kompression);
    return a.schliesse();
}

// Deflating is most of packing: a large set is compressed in parts on several threads, each
// part an archive of its own, and the archive takes the parts' compressed entries unchanged, in
// order. The bytes of every entry are those one thread would have made.
constexpr qint64 TeilMindestens = 512 * 1024;
constexpr int HoechstensTeile = 4;

QByteArray baueArchiv(const QString& archiv, const QList<Archiveintrag>& eintraege) {
    qint64 gesamt = 0;
    for (const Archiveintrag& e : eintraege)
        gesamt += e.inhalt.size();
    const int teile = int(std::clamp<qint64>(
        std::min<qint64>({gesamt / TeilMindestens, qint64(eintraege.size()),
                          qint64(std::max(1u, std::thread::hardware_concurrency())), qint64(HoechstensTeile)}),
        1, HoechstensTeile));
    const Archiveintrag* const anfang = eintraege.constData();
    if (teile == 1)
        return packeTeil(archiv, anfang, anfang + eintraege.size());

    // Consecutive runs of entries of about equal size.
    std::vector<std::future<QByteArray>> arbeit;
    qsizetype von = 0;
    qint64 bisher = 0;
    for (int t = 0; t < teile; ++t) {
        qsizetype bis = von;
        const qint64 ziel = gesamt * (t + 1) / teile;
        while (bis < eintraege.size() && (t == teile - 1 || bisher < ziel || bis == von))
            bisher += eintraege.at(bis++).inhalt.size();
        arbeit.push_back(std::async(std::launch::async, packeTeil, archiv, anfang + von, anfang + bis));
        von = bis;
    }
    QList<QByteArray> teilarchive;
    for (std::future<QByteArray>& f : arbeit)
        teilarchive << f.get(); // a part's failure is raised here, once every part has ended

    // The parts stay open until the archive that copies from them is closed (and go after it).
    std::vector<std::unique_ptr<zip_t, int (*)(zip_t*)>> gelesen;
    Pufferarchiv a(archiv);
    qsizetype n = 0;
    for (const QByteArray& teil : teilarchive) {
        zip_error_t ze;
        zip_error_init(&ze);
        zip_source_t* quelle = zip_source_buffer_create(teil.constData(), zip_uint64_t(teil.size()), 0, &ze);
        zip_t* t = quelle ? zip_open_from_source(quelle, ZIP_RDONLY | ZIP_CHECKCONS, &ze) : nullptr;
        const QString grund = t ? QString() : zipText(&ze);
        zip_error_fini(&ze);
        if (!t) {
            zip_source_free(quelle);
            fehler(archiv, grund);
        }
        gelesen.emplace_back(t, zip_close);
        const zip_int64_t anzahl = zip_get_num_entries(t, 0);
        for (zip_int64_t i = 0; i < anzahl; ++i)
            // Start 0 and length -1: the compressed bytes are copied, not deflated again.
            a.fuegeHinzu(eintraege.at(n++).name, zip_source_zip(a.za(), t, zip_uint64_t(i), 0, 0, -1), 0);
    }
    if (n != eintraege.size())
        fehler(archiv, QStringLiteral("%1 of %2 entries").arg(QString::number(n), QString::number(eintraege.size())));
    return a.schliesse();
}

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

void Packe(const QString& archiv, const QList<Archiveintrag>& eintraege) {
    if (QFileInfo(archiv).isDir())
        fehler(archiv, tr3("an seiner Stelle steht ein Verzeichnis", "a directory stands in its place",
                           "un répertoire se trouve à sa place", "a directory stands in its place"));
    entferneReste(archiv);
    schreibeArchiv(archiv, baueArchiv(archiv, eintraege));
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
