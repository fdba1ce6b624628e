/*
 * Keeps one program-wide maker of PDF targets in a function-local static, which exists from its
 * first use on.
 */
#include "core/documents/DruckZiel.h"

namespace zr {
namespace {
PdfDruckerFabrik& fabrik() {
    static PdfDruckerFabrik f;
    return f;
}
} // namespace

void setzePdfDruckerFabrik(PdfDruckerFabrik f) { fabrik() = std::move(f); }

std::unique_ptr<Zeichengeraet> ErzeugePdfDrucker(const QString& verzeichnis) {
    return fabrik() ? fabrik()(verzeichnis) : nullptr;
}

} // namespace zr
