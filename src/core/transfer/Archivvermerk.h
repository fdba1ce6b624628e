// Which archive the last successful transfer wrote, and from which data: the tool sends that
// archive and no other, and only while the data is still what the archive was made from.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zr {

// In the program directory; the archive it names lies in Export.
inline constexpr const char* kArchivvermerkDatei = "Archiv.txt";

// SHA-256 (hex) over the names and contents of the files a transfer reads from the program
// directory; a missing file counts as missing, so creating or deleting one changes it too.
QByteArray Datenstand();

// After a successful transfer: the archive (a file in Export), its SHA-256 and Datenstand().
// Written whole through a temporary file. Raises IoFehler naming the file.
void SchreibeArchivvermerk(const QString& archiv);

struct Versandarchiv {
    QString archiv;    // full path; empty when there is nothing fit to send
    QString grund;     // why not, in the user's language
    QDateTime zeit;    // when the transfer wrote it (local time)
};
// The archive the last successful transfer of the current data wrote, unchanged since.
Versandarchiv VersandfertigesArchiv();

} // namespace zr
