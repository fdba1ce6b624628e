// zoriroda-cli: commands over a competition directory, runnable in-process by the tests.
#pragma once
#include <QStringList>
#include <QTextStream>

namespace zr::cli {

struct Ausgabe {
    QTextStream& out;
    QTextStream& err;
};

// Each command takes the arguments after its name and returns the exit code.
using Befehl = int (*)(const QStringList& args, Ausgabe& io);

struct BefehlEintrag {
    const char* name;
    const char* synopsis;
    Befehl run;
};

// The commands; each is defined in a file of its own.
int befehlCompetition(const QStringList& args, Ausgabe& io);
int befehlImport(const QStringList& args, Ausgabe& io); // competition import
int befehlShow(const QStringList& args, Ausgabe& io);
int befehlSend(const QStringList& args, Ausgabe& io);
int befehlTransfer(const QStringList& args, Ausgabe& io);
int befehlChanges(const QStringList& args, Ausgabe& io);
int befehlLog(const QStringList& args, Ausgabe& io);
// "competition details", a sub-command of its own file.
int competitionDetails(const QStringList& args, Ausgabe& io);

// Runs one command line (without the program name).
int run(const QStringList& args, Ausgabe& io);

} // namespace zr::cli
