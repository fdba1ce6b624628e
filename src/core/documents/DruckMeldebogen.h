// The printed entry form: one page at fixed positions, the content of the RTF entry form.
#pragma once
#include "core/documents/Zeichengeraet.h"
#include "core/transfer/LaufDaten.h"

namespace zr {

// Prints copy `Kopie` of `Kopien` as one print job titled "Meldebogen  (Kopie/Kopien)".
// Reads m_Verein.dat records 0 and 1, Veranst.Tit and WkTitel.dat through the shared
// bindings before the job begins, so that a failing file (IoFehler) prints nothing.
void DruckeMeldebogen(Zeichengeraet& dc, const TLaufDaten& lauf, int Kopie, int Kopien);

} // namespace zr
