/*
 * Turns the path of a meet definition into a filled Definition. leseDefinition picks the route
 * from the extension, checks that the path is a regular file of bearable size, reads it whole into
 * memory and hands the bytes to the DSV or the Lenex reader. For the two zipped kinds the bytes
 * first pass through ausZip, which must find exactly one fitting entry and returns its content
 * unpacked. Refusals go through definitionsfehler, which does not return, so the code after a
 * failed check can rely on what was checked. Remarks gathered on the way are appended to those of
 * the reader at the very end.
 */
#include "core/import/Definitionsdatei.h"
#include "core/import/DsvDefinition.h"
#include "core/import/LenexDefinition.h"
#include "core/import/Lesefehler.h"
#include "core/main/Texte.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace zr {
namespace {

// A meet definition is some hundred kilobytes; anything far larger is no definition.
constexpr qint64 kHoechstgroesse = 32 * 1024 * 1024;

QString zipFehler(zip_error_t* e) { return QString::fromLocal8Bit(zip_error_strerror(e)); }

[[noreturn]] void kaputtesZip(const QString& datei, const QString& grund) {
    definitionsfehler(datei, 0,
                      tr3("das Zip-Archiv ist beschädigt (%1).", "the zip archive is damaged (%1).",
                          "l'archive zip est endommagée (%1).")
                          .arg(grund));
}

} // namespace

// Narrower than what leseDefinition takes: files ending in .dsv or .xml are read too, but are not
// among these patterns.
QStringList definitionsMuster() {
    return {QStringLiteral("*.dsv7"), QStringLiteral("*.dsv8"), QStringLiteral("*.dsv8z"), QStringLiteral("*.lef"),
            QStringLiteral("*.lxf")};
}

// The archive is opened straight from memory, and the source is created without handing the buffer
// over, so `bytes` must stay alive and unchanged until the archive is closed.
QByteArray ausZip(const QByteArray& bytes, const QString& endung, const QString& datei, QStringList* hinweise) {
    zip_error_t fehler;
    zip_error_init(&fehler);
    zip_source_t* quelle = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &fehler);
    if (!quelle) {
        // The text belongs to the error object, so it is copied before zip_error_fini releases it.
        const QString t = zipFehler(&fehler);
        zip_error_fini(&fehler);
        kaputtesZip(datei, t);
    }
    // The consistency check makes opening fail on an archive whose directory and entries
    // contradict each other, before any entry is read.
    zip_t* za = zip_open_from_source(quelle, ZIP_RDONLY | ZIP_CHECKCONS, &fehler);
    if (!za) {
        const QString t = zipFehler(&fehler);
        // Only a successful open passes the source on to the archive; after a failed one it still
        // has to be freed here.
        zip_source_free(quelle);
        zip_error_fini(&fehler);
        kaputtesZip(datei, t);
    }
    zip_error_fini(&fehler);
    // Closes the archive on each way out, including the refusals below. zip_discard drops it
    // without writing anything, which suits a read-only source.
    struct Schliesser {
        zip_t* za;
        ~Schliesser() { zip_discard(za); }
    } schliesser{za};

    const zip_int64_t n = zip_get_num_entries(za, 0);
    zip_int64_t gefunden = -1;
    int treffer = 0;
    QStringList andere;
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
        // Names ending in a slash are folders; they neither count as hits nor appear among the
        // skipped files.
        if (name.endsWith(QLatin1Char('/')))
            continue;
        if (name.endsWith(endung, Qt::CaseInsensitive)) {
            ++treffer;
            gefunden = i;
        } else {
            andere << name;
        }
    }
    // With no hit `gefunden` is still -1, and with two it would hold just the last one. Past this
    // check it is a valid index.
    if (treffer != 1)
        definitionsfehler(datei, 0,
                          tr3("das Archiv enthält %1 Dateien \"*%2\", erwartet ist genau eine.",
                              "the archive holds %1 files \"*%2\"; exactly one is expected.",
                              "l'archive contient %1 fichiers \"*%2\" ; un seul est attendu.")
                              .arg(QString::number(treffer), endung));
    if (hinweise && !andere.isEmpty())
        *hinweise << tr3("Weitere Dateien im Archiv wurden übergangen: %1", "Other files in the archive were skipped: %1",
                         "D'autres fichiers de l'archive ont été ignorés : %1")
                         .arg(andere.join(QStringLiteral(", ")));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, zip_uint64_t(gefunden), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        kaputtesZip(datei, QString::fromLocal8Bit(zip_strerror(za)));
    // The declared size is tested before the buffer is allocated, so a small archive cannot ask
    // for a huge block of memory.
    if (st.size > zip_uint64_t(kHoechstgroesse))
        definitionsfehler(datei, 0, tr3("die Datei im Archiv ist zu groß.", "the file in the archive is too large.",
                                        "le fichier de l'archive est trop grand."));
    zip_file_t* zf = zip_fopen_index(za, zip_uint64_t(gefunden), 0);
    if (!zf)
        kaputtesZip(datei, QString::fromLocal8Bit(zip_strerror(za)));
    QByteArray inhalt(qsizetype(st.size), '\0');
    const zip_int64_t gelesen = zip_fread(zf, inhalt.data(), st.size);
    char rest;
    // If an entry declares 100 bytes, the first read must give 100 and this one 0. A result of 1
    // means the entry is longer than declared, -1 that reading failed.
    const zip_int64_t mehr = gelesen >= 0 ? zip_fread(zf, &rest, 1) : -1; // reaches the end: the CRC is checked
    // Taken before zip_fclose, because the message belongs to the open entry.
    const QString grund = QString::fromLocal8Bit(zip_file_strerror(zf));
    zip_fclose(zf);
    if (gelesen != zip_int64_t(st.size) || mehr != 0)
        kaputtesZip(datei, grund);
    return inhalt;
}

Definition leseDefinition(const QString& pfad) {
    const QFileInfo fi(pfad);
    const QString endung = fi.suffix().toLower();
    const bool dsv = endung == u"dsv7" || endung == u"dsv8" || endung == u"dsv";
    const bool dsvZip = endung == u"dsv8z";
    const bool lef = endung == u"lef" || endung == u"xml";
    const bool lxf = endung == u"lxf";
    if (!dsv && !dsvZip && !lef && !lxf)
        definitionsfehler(pfad, 0,
                          tr3("unbekannte Dateiart \".%1\"; gelesen werden .DSV7, .DSV8, .DSV8z, .lef und .lxf.",
                              "unknown kind of file \".%1\"; .DSV7, .DSV8, .DSV8z, .lef and .lxf can be read.",
                              "type de fichier inconnu \".%1\" ; on lit .DSV7, .DSV8, .DSV8z, .lef et .lxf.")
                              .arg(fi.suffix()));
    if (!fi.exists())
        definitionsfehler(pfad, 0, tr3("die Datei gibt es nicht.", "the file does not exist.", "le fichier n'existe pas."));
    if (!fi.isFile())
        definitionsfehler(pfad, 0, tr3("keine gewöhnliche Datei.", "not a regular file.", "pas un fichier ordinaire."));
    if (fi.size() > kHoechstgroesse)
        definitionsfehler(pfad, 0, tr3("die Datei ist zu groß für eine Wettkampfdefinition.",
                                       "the file is too large for a meet definition.",
                                       "le fichier est trop grand pour une définition de compétition."));
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        definitionsfehler(pfad, 0, tr3("Lesen fehlgeschlagen (%1).", "reading failed (%1).", "la lecture a échoué (%1).")
                                       .arg(f.errorString()));
    // Asks for one byte more than allowed: a file of exactly the limit passes, while one that grew
    // since the size check above is still caught.
    const QByteArray bytes = f.read(kHoechstgroesse + 1);
    if (bytes.size() > kHoechstgroesse)
        definitionsfehler(pfad, 0, tr3("die Datei ist zu groß für eine Wettkampfdefinition.",
                                       "the file is too large for a meet definition.",
                                       "le fichier est trop grand pour une définition de compétition."));
    // Kept apart from d.hinweise because the readers return a whole new Definition, and assigning
    // it would wipe out remarks ausZip had already put there.
    QStringList hinweise;
    Definition d;
    if (dsv) {
        d = leseDsvDefinition(bytes, pfad);
    } else if (dsvZip) {
        d = leseDsvDefinition(ausZip(bytes, QStringLiteral(".dsv8"), pfad, &hinweise), pfad);
    } else if (lef) {
        d = leseLenexDefinition(bytes, pfad);
    } else {
        d = leseLenexDefinition(ausZip(bytes, QStringLiteral(".lef"), pfad, &hinweise), pfad);
    }
    // A mere remark, not a refusal: a .dsv7 file whose FORMAT line says 8 has been read as Format
    // 8. Plain .dsv promises no version, so it is not compared.
    if ((endung == u"dsv7" && d.kennung != u"DSV7") || ((endung == u"dsv8" || dsvZip) && d.kennung != u"DSV8"))
        hinweise << tr3("Die Endung \".%1\" passt nicht zum Inhalt (Format %2); gelesen wurde nach dem Inhalt.",
                        "The extension \".%1\" does not match the content (Format %2); the content decided.",
                        "L'extension \".%1\" ne correspond pas au contenu (format %2) ; le contenu a décidé.")
                        .arg(fi.suffix(), d.version);
    d.hinweise << hinweise;
    return d;
}

} // namespace zr
