#include "core/transfer/Packen.h"
#include "core/main/Fehler.h"
#include "core/main/Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace zr {
namespace {

constexpr quint32 Kompression = 6;

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

[[noreturn]] void fehler(const QString& archiv, const QString& grund) {
    throw IoFehler(tr3("Archiv \"%1\": Packen fehlgeschlagen (%2).", "Archive \"%1\": packing failed (%2).",
                       "Archive \"%1\" : la compression a échoué (%2).", "Archive \"%1\": packing failed (%2).")
                       .arg(native(archiv), grund));
}

QString zipText(zip_error_t* e) { return QString::fromLocal8Bit(zip_error_strerror(e)); }

} // namespace

void Packe(const QString& archiv, const QStringList& dateien) {
    // Name a missing file plainly instead of libzip's generic read error at the end.
    for (const QString& d : dateien)
        if (!QFileInfo(d).isFile())
            fehler(archiv, tr3("die Datei \"%1\" fehlt", "the file \"%1\" is missing",
                               "le fichier \"%1\" manque", "the file \"%1\" is missing")
                               .arg(native(d)));

    int code = 0;
    const QByteArray ziel = QFile::encodeName(archiv);
    zip_t* za = zip_open(ziel.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        const QString t = zipText(&e);
        zip_error_fini(&e);
        fehler(archiv, t);
    }
    const auto abbruch = [&](const QString& grund) {
        zip_discard(za); // writes nothing, leaves an old archive as it was
        fehler(archiv, grund);
    };
    for (const QString& d : dateien) {
        const QByteArray pfad = QFile::encodeName(d);
        zip_source_t* src = zip_source_file(za, pfad.constData(), 0, -1);
        if (!src)
            abbruch(QStringLiteral("%1: %2").arg(native(d), QString::fromLocal8Bit(zip_strerror(za))));
        const QByteArray name = QFileInfo(d).fileName().toUtf8();
        const zip_int64_t idx = zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(src);
            abbruch(QStringLiteral("%1: %2").arg(native(d), QString::fromLocal8Bit(zip_strerror(za))));
        }
        if (zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_DEFLATE, Kompression) < 0)
            abbruch(QString::fromLocal8Bit(zip_strerror(za)));
    }
    if (zip_close(za) < 0) {
        const QString t = QString::fromLocal8Bit(zip_strerror(za));
        abbruch(t);
    }
}

} // namespace zr
