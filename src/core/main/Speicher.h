// How the C library's allocator keeps and gives back memory, set once when a program starts.
#pragma once

namespace zr {

// glibc raises its trim and mmap thresholds as large blocks are freed, and every thread that
// allocates gets an arena of its own whose free top it keeps; after a transfer of a big club the
// program would hold several megabytes it no longer uses. Fixed thresholds and one arena give
// freed memory back while a run goes. Call before any thread is started; elsewhere it does nothing.
void RichteSpeicherEin();

} // namespace zr
