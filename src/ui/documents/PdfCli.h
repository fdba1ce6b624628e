// The command-line tool's application object: a GUI application on the offscreen platform
// only when it is asked to print to PDF, so that it otherwise needs nothing of the GUI.
#pragma once
#include <QCoreApplication>
#include <memory>

namespace zr {

// With "--print-pdf" among the arguments: QGuiApplication on the offscreen platform, and
// the PDF print target installed (setzePdfDruckerFabrik); otherwise QCoreApplication.
std::unique_ptr<QCoreApplication> ErzeugeCliAnwendung(int& argc, char** argv);

// Installs PdfAuftraege as the PDF print target (needs a QGuiApplication).
void InstallierePdfDrucker();

} // namespace zr
