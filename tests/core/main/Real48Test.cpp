#include "core/main/Real48.h"

#include <gtest/gtest.h>

using namespace zr;

namespace {
struct Fall {
    double wert;
    Real48 bytes;
};
const Fall kFaelle[] = {
    {0.0, {0, 0, 0, 0, 0, 0}},
    {1.0, {0x81, 0, 0, 0, 0, 0}},
    {4.5, {0x83, 0, 0, 0, 0, 0x10}},
    {12.5, {0x84, 0, 0, 0, 0, 0x48}},
    {25.0, {0x85, 0, 0, 0, 0, 0x48}},
    {-2.0, {0x82, 0, 0, 0, 0, 0x80}},
    {-12.5, {0x84, 0, 0, 0, 0, 0xC8}},
    {0.5, {0x80, 0, 0, 0, 0, 0}},
};
} // namespace

TEST(Real48, KnownBytePatternsBothWays) {
    for (const Fall& f : kFaelle) {
        EXPECT_EQ(ausReal48(f.bytes), f.wert) << f.wert;
        EXPECT_EQ(nachReal48(f.wert), f.bytes) << f.wert;
    }
}

TEST(Real48, CentAmountsRoundTripToTheSameCents) {
    // Every amount up to 999999,99 Euro keeps its cents through the 40-bit mantissa.
    for (long long cents : {1LL, 5LL, 10LL, 99LL, 1234LL, 99999999LL, 9999999999LL, 1099511627775LL}) {
        const double v = double(cents) / 100.0;
        const double back = ausReal48(nachReal48(v));
        EXPECT_EQ(static_cast<long long>(back * 100.0 + (back >= 0 ? 0.5 : -0.5)), cents) << cents;
    }
}

TEST(Real48, LargestPatternDecodes) {
    const Real48 max = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    EXPECT_GT(ausReal48(max), 1e38);
    EXPECT_EQ(nachReal48(ausReal48(max)), max);
}
