// The printing step of the transfer: form and list once per copy, each a print job of its own.
#pragma once
#include "core/documents/Zeichengeraet.h"
#include "core/transfer/LaufDaten.h"

namespace zr {

// For k = 1 .. lauf.Kopien: the entry form (k, Kopien), pending messages, the entry list
// (k, Kopien); so the printer receives form, list, form, list, ... An IoFehler ends the
// printing at the job it arose in, with the jobs before it already sent.
void DruckeKopien(Zeichengeraet& dc, const TLaufDaten& lauf);

} // namespace zr
