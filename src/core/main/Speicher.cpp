#include "core/main/Speicher.h"

#include <cstdlib> // defines __GLIBC__ where it is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zr {

void RichteSpeicherEin() {
#if defined(__GLIBC__)
    // Blocks above 1 MiB (the big entry files and list pages) are mapped and unmapped whole;
    // a free top of the heap above 128 KiB goes back at once. The deflating threads share the
    // main arena: they allocate little, and an arena of their own would keep what they used.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 10);
    mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace zr
