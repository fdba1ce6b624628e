// Helpers of the import tests: the hand-made definitions and zips built on the spot.
#pragma once
#include "support/TestSupport.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <stdexcept>

#include <zip.h>

namespace zr::test {

// zip_close gives up the archive's own reference to its source, which is why zipMit below holds a
// second one: the finished bytes can then still be read from memory, without a file on disk.
inline QString importDaten(const QString& name) { return sourceDir() + QStringLiteral("/tests/data/import/") + name; }

// A zip archive holding the given (name, content) files.
inline QByteArray zipMit(const QList<QPair<QString, QByteArray>>& dateien) {
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* ziel = zip_source_buffer_create(nullptr, 0, 0, &e);
    zip_source_keep(ziel);
    zip_t* za = zip_open_from_source(ziel, ZIP_TRUNCATE, &e);
    if (!za)
        throw std::runtime_error("zip_open_from_source");
    // libzip gets only a pointer to each content, does not free it (last argument 0) and reads it
    // in zip_close. The list keeps a share of each byte array until then; when the list grows, the
    // bytes themselves stay where they are.
    QList<QByteArray> halten = {};
    for (const auto& [name, inhalt] : dateien) {
        halten << inhalt;
        zip_source_t* s = zip_source_buffer(za, halten.last().constData(), zip_uint64_t(halten.last().size()), 0);
        if (zip_file_add(za, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) < 0)
            throw std::runtime_error("zip_file_add");
    }
    if (zip_close(za) != 0)
        throw std::runtime_error("zip_close");
    QByteArray out;
    zip_stat_t st;
    if (zip_source_stat(ziel, &st) == 0 && zip_source_open(ziel) == 0) {
        out.resize(qsizetype(st.size));
        zip_source_read(ziel, out.data(), st.size);
        zip_source_close(ziel);
    }
    zip_source_free(ziel);
    zip_error_fini(&e);
    return out;
}

} // namespace zr::test
