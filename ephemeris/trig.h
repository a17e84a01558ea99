#pragma once
// Trigonometric kernels for the chart computation: sin, cos, tan and atan accurate to
// within one unit in the last place, without the library calls, one at a time or two at
// a time in the processor's vector lanes; and a floor that is bit for bit std::floor (a
// library call on baseline x86-64).
//
// sin, cos and tan reduce their argument to [-pi/4, pi/4] by subtracting a whole number
// of quarter turns in three 33-bit pieces (Cody and Waite), keeping the reduced value as
// a head and a tail, then evaluate minimax polynomials; atan maps its argument onto a
// small interval around 0, 0.5, 1, 1.5 or infinity. The polynomial coefficients are the
// classic published ones of the freely licensed fdlibm kernels. Arguments beyond
// kReducibleLimit (far beyond anything a chart from year 1 to 9999 needs, except the
// Moon's terms near the calendar's ends), infinities and NaN go to the standard library.
//
// The lane forms take exactly the steps of the scalar ones, so each lane's result is bit
// for bit the scalar result. The vector types are the compilers' own (GCC and Clang):
// SSE2 on baseline x86-64, NEON or plain code elsewhere.

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace zv::trig {

// Largest |x| that the quarter-turn reduction takes: 2^19 quarter turns, so that the
// whole number of quarter turns times a 33-bit piece of pi/2 is exact.
inline constexpr double kReducibleLimit = 0x1.921fbp+19;  // about 823550

// Largest whole number not above x, equal to std::floor(x) for every double (signed
// zeros, infinities and NaN included).
inline double Floor(double x) {
    if (!(std::fabs(x) < 0x1p52)) return x;  // already whole, infinite or NaN
    // Cut towards zero, then one less when that went up (x negative and not whole). The
    // one comes from a table: a branch on the sign of x would often be mispredicted.
    static constexpr double kStep[2] = {0, 1};
    const double t = static_cast<double>(static_cast<std::int64_t>(x));
    return std::copysign(t - kStep[t > x], x);
}

// Two doubles side by side, and a mask of the same size: all ones in a lane where true.
typedef double Lanes __attribute__((vector_size(16)));
typedef std::int64_t LaneMask __attribute__((vector_size(16)));
inline constexpr std::size_t kLanes = sizeof(Lanes) / sizeof(double);

namespace detail {

inline constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
inline constexpr double kRoundShift = 0x1.8p52;  // adding and subtracting it rounds to whole
// pi/2 = kHalfPi1 + kHalfPi2 + kHalfPi3 + ..., each piece 33 bits; each tail is the rest of
// pi/2 after the pieces before it, rounded to a double.
inline constexpr double kHalfPi1 = 0x1.921fb544p+0;
inline constexpr double kHalfPi1Tail = 0x1.0b4611a626331p-34;
inline constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
inline constexpr double kHalfPi2Tail = 0x1.3198a2e037073p-69;
inline constexpr double kHalfPi3 = 0x1.3198a2ep-69;
inline constexpr double kHalfPi3Tail = 0x1.b839a252049c1p-104;
inline constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
inline constexpr double kQuarterPiTail = 0x1.1a62633145c07p-55;

// A reduced value below this fraction of |x| has lost so much to cancellation that the
// next piece of pi/2 is needed. The first piece leaves head + tail good to 2^-86 |x|
// (85 bits of the classic analysis), so above 2^-24 |x| they are good to 2^-62 of
// themselves; the second piece makes that 2^-118 |x|, and the third is taken below 2^-49.
inline constexpr double kCancellation = 0x1p-24;
inline constexpr double kDeepCancellation = 0x1p-49;

// The kernels' constants as T: doubles for the single forms, vectors with the same value
// in every lane for the lane forms. The lanes' copy is defined in trig.cpp, out of the
// compiler's sight here: a vector constant that it can see, it rebuilds from a double at
// every use (one shuffle more each time on SSE2, some twenty in a sine), where a load
// from memory is all it takes.
// clang-format off
struct K {
    enum : std::size_t {
        S1, S2, S3, S4, S5, S6,                                   // sin
        C1, C2, C3, C4, C5, C6,                                   // cos
        T0, T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12,    // tan
        A0, A1, A2, A3, A4, A5, A6, A7, A8, A9, A10,              // atan
        Half, One, Two, MinusOne,
        TwoOverPi, RoundShift, HalfPi1, HalfPi1Tail, Cancellation, ReducibleLimit,
        QuarterPi, QuarterPiTail, TanTurn,  // tan turns about pi/4 above TanTurn
        AtanBound1, AtanBound2, AtanBound3, AtanBound4, AtanLimit,  // the intervals of atan,
        AtanBase1, AtanBase2, AtanBase3, AtanBase4,                 // their bases as in
        AtanTail1, AtanTail2, AtanTail3, AtanTail4,                 // kAtanIntervals
        FloorLimit,   // 2^31: the lanes' floor goes through 32-bit whole numbers
        TurnDegrees,  // 360
        SignBit, MagnitudeBits, HighWord,  // bit masks: the sign, all but it, the top half
        Count
    };
};
// clang-format on
template <class T>
using Constants = std::array<T, K::Count>;

inline constexpr Constants<double> kConstants = [] {
    Constants<double> c{};
    c[K::S1] = -1.66666666666666324348e-01;
    c[K::S2] = 8.33333333332248946124e-03;
    c[K::S3] = -1.98412698298579493134e-04;
    c[K::S4] = 2.75573137070700676789e-06;
    c[K::S5] = -2.50507602534068634195e-08;
    c[K::S6] = 1.58969099521155010221e-10;
    c[K::C1] = 4.16666666666666019037e-02;
    c[K::C2] = -1.38888888888741095749e-03;
    c[K::C3] = 2.48015872894767294178e-05;
    c[K::C4] = -2.75573143513906633035e-07;
    c[K::C5] = 2.08757232129817482790e-09;
    c[K::C6] = -1.13596475577881948265e-11;
    c[K::T0] = 3.33333333333334091986e-01;
    c[K::T1] = 1.33333333333201242699e-01;
    c[K::T2] = 5.39682539762260521377e-02;
    c[K::T3] = 2.18694882948595424599e-02;
    c[K::T4] = 8.86323982359930005737e-03;
    c[K::T5] = 3.59207910759131235356e-03;
    c[K::T6] = 1.45620945432529025516e-03;
    c[K::T7] = 5.88041240820264096874e-04;
    c[K::T8] = 2.46463134818469906812e-04;
    c[K::T9] = 7.81794442939557092300e-05;
    c[K::T10] = 7.14072491382608190305e-05;
    c[K::T11] = -1.85586374855275456654e-05;
    c[K::T12] = 2.59073051863633712884e-05;
    c[K::A0] = 3.33333333333329318027e-01;
    c[K::A1] = -1.99999999998764832476e-01;
    c[K::A2] = 1.42857142725034663711e-01;
    c[K::A3] = -1.11111104054623557880e-01;
    c[K::A4] = 9.09088713343650656196e-02;
    c[K::A5] = -7.69187620504482999495e-02;
    c[K::A6] = 6.66107313738753120669e-02;
    c[K::A7] = -5.83357013379057348645e-02;
    c[K::A8] = 4.97687799461593236017e-02;
    c[K::A9] = -3.65315727442169155270e-02;
    c[K::A10] = 1.62858201153657823623e-02;
    c[K::Half] = 0.5;
    c[K::One] = 1;
    c[K::Two] = 2;
    c[K::MinusOne] = -1;
    c[K::TwoOverPi] = kTwoOverPi;
    c[K::RoundShift] = kRoundShift;
    c[K::HalfPi1] = kHalfPi1;
    c[K::HalfPi1Tail] = kHalfPi1Tail;
    c[K::Cancellation] = kCancellation;
    c[K::ReducibleLimit] = kReducibleLimit;
    c[K::QuarterPi] = kQuarterPi;
    c[K::QuarterPiTail] = kQuarterPiTail;
    c[K::TanTurn] = 0x1.59428p-1;  // 0.6744
    c[K::AtanBound1] = 0.4375;
    c[K::AtanBound2] = 0.6875;
    c[K::AtanBound3] = 1.1875;
    c[K::AtanBound4] = 2.4375;
    c[K::AtanLimit] = 0x1p66;                // atan is pi/2 to the last place above
    c[K::AtanBase1] = 0x1.dac670561bb4fp-2;  // atan(0.5)
    c[K::AtanTail1] = 0x1.a2b7f222f65e2p-56;
    c[K::AtanBase2] = 0x1.921fb54442d18p-1;  // atan(1)
    c[K::AtanTail2] = 0x1.1a62633145c07p-55;
    c[K::AtanBase3] = 0x1.f730bd281f69bp-1;  // atan(1.5)
    c[K::AtanTail3] = 0x1.007887af0cbbdp-56;
    c[K::AtanBase4] = 0x1.921fb54442d18p+0;  // atan(infinity)
    c[K::AtanTail4] = 0x1.1a62633145c07p-54;
    c[K::FloorLimit] = 0x1p31;
    c[K::TurnDegrees] = 360;
    c[K::SignBit] = -0.0;
    c[K::MagnitudeBits] = std::bit_cast<double>(~std::bit_cast<std::uint64_t>(-0.0));
    c[K::HighWord] = std::bit_cast<double>(0xffffffff00000000ull);
    return c;
}();

extern const Constants<Lanes> kLaneConstants;

template <class T>
[[gnu::always_inline]] inline const Constants<T>& ConstantsFor() {
    if constexpr (std::is_same_v<T, double>) {
        return kConstants;
    } else {
        return kLaneConstants;
    }
}

// x = Quarters * pi/2 + Head + Tail with |Head + Tail| <= pi/4 (a hair more at ties).
struct Reduced {
    int Quarters;
    double Head, Tail;
};

// The reduction for |x| <= kReducibleLimit.
inline Reduced ReduceQuarterTurns(double x) {
    const double fn = (x * kTwoOverPi + kRoundShift) - kRoundShift;
    double r = x - fn * kHalfPi1;  // exact
    double w = fn * kHalfPi1Tail;
    double head = r - w;
    const double ax = std::fabs(x);
    if (std::fabs(head) < ax * kCancellation) {
        double t = r;
        w = fn * kHalfPi2;
        r = t - w;
        w = fn * kHalfPi2Tail - ((t - r) - w);
        head = r - w;
        if (std::fabs(head) < ax * kDeepCancellation) {
            t = r;
            w = fn * kHalfPi3;
            r = t - w;
            w = fn * kHalfPi3Tail - ((t - r) - w);
            head = r - w;
        }
    }
    return {static_cast<int>(fn), head, (r - head) - w};
}

// The kernels below take T = double or Lanes and do the same operations on either.

// sin(x + y) for |x + y| <= pi/4, y a tail far below the last place of x. The polynomial
// goes by Estrin's scheme (pairs of terms, then pairs of pairs), a shorter chain of
// dependent steps than Horner's.
template <class T>
[[gnu::always_inline]] inline T SinKernel(T x, T y) {
    const Constants<T>& k = ConstantsFor<T>();
    const T z = x * x;
    const T z2 = z * z;
    const T v = z * x;
    const T r = (k[K::S2] + z * k[K::S3]) + z2 * ((k[K::S4] + z * k[K::S5]) + z2 * k[K::S6]);
    return x - ((z * (k[K::Half] * y - v * r) - y) - v * k[K::S1]);
}

// cos(x + y) for |x + y| <= pi/4. 1 - x^2/2 is formed with its rounding error kept.
template <class T>
[[gnu::always_inline]] inline T CosKernel(T x, T y) {
    const Constants<T>& k = ConstantsFor<T>();
    const T z = x * x;
    const T z2 = z * z;
    const T r = z * (((k[K::C1] + z * k[K::C2]) + z2 * (k[K::C3] + z * k[K::C4])) +
                     (z2 * z2) * (k[K::C5] + z * k[K::C6]));
    const T hz = k[K::Half] * z;
    const T w = k[K::One] - hz;
    return w + (((k[K::One] - w) - hz) + (z * r - x * y));
}

// The tan polynomial: for |x + y| <= 0.6744 (or x + y after the turn about pi/4 below),
// tan(x + y) = x + r. Returns r.
template <class T>
[[gnu::always_inline]] inline T TanRest(T x, T y) {
    const Constants<T>& k = ConstantsFor<T>();
    const T z = x * x;
    const T w = z * z;
    const T w2 = w * w;
    const T w4 = w2 * w2;
    // The odd and the even powers of w apart, each by Estrin's scheme.
    const T odd = ((k[K::T1] + w * k[K::T3]) + w2 * (k[K::T5] + w * k[K::T7])) +
                  w4 * (k[K::T9] + w * k[K::T11]);
    const T even = z * (((k[K::T2] + w * k[K::T4]) + w2 * (k[K::T6] + w * k[K::T8])) +
                        w4 * ((k[K::T10] + w * k[K::T12])));
    const T s = z * x;
    const T r = y + z * (s * (odd + even) + y);
    return r + k[K::T0] * s;
}

// atan(t) - t for |t| <= 0.4375 as t * sum of A[k] t^(2k+2), by Estrin's scheme.
template <class T>
[[gnu::always_inline]] inline T AtanSum(T t) {
    const Constants<T>& k = ConstantsFor<T>();
    const T z = t * t;
    const T z2 = z * z;
    const T z4 = z2 * z2;
    const T z8 = z4 * z4;
    const T p0123 = (k[K::A0] + z * k[K::A1]) + z2 * (k[K::A2] + z * k[K::A3]);
    const T p4567 = (k[K::A4] + z * k[K::A5]) + z2 * (k[K::A6] + z * k[K::A7]);
    const T p8910 = (k[K::A8] + z * k[K::A9]) + z2 * k[K::A10];
    return z * ((p0123 + z4 * p4567) + z8 * p8910);
}

// The intervals of atan: k = 0 below 7/16, then around 0.5, 1, 1.5 and infinity. The
// moved argument is (p |x| - q) / (r + s |x|), and atan |x| = base + atan(moved).
struct AtanInterval {
    double p, q, r, s, base, baseTail;
};
inline constexpr AtanInterval kAtanIntervals[] = {
    {1, 0, 1, 0, 0, 0},
    {1, 0.5, 1, 0.5, 0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},  // atan(0.5)
    {1, 1, 1, 1, 0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},      // atan(1)
    {1, 1.5, 1, 1.5, 0x1.f730bd281f69bp-1, 0x1.007887af0cbbdp-56},  // atan(1.5)
    {0, 1, 0, 1, 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},      // atan(infinity)
};
inline constexpr double kAtanLimit = 0x1p66;  // atan is pi/2 to the last place above

// The value for quarter q of sin, given sin and cos of the reduced argument: s, c, -s, -c
// for q = 0, 1, 2, 3 (mod 4). Chosen with bit masks: the quarter is as good as random, so
// a branch would be mispredicted half the time.
inline double PickQuarter(double s, double c, int q) {
    const std::uint64_t swap = std::uint64_t{0} - static_cast<std::uint64_t>(q & 1);
    const std::uint64_t bits =
        (std::bit_cast<std::uint64_t>(s) & ~swap) | (std::bit_cast<std::uint64_t>(c) & swap);
    return std::bit_cast<double>(bits ^ (static_cast<std::uint64_t>(q & 2) << 62));
}

inline double ClearLowWord(double x) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) & 0xffffffff00000000ull);
}

// tan(x + y) for |x + y| <= pi/4, or -1 / tan(x + y) when inverse. Above 0.6744 the
// argument is turned about pi/4 (tan(pi/4 - u) = (1 - tan u) / (1 + tan u)) so that the
// polynomial only sees small values.
inline double TanKernel(double x, double y, bool inverse) {
    const bool turned = std::fabs(x) >= kConstants[K::TanTurn];  // 0.6744
    double sign = 1;
    if (turned) {
        if (x < 0) {
            x = -x;
            y = -y;
            sign = -1;
        }
        x = (kQuarterPi - x) + (kQuarterPiTail - y);
        y = 0;
    }
    const double r = TanRest(x, y);
    const double t = x + r;
    if (turned) {
        const double v = inverse ? -1.0 : 1.0;
        return sign * (v - 2.0 * (x - (t * t / (t + v) - r)));
    }
    if (!inverse) return t;
    // -1/t without losing the tail r: split t and its reciprocal into high halves.
    const double th = ClearLowWord(t);
    const double tail = r - (th - x);  // th + tail = x + r
    const double inv = -1.0 / t;
    const double ih = ClearLowWord(inv);
    const double e = 1.0 + ih * th;
    return ih + inv * (e + ih * tail);
}

}  // namespace detail

inline double Sin(double x) {
    if (!(std::fabs(x) <= kReducibleLimit)) return std::sin(x);
    const detail::Reduced r = detail::ReduceQuarterTurns(x);
    return detail::PickQuarter(detail::SinKernel(r.Head, r.Tail), detail::CosKernel(r.Head, r.Tail),
                               r.Quarters);
}

inline double Cos(double x) {
    if (!(std::fabs(x) <= kReducibleLimit)) return std::cos(x);
    const detail::Reduced r = detail::ReduceQuarterTurns(x);
    return detail::PickQuarter(detail::SinKernel(r.Head, r.Tail), detail::CosKernel(r.Head, r.Tail),
                               r.Quarters + 1);
}

// sin and cos of one angle, sharing the reduction.
inline void SinCos(double x, double& sine, double& cosine) {
    if (!(std::fabs(x) <= kReducibleLimit)) {
        sine = std::sin(x);
        cosine = std::cos(x);
        return;
    }
    const detail::Reduced r = detail::ReduceQuarterTurns(x);
    const double s = detail::SinKernel(r.Head, r.Tail);
    const double c = detail::CosKernel(r.Head, r.Tail);
    sine = detail::PickQuarter(s, c, r.Quarters);
    cosine = detail::PickQuarter(s, c, r.Quarters + 1);
}

inline double Tan(double x) {
    if (!(std::fabs(x) <= kReducibleLimit)) return std::tan(x);
    if (x == 0) return x;  // the polynomial would turn -0 into +0
    const detail::Reduced r = detail::ReduceQuarterTurns(x);
    return detail::TanKernel(r.Head, r.Tail, (r.Quarters & 1) != 0);
}

// atan(x): |x| is moved next to 0, 0.5, 1, 1.5 or infinity, where atan is known to double
// double precision, and the rest comes from an odd polynomial in the moved value. The
// interval is a table look-up, so it costs no branch.
inline double Atan(double x) {
    const double ax = std::fabs(x);
    if (!(ax <= detail::kAtanLimit)) return std::atan(x);  // NaN too
    const int k = (ax >= 0.4375) + (ax >= 0.6875) + (ax >= 1.1875) + (ax >= 2.4375);
    const detail::AtanInterval& in = detail::kAtanIntervals[k];
    const double t = (in.p * ax - in.q) / (in.r + in.s * ax);
    const double result = in.base - ((t * detail::AtanSum(t) - in.baseTail) - t);
    return std::copysign(result, x);
}

namespace detail {

inline LaneMask Bits(Lanes x) {
    return reinterpret_cast<LaneMask>(x);
}
inline Lanes FromBits(LaneMask m) {
    return reinterpret_cast<Lanes>(m);
}
inline Lanes Abs(Lanes x) {
    return FromBits(Bits(x) & Bits(kLaneConstants[K::MagnitudeBits]));
}
// a where the mask is set, else b.
inline Lanes Select(LaneMask m, Lanes a, Lanes b) {
    return FromBits((m & Bits(a)) | (~m & Bits(b)));
}
// -x where the mask is set, else x.
inline Lanes NegateWhere(LaneMask m, Lanes x) {
    return FromBits(Bits(x) ^ (m & Bits(kLaneConstants[K::SignBit])));
}
// The magnitude of a and the sign of b.
inline Lanes CopySign(Lanes a, Lanes b) {
    const Constants<Lanes>& k = kLaneConstants;
    return FromBits((Bits(a) & Bits(k[K::MagnitudeBits])) | (Bits(b) & Bits(k[K::SignBit])));
}
inline bool AnyOf(LaneMask m) {
    std::int64_t any = 0;
    for (std::size_t i = 0; i < kLanes; ++i) any |= m[i];
    return any != 0;
}

// The reduction of ReduceQuarterTurns in lanes; false when some lane needs more than the
// first piece of pi/2, or is beyond kReducibleLimit, or NaN.
struct ReducedLanes {
    LaneMask quarters;  // the whole number of quarter turns, in its low bits
    Lanes head, tail;
};
[[gnu::always_inline]] inline bool ReduceLanes(Lanes x, ReducedLanes& out) {
    const Constants<Lanes>& k = kLaneConstants;
    const Lanes ax = Abs(x);
    // Before the shift is taken off again, the whole number sits in the low bits of the
    // mantissa.
    const Lanes shifted = x * k[K::TwoOverPi] + k[K::RoundShift];
    out.quarters = Bits(shifted);
    const Lanes fn = shifted - k[K::RoundShift];
    const Lanes r = x - fn * k[K::HalfPi1];
    const Lanes w = fn * k[K::HalfPi1Tail];
    out.head = r - w;
    if (AnyOf(~(ax <= k[K::ReducibleLimit]) | (Abs(out.head) < ax * k[K::Cancellation])))
        return false;
    out.tail = (r - out.head) - w;
    return true;
}

// All ones in the lanes with an odd number of quarter turns.
inline LaneMask OddQuarters(LaneMask quarters) {
    return -(quarters & 1);
}

// The sign bit in the lanes whose quarter turns are 2 or 3 (mod 4).
inline LaneMask HalfTurnSign(LaneMask quarters) {
    return (quarters & 2) << 62;
}

// sin and cos of each lane; false when some lane needs the scalar path.
[[gnu::always_inline]] inline bool SinCosLanes(Lanes x, Lanes& sine, Lanes& cosine) {
    ReducedLanes r;
    if (!ReduceLanes(x, r)) return false;
    const Lanes s = SinKernel(r.head, r.tail);
    const Lanes c = CosKernel(r.head, r.tail);
    const LaneMask odd = OddQuarters(r.quarters);
    sine = FromBits(Bits(Select(odd, c, s)) ^ HalfTurnSign(r.quarters));        // s, c, -s, -c
    cosine = FromBits(Bits(Select(odd, s, c)) ^ HalfTurnSign(r.quarters + 1));  // c, -s, -c, s
    return true;
}

// tan of each lane, TanKernel's three ways computed in every lane and the right one taken.
[[gnu::always_inline]] inline bool TanLanes(Lanes x, Lanes& tangent) {
    const Constants<Lanes>& k = kLaneConstants;
    ReducedLanes red;
    if (!ReduceLanes(x, red)) return false;
    const LaneMask inverse = OddQuarters(red.quarters);
    const LaneMask turned = Abs(red.head) >= k[K::TanTurn];
    const LaneMask flip = turned & (red.head < 0);
    const Lanes hx = NegateWhere(flip, red.head);
    const Lanes hy = NegateWhere(flip, red.tail);
    const Lanes x1 = Select(turned, (k[K::QuarterPi] - hx) + (k[K::QuarterPiTail] - hy), hx);
    const Lanes y1 = Select(turned, Lanes{}, hy);
    const Lanes r = TanRest(x1, y1);
    const Lanes t = x1 + r;
    // Turned: (v - 2 (x - (t^2 / (t + v) - r))), negated back where the argument was.
    const Lanes v = Select(inverse, k[K::MinusOne], k[K::One]);
    const Lanes fromTurn = NegateWhere(flip, v - k[K::Two] * (x1 - (t * t / (t + v) - r)));
    // Not turned, inverse: -1/t with the tail kept.
    const LaneMask highWord = Bits(k[K::HighWord]);
    const Lanes th = FromBits(Bits(t) & highWord);
    const Lanes tail = r - (th - x1);
    const Lanes inv = k[K::MinusOne] / t;
    const Lanes ih = FromBits(Bits(inv) & highWord);
    const Lanes fromInverse = ih + inv * ((k[K::One] + ih * th) + ih * tail);
    tangent = Select(turned, fromTurn, Select(inverse, fromInverse, Select(x == 0, x, t)));
    return true;
}

// atan of each lane; false when some lane is beyond kAtanLimit or NaN. The intervals'
// values come from the comparisons alone: p = r is 1, and 0 about infinity; q = s is
// 0, 0.5, 1, 1.5 and then 1, a sum of halves; the base is picked by the one interval
// whose lower bound is passed and whose upper bound is not.
[[gnu::always_inline]] inline bool AtanLanes(Lanes x, Lanes& angle) {
    const Constants<Lanes>& k = kLaneConstants;
    const Lanes ax = Abs(x);
    if (AnyOf(~(ax <= k[K::AtanLimit]))) return false;
    const LaneMask m1 = ax >= k[K::AtanBound1], m2 = ax >= k[K::AtanBound2],
                   m3 = ax >= k[K::AtanBound3], m4 = ax >= k[K::AtanBound4];
    const LaneMask half = Bits(k[K::Half]);
    const Lanes p = FromBits(~m4 & Bits(k[K::One]));
    const Lanes q =
        ((FromBits(m1 & half) + FromBits(m2 & half)) + FromBits(m3 & half)) - FromBits(m4 & half);
    const LaneMask in1 = m1 & ~m2, in2 = m2 & ~m3, in3 = m3 & ~m4;
    const auto pick = [&](std::size_t first) {  // K::AtanBase1 or K::AtanTail1
        return FromBits((in1 & Bits(k[first])) | (in2 & Bits(k[first + 1])) |
                        (in3 & Bits(k[first + 2])) | (m4 & Bits(k[first + 3])));
    };
    const Lanes t = (p * ax - q) / (p + q * ax);
    angle = CopySign(pick(K::AtanBase1) - ((t * AtanSum(t) - pick(K::AtanTail1)) - t), x);
    return true;
}

// Floor of each lane, bit for bit Floor; false when some lane is 2^31 or more in size, or
// NaN. The whole part comes from the lanes' conversion to 32-bit integers.
typedef std::int32_t LaneWholes __attribute__((vector_size(sizeof(Lanes) / 2)));
[[gnu::always_inline]] inline bool FloorLanes(Lanes x, Lanes& whole) {
    const Constants<Lanes>& k = kLaneConstants;
    if (AnyOf(~(Abs(x) < k[K::FloorLimit]))) return false;
    const Lanes t = __builtin_convertvector(__builtin_convertvector(x, LaneWholes), Lanes);
    whole = CopySign(t - FromBits((t > x) & Bits(k[K::One])), x);
    return true;
}

inline Lanes Load(const double* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store(Lanes v, double* p) {
    std::memcpy(p, &v, sizeof v);
}

// f for each element of x: by lanes where lanes(x, out) succeeds, else one by one.
template <std::size_t N, class LanesF, class ScalarF>
[[gnu::always_inline]] inline void ForEach(const std::array<double, N>& x,
                                           std::array<double, N>& out, LanesF lanes,
                                           ScalarF scalar) {
    std::size_t i = 0;
    for (; i + kLanes <= N; i += kLanes) {
        Lanes v;
        if (lanes(Load(&x[i]), v)) {
            Store(v, &out[i]);
        } else {
            for (std::size_t k = i; k < i + kLanes; ++k) out[k] = scalar(x[k]);
        }
    }
    for (; i < N; ++i) out[i] = scalar(x[i]);
}

}  // namespace detail

// The functions above for each element of an array, two at a time; element by element
// equal to the single forms.
template <std::size_t N>
void Sin(const std::array<double, N>& x, std::array<double, N>& sine) {
    detail::ForEach(
        x, sine,
        [](Lanes v, Lanes& out) {
            Lanes c;
            return detail::SinCosLanes(v, out, c);
        },
        [](double v) { return Sin(v); });
}

template <std::size_t N>
void Cos(const std::array<double, N>& x, std::array<double, N>& cosine) {
    detail::ForEach(
        x, cosine,
        [](Lanes v, Lanes& out) {
            Lanes s;
            return detail::SinCosLanes(v, s, out);
        },
        [](double v) { return Cos(v); });
}

template <std::size_t N>
void SinCos(const std::array<double, N>& x, std::array<double, N>& sine,
            std::array<double, N>& cosine) {
    std::size_t i = 0;
    for (; i + kLanes <= N; i += kLanes) {
        Lanes s, c;
        if (detail::SinCosLanes(detail::Load(&x[i]), s, c)) {
            detail::Store(s, &sine[i]);
            detail::Store(c, &cosine[i]);
        } else {
            for (std::size_t k = i; k < i + kLanes; ++k) SinCos(x[k], sine[k], cosine[k]);
        }
    }
    for (; i < N; ++i) SinCos(x[i], sine[i], cosine[i]);
}

template <std::size_t N>
void Floor(const std::array<double, N>& x, std::array<double, N>& whole) {
    detail::ForEach(x, whole, detail::FloorLanes, [](double v) { return Floor(v); });
}

template <std::size_t N>
void Tan(const std::array<double, N>& x, std::array<double, N>& tangent) {
    detail::ForEach(x, tangent, detail::TanLanes, [](double v) { return Tan(v); });
}

template <std::size_t N>
void Atan(const std::array<double, N>& x, std::array<double, N>& angle) {
    detail::ForEach(x, angle, detail::AtanLanes, [](double v) { return Atan(v); });
}

// The two sets of functions that the chart can be computed with: the kernels above, and
// the standard library's as the reference that the tests hold the kernels to.
struct Kernels {
    static double Sin(double x) { return trig::Sin(x); }
    static double Cos(double x) { return trig::Cos(x); }
    static void SinCos(double x, double& s, double& c) { trig::SinCos(x, s, c); }
    static double Tan(double x) { return trig::Tan(x); }
    static double Atan(double x) { return trig::Atan(x); }
    template <std::size_t N>
    using Array = std::array<double, N>;
    template <std::size_t N>
    static void Sin(const Array<N>& x, Array<N>& s) {
        trig::Sin(x, s);
    }
    template <std::size_t N>
    static void Cos(const Array<N>& x, Array<N>& c) {
        trig::Cos(x, c);
    }
    template <std::size_t N>
    static void SinCos(const Array<N>& x, Array<N>& s, Array<N>& c) {
        trig::SinCos(x, s, c);
    }
    template <std::size_t N>
    static void Tan(const Array<N>& x, Array<N>& t) {
        trig::Tan(x, t);
    }
    template <std::size_t N>
    static void Atan(const Array<N>& x, Array<N>& a) {
        trig::Atan(x, a);
    }
};

struct Library {
    static double Sin(double x) { return std::sin(x); }
    static double Cos(double x) { return std::cos(x); }
    static void SinCos(double x, double& s, double& c) {
        s = std::sin(x);
        c = std::cos(x);
    }
    static double Tan(double x) { return std::tan(x); }
    static double Atan(double x) { return std::atan(x); }
    template <std::size_t N>
    using Array = std::array<double, N>;
    template <std::size_t N>
    static void Sin(const Array<N>& x, Array<N>& s) {
        for (std::size_t i = 0; i < N; ++i) s[i] = std::sin(x[i]);
    }
    template <std::size_t N>
    static void Cos(const Array<N>& x, Array<N>& c) {
        for (std::size_t i = 0; i < N; ++i) c[i] = std::cos(x[i]);
    }
    template <std::size_t N>
    static void SinCos(const Array<N>& x, Array<N>& s, Array<N>& c) {
        for (std::size_t i = 0; i < N; ++i) SinCos(x[i], s[i], c[i]);
    }
    template <std::size_t N>
    static void Tan(const Array<N>& x, Array<N>& t) {
        for (std::size_t i = 0; i < N; ++i) t[i] = std::tan(x[i]);
    }
    template <std::size_t N>
    static void Atan(const Array<N>& x, Array<N>& a) {
        for (std::size_t i = 0; i < N; ++i) a[i] = std::atan(x[i]);
    }
};

}  // namespace zv::trig
