#include "app/Programm.h"

namespace zr {

// A build without the transfer dialog: the entry-file button opens nothing.
void verdrahteTransfer(Programm&) {}
void verbindeVersand(Programm&) {}

} // namespace zr
