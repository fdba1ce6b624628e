/*
 * Runs the form and list printing in turn for each copy, so a count of zero or less prints
 * nothing.
 */
#include "core/documents/DruckKopien.h"
#include "core/documents/DruckMeldebogen.h"
#include "core/documents/DruckMeldeliste.h"

namespace zr {

void DruckeKopien(Zeichengeraet& dc, const TLaufDaten& lauf) {
    const int n = lauf.Kopien;
    for (int k = 1; k <= n; ++k) {
        DruckeMeldebogen(dc, lauf, k, n);
        dc.verarbeiteNachrichten();
        DruckeMeldeliste(dc, lauf, k, n);
    }
}

} // namespace zr
