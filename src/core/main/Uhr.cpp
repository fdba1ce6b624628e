/*
 * Hands out one replaceable clock, falling back to a monotonic one that starts counting when first
 * asked for.
 */
#include "core/main/Uhr.h"

#include <QElapsedTimer>
#include <QThread>

namespace zr {
namespace {
class SystemUhr final : public Uhr {
public:
    SystemUhr() { m_t.start(); }
    qint64 ticks() const override { return m_t.elapsed(); }
    void schlafe(qint64 ms) override {
        if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
    }

private:
    QElapsedTimer m_t;
};
Uhr* g_uhr = nullptr;
} // namespace

Uhr& systemUhr() {
    static SystemUhr u;
    return u;
}
Uhr& uhr() { return g_uhr ? *g_uhr : systemUhr(); }
// Only the pointer is kept, so the clock must outlive its use.
void setzeUhr(Uhr* u) { g_uhr = u; }

} // namespace zr
