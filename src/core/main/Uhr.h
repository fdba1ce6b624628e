// The millisecond tick count and waiting, replaceable so tests never wait.
#pragma once
#include <QtGlobal>

namespace zr {

class Uhr {
public:
    virtual ~Uhr() = default;
    virtual qint64 ticks() const = 0;   // milliseconds, monotonic
    virtual void schlafe(qint64 ms) = 0; // blocks the calling thread
};

Uhr& systemUhr();
// The clock the program uses; tests put a fake in (nullptr restores the system clock).
Uhr& uhr();
void setzeUhr(Uhr* u);

} // namespace zr
