#include "ephemeris/chart.h"

#include <cmath>
#include <cstddef>

#include "ephemeris/angles.h"
#include "ephemeris/chart_reference.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/trig.h"

// Every step is written once, over a set of trig functions (Trig): trig::Kernels for
// ComputeChart, trig::Library for the reference that the tests compare it with.
//
// Where the chart has the same steps for several bodies, angles or cusps, they go side by
// side through the array forms of the trig functions (two at a time in the processor's
// vector lanes), and the long chains of dependent tan, atan and sin of one cusp or one
// planet overlap with those of the others.

namespace zv {
namespace {

using trig::Floor;
template <std::size_t N>
using Values = std::array<double, N>;

// The two-character fields of the whole numbers 0..59: "7 " or "42".
constexpr std::array<std::array<char, 2>, 60> kFields = [] {
    std::array<std::array<char, 2>, 60> fields{};
    for (int v = 0; v < 60; ++v) {
        fields[v] = v < 10 ? std::array<char, 2>{static_cast<char>('0' + v), ' '}
                           : std::array<char, 2>{static_cast<char>('0' + v / 10),
                                                 static_cast<char>('0' + v % 10)};
    }
    return fields;
}();

// Angles in the chart fall at random into quadrants and signs, so a branch on them is
// mispredicted often; these pick a constant from a table instead. -0 is the neutral
// offset: x + -0 is x for every x, signed zeros included.
constexpr double kQuarterOffsets[3] = {-0.0, Pi, 2 * Pi};

// Sign number and position text of a longitude, written straight into the entry (a
// Position returned by value would be assembled in memory and read back as one word).
template <class Entry>
void WritePosition(double x, Entry& entry) {
    if (!std::isfinite(x)) x = 0;
    if (x < 0 || x >= 360) x = Normalize360(x);
    if (x >= 360) x = 0;  // a tiny negative value reduces to exactly 360

    // x is in [0, 360) and the tenths of minutes are not negative, so conversion to int
    // (which cuts towards zero) is floor; tenths / 10 in whole numbers is floor(tenths / 10).
    int g = static_cast<int>(x);
    const int tenths = static_cast<int>((x - g) * 600 + 0.5);
    int minutes = tenths / 10;
    if (minutes >= 60) {  // a fraction of 0.9991667 and more rounds up to the next degree
        minutes = 0;
        g = (g + 1) % 360;
    }
    entry.Sign = static_cast<std::int16_t>(g / 30 + 1);
    // Character by character into the entry: a text put together first and then copied
    // would be read back from memory as one word while its characters are still being
    // written, and the processor waits for that.
    const auto& d = kFields[g % 30];
    const auto& m = kFields[minutes];
    FixedText<5>& text = entry.PositionText;
    text[0] = d[0];
    text[1] = d[1];
    text[2] = kDegreeSign;
    text[3] = m[0];
    text[4] = m[1];
}

void StorePosition(BodyEntry& entry, double longitude, char mark) {
    WritePosition(longitude, entry);
    entry.MotionMark[0] = mark;
}

// ArcSinWith and ArcCosWith of each element, their atan taken side by side.
template <class Trig, std::size_t N>
void ArcSinEach(const Values<N>& x, Values<N>& angle) {
    // The ratios first, all of them (no branch in the loop, so the compiler can take them
    // two at a time); outside (-1, 1), where a ratio is not a number, ArcSin is 0.
    Values<N> ratio;
    for (std::size_t i = 0; i < N; ++i) ratio[i] = x[i] / std::sqrt(1 - x[i] * x[i]);
    Trig::Atan(ratio, angle);
    for (std::size_t i = 0; i < N; ++i) {
        if (!(x[i] > -1 && x[i] < 1)) angle[i] = 0;
    }
}

template <class Trig, std::size_t N>
void ArcCosEach(const Values<N>& x, Values<N>& angle) {
    Values<N> ratio, a;  // as in ArcSinEach; the ends are taken apart below
    for (std::size_t i = 0; i < N; ++i) ratio[i] = std::sqrt(1 - x[i] * x[i]) / x[i];
    Trig::Atan(ratio, a);
    static constexpr double kTurn[2] = {-0.0, Pi};  // as in ArcCosWith
    for (std::size_t i = 0; i < N; ++i) {
        if (x[i] == 0) {
            angle[i] = Pi / 2;
        } else if (x[i] >= 1) {
            angle[i] = 0;
        } else if (x[i] <= -1) {
            angle[i] = Pi;
        } else {
            angle[i] = a[i] + kTurn[x[i] < 0];
        }
    }
}

// The obliquity's cosine and sine, used by the angles and the cusps.
struct Obliquity {
    double cos, sin;
};

// Values of the MC step that the house cusps use again.
struct Angles {
    double MC;         // radians, as computed (not reduced)
    double MCDegrees;  // reduced to [0, 360)
    double DeclinationMC;
};

template <class Trig>
Angles ComputeAngles(const ChartTime& t, const Obliquity& eps, ChartResult& result) {
    Angles angles{};
    // The meridian points straight at the solstitial colures: tan(RAMC) is unbounded
    // there, so take the exact values rather than whatever the rounding of tan gives.
    if (t.RAMCDegrees == 90) {
        angles.MC = Pi / 2;
        angles.MCDegrees = 90;
    } else if (t.RAMCDegrees == 270) {
        angles.MC = Pi + Pi / 2;
        angles.MCDegrees = 270;
    } else {
        // The quadrant comes from RAMC itself, so that sidereal times outside 0..24 h
        // (far east and west longitudes) cannot turn the MC to the opposite point:
        // a up to 90 degrees, a + pi up to 270, a + 2 pi above.
        const double a = Trig::Atan(Trig::Tan(t.RAMC) / eps.cos);
        angles.MC = a + kQuarterOffsets[(t.RAMCDegrees > 90) + (t.RAMCDegrees > 270)];
        angles.MCDegrees = Normalize360(RadToDeg * angles.MC);
    }
    result.Bodies[kMC].Longitude = angles.MCDegrees;

    angles.DeclinationMC = ArcSinWith<Trig>(Trig::Sin(angles.MC) * eps.sin);
    const double asc =
        Pi / 2 + angles.MC +
        Trig::Atan(Trig::Cos(t.RAMC) * eps.sin * Trig::Tan(t.Latitude - angles.DeclinationMC));
    result.Bodies[kAscendant].Longitude = Normalize360(RadToDeg * asc);

    StorePosition(result.Bodies[kAscendant], result.Bodies[kAscendant].Longitude, ' ');
    StorePosition(result.Bodies[kMC], result.Bodies[kMC].Longitude, ' ');
    return angles;
}

// Koch cusps: the MC's diurnal semi-arc in thirds of right ascension, each
// intermediate cusp the Ascendant of the shifted sidereal angle. The five cusps go
// through each step together.
template <class Trig>
void ComputeHouses(const ChartTime& t, const Obliquity& eps, const Angles& angles,
                   ChartResult& result) {
    const double phi = t.Latitude;

    std::array<double, 13> cusps{};  // cusps[j] is the cusp of house ((j + 8) mod 12) + 1
    Values<2> tanIn = {angles.DeclinationMC, phi}, tanOut;
    Trig::Tan(tanIn, tanOut);
    const double ad = ArcSinWith<Trig>(tanOut[0] * tanOut[1]);
    const double dsa = Pi / 2 + ad;
    const double third = dsa / 3;
    const double base = t.RAMC - dsa;

    // l = 1 to 5: cusps 11, 12, 1, 2, 3; and a sixth, a copy of the fifth, so that the
    // steps go in whole pairs of lanes.
    constexpr std::size_t kSteps = 6;
    Values<kSteps> alpha, tanAlpha, cosAlpha, work, lam, sinLam, decl;
    for (std::size_t i = 0; i < 5; ++i) alpha[i] = static_cast<int>(i + 1) * third + base;
    alpha[5] = alpha[4];
    Trig::Tan(alpha, tanAlpha);
    Trig::Cos(alpha, cosAlpha);

    for (std::size_t i = 0; i < kSteps; ++i) work[i] = tanAlpha[i] / eps.cos;
    Trig::Atan(work, lam);
    for (std::size_t i = 0; i < kSteps; ++i) {
        // Unchanged up to pi/2, plus pi up to 3 pi/2, plus 2 pi above.
        const double x = lam[i] + kQuarterOffsets[(alpha[i] > Pi / 2) + (alpha[i] > 3 * Pi / 2)];
        lam[i] = x - 2 * Pi * Floor(x / (2 * Pi));
    }

    Trig::Sin(lam, sinLam);
    for (std::size_t i = 0; i < kSteps; ++i) work[i] = sinLam[i] * eps.sin;
    ArcSinEach<Trig>(work, decl);

    for (std::size_t i = 0; i < kSteps; ++i) work[i] = phi - decl[i];
    Trig::Tan(work, work);
    for (std::size_t i = 0; i < kSteps; ++i) work[i] = work[i] * cosAlpha[i] * eps.sin;
    Trig::Atan(work, work);
    for (std::size_t i = 0; i < kSteps; ++i) work[i] = RadToDeg * (work[i] + lam[i] + Pi / 2);
    Normalize360(work, work);
    Values<6> first, opposite;  // cusps 10, 11, 12, 1, 2, 3 and the six opposite them
    first[0] = angles.MCDegrees;
    for (std::size_t i = 0; i < 5; ++i) first[i + 1] = work[i];
    for (std::size_t j = 0; j < 6; ++j) opposite[j] = first[j] + 180;
    Normalize360(opposite, opposite);
    for (std::size_t j = 0; j < 6; ++j) {
        cusps[j + 1] = first[j];
        cusps[j + 7] = opposite[j];
    }

    for (int k = 1; k <= kHouseCount; ++k) {
        HouseEntry& house = result.Houses[k];
        house.OppositeLongitude = cusps[((k + 8) % 12) + 1];
        static constexpr double kWrap[2] = {0, 360};
        const double own = house.OppositeLongitude + 180;  // minus 360 above 360
        WritePosition(own - kWrap[own > 360], house);
    }
}

// RectToSpherical of several vectors: longitudes in [0, 2 pi), distances, and the
// latitudes unless Latitudes is false (the heliocentric latitudes are not part of the chart).
template <class Trig, bool Latitudes, std::size_t N>
void ToSpherical(const Values<N>& x, const Values<N>& y, const Values<N>& z, Values<N>& longitude,
                 Values<N>& latitude, Values<N>& distance) {
    // The longitudes' atan, then the latitudes' (when wanted), in one array.
    constexpr std::size_t kAngles = Latitudes ? 2 * N : N;
    Values<N> rho;
    Values<kAngles> ratio, angle;
    for (std::size_t i = 0; i < N; ++i) {
        distance[i] = std::sqrt(x[i] * x[i] + y[i] * y[i] + z[i] * z[i]);
        rho[i] = std::sqrt(x[i] * x[i] + y[i] * y[i]);
        // Not numbers for x = y = 0, and not used then; no branch in the loop.
        ratio[i] = y[i] / (std::fabs(x[i]) + rho[i]);
        if constexpr (Latitudes) ratio[N + i] = z[i] / rho[i];
    }
    Trig::Atan(ratio, angle);
    // x >= 0: j, plus 2 pi when y < 0; x < 0: pi - j.
    static constexpr double kBase[4] = {-0.0, 2 * Pi, Pi, Pi};
    static constexpr double kSign[4] = {1, 1, -1, -1};
    for (std::size_t i = 0; i < N; ++i) {
        if (x[i] == 0 && y[i] == 0) {
            longitude[i] = 0;
        } else {
            const int quadrant = 2 * (x[i] < 0) + (y[i] < 0);
            longitude[i] = kBase[quadrant] + kSign[quadrant] * (2 * angle[i]);
        }
        if constexpr (Latitudes) {
            if (rho[i] > 0) {
                latitude[i] = angle[N + i];
            } else {
                latitude[i] = z[i] > 0 ? Pi / 2 : (z[i] < 0 ? -Pi / 2 : 0);
            }
        }
    }
}

// The nine Keplerian orbits of one moment: the Earth first, then Mercury to Pluto.
constexpr std::size_t kOrbitCount = 9;
constexpr std::size_t kPlanets = kOrbitCount - 1;
constexpr int OrbitBody(std::size_t j) {
    return j == 0 ? kSun : static_cast<int>(j) + 2;
}

struct Orbits {
    Values<kOrbitCount> a, e, E, sinE;  // semi-major axis, eccentricity, eccentric anomaly
    Values<kOrbitCount> X, Y, z;        // heliocentric, AU
    Values<kOrbitCount> longitude;      // heliocentric, radians
    Values<kOrbitCount> distance;       // heliocentric, AU
};

template <class Trig>
void ComputeOrbits(const OrbitalElements& el, double T, Orbits& o) {
    // One spare orbit with everything 0 makes the Kepler steps an even number of sines.
    constexpr std::size_t kPadded = kOrbitCount + 1;
    Values<kPadded> e{}, M{}, E{}, sinE{};
    // The angles to turn by: E, then omega, inclination and node, nine of each.
    Values<4 * kOrbitCount> turn{}, sinTurn, cosTurn;
    double* const omega = &turn[kOrbitCount];
    double* const incl = &turn[2 * kOrbitCount];
    double* const node = &turn[3 * kOrbitCount];
    // Inclination, node, perihelion and mean anomaly, in degrees, then reduced.
    Values<4 * kOrbitCount> angle, reduced;
    for (std::size_t j = 0; j < kOrbitCount; ++j) {
        const int i = OrbitBody(j);
        o.a[j] = el.SemiMajorAxis[i];
        e[j] = el.Eccentricity0[i] + el.EccentricityRate[i] * T;
        angle[j] = el.Inclination0[i] + el.InclinationRate[i] * T;
        angle[kOrbitCount + j] = el.NodeLongitude0[i] + el.NodeLongitudeRate[i] * T;
        angle[2 * kOrbitCount + j] = el.PerihelionLongitude0[i] + el.PerihelionLongitudeRate[i] * T;
        angle[3 * kOrbitCount + j] = el.MeanAnomaly0[i] + el.MeanAnomalyRate[i] * T;
    }
    Normalize360(angle, reduced);
    for (std::size_t j = 0; j < kOrbitCount; ++j) {
        incl[j] = DegToRad * reduced[j];
        node[j] = DegToRad * reduced[kOrbitCount + j];
        const double peri = DegToRad * reduced[2 * kOrbitCount + j];
        M[j] = DegToRad * reduced[3 * kOrbitCount + j];
        omega[j] = peri - node[j];
    }
    // Kepler's equation by exactly five fixed-point steps.
    E = M;
    for (int k = 0; k < 5; ++k) {
        Trig::Sin(E, sinE);
        for (std::size_t j = 0; j < kPadded; ++j) E[j] = e[j] * sinE[j] + M[j];
    }
    for (std::size_t j = 0; j < kOrbitCount; ++j) turn[j] = E[j];
    Trig::SinCos(turn, sinTurn, cosTurn);

    for (std::size_t j = 0; j < kOrbitCount; ++j) {
        const double a = o.a[j];
        o.e[j] = e[j];
        o.E[j] = E[j];
        o.sinE[j] = sinTurn[j];
        const double cosE = cosTurn[j];
        const double sinOmega = sinTurn[kOrbitCount + j], cosOmega = cosTurn[kOrbitCount + j];
        const double sinIncl = sinTurn[2 * kOrbitCount + j], cosIncl = cosTurn[2 * kOrbitCount + j];
        const double sinNode = sinTurn[3 * kOrbitCount + j], cosNode = cosTurn[3 * kOrbitCount + j];
        const double xo = a * (cosE - e[j]);
        const double yo = a * std::sqrt(1 - e[j] * e[j]) * o.sinE[j];
        const double x1 = cosOmega * xo - sinOmega * yo;
        const double y1 = sinOmega * xo + cosOmega * yo;
        const double y2 = y1 * cosIncl;
        o.z[j] = y1 * sinIncl;
        o.X[j] = cosNode * x1 - sinNode * y2;
        o.Y[j] = sinNode * x1 + cosNode * y2;
    }
    Values<kOrbitCount> unused;
    ToSpherical<Trig, false>(o.X, o.Y, o.z, o.longitude, unused, o.distance);
}

template <class Trig>
void ComputeSunAndPlanets(const OrbitalElements& el, double T, ChartResult& result,
                          std::array<double, kBodyCount + 1>& speeds) {
    Orbits o;
    ComputeOrbits<Trig>(el, T, o);

    // The Earth's orbit, body 1: the Sun lies opposite its heliocentric direction.
    BodyEntry& sun = result.Bodies[kSun];
    sun.HelioZ = o.z[0];
    sun.HelioX = o.X[0];
    sun.HelioY = o.Y[0];
    sun.Longitude = Normalize360((o.longitude[0] + Pi) * RadToDeg);
    StorePosition(sun, sun.Longitude, ' ');

    const double lambdaE = o.longitude[0];
    const double rE = o.distance[0];
    // The Earth's speed takes the semi-major axis as 1 AU, whatever the table holds. Its
    // ArcCos goes with the planets' (the last element).
    const double vE = GaussK * std::sqrt(2 / rE - 1);
    Values<kPlanets + 1> cosPsi, psi;
    cosPsi[kPlanets] = GaussK * o.e[0] * o.sinE[0] / (vE * rE);

    // Seen from the Earth; the Earth's own z is not subtracted.
    Values<kPlanets> gx, gy, gz, geoLongitude, geoLatitude, geoDistance, vP;
    for (std::size_t i = 0; i < kPlanets; ++i) {
        const std::size_t j = i + 1;
        BodyEntry& body = result.Bodies[OrbitBody(j)];
        body.HelioZ = o.z[j];
        body.HelioX = o.X[j];
        body.HelioY = o.Y[j];
        gx[i] = o.X[j] - o.X[0];
        gy[i] = o.Y[j] - o.Y[0];
        gz[i] = o.z[j];
        // The orbital speed and the cosine of its angle to the radius vector.
        const double rH = o.distance[j];
        vP[i] = GaussK * std::sqrt(2 / rH - 1 / o.a[j]);
        cosPsi[i] = GaussK * std::sqrt(o.a[j]) * o.e[j] * o.sinE[j] / rH / vP[i];
    }
    ToSpherical<Trig, true>(gx, gy, gz, geoLongitude, geoLatitude, geoDistance);
    ArcCosEach<Trig>(cosPsi, psi);
    const double psiE = psi[kPlanets];

    // Daily motion from the transverse relative speed in the ecliptic plane.
    Values<2 * kPlanets> arg, sine;  // the planet's and the Earth's direction
    for (std::size_t i = 0; i < kPlanets; ++i) {
        arg[2 * i] = psi[i] + o.longitude[i + 1] - geoLongitude[i];
        arg[2 * i + 1] = psiE + lambdaE - geoLongitude[i];
    }
    Trig::Sin(arg, sine);
    Values<kPlanets> degrees;
    for (std::size_t i = 0; i < kPlanets; ++i) degrees[i] = RadToDeg * geoLongitude[i];
    Normalize360(degrees, degrees);
    for (std::size_t i = 0; i < kPlanets; ++i) {
        BodyEntry& body = result.Bodies[OrbitBody(i + 1)];
        body.Longitude = degrees[i];
        body.Latitude = geoLatitude[i];
        const double w = vP[i] * sine[2 * i] - vE * sine[2 * i + 1];
        const double s = RadToDeg * w / geoDistance[i];
        speeds[OrbitBody(i + 1)] = s;
        // "D" below 0.01 degrees a day times the distance, else "R" when retrograde.
        static constexpr char kMarks[4] = {' ', 'R', 'D', 'D'};
        const char mark = kMarks[2 * (std::fabs(s) * geoDistance[i] < 0.01) + (s < 0)];
        StorePosition(body, body.Longitude, mark);
    }
}

template <class Trig>
void ComputeMoonAndNode(double T, ChartResult& result) {
    const double T2 = T * T;
    const double Lm = 481267.882 * T + 64.3755 - 0.0022 * T2;        // Moon's mean longitude
    const double Mm = 477198.859 * T + 215.5315 + 0.009199998 * T2;  // Moon's mean anomaly
    const double node = 12.1128 - 1934.1399 * T - 0.0021 * T2;       // mean ascending node
    const double Ls = 36000.7692 * T + 280.6967 + 0.0003 * T2;       // Sun's mean longitude
    const double Ms = 35999.0496 * T + 358.0007 - 0.0002 * T2;       // Sun's mean anomaly
    const double D2 = 2 * (Lm - Ls);
    const double F2 = 2 * (Lm - node);
    const double D = D2 / 2;

    BodyEntry& nodeEntry = result.Bodies[kNode];
    nodeEntry.Longitude = Normalize360(node);
    StorePosition(nodeEntry, nodeEntry.Longitude, ' ');

    // The series, summed in this order; its arguments are not reduced, SinDeg takes them
    // as they are.
    static constexpr Values<13> kCoefficients = {6.2889,  1.275,   0.6583, 0.2136, -0.1144,
                                                 -0.1872, 0.0575,  0.0533, 0.0461, 0.0411,
                                                 -0.0339, -0.0303, 0.0589};
    const Values<13> degrees = {Mm, D2 - Mm,      D2,         2 * Mm,  F2,
                                Ms, D2 - Mm - Ms, D2 + Mm,    D2 - Ms, Mm - Ms,
                                D,  Mm + Ms,      D2 - 2 * Mm};
    Values<13> radians, sine;
    for (std::size_t k = 0; k < degrees.size(); ++k) radians[k] = degrees[k] * Pi / 180;  // SinDeg
    Trig::Sin(radians, sine);
    double lambda = Lm;
    for (std::size_t k = 0; k < degrees.size(); ++k) lambda += kCoefficients[k] * sine[k];

    BodyEntry& moon = result.Bodies[kMoon];
    moon.Longitude = Normalize360(lambda);
    StorePosition(moon, moon.Longitude, ' ');
}

template <class Trig>
void ComputeAnglesAndCuspsWith(const ChartTime& time, ChartResult& result) {
    Obliquity eps{};
    Trig::SinCos(time.Obliquity, eps.sin, eps.cos);
    const Angles angles = ComputeAngles<Trig>(time, eps, result);
    ComputeHouses<Trig>(time, eps, angles, result);
}

template <class Trig>
void ComputePositionsWith(const OrbitalElements& elements, const ChartInput& input,
                          ChartPositions& out) {
    out.Time = ComputeChartTime(input);
    ChartResult result;
    std::array<double, kBodyCount + 1> speeds{};
    ComputeAnglesAndCuspsWith<Trig>(out.Time, result);
    ComputeSunAndPlanets<Trig>(elements, out.Time.T, result, speeds);
    ComputeMoonAndNode<Trig>(out.Time.T, result);
    for (int i = 1; i <= kBodyCount; ++i) {
        const BodyEntry& from = result.Bodies[i];
        BodyPosition& to = out.Bodies[i];
        to.Longitude = from.Longitude;
        to.Latitude = from.Latitude;
        to.MotionMark = from.MotionMark[0];
        to.HelioX = from.HelioX;
        to.HelioY = from.HelioY;
        to.HelioZ = from.HelioZ;
        to.Source = PositionSource::Model;
        to.Speed.reset();
        if (i >= 3 && i <= kPluto) to.Speed = speeds[i];
    }
    for (int k = 1; k <= kHouseCount; ++k) {
        out.Cusps[((k + 5) % 12) + 1] = result.Houses[k].OppositeLongitude;
    }
    out.Houses = HouseSystem::Koch;
}

}  // namespace

ChartTime ComputeChartTime(const ChartInput& in) {
    ChartTime t;
    t.UT = in.ClockHours - in.OffsetSeconds / 3600.0;
    t.LongitudeDegrees = in.LongitudeDegrees;
    t.Latitude = in.LatitudeDegrees * DegToRad;

    double y = in.Year;
    double m = in.Month;
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    const double n = Floor(365.25 * y) + Floor(30.6001 * (m + 1)) + Floor(y / 400) - Floor(y / 100);
    t.days = n - 712286 + in.Day + t.UT / 24;
    t.T = t.days / 36525;

    // The hour term is the time within the UT day that floor(days) counts, so that a
    // local date that differs from the UT date cannot shift the sidereal time.
    const double dayNumber = Floor(t.days);
    t.GMST =
        Normalize24(0.0657098232 * dayNumber + 6.67170278 + 1.00273791 * 24 * (t.days - dayNumber));
    t.LST = t.LongitudeDegrees / 15 + t.GMST;
    t.RAMCDegrees = Normalize360(15 * t.LST);
    t.RAMC = DegToRad * t.RAMCDegrees;
    t.ObliquityDegrees = 23.4458 - 0.013 * t.T;
    t.Obliquity = t.ObliquityDegrees * DegToRad;
    return t;
}

void ComputeAnglesAndCusps(const ChartTime& time, ChartResult& result) {
    ComputeAnglesAndCuspsWith<trig::Kernels>(time, result);
}

void ElementModel::Compute(const ChartInput& input, ChartPositions& out) const {
    ComputePositionsWith<trig::Kernels>(elements_, input, out);
}

void ComputeChart(const OrbitalElements& elements, const ChartInput& input, ChartResult& result) {
    ChartPositions positions;
    ElementModel(elements).Compute(input, positions);
    FormChartResult(positions, result);
}

void ComputeChartWithLibraryTrig(const OrbitalElements& elements, const ChartInput& input,
                                 ChartResult& result) {
    ChartPositions positions;
    ComputePositionsWith<trig::Library>(elements, input, positions);
    FormChartResult(positions, result);
}

void FormChartResult(const ChartPositions& positions, ChartResult& result) {
    for (int i = 1; i <= kBodyCount; ++i) {
        const BodyPosition& from = positions.Bodies[i];
        BodyEntry& to = result.Bodies[i];
        to.Longitude = from.Longitude;
        to.Latitude = from.Latitude;
        to.HelioX = from.HelioX;
        to.HelioY = from.HelioY;
        to.HelioZ = from.HelioZ;
        StorePosition(to, from.Longitude, from.MotionMark);
    }
    for (int k = 1; k <= kHouseCount; ++k) {
        HouseEntry& house = result.Houses[k];
        house.OppositeLongitude = positions.Cusps[((k + 5) % 12) + 1];
        // The cusp's own text from the opposite point, 360 taken off above 360.
        const double own = house.OppositeLongitude + 180;
        WritePosition(own > 360 ? own - 360 : own, house);
    }
}

std::string_view SourceName(PositionSource source) {
    switch (source) {
        case PositionSource::Files:
            return "files";
        case PositionSource::Moshier:
            return "moshier";
        case PositionSource::Model:
            break;
    }
    return "model";
}

std::string_view HouseSystemName(HouseSystem system) {
    return system == HouseSystem::Porphyry ? "Porphyry" : "Koch";
}

Position FormatPosition(double x) {
    struct {
        std::int16_t Sign;
        FixedText<5> PositionText;
    } out;
    WritePosition(x, out);
    return {out.Sign, out.PositionText};
}

Spherical RectToSpherical(double x, double y, double z) {
    const Values<1> vx{x}, vy{y}, vz{z};
    Values<1> longitude, latitude, distance;
    ToSpherical<trig::Kernels, true>(vx, vy, vz, longitude, latitude, distance);
    return {longitude[0], latitude[0], distance[0]};
}

}  // namespace zv
