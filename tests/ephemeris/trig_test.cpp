// The trig kernels of the chart against long double references (each worst error is
// printed in units in the last place), their lane forms against the single forms, and
// Floor against std::floor, bit for bit.

#include "ephemeris/trig.h"

#include "ephemeris/angles.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>

namespace zv {
namespace {

using Function = double (*)(double);
using Reference = long double (*)(long double);

double KernelSin(double x) {
    return trig::Sin(x);
}
double KernelCos(double x) {
    return trig::Cos(x);
}
double KernelTan(double x) {
    return trig::Tan(x);
}
double KernelAtan(double x) {
    return trig::Atan(x);
}
long double RefSin(long double x) {
    return sinl(x);
}
long double RefCos(long double x) {
    return cosl(x);
}
long double RefTan(long double x) {
    return tanl(x);
}
long double RefAtan(long double x) {
    return atanl(x);
}

// Error of v in units in the last place of the correctly rounded value.
double UlpError(double v, long double reference) {
    const double rounded = static_cast<double>(reference);
    const double ulp = std::nextafter(std::fabs(rounded), INFINITY) - std::fabs(rounded);
    return static_cast<double>(std::fabs(static_cast<long double>(v) - reference) / ulp);
}

bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

struct Sweep {
    const char* name;
    Function kernel;
    Function library;
    Reference reference;
    double lo, hi;  // uniform in [lo, hi], or with logarithmic, |x| = e^u for u in [lo, hi]
    bool logarithmic;
    int count;
};

// The ranges the chart uses: orbit angles and cusps within a turn or two, the Moon's
// unreduced arguments up to about 4e4 radians from 1800 to 2200, and the whole range of
// the reduction; atan takes any ratio.
TEST(TrigKernels, WithinOneUlpOverMillionsOfArguments) {
    const double limit = trig::kReducibleLimit;
    const Sweep sweeps[] = {
        {"sin", KernelSin, ::sin, RefSin, -8, 8, false, 1000000},
        {"sin", KernelSin, ::sin, RefSin, -4e4, 4e4, false, 500000},
        {"sin", KernelSin, ::sin, RefSin, -limit, limit, false, 500000},
        {"cos", KernelCos, ::cos, RefCos, -8, 8, false, 1000000},
        {"cos", KernelCos, ::cos, RefCos, -4e4, 4e4, false, 500000},
        {"cos", KernelCos, ::cos, RefCos, -limit, limit, false, 500000},
        {"tan", KernelTan, ::tan, RefTan, -8, 8, false, 1000000},
        {"tan", KernelTan, ::tan, RefTan, -limit, limit, false, 1000000},
        {"atan", KernelAtan, ::atan, RefAtan, -4, 4, false, 1000000},
        {"atan", KernelAtan, ::atan, RefAtan, -30, 30, true, 1000000},
    };
    std::mt19937_64 random(20240521);
    for (const Sweep& s : sweeps) {
        SCOPED_TRACE(::testing::Message() << s.name << " on [" << s.lo << ", " << s.hi << "]");
        std::uniform_real_distribution<double> uniform(s.lo, s.hi);
        double worst = 0, worstLibrary = 0, worstAt = 0;
        int differ = 0;
        for (int i = 0; i < s.count; ++i) {
            double x = uniform(random);
            if (s.logarithmic) x = std::copysign(std::exp(x), i % 2 ? 1.0 : -1.0);
            const double v = s.kernel(x);
            const long double reference = s.reference(x);
            const double error = UlpError(v, reference);
            if (error > worst) {
                worst = error;
                worstAt = x;
            }
            worstLibrary = std::max(worstLibrary, UlpError(s.library(x), reference));
            differ += !SameBits(v, s.library(x));
        }
        std::printf(
            "%-4s [%g, %g]%s: worst %.3f ulp at %.17g (library %.3f ulp), %d of %d differ\n",
            s.name, s.lo, s.hi, s.logarithmic ? " (logarithmic)" : "", worst, worstAt, worstLibrary,
            differ, s.count);
        EXPECT_LE(worst, 1.0) << "at " << worstAt;
    }
}

// Arguments within a few units in the last place of a multiple of pi/2 lose most of their
// bits to cancellation and need the second and third pieces of pi/2.
TEST(TrigKernels, WithinOneUlpNextToMultiplesOfHalfPi) {
    double worst = 0;
    for (int k = -500000; k <= 500000; k += 7) {
        double x = k * (M_PI / 2);
        for (int step = 0; step < 4; ++step) x = std::nextafter(x, -INFINITY);
        for (int step = 0; step < 9; ++step, x = std::nextafter(x, INFINITY)) {
            worst = std::max(worst, UlpError(trig::Sin(x), sinl(x)));
            worst = std::max(worst, UlpError(trig::Cos(x), cosl(x)));
            worst = std::max(worst, UlpError(trig::Tan(x), tanl(x)));
        }
    }
    std::printf("next to multiples of pi/2: worst %.3f ulp\n", worst);
    EXPECT_LE(worst, 1.0);
}

TEST(TrigKernels, SpecialArguments) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Function f : {KernelSin, KernelCos, KernelTan, KernelAtan}) {
        EXPECT_TRUE(std::isnan(f(nan)));
    }
    for (const double x : {inf, -inf}) {
        EXPECT_TRUE(std::isnan(trig::Sin(x)));
        EXPECT_TRUE(std::isnan(trig::Cos(x)));
        EXPECT_TRUE(std::isnan(trig::Tan(x)));
        EXPECT_EQ(trig::Atan(x), std::copysign(M_PI / 2, x));
    }
    // Signed zeros come back as they went in; cos 0 is 1.
    for (const double zero : {0.0, -0.0}) {
        EXPECT_TRUE(SameBits(trig::Sin(zero), zero));
        EXPECT_TRUE(SameBits(trig::Tan(zero), zero));
        EXPECT_TRUE(SameBits(trig::Atan(zero), zero));
        EXPECT_EQ(trig::Cos(zero), 1.0);
    }
    // Beyond the reduction, the library's own values.
    for (const double x : {1e6, -3e7, 1e300, std::nextafter(trig::kReducibleLimit, inf)}) {
        EXPECT_TRUE(SameBits(trig::Sin(x), std::sin(x))) << x;
        EXPECT_TRUE(SameBits(trig::Cos(x), std::cos(x))) << x;
        EXPECT_TRUE(SameBits(trig::Tan(x), std::tan(x))) << x;
    }
    EXPECT_EQ(trig::Atan(1e300), M_PI / 2);
    EXPECT_EQ(trig::Atan(-1e20), -M_PI / 2);
    EXPECT_EQ(trig::Atan(1.0), M_PI / 4);
}

template <std::size_t N>
void ExpectLaneFormsEqualSingleForms(const std::array<double, N>& x) {
    std::array<double, N> s, c, sc, cc, t, a, f, n;
    trig::Sin(x, s);
    trig::Cos(x, c);
    trig::SinCos(x, sc, cc);
    trig::Tan(x, t);
    trig::Atan(x, a);
    trig::Floor(x, f);
    Normalize360(x, n);
    for (std::size_t i = 0; i < N; ++i) {
        SCOPED_TRACE(::testing::Message() << "x = " << x[i] << " of " << N);
        double s1, c1;
        trig::SinCos(x[i], s1, c1);
        EXPECT_TRUE(SameBits(s[i], trig::Sin(x[i])) && SameBits(sc[i], s1));
        EXPECT_TRUE(SameBits(c[i], trig::Cos(x[i])) && SameBits(cc[i], c1));
        EXPECT_TRUE(SameBits(s1, trig::Sin(x[i])) && SameBits(c1, trig::Cos(x[i])));
        EXPECT_TRUE(SameBits(t[i], trig::Tan(x[i])));
        EXPECT_TRUE(SameBits(a[i], trig::Atan(x[i])));
        EXPECT_TRUE(SameBits(f[i], trig::Floor(x[i])));
        EXPECT_TRUE(SameBits(n[i], Normalize360(x[i])));
    }
}

// The array forms (and Normalize360's) take two elements at a time in vector lanes, and
// single elements (odd sizes, and pairs with an argument the lanes leave to the single
// forms) one by one.
TEST(TrigKernels, ArrayFormsEqualTheSingleFormsBitForBit) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> turn(-7, 7), moon(-4e4, 4e4), ratio(-3, 3);
    std::uniform_int_distribution<int> quarter(-400000, 400000);
    for (int round = 0; round < 20000; ++round) {
        std::array<double, 36> x;
        for (double& v : x)
            v = round % 3 == 0 ? turn(random) : (round % 3 == 1 ? moon(random) : ratio(random));
        ExpectLaneFormsEqualSingleForms(x);
        if (::testing::Test::HasFailure()) return;
    }
    const double inf = std::numeric_limits<double>::infinity();
    const std::array<double, 13> odd = {0.0,
                                        -0.0,
                                        1e-300,
                                        0.6744,
                                        -0.6744,
                                        M_PI / 4,
                                        2.4375,
                                        1e20,
                                        -inf,
                                        2e6,
                                        M_PI,
                                        M_PI / 2,
                                        quarter(random) * (M_PI / 2)};
    ExpectLaneFormsEqualSingleForms(odd);
    const std::array<double, 2> withNaN = {std::numeric_limits<double>::quiet_NaN(), 1.0};
    ExpectLaneFormsEqualSingleForms(withNaN);
    ExpectLaneFormsEqualSingleForms(std::array<double, 1>{0.5});
}

TEST(Floor, BitForBitTheLibraryFloor) {
    const double inf = std::numeric_limits<double>::infinity();
    const double specials[] = {
        0.0,    -0.0,    0.5,     -0.5,   1.0,     -1.0,         2.5,
        -2.5,   1e-310,  -1e-310, 0x1p52, -0x1p52, 0x1p52 - 0.5, -(0x1p52 - 0.5),
        0x1p63, -0x1p63, 1e300,   -1e300, inf,     -inf};
    for (const double x : specials) EXPECT_TRUE(SameBits(trig::Floor(x), std::floor(x))) << x;
    EXPECT_TRUE(std::isnan(trig::Floor(std::numeric_limits<double>::quiet_NaN())));
    // Every exponent, by random bit patterns, and the values the chart divides by 360.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> chart(-1e6, 1e6);
    for (int i = 0; i < 1000000; ++i) {
        for (const double x : {std::bit_cast<double>(random()), chart(random)}) {
            if (std::isnan(x)) continue;
            ASSERT_TRUE(SameBits(trig::Floor(x), std::floor(x))) << x;
        }
    }
}

}  // namespace
}  // namespace zv
