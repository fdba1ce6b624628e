// Import of a meet definition into a competition directory: the four organiser files and
// the details written all-or-none; a directory holding a club's entries is archived first.
#pragma once
#include "core/import/Abbildung.h"
#include "core/import/Dateiwechsel.h"
#include "core/import/Definition.h"

#include <QDate>
#include <QStringList>

namespace zr {

struct Importplan {
    QString datei;
    QString verzeichnis;
    Definition definition;
    Veranstaltungsdateien dateien;
    bool hatMeldungen = false;   // swimmers, relay teams or officials are recorded
    QStringList zusammenfassung; // title, sections, events, fees, entry address
};

// True when swimmers, relay teams or officials are recorded in `verzeichnis`: an import there
// archives the old competition first.
bool haeltMeldungen(const QString& verzeichnis);

// Reads and maps the definition; nothing is written. Raises IoFehler when it is refused.
Importplan planeImport(const QString& datei, const QString& verzeichnis);

struct Importergebnis {
    QString archiv;          // where the old competition went; empty when nothing was archived
    QStringList bericht;     // what was carried over and where the old files are, in the user's language
};

// Writes the new competition. With entries present it refuses unless `archivieren` is set;
// then the old competition's files move unchanged into Archiv/<date>-<title>/ and the club,
// its officials (without sections) and its swimmers (without entries) are carried over.
// Raises IoFehler on any failure, with the old competition complete in place.
Importergebnis fuehreImportAus(const Importplan& plan, bool archivieren, Dateisystem& fs = echtesDateisystem(),
                               const QDate& heute = QDate::currentDate());

// "Archiv/2027-04-03-Fruehjahrsschwimmfest" below `verzeichnis`, not yet existing.
QString archivVerzeichnis(const QString& verzeichnis, const QByteArray& titel, const QDate& heute);

} // namespace zr
