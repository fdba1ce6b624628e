/*
 * Picks the application object from the raw arguments and registers a factory through which the
 * print code obtains a PdfAuftraege as a plain Zeichengeraet.
 */
#include "ui/documents/PdfCli.h"
#include "core/documents/DruckZiel.h"
#include "ui/documents/PdfAuftraege.h"

#include <QGuiApplication>
#include <cstring>

namespace zr {

void InstallierePdfDrucker() {
    setzePdfDruckerFabrik([](const QString& verzeichnis) -> std::unique_ptr<Zeichengeraet> {
        return std::make_unique<PdfAuftraege>(verzeichnis);
    });
}

std::unique_ptr<QCoreApplication> ErzeugeCliAnwendung(int& argc, char** argv) {
    bool pdf = false;
    for (int i = 1; i < argc; ++i)
        pdf = pdf || std::strcmp(argv[i], "--print-pdf") == 0;
    if (!pdf)
        return std::make_unique<QCoreApplication>(argc, argv);
    // The tool never shows a window; fonts and painting need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication reads the platform variable during construction, so it has to be set before
    // this.
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    InstallierePdfDrucker();
    return app;
}

} // namespace zr
