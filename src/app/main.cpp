// KWB-Zoriroda: a swimming club's entries for one competition.
#include "app/Programm.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zoriroda"));
    QApplication::setOrganizationName(QStringLiteral("Zoriroda"));
    zr::Programm programm;
    return programm.laufe();
}
