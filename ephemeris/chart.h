#pragma once
// The horoscope chart of one moment and place: input, result and the computation.

#include <array>
#include <cstdint>

#include "ephemeris/fixed_text.h"

namespace zv {

// Body indices of ChartResult::Bodies (index 0 is never used).
enum BodyIndex : int {
    kSun = 1,
    kMoon = 2,
    kMercury = 3,
    kPluto = 10,
    kNode = 11,  // the Moon's mean ascending node
    kAscendant = 12,
    kMC = 13,
};
inline constexpr int kBodyCount = 13;
inline constexpr int kHouseCount = 12;

// The points a chart may show beyond its 13 rows, each only when asked for, at the body
// indices after the MC: 14 the true node, 15 the mean Black Moon Lilith (the Moon's mean
// apogee), 16 the true (osculating) Lilith, 17 Chiron.
enum class ChartPoint : unsigned char { TrueNode, MeanLilith, TrueLilith, Chiron };
inline constexpr int kPointCount = 4;
inline constexpr int kFirstPoint = kBodyCount + 1;           // 14
inline constexpr int kLastPoint = kBodyCount + kPointCount;  // 17
inline constexpr int BodyOfPoint(ChartPoint point) {
    return kFirstPoint + static_cast<int>(point);
}
inline constexpr ChartPoint PointOfBody(int body) {
    return static_cast<ChartPoint>(body - kFirstPoint);
}
// A set of points, one bit each (bit n: ChartPoint n).
using PointSet = std::uint8_t;
inline constexpr PointSet PointBit(ChartPoint point) {
    return static_cast<PointSet>(1u << static_cast<unsigned>(point));
}
inline constexpr bool HasPoint(PointSet set, ChartPoint point) {
    return (set & PointBit(point)) != 0;
}
// Whether body index i (1..kLastPoint) is in a chart whose points are `points`.
inline constexpr bool HasBody(PointSet points, int i) {
    return (i >= 1 && i <= kBodyCount) ||
           (i >= kFirstPoint && i <= kLastPoint && HasPoint(points, PointOfBody(i)));
}

// The degree sign as it is stored in position texts: one byte, Latin-1.
inline constexpr char kDegreeSign = '\xB0';

// The house system of a chart's cusps (ephemeris/vocabulary.h names them).
enum class HouseSystem : unsigned char {
    Koch,
    Porphyry,  // also where a system is undefined (Koch, Placidus beyond the polar circles)
    Placidus,
    Regiomontanus,
    Campanus,
    Equal,  // from the Ascendant
    WholeSign,
    Alcabitius,
    Topocentric,  // Polich and Page
    Morinus,
    Meridian,  // the axial rotation system
};

// The zodiac longitudes are counted in: the tropical from the vernal point of date, the
// sidereal ones from a fixed point among the stars, which lies the ayanamsa of the moment
// east of the vernal point.
enum class Zodiac : unsigned char {
    Tropical,
    Lahiri,        // sidereal: Lahiri (Chitrapaksha), India's official ayanamsa
    FaganBradley,  // sidereal: Fagan and Bradley, the western siderealists'
    Krishnamurti,  // sidereal: K. S. Krishnamurti
    Raman,         // sidereal: B. V. Raman
    Yukteshwar,    // sidereal: Sri Yukteshwar
    JnBhasin,      // sidereal: J. N. Bhasin
    TrueCitra,     // sidereal: Spica at 180 degrees, of date
};

// The Julian day of 1950 January 1, 0h, the epoch of the element model's days.
inline constexpr double kJulianDay1950 = 2433282.5;

// One moment and place in plain units: what every ephemeris computes a chart from. The
// moment is universal time and nothing else; the civil date, clock and zone it came from
// stay with the caller.
struct ChartInput {
    double JulianDayUT = kJulianDay1950;     // the moment, Julian day in universal time, days
                                             // (2447972.0 is 1990 March 21, 12:00 UT)
    double LongitudeDegrees = 0;             // geographic longitude, decimal degrees, east positive
    double LatitudeDegrees = 0;              // geographic latitude, decimal degrees, north positive
    HouseSystem Houses = HouseSystem::Koch;  // the cusps asked for
    Zodiac ZodiacKind = Zodiac::Tropical;    // every longitude is counted in it
    PointSet Points = 0;                     // the points asked for beyond the 13 rows
};

struct BodyEntry {
    double HelioZ = 0;          // heliocentric ecliptic z, AU
    double HelioX = 0;          // heliocentric ecliptic x (towards longitude 0), AU
    double HelioY = 0;          // heliocentric ecliptic y (towards longitude 90), AU
    double Longitude = 0;       // geocentric ecliptic longitude, degrees, [0, 360)
    double Latitude = 0;        // geocentric ecliptic latitude, radians (planets only)
    FixedText<1> MotionMark;    // " ", "R" retrograde or "D" nearly stationary
    FixedText<5> PositionText;  // degrees in the sign, degree sign, minutes: "15\xB0" "42"
    std::int16_t Sign = 0;      // 1 (first sign) to 12
};

struct HouseEntry {
    double OppositeLongitude = 0;  // longitude of the point opposite the cusp, degrees, [0, 360)
    FixedText<5> PositionText;     // position text of the cusp itself
    std::int16_t Sign = 0;         // sign of the cusp itself, 1..12
};

struct ChartResult {
    std::array<BodyEntry, kLastPoint + 1> Bodies{};    // 1 Sun, 2 Moon, 3..10 planets, 11 node,
                                                       // 12 Ascendant, 13 MC, 14.. the points
    std::array<HouseEntry, kHouseCount + 1> Houses{};  // house k holds the point opposite cusp k
    PointSet Points = 0;                               // the points that Bodies holds
};

// Keplerian elements for the 1950 epoch, indexed by body (1 the Earth, 3..10 the
// planets; 0, 2 and 11..12 unused). Each element but the semi-major axis is
// value + rate * T, T in Julian centuries from 1950 January 1, 0h UT.
struct OrbitalElements {
    using Column = std::array<double, 13>;
    Column SemiMajorAxis{};            // AU
    Column Eccentricity0{};            // dimensionless
    Column EccentricityRate{};         // per century
    Column Inclination0{};             // degrees, to the ecliptic
    Column InclinationRate{};          // degrees per century
    Column NodeLongitude0{};           // degrees, longitude of the ascending node
    Column NodeLongitudeRate{};        // degrees per century
    Column PerihelionLongitude0{};     // degrees
    Column PerihelionLongitudeRate{};  // degrees per century
    Column MeanAnomaly0{};             // degrees
    Column MeanAnomalyRate{};          // degrees per century
};

// The time and place values that every later step of the computation uses.
struct ChartTime {
    double days = 0;              // days since 1950 January 1, 0h UT
    double T = 0;                 // Julian centuries since that epoch
    double GMST = 0;              // Greenwich sidereal time, hours, [0, 24): mean in the element
                                  // model, apparent (with the nutation) in the Swiss Ephemeris
    double LST = 0;               // local sidereal time, hours, not reduced (-12..36)
    double RAMCDegrees = 0;       // right ascension of the meridian, degrees, [0, 360)
    double RAMC = 0;              // the same in radians
    double ObliquityDegrees = 0;  // of the ecliptic: mean in the model, true in the Swiss Ephemeris
    double Obliquity = 0;         // radians
    double LongitudeDegrees = 0;  // signed geographic longitude, decimal degrees
    double Latitude = 0;          // signed geographic latitude, radians
    double LatitudeDegrees = 0;   // the same in decimal degrees, as the input gave it
};

ChartTime ComputeChartTime(const ChartInput& input);

// The chart of the orbital-element model (ElementModel) formed into its display record
// (FormChartResult). Nothing is cached between calls.
void ComputeChart(const OrbitalElements& elements, const ChartInput& input, ChartResult& result);

// Sign number (1..12) and five-character position text of a longitude in degrees.
// Values outside [0, 360) are reduced first; 60 minutes carry into the next degree.
struct Position {
    std::int16_t Sign;
    FixedText<5> Text;
};
Position FormatPosition(double longitude);

// Spherical coordinates of a rectangular vector: longitude in [0, 2 pi), latitude, distance.
struct Spherical {
    double Longitude;
    double Latitude;
    double Distance;
};
Spherical RectToSpherical(double x, double y, double z);

}  // namespace zv
