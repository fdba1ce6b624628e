// The zip archive the organiser receives.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zr {

// One file of the archive: its bare name and its bytes.
struct Archiveintrag {
    QString name;
    QByteArray inhalt;
};

// Packs `eintraege` in this order from memory into a new archive `archiv`: deflate at level 6,
// each entry under its bare name, no encryption. An old archive of that name is replaced only
// when the new one is complete and synced to disk; on failure the old one stays as it was,
// nothing new is left behind and IoFehler says what failed. A large set is deflated in parts on
// up to four threads; each entry's compressed bytes are those of one deflate at level 6.
void Packe(const QString& archiv, const QList<Archiveintrag>& eintraege);

// The same for the files `dateien` (full paths), each under its bare file name: each is read
// whole through the file layer (regular files only) and stays where it is. A missing file is
// named.
void Packe(const QString& archiv, const QStringList& dateien);

} // namespace zr
