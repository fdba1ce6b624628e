/*
 * Looks up the first argument in a table of commands and runs the matching function with the rest,
 * turning exceptions into a message on io.err and exit code 1. The same table feeds the usage
 * text, so a new row shows up in both.
 */
#include "cli/Cli.h"
#include "core/main/Fehler.h"
#include "core/main/Global.h"

#include <exception>

namespace zr::cli {
namespace {
// One row per command: name, synopsis, function.
const BefehlEintrag kBefehle[] = {
    {"competition", "competition create --from FILE.json DIR | competition import FILE DIR [--archive-old] | competition details DIR [--town T] [--nation N] [--course 25|50|...] [--timing T] [--direct-debit yes|no]", befehlCompetition},
    {"show", "show DIR [--json]", befehlShow},
    {"send", "send DIR [--archive FILE] [--host H] [--port P] [--security starttls|smtps|none] [--user U]", befehlSend},
    {"transfer", "transfer DIR --language D|E|F --declare [--formats 5,7,8,lenex] [--stop-at-notes]", befehlTransfer},
    {"changes", "changes DIR [--language D|E|F]", befehlChanges},
    {"log", "log DIR", befehlLog},
};

void usage(QTextStream& s) {
    s << "usage: zoriroda-cli COMMAND ...\n";
    for (const BefehlEintrag& b : kBefehle)
        s << "  zoriroda-cli " << b.synopsis << "\n";
}
} // namespace

int run(const QStringList& args, Ausgabe& io) {
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        // Help that was asked for is a result and goes to io.out with code 0; an empty command
        // line is a mistake and gets the same text on io.err with code 2.
        usage(args.isEmpty() ? io.err : io.out);
        return args.isEmpty() ? 2 : 0;
    }
    for (const BefehlEintrag& b : kBefehle) {
        if (args.first() == QLatin1String(b.name)) {
            // A replacement of a directory's files that a crash cut off is put right when
            // the command binds it; the user is told which way.
            G().meldeWechsel = [&io](const QString& bericht) { io.err << bericht << "\n"; };
            // The destructor clears the handler on every way out. The handler refers to the
            // caller's io, which may be gone by the next call in the same process.
            const struct Ende {
                ~Ende() { G().meldeWechsel = nullptr; }
            } ende;
            try {
                return b.run(args.mid(1), io);
            } catch (const IoFehler& e) {
                io.err << e.text() << "\n";
                return 1;
            } catch (const std::exception& e) {
                io.err << QString::fromUtf8(e.what()) << "\n";
                return 1;
            }
        }
    }
    io.err << "unknown command: " << args.first() << "\n";
    usage(io.err);
    return 2;
}

} // namespace zr::cli
