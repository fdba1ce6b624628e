// zoriroda-cli changes / log: what changed since the last submission, and every submission.
#include "cli/Cli.h"
#include "core/check/Aenderungen.h"
#include "core/check/Einreichung.h"
#include "core/main/Global.h"

#include <QDir>
#include <QFileInfo>

namespace zr::cli {
namespace {

// DIR and an optional --language D|E|F (English when not given); empty on success.
QString lies(const QStringList& args, const char* befehl, QString& dir) {
    char sprache = 'E';
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--language")) {
            // A missing value becomes an empty string, which the next check refuses like a wrong
            // letter. Lower case is accepted: "d" counts as D.
            const QString s = i + 1 < args.size() ? args.at(++i).toUpper() : QString();
            if (s != QLatin1String("D") && s != QLatin1String("E") && s != QLatin1String("F"))
                return QStringLiteral("%1: --language takes D, E or F").arg(QString::fromLatin1(befehl));
            sprache = s.at(0).toLatin1();
        } else if (dir.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            dir = a;
        } else {
            return QStringLiteral("%1: unexpected argument %2").arg(QString::fromLatin1(befehl), a);
        }
    }
    if (dir.isEmpty())
        return QStringLiteral("usage: zoriroda-cli %1 DIR [--language D|E|F]").arg(QString::fromLatin1(befehl));
    if (!QFileInfo(dir).isDir())
        return QStringLiteral("%1: %2 is no directory").arg(QString::fromLatin1(befehl), dir);
    // Set only after every check has passed, so a refused call leaves the shared Global alone. The
    // commands then call EinreichungsLogPfad() without a directory, so lies has to come first.
    G().setzeProgrammverzeichnis(QDir::toNativeSeparators(QFileInfo(dir).absoluteFilePath()));
    G().Sprache = sprache;
    return {};
}

QString wann(const Einreichung& e) { return e.zeit.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")); }

// Adds up the starts of swimmers and relay teams alike: two swimmers with 3 and 2 starts and a
// team with 1 give 6.
int anzahlStarts(const Meldestand& m) {
    int n = 0;
    for (const StandSchwimmer& s : m.schwimmer)
        n += int(s.starts.size());
    for (const StandStaffel& s : m.staffeln)
        n += int(s.starts.size());
    return n;
}

} // namespace

// Prints the lines of the comparison with the last submission. Wrong arguments return 2.
int befehlChanges(const QStringList& args, Ausgabe& io) {
    QString dir;
    if (const QString f = lies(args, "changes", dir); !f.isEmpty()) {
        io.err << f << "\n";
        return 2;
    }
    const std::optional<SeitEinreichung> s = AenderungenSeitEinreichung();
    // Having no submission yet is no failure: the note goes to the error stream, but the exit code
    // stays 0.
    if (!s) {
        io.err << "no submission recorded in " << EinreichungsLogPfad() << "\n";
        return 0;
    }
    for (const QString& z : s->zeilen())
        io.out << z << "\n";
    return 0;
}

// Prints every entry that could be read, then the damage found in the log on the error stream.
// Damage turns the exit code to 1 even though the readable entries were shown.
int befehlLog(const QStringList& args, Ausgabe& io) {
    QString dir;
    if (const QString f = lies(args, "log", dir); !f.isEmpty()) {
        io.err << f << "\n";
        return 2;
    }
    const Einreichungen log = LeseEinreichungen(EinreichungsLogPfad());
    for (const Einreichung& e : log.eintraege) {
        io.out << wann(e) << "  " << e.archiv << "\n";
        io.out << "  sha256:     " << e.sha256 << "\n";
        io.out << "  recipients: " << e.empfaenger.join(QStringLiteral(", ")) << "\n";
        for (const QString& a : e.antworten)
            io.out << "  answer:     " << a << "\n";
        // With an empty quelle the entry's hinweis is printed in place of the counts from its
        // stand.
        if (e.quelle.isEmpty())
            io.out << "  entries:    " << e.hinweis << "\n";
        else
            io.out << "  entries:    " << e.stand.schwimmer.size() << " swimmers, " << e.stand.staffeln.size()
                   << " relay teams, " << anzahlStarts(e.stand) << " starts, " << e.stand.kampfrichter.size()
                   << " officials\n";
    }
    for (const QString& s : log.schaeden)
        io.err << s << "\n";
    // Said only when the log gave neither entries nor damage; a log with nothing but damage has
    // already been reported above.
    if (log.eintraege.isEmpty() && log.schaeden.isEmpty())
        io.err << "no submission recorded in " << EinreichungsLogPfad() << "\n";
    return log.schaeden.isEmpty() ? 0 : 1;
}

} // namespace zr::cli
