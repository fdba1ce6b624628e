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

#include <cerrno>
#include <cstring>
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

// The archive is built in memory and reaches the disk in one checked write.
QByteArray baueArchiv(const QString& archiv, const QList<Archiveintrag>& eintraege) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* puffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
    if (!puffer) {
        const QString t = zipText(&ze);
        zip_error_fini(&ze);
        fehler(archiv, t);
    }
    zip_source_keep(puffer); // stays ours after zip_close, to read the archive back
    zip_t* za = zip_open_from_source(puffer, ZIP_TRUNCATE, &ze);
    if (!za) {
        const QString t = zipText(&ze);
        zip_error_fini(&ze);
        zip_source_free(puffer);
        zip_source_free(puffer);
        fehler(archiv, t);
    }
    zip_error_fini(&ze);
    const auto abbruch = [&](const QString& grund) {
        zip_discard(za);
        zip_source_free(puffer);
        fehler(archiv, grund);
    };
    for (const Archiveintrag& e : eintraege) {
        // The bytes stay the caller's until zip_close has compressed them.
        zip_source_t* src = zip_source_buffer(za, e.inhalt.constData(), zip_uint64_t(e.inhalt.size()), 0);
        if (!src)
            abbruch(QStringLiteral("%1: %2").arg(e.name, QString::fromLocal8Bit(zip_strerror(za))));
        const QByteArray name = e.name.toUtf8();
        const zip_int64_t idx = zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(src);
            abbruch(QStringLiteral("%1: %2").arg(e.name, QString::fromLocal8Bit(zip_strerror(za))));
        }
        if (zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_DEFLATE, Kompression) < 0)
            abbruch(QString::fromLocal8Bit(zip_strerror(za)));
    }
    if (zip_close(za) < 0)
        abbruch(QString::fromLocal8Bit(zip_strerror(za)));

    QByteArray bytes;
    const auto lesefehler = [&] {
        const QString t = zipText(zip_source_error(puffer));
        zip_source_free(puffer);
        fehler(archiv, t);
    };
    if (zip_source_open(puffer) < 0)
        lesefehler();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(puffer, &st) < 0 || !(st.valid & ZIP_STAT_SIZE)) {
        zip_source_close(puffer);
        lesefehler();
    }
    bytes.resize(qsizetype(st.size));
    if (zip_source_read(puffer, bytes.data(), st.size) != zip_int64_t(st.size)) {
        zip_source_close(puffer);
        lesefehler();
    }
    zip_source_close(puffer);
    zip_source_free(puffer);
    return bytes;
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
