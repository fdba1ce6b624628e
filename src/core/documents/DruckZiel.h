// The PDF print target of the command-line tool: the core cannot paint, so a program that
// links a painting surface installs the maker here, and the tool asks for it.
#pragma once
#include "core/documents/Zeichengeraet.h"

#include <QString>
#include <functional>
#include <memory>

namespace zr {

// Makes a target that writes each print job as verzeichnis/job-NN.pdf and the titles to
// verzeichnis/jobs.txt.
using PdfDruckerFabrik = std::function<std::unique_ptr<Zeichengeraet>(const QString& verzeichnis)>;

void setzePdfDruckerFabrik(PdfDruckerFabrik fabrik);
// nullptr when no maker is installed (a build or program without PDF output).
std::unique_ptr<Zeichengeraet> ErzeugePdfDrucker(const QString& verzeichnis);

} // namespace zr
