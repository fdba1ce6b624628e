// File names in the program directory, found without regard to case.
#pragma once
#include <QString>

namespace zr {

// The path of an existing file whose last component matches `path` without regard
// to case; `path` itself when it exists as written or nothing matches. Two or more
// such files raise IoFehler naming them all.
QString loeseAuf(const QString& path);

// Programmverzeichnis + separator + name, resolved as above.
QString datenPfad(const QString& name);

// Joins a directory and a name with the platform's separator.
QString verbinde(const QString& dir, const QString& name);

// Replaces `to` by `from` in one rename and makes the rename durable.
// The old file stays complete until the new one has taken its place.
void ersetzeDatei(const QString& from, const QString& to);

// Writes a whole file through a temporary file, synced and renamed over the old one; on any
// failure the old file stays and the error names it. A link or FIFO in its place is refused.
void schreibeAtomar(const QString& path, const QByteArray& bytes);

} // namespace zr
