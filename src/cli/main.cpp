// zoriroda-cli entry point.
#include "cli/Cli.h"
#include "core/main/Speicher.h"
#include "ui/documents/PdfCli.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    zr::RichteSpeicherEin();
    // A GUI application (offscreen) only for --print-pdf; otherwise the tool stays headless.
    const auto app = zr::ErzeugeCliAnwendung(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    zr::cli::Ausgabe io{out, err};
    const int rc = zr::cli::run(app->arguments().mid(1), io);
    out.flush();
    err.flush();
    return rc;
}
