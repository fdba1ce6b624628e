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
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>
#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace zr {

// Memory for a part's compressed bytes, mapped from the system rather than taken from the heap:
// the parts live until the archive is written, and on the heap they would hold it up to their
// place and keep what is freed below them from going back while the run goes. Pages become
// resident as they are written and go back to the system when the part is freed.
class Teilspeicher {
public:
    Teilspeicher() = default;
    Teilspeicher(Teilspeicher&& o) noexcept
        : m_p(std::exchange(o.m_p, nullptr)), m_kapazitaet(std::exchange(o.m_kapazitaet, 0)) {}
    Teilspeicher& operator=(Teilspeicher&& o) noexcept {
        std::swap(m_p, o.m_p);
        std::swap(m_kapazitaet, o.m_kapazitaet);
        return *this;
    }
    ~Teilspeicher() { gibFrei(); }

    char* daten() const { return m_p; }
    // At least `n` bytes, the first `behalten` kept; false when the system has no memory.
    bool reserviere(qint64 n, qint64 behalten) {
        if (n <= m_kapazitaet)
            return true;
        Teilspeicher neu;
        if (!neu.hole(std::max(n, 2 * m_kapazitaet)))
            return false;
        if (behalten > 0)
            std::memcpy(neu.m_p, m_p, size_t(behalten));
        *this = std::move(neu);
        return true;
    }

private:
    bool hole(qint64 n) {
#ifndef _WIN32
        void* p = ::mmap(nullptr, size_t(n), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return false;
#else
        void* p = std::malloc(size_t(n));
        if (!p)
            return false;
#endif
        m_p = static_cast<char*>(p);
        m_kapazitaet = n;
        return true;
    }
    void gibFrei() {
        if (!m_p)
            return;
#ifndef _WIN32
        ::munmap(m_p, size_t(m_kapazitaet));
#else
        std::free(m_p);
#endif
        m_p = nullptr;
        m_kapazitaet = 0;
    }

    char* m_p = nullptr;
    qint64 m_kapazitaet = 0;
};

// A finished part: an archive of its own, in memory or set aside in the working file.
struct Archivteil {
    Teilspeicher speicher;
    qint64 groesse = 0;
    qint64 ab = -1; // where it stands in the working file; -1: in memory
};

namespace {

constexpr quint32 Kompression = 6;
// Deflating is most of packing: entries are compressed in parts of about this size, up to four
// at a time on threads of their own, each part an archive; the archive takes the parts'
// compressed entries unchanged, in order, so every entry's bytes are those one thread makes.
constexpr qint64 TeilMindestens = 256 * 1024;
constexpr int HoechstensTeile = 4;
constexpr qint64 GroesstesEintrag = qint64(1) << 30; // a file packed from the disk; ours are far smaller

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

QString packfehler(const QString& archiv, const QString& grund) {
    return tr3("Archiv \"%1\": Packen fehlgeschlagen (%2).", "Archive \"%1\": packing failed (%2).",
               "Archive \"%1\" : la compression a échoué (%2).", "Archive \"%1\": packing failed (%2).")
        .arg(native(archiv), grund);
}

[[noreturn]] void fehler(const QString& archiv, const QString& grund) { throw IoFehler(packfehler(archiv, grund)); }

QString zipText(zip_error_t* e) { return QString::fromLocal8Bit(zip_error_strerror(e)); }

// Where libzip writes an archive through a source of our own, so that nothing stands between
// libzip and the place the bytes are meant for: a part in memory or the new file on disk. It
// starts empty; what it holds can be read back. A failure keeps libzip's error and our reason.
class Schreibziel {
public:
    Schreibziel() { zip_error_init(&m_ze); }
    virtual ~Schreibziel() { zip_error_fini(&m_ze); }
    Schreibziel(const Schreibziel&) = delete;
    Schreibziel& operator=(const Schreibziel&) = delete;

    // A new source over this target, to open the archive from; nullptr with `ze` set on failure.
    zip_source_t* quelle(zip_error_t* ze) { return zip_source_function_create(&Schreibziel::befehl, this, ze); }
    // Why a write failed, in our own words (empty when libzip's error says it).
    const QString& grund() const { return m_grund; }
    qint64 groesse() const { return m_ende; }

protected:
    // Each returns false with m_ze (and where there is one, m_grund) set.
    virtual bool schreibeBei(const char* data, qint64 n, qint64 pos) = 0;
    virtual bool leseBei(char* data, qint64 n, qint64 pos) = 0;
    virtual bool beende() { return true; } // the archive is complete: what is held back goes out
    void steht(qint64 n) { m_ende = n; }   // what it holds already

    zip_error_t m_ze;
    QString m_grund;

private:
    static zip_int64_t befehl(void* selbst, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        return static_cast<Schreibziel*>(selbst)->fuehreAus(data, len, cmd);
    }

    zip_int64_t fuehreAus(void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        switch (cmd) {
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                                  ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE,
                                                  ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE,
                                                  ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&m_ze, data, len);
        case ZIP_SOURCE_STAT: {
            if (len < sizeof(zip_stat_t))
                return ungueltig();
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->size = zip_uint64_t(m_ende);
            st->valid |= ZIP_STAT_SIZE;
            return zip_int64_t(sizeof(zip_stat_t));
        }
        case ZIP_SOURCE_OPEN: m_lesen = 0; return 0;
        case ZIP_SOURCE_READ: {
            const qint64 n = std::min<qint64>(qint64(len), m_ende - m_lesen);
            if (n > 0 && !leseBei(static_cast<char*>(data), n, m_lesen))
                return -1;
            m_lesen += std::max<qint64>(n, 0);
            return std::max<qint64>(n, 0);
        }
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t neu =
                zip_source_seek_compute_offset(zip_uint64_t(m_lesen), zip_uint64_t(m_ende), data, len, &m_ze);
            if (neu < 0)
                return -1;
            m_lesen = neu;
            return 0;
        }
        case ZIP_SOURCE_TELL: return m_lesen;
        case ZIP_SOURCE_BEGIN_WRITE:
        case ZIP_SOURCE_ROLLBACK_WRITE:
        case ZIP_SOURCE_REMOVE:
            // Nothing stood here before: an archive begun, given up or removed holds nothing.
            m_ende = m_schreiben = 0;
            return 0;
        case ZIP_SOURCE_WRITE:
            if (!schreibeBei(static_cast<const char*>(data), qint64(len), m_schreiben))
                return -1;
            m_schreiben += qint64(len);
            m_ende = std::max(m_ende, m_schreiben);
            return zip_int64_t(len);
        case ZIP_SOURCE_SEEK_WRITE: {
            if (len < sizeof(zip_source_args_seek_t))
                return ungueltig();
            const auto* a = static_cast<const zip_source_args_seek_t*>(data);
            const qint64 basis = a->whence == SEEK_SET ? 0 : a->whence == SEEK_CUR ? m_schreiben : m_ende;
            if ((a->whence != SEEK_SET && a->whence != SEEK_CUR && a->whence != SEEK_END) || basis + a->offset < 0)
                return ungueltig();
            m_schreiben = basis + a->offset;
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE: return m_schreiben;
        case ZIP_SOURCE_COMMIT_WRITE: return beende() ? 0 : -1;
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE: return 0;
        default: zip_error_set(&m_ze, ZIP_ER_OPNOTSUPP, 0); return -1;
        }
    }
    zip_int64_t ungueltig() {
        zip_error_set(&m_ze, ZIP_ER_INVAL, 0);
        return -1;
    }

    qint64 m_ende = 0;      // what it holds
    qint64 m_schreiben = 0; // where the next write goes
    qint64 m_lesen = 0;     // where the next read starts
};

// A part being written, in memory of its own (Teilspeicher).
class Speicherziel final : public Schreibziel {
public:
    // `erwartet`: what the part will most likely need; it grows beyond that if it must.
    explicit Speicherziel(qint64 erwartet) { m_speicher.reserviere(std::max<qint64>(erwartet, 4096), 0); }
    Archivteil nimm() { return {std::move(m_speicher), groesse()}; }

private:
    bool schreibeBei(const char* data, qint64 n, qint64 pos) override {
        if (!m_speicher.reserviere(pos + n, groesse())) {
            zip_error_set(&m_ze, ZIP_ER_MEMORY, 0);
            return false;
        }
        std::memcpy(m_speicher.daten() + pos, data, size_t(n));
        return true;
    }
    bool leseBei(char* data, qint64 n, qint64 pos) override {
        std::memcpy(data, m_speicher.daten() + pos, size_t(n));
        return true;
    }

    Teilspeicher m_speicher;
};

// The new archive file, written through the file layer as libzip makes it; the many small
// writes of headers and copied blocks go out in blocks. Committing the file is the caller's,
// once the archive is complete.
class Dateiziel final : public Schreibziel {
public:
    explicit Dateiziel(io::NeueDatei& datei) : m_datei(datei) { m_block.reserve(Block); }

private:
    static constexpr qsizetype Block = 1 << 18;

    bool schreibeBei(const char* data, qint64 n, qint64 pos) override {
        if (pos != m_blockAb + m_block.size() || m_block.size() + n > Block) {
            if (!leere())
                return false;
            m_blockAb = pos;
        }
        if (n >= Block)
            return schreibeDurch(data, n, pos);
        m_block.append(data, qsizetype(n));
        return true;
    }
    bool leseBei(char* data, qint64 n, qint64 pos) override {
        if (leere() && m_datei.leseBei(data, n, pos))
            return true;
        zip_error_set(&m_ze, ZIP_ER_READ, errno);
        return false;
    }
    bool beende() override { return leere(); }

    bool leere() {
        const bool ok = m_block.isEmpty() || schreibeDurch(m_block.constData(), m_block.size(), m_blockAb);
        m_blockAb += m_block.size();
        m_block.clear();
        return ok;
    }
    bool schreibeDurch(const char* data, qint64 n, qint64 pos) {
        if (!m_grund.isEmpty())
            return false; // the file is gone with the first failure
        try {
            m_datei.schreibeBei(data, n, pos);
            return true;
        } catch (const IoFehler& e) {
            m_grund = e.text();
            zip_error_set(&m_ze, ZIP_ER_WRITE, 0);
            return false;
        }
    }

    io::NeueDatei& m_datei;
    QByteArray m_block; // the writes not yet made, from m_blockAb on
    qint64 m_blockAb = 0;
};

// An archive that stands in a file, `n` bytes from `ab` on, read through `lies` (the file
// layer's positioned read); it is only read.
class Dateiausschnitt final : public Schreibziel {
public:
    using Leser = std::function<bool(char* data, qint64 n, qint64 pos)>;
    Dateiausschnitt(Leser lies, qint64 ab, qint64 n) : m_lies(std::move(lies)), m_ab(ab) { steht(n); }

private:
    bool schreibeBei(const char*, qint64, qint64) override {
        zip_error_set(&m_ze, ZIP_ER_RDONLY, 0);
        return false;
    }
    bool leseBei(char* data, qint64 n, qint64 pos) override {
        if (m_lies(data, n, m_ab + pos))
            return true;
        zip_error_set(&m_ze, ZIP_ER_READ, errno);
        return false;
    }

    Leser m_lies;
    qint64 m_ab;
};

// The archive on `quelle`, which it takes over (nullptr: making the source failed, as `ze` says);
// `ze` is done with then. Raises IoFehler naming `archiv`.
zip_t* oeffneAuf(const QString& archiv, zip_source_t* quelle, zip_error_t& ze, int wie) {
    zip_t* za = quelle ? zip_open_from_source(quelle, wie, &ze) : nullptr;
    const QString grund = za ? QString() : zipText(&ze);
    zip_error_fini(&ze);
    if (!za) {
        if (quelle)
            zip_source_free(quelle);
        fehler(archiv, grund);
    }
    return za;
}

// An archive made new into `ziel`; the caller adds entries and closes it. Every failure raises
// IoFehler naming `archiv`.
class Neuesarchiv {
public:
    Neuesarchiv(const QString& archiv, Schreibziel& ziel) : m_archiv(archiv), m_ziel(ziel) {
        zip_error_t ze;
        zip_error_init(&ze);
        m_za = oeffneAuf(archiv, ziel.quelle(&ze), ze, ZIP_CREATE | ZIP_TRUNCATE);
    }
    ~Neuesarchiv() {
        if (m_za)
            zip_discard(m_za);
    }
    Neuesarchiv(const Neuesarchiv&) = delete;
    Neuesarchiv& operator=(const Neuesarchiv&) = delete;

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

    // Compresses what was added and writes the archive into the target.
    void schliesse() {
        if (zip_close(m_za) < 0)
            abbruch(m_ziel.grund().isEmpty() ? QString::fromLocal8Bit(zip_strerror(m_za)) : m_ziel.grund());
        m_za = nullptr;
    }

private:
    [[noreturn]] void abbruch(const QString& grund) {
        zip_discard(m_za);
        m_za = nullptr;
        fehler(m_archiv, grund);
    }

    QString m_archiv;
    Schreibziel& m_ziel;
    zip_t* m_za = nullptr;
};

// One archive of `eintraege`, each deflated at level 6; the bytes are released once compressed.
Archivteil packeTeil(const QString& archiv, QList<Archiveintrag> eintraege, qint64 erwartet) {
    Speicherziel ziel(erwartet);
    {
        Neuesarchiv a(archiv, ziel);
        for (const Archiveintrag& e : eintraege)
            a.fuegeHinzu(e.name, zip_source_buffer(a.za(), e.inhalt.constData(), zip_uint64_t(e.inhalt.size()), 0),
                         Kompression);
        a.schliesse();
    }
    return ziel.nimm();
}

// An archive opened for reading, from memory or from `ausschnitt`; closed with the object.
class Teil {
public:
    Teil(const QString& archiv, const char* bytes, qint64 n) : Teil(archiv, bytes, n, nullptr) {}
    Teil(const QString& archiv, std::unique_ptr<Dateiausschnitt> ausschnitt)
        : Teil(archiv, nullptr, 0, std::move(ausschnitt)) {}
    ~Teil() { zip_discard(m_za); }
    Teil(const Teil&) = delete;
    Teil& operator=(const Teil&) = delete;
    zip_t* za() const { return m_za; }
    zip_int64_t anzahl() const { return zip_get_num_entries(m_za, 0); }

    // Every entry's bytes, inflated, appended to `inhalte`.
    void entpacke(const QString& archiv, QList<QByteArray>& inhalte) const {
        for (zip_int64_t i = 0; i < anzahl(); ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            zip_file_t* f = zip_stat_index(m_za, zip_uint64_t(i), 0, &st) == 0
                                ? zip_fopen_index(m_za, zip_uint64_t(i), 0)
                                : nullptr;
            QByteArray inhalt(f ? qsizetype(st.size) : 0, Qt::Uninitialized);
            const bool ok = f && zip_fread(f, inhalt.data(), st.size) == zip_int64_t(st.size);
            if (f)
                zip_fclose(f);
            if (!ok)
                fehler(archiv, QString::fromLocal8Bit(zip_strerror(m_za)));
            inhalte << std::move(inhalt);
        }
    }

private:
    Teil(const QString& archiv, const char* bytes, qint64 n, std::unique_ptr<Dateiausschnitt> ausschnitt)
        : m_ausschnitt(std::move(ausschnitt)) {
        zip_error_t ze;
        zip_error_init(&ze);
        m_za = oeffneAuf(
            archiv, m_ausschnitt ? m_ausschnitt->quelle(&ze) : zip_source_buffer_create(bytes, zip_uint64_t(n), 0, &ze),
            ze, ZIP_RDONLY | ZIP_CHECKCONS);
    }

    std::unique_ptr<Dateiausschnitt> m_ausschnitt; // read by m_za: goes after it
    zip_t* m_za = nullptr;
};

// The part opened where it stands: in memory or in the working file `beiseite`.
std::unique_ptr<Teil> oeffne(const QString& archiv, const Archivteil& teil, const io::NeueDatei* beiseite) {
    if (teil.ab < 0)
        return std::make_unique<Teil>(archiv, teil.speicher.daten(), teil.groesse);
    return std::make_unique<Teil>(
        archiv, std::make_unique<Dateiausschnitt>(
                    [beiseite](char* data, qint64 n, qint64 pos) { return beiseite->leseBei(data, n, pos); }, teil.ab,
                    teil.groesse));
}

// What an interrupted run left of its new archive goes before the next one is written.
void entferneReste(const QString& archiv) {
    const QFileInfo fi(archiv);
    const QDir dir = fi.dir();
    for (const QString& n : dir.entryList({fi.fileName() + QStringLiteral(".*.tmp")}, QDir::Files | QDir::System))
        QFile::remove(dir.filePath(n));
}

// Through the file layer: the old archive stays whole until the new one is complete on disk.
void schreibeArchiv(const QString& archiv, const char* bytes, qint64 n) {
    try {
        io::NeueDatei f(archiv);
        f.schreibe(bytes, n);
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
    // The parts deflated by now go aside, so that only those still being made are in memory.
    while (!m_laufend.empty() && m_fehler.isEmpty() &&
           m_laufend.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        nimmAeltesten(true);
    if (m_offenBytes >= TeilMindestens)
        gibAb();
}

void Archivbau::gibAb() {
    if (m_offen.isEmpty() || !m_fehler.isEmpty())
        return;
    while (int(m_laufend.size()) >= HoechstensTeile)
        nimmAeltesten(true);
    QList<Archiveintrag> teil = std::exchange(m_offen, {});
    // Deflated text takes a fraction of its size; a part that needs more grows.
    const qint64 erwartet = m_offenBytes / 4 + 1024 * teil.size();
    m_offenBytes = 0;
    const auto packe = [](QString archiv, QList<Archiveintrag> eintraege, qint64 platz) {
        return std::make_unique<Archivteil>(packeTeil(archiv, std::move(eintraege), platz));
    };
    try {
        m_laufend.push_back(std::async(std::launch::async, packe, m_archiv, std::move(teil), erwartet));
    } catch (const std::system_error&) {
        // No thread to be had: the part is deflated when it is asked for.
        m_laufend.push_back(std::async(std::launch::deferred, packe, m_archiv, std::move(teil), erwartet));
    }
}

void Archivbau::nimmAeltesten(bool beiseite) {
    std::future<std::unique_ptr<Archivteil>> f = std::move(m_laufend.front());
    m_laufend.pop_front();
    try {
        m_teile.push_back(f.get());
    } catch (const IoFehler& e) {
        m_fehler = e.text(); // the entries of that part are lost: the archive cannot be made
        throw;
    }
    if (beiseite)
        legeBeiseite(*m_teile.back());
}

void Archivbau::legeBeiseite(Archivteil& teil) {
    try {
        if (!m_beiseite)
            m_beiseite = std::make_unique<io::NeueDatei>(m_archiv, io::Sicherung::Arbeitsdatei);
        m_beiseite->schreibeBei(teil.speicher.daten(), teil.groesse, m_beiseiteBytes);
    } catch (const IoFehler& e) {
        // The working file is gone with the parts set aside in it: the archive cannot be made.
        m_fehler = packfehler(m_archiv, e.text());
        throw IoFehler(m_fehler);
    }
    teil.ab = m_beiseiteBytes;
    m_beiseiteBytes += teil.groesse;
    teil.speicher = Teilspeicher();
}

void Archivbau::warteAufAlle() {
    if (!m_fehler.isEmpty())
        throw IoFehler(m_fehler);
    gibAb();
    while (!m_laufend.empty())
        nimmAeltesten(false); // read again soon: kept in memory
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
    QList<QByteArray> inhalte;
    const auto zaehle = [&] {
        if (inhalte.size() != m_namen.size())
            fehler(m_archiv, QStringLiteral("%1 of %2 entries")
                                 .arg(QString::number(inhalte.size()), QString::number(m_namen.size())));
    };
    QList<Archiveintrag> alle;
    if (m_geschrieben) {
        // The parts went once the archive was written: its entries come from the disk, in its order.
        qint64 groesse = 0;
        int fd = -1;
        try {
            fd = io::oeffneLesend(m_archiv, groesse);
        } catch (const IoFehler& e) {
            fehler(m_archiv, e.text());
        }
        const std::unique_ptr<int, void (*)(int*)> zu(&fd, [](int* f) { io::schliesse(*f); });
        Teil(m_archiv,
             std::make_unique<Dateiausschnitt>(
                 [fd](char* data, qint64 n, qint64 pos) { return io::leseBei(fd, data, n, pos); }, 0, groesse))
            .entpacke(m_archiv, inhalte);
        zaehle();
        const QStringList n = namen();
        for (qsizetype i = 0; i < n.size(); ++i)
            alle.append({n.at(i), std::move(inhalte[i])});
        return alle;
    }
    warteAufAlle();
    for (const auto& teil : m_teile) // in the order added
        oeffne(m_archiv, *teil, m_beiseite.get())->entpacke(m_archiv, inhalte);
    zaehle();
    for (qsizetype i : reihenfolge())
        alle.append({m_namen.at(i), inhalte.at(i)});
    return alle;
}

void Archivbau::schreibe() {
    if (m_geschrieben)
        throw std::logic_error("Archivbau::schreibe: the archive is written already");
    if (QFileInfo(m_archiv).isDir())
        fehler(m_archiv, tr3("an seiner Stelle steht ein Verzeichnis", "a directory stands in its place",
                             "un répertoire se trouve à sa place", "a directory stands in its place"));
    if (m_namen.isEmpty()) {
        // libzip makes no file of an archive without entries, and there is nothing to send.
        zip_error_t ze;
        zip_error_init_with_code(&ze, ZIP_ER_DELETED);
        const QString grund = zipText(&ze);
        zip_error_fini(&ze);
        fehler(m_archiv, grund);
    }
    warteAufAlle();
    entferneReste(m_archiv);
    const QList<qsizetype> reihe = reihenfolge();
    if (m_teile.size() == 1 && m_teile.front()->ab < 0 && std::is_sorted(reihe.begin(), reihe.end())) {
        // the one part is the archive
        schreibeArchiv(m_archiv, m_teile.front()->speicher.daten(), m_teile.front()->groesse);
    } else {
        // The parts stay open until the archive that copies from them is closed; every entry is
        // found in its part by the order it was added in.
        std::vector<std::unique_ptr<Teil>> teile;
        std::vector<std::pair<const Teil*, zip_uint64_t>> ort;
        for (const auto& teil : m_teile) {
            teile.push_back(oeffne(m_archiv, *teil, m_beiseite.get()));
            for (zip_int64_t i = 0; i < teile.back()->anzahl(); ++i)
                ort.emplace_back(teile.back().get(), zip_uint64_t(i));
        }
        if (qsizetype(ort.size()) != m_namen.size())
            fehler(
                m_archiv,
                QStringLiteral("%1 of %2 entries").arg(QString::number(ort.size()), QString::number(m_namen.size())));
        // libzip writes the archive straight into the new file; it replaces the old one only
        // once it is complete, and on any failure it goes and the old one stays.
        std::optional<io::NeueDatei> datei;
        try {
            datei.emplace(m_archiv);
        } catch (const IoFehler& e) {
            fehler(m_archiv, e.text());
        }
        Dateiziel ziel(*datei);
        {
            Neuesarchiv a(m_archiv, ziel);
            for (qsizetype i : reihe)
                // Start 0 and length -1: the compressed bytes are copied, not deflated again.
                a.fuegeHinzu(m_namen.at(i),
                             zip_source_zip(a.za(), ort[size_t(i)].first->za(), ort[size_t(i)].second, 0, 0, -1), 0);
            a.schliesse();
        }
        try {
            datei->commit();
        } catch (const IoFehler& e) {
            fehler(m_archiv, e.text());
        }
    }
    m_geschrieben = true;
    // What a later eintraege() needs is in the archive now.
    m_teile.clear();
    m_beiseite.reset();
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
