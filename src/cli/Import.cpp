// `competition import`: the organiser's files and the details from a meet definition.
#include "cli/Cli.h"
#include "core/import/Einlesen.h"

#include <QDir>

namespace zr::cli {

// Plans the import, prints the plan, and carries it out only if no entries are in the way or
// --archive-old was given. Returns 2 for wrong arguments, 1 when existing entries stop it, 0 after
// the import.
int befehlImport(const QStringList& args, Ausgabe& io) {
    QString datei, ziel;
    bool archivieren = false;
    for (const QString& a : args) {
        // The flag may stand anywhere. The first free argument is the definition file, the second
        // the directory; a third one or an unknown option ends in the error branch.
        if (a == QLatin1String("--archive-old"))
            archivieren = true;
        else if (!a.startsWith(QLatin1String("--")) && datei.isEmpty())
            datei = a;
        else if (!a.startsWith(QLatin1String("--")) && ziel.isEmpty())
            ziel = a;
        else {
            io.err << "competition import: unexpected argument \"" << a << "\"\n";
            io.err << "usage: zoriroda-cli competition import FILE DIR [--archive-old]\n";
            return 2;
        }
    }
    if (datei.isEmpty() || ziel.isEmpty()) {
        io.err << "usage: zoriroda-cli competition import FILE DIR [--archive-old]\n";
        return 2;
    }
    // Everything is read and mapped, and what cannot be held is said, before anything is written.
    const Importplan plan = planeImport(datei, ziel);
    for (const QString& z : plan.zusammenfassung)
        io.out << z << "\n";
    if (!plan.dateien.hinweise.isEmpty()) {
        io.out << "Notes on reading:\n";
        for (const QString& h : plan.dateien.hinweise)
            io.out << "  " << h << "\n";
    }
    if (plan.dateien.verluste.isEmpty()) {
        io.out << "Our files hold everything of the definition that matters for the entries.\n";
    } else {
        io.out << "What our files cannot hold:\n";
        for (const QString& v : plan.dateien.verluste)
            io.out << "  " << v << "\n";
    }
    // This check comes after the output on purpose of order: the plan and its losses are shown
    // even when the import is refused, and fuehreImportAus is not reached.
    if (plan.hatMeldungen && !archivieren) {
        io.err << QDir::toNativeSeparators(ziel)
               << ": the directory already holds a club's entries; nothing was written. "
                  "With --archive-old the old competition moves into Archiv/ and the club, its officials and "
                  "swimmers are carried over.\n";
        return 1;
    }
    // Takes the plan as shown above, so what is carried out is what was printed. The flag is
    // passed on even if the directory holds no entries.
    const Importergebnis erg = fuehreImportAus(plan, archivieren);
    for (const QString& b : erg.bericht)
        io.out << b << "\n";
    return 0;
}

} // namespace zr::cli
