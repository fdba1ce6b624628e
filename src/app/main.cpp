// KWB-Zoriroda: a swimming club's entries for one competition.
#include "app/Programm.h"
#include "app/Programmstart.h"
#include "core/main/Speicher.h"

#include <QApplication>

int main(int argc, char** argv) {
    zr::RichteSpeicherEin();
    QApplication app(argc, argv);
    // Both names must be set before leseProgrammstart, whose QSettings finds its store by them.
    QApplication::setApplicationName(QStringLiteral("Zoriroda"));
    QApplication::setOrganizationName(QStringLiteral("Zoriroda"));
    const zr::Programmstart start =
        zr::leseProgrammstart(QApplication::applicationFilePath(), QApplication::arguments().mid(1));
    // Declared after app, so the forms are built when QApplication exists and destroyed before it
    // goes.
    zr::Programm programm;
    if (!zr::bereiteStartVor(programm, start))
        return 1;
    return zr::laufeProgramm(programm, start);
}
