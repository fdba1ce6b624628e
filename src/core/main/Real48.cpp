#include "core/main/Real48.h"

#include <cmath>
#include <cstdint>

namespace zr {

double ausReal48(const Real48& r) {
    if (r[0] == 0)
        return 0.0;
    std::uint64_t frac = 0;
    for (int i = 5; i >= 1; --i)
        frac = (frac << 8) | r[size_t(i)];
    const bool negative = (frac >> 39) & 1u;
    frac &= (std::uint64_t(1) << 39) - 1;
    const double mant = 1.0 + std::ldexp(double(frac), -39);
    const double v = std::ldexp(mant, int(r[0]) - 129);
    return negative ? -v : v;
}

Real48 nachReal48(double v) {
    Real48 out{};
    if (v == 0.0 || !std::isfinite(v))
        return out;
    const bool negative = v < 0;
    int exp2 = 0;
    const double m = std::frexp(std::fabs(v), &exp2); // m in [0.5, 1)
    // 40 significant bits: the implied 1 and 39 fraction bits. Exact in a double.
    double scaled = std::ldexp(m, 40);
    double whole = std::nearbyint(scaled); // default rounding mode: ties to even
    if (whole >= std::ldexp(1.0, 40)) {
        whole = std::ldexp(1.0, 39);
        ++exp2;
    }
    int e = exp2 - 1 + 129;
    if (e <= 0)
        return out;
    std::uint64_t bits = std::uint64_t(whole) & ((std::uint64_t(1) << 39) - 1);
    if (e > 255) {
        e = 255;
        bits = (std::uint64_t(1) << 39) - 1;
    }
    if (negative)
        bits |= std::uint64_t(1) << 39;
    out[0] = static_cast<unsigned char>(e);
    for (int i = 1; i <= 5; ++i) {
        out[size_t(i)] = static_cast<unsigned char>(bits & 0xFF);
        bits >>= 8;
    }
    return out;
}

} // namespace zr
