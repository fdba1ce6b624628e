// How the program was started: the folder it works on, where an installed program's own files
// lie, and the start check that packaging tests run.
#pragma once
#include "core/main/Installation.h"

#include <QStringList>
#include <optional>

namespace zr {

class Programm;

struct Programmstart {
    std::optional<Installation> installation; // nothing: started in its program directory
    QString ordner;            // the competition folder of an installed program
    bool startPruefen = false; // --check-start: run the start-up without waiting, then end
};

// Reads the command line (without the program's name). An installed program works on the
// folder given, else the one used last, else ~/Zoriroda.
Programmstart leseProgrammstart(const QString& programmdatei, const QStringList& argumente);

// Prepares the folder and points the main screen at it; false (after telling the user)
// when the folder cannot be used.
bool bereiteStartVor(Programm& p, const Programmstart& s);

// Runs the program: with --check-start, prints the outcome of the start-up and returns 0
// once the main screen shows its flags, 1 when the start-up ended it.
int laufeProgramm(Programm& p, const Programmstart& s);

} // namespace zr
