#include "cli/Cli.h"
namespace zr::cli {
int befehlCompetition(const QStringList&, Ausgabe& io) { io.err << "competition: not available yet\n"; return 2; }
int befehlShow(const QStringList&, Ausgabe& io) { io.err << "show: not available yet\n"; return 2; }
}
