/*
 * Checks the conversion between double and a six-byte real in both directions, first on fixed byte
 * patterns and then on money amounts in cents. An amount goes from cents to Euro, through
 * nachReal48 and ausReal48, and back to cents by rounding, so a loss shows as a different whole
 * number. The later tests mark where 40 bits of mantissa stop being enough for single cents.
 */
#include "core/main/Real48.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zr;

namespace {
struct Fall {
    double wert;
    Real48 bytes;
};
// The first byte is the exponent, 0x81 standing for 2^0, and the top bit of the last byte is the
// sign. 12.5 is 1.5625 * 2^3: the exponent is 0x84, the leading 1 is not stored, and 0.5625 * 128
// gives 0x48. With the sign bit, -12.5 ends in 0xC8.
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
        // The cast cuts towards zero, so half a cent is added first, away from zero.
        EXPECT_EQ(static_cast<long long>(back * 100.0 + (back >= 0 ? 0.5 : -0.5)), cents) << cents;
    }
}

TEST(Real48, LargestPatternDecodes) {
    const Real48 max = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    EXPECT_GT(ausReal48(max), 1e38);
    EXPECT_EQ(nachReal48(ausReal48(max)), max);
}

namespace {
long long centsVon(double v) { return static_cast<long long>(std::llround(v * 100.0)); }
// Below 2^33 Euro the 40-bit mantissa holds steps finer than half a cent, so every cent
// amount comes back as itself; 8589934591,99 is the largest such amount.
constexpr long long kGroessteCent = 858993459199LL;
} // namespace

TEST(Real48, CentAmountsAtTheLimitOfAFeeFile) {
    const struct {
        long long cents;
        Real48 bytes;
    } faelle[] = {
        {1, {0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23}},
        {450, {0x83, 0, 0, 0, 0, 0x10}},
        {-450, {0x83, 0, 0, 0, 0, 0x90}},
        {9999999, {0x91, 0x52, 0xB8, 0xFE, 0x4F, 0x43}},
        {kGroessteCent, {0xA1, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {kGroessteCent + 1, {0xA2, 0, 0, 0, 0, 0}},
    };
    // The two limit rows are neighbours: at 2^33 the mantissa is used up and the exponent moves
    // from 0xA1 to 0xA2.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.cents);
        const double v = double(f.cents) / 100.0;
        EXPECT_EQ(nachReal48(v), f.bytes);
        EXPECT_EQ(centsVon(ausReal48(f.bytes)), f.cents);
    }
}

TEST(Real48, EveryCentUpToTheLimitSurvivesAndBeyondItSomeDoNot) {
    int falschUnten = 0;
    for (long long c = kGroessteCent - 999; c <= kGroessteCent; ++c)
        falschUnten += centsVon(ausReal48(nachReal48(double(c) / 100.0))) != c;
    EXPECT_EQ(falschUnten, 0);
    int falschOben = 0;
    // From 2^33 Euro on, one step is 1/64 Euro. The 100 cent amounts of one Euro share 64 steps,
    // so some must collide.
    for (long long c = kGroessteCent + 1; c <= kGroessteCent + 100; ++c)
        falschOben += centsVon(ausReal48(nachReal48(double(c) / 100.0))) != c;
    EXPECT_GT(falschOben, 0);
}

TEST(Real48, ZeroPatternsWithJunkInTheMantissaAreZero) {
    // Exponent byte 0 means 0 whatever the other bytes hold.
    EXPECT_EQ(ausReal48({0, 0x12, 0x34, 0x56, 0x78, 0x9A}), 0.0);
    // Negative zero loses its sign, so zero is written as one pattern only.
    EXPECT_EQ(nachReal48(-0.0), (Real48{0, 0, 0, 0, 0, 0}));
}
