#include "ephemeris/chart.h"

#include <array>
#include <cmath>

#include "ephemeris/angles.h"
#include "ephemeris/ephemeris.h"

// The chart of the orbital-element model, in the order in which ElementModel::Compute
// takes the steps: the time values of the moment and place, the MC, the Ascendant and the
// Koch cusps, the Sun and the planets, the Moon and its node. One body or one cusp at a
// time; angles are in radians wherever a name or comment does not say degrees.

namespace zv {
namespace {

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

// Longitude in [0, 2 pi) of the direction (x, y), rho = sqrt(x^2 + y^2): twice the atan of
// the half-angle tangent y / (|x| + rho), then put into the quadrant of (x, y). 0 for
// x = y = 0.
double LongitudeOf(double x, double y, double rho) {
    if (x == 0 && y == 0) return 0;
    const double j = 2 * std::atan(y / (std::fabs(x) + rho));
    if (x < 0) return Pi - j;
    return y < 0 ? j + 2 * Pi : j;
}

// The cosine and sine of the obliquity of the ecliptic, which the angles and every cusp use.
struct Obliquity {
    double cos, sin;
};

// The MC, the ecliptic point on the upper meridian, and what the cusps use of it again.
struct Meridian {
    double MC;           // as computed, not reduced
    double MCDegrees;    // degrees, [0, 360)
    double Declination;  // declination of the MC point
};

Meridian ComputeMeridian(const ChartTime& t, const Obliquity& eps) {
    Meridian m{};
    if (t.RAMCDegrees == 90) {
        // The meridian points straight at the solstitial colures: tan(RAMC) is unbounded
        // there, so take the exact values rather than whatever the rounding of tan gives.
        m.MC = Pi / 2;
        m.MCDegrees = 90;
    } else if (t.RAMCDegrees == 270) {
        m.MC = Pi + Pi / 2;
        m.MCDegrees = 270;
    } else {
        // atan gives the point within a quarter turn of longitude 0 or 180. The quadrant
        // comes from RAMC itself, so that sidereal times outside 0..24 h (far east and
        // west longitudes) cannot turn the MC to the opposite point: unchanged up to 90
        // degrees, plus pi up to 270, plus 2 pi above.
        m.MC = std::atan(std::tan(t.RAMC) / eps.cos);
        if (t.RAMCDegrees > 270) {
            m.MC += 2 * Pi;
        } else if (t.RAMCDegrees > 90) {
            m.MC += Pi;
        }
        m.MCDegrees = Normalize360(RadToDeg * m.MC);
    }
    m.Declination = ArcSin(std::sin(m.MC) * eps.sin);
    return m;
}

// The Ascendant, the ecliptic point rising in the east, degrees in [0, 360).
double AscendantDegrees(const ChartTime& t, const Obliquity& eps, const Meridian& m) {
    const double asc = Pi / 2 + m.MC +
                       std::atan(std::cos(t.RAMC) * eps.sin * std::tan(t.Latitude - m.Declination));
    return Normalize360(RadToDeg * asc);
}

// One intermediate Koch cusp, degrees in [0, 360): the Ascendant of the sidereal angle
// alpha (a right ascension, not reduced) at the latitude phi.
double KochCuspDegrees(double alpha, double phi, const Obliquity& eps) {
    // The ecliptic point on the meridian of alpha: atan within a quarter turn, then into
    // alpha's quadrant (unchanged up to pi/2, plus pi up to 3 pi/2, plus 2 pi above) and
    // reduced to [0, 2 pi).
    double lambda = std::atan(std::tan(alpha) / eps.cos);
    if (alpha > 3 * Pi / 2) {
        lambda += 2 * Pi;
    } else if (alpha > Pi / 2) {
        lambda += Pi;
    }
    lambda -= 2 * Pi * std::floor(lambda / (2 * Pi));
    const double declination = ArcSin(std::sin(lambda) * eps.sin);
    const double cusp =
        std::atan(std::tan(phi - declination) * std::cos(alpha) * eps.sin) + lambda + Pi / 2;
    return Normalize360(RadToDeg * cusp);
}

// The twelve cusps, cusps[k] the cusp of house k, degrees in [0, 360).
void ComputeKochCusps(const ChartTime& t, const Obliquity& eps, const Meridian& m,
                      std::array<double, kHouseCount + 1>& cusps) {
    // The MC point's ascensional difference and its diurnal semi-arc. Beyond the polar
    // circles, where |tan(declination) tan(latitude)| reaches 1, ArcSin gives 0 and the
    // semi-arc is taken as a quarter turn.
    const double ad = ArcSin(std::tan(m.Declination) * std::tan(t.Latitude));
    const double semiArc = Pi / 2 + ad;
    const double third = semiArc / 3;
    const double base = t.RAMC - semiArc;

    // The semi-arc in thirds of right ascension about RAMC: l = 1 to 5 give cusps 11, 12,
    // 1 (the Ascendant again, at alpha = RAMC), 2 and 3.
    cusps[10] = m.MCDegrees;
    constexpr int kHouseOfStep[6] = {0, 11, 12, 1, 2, 3};
    for (int l = 1; l <= 5; ++l) {
        cusps[kHouseOfStep[l]] = KochCuspDegrees(l * third + base, t.Latitude, eps);
    }
    // Cusps 4 to 9 lie opposite cusps 10 to 3.
    for (const int k : {10, 11, 12, 1, 2, 3}) {
        cusps[(k + 5) % 12 + 1] = Normalize360(cusps[k] + 180);
    }
}

// One body's Keplerian orbit at one moment.
struct Orbit {
    double a;          // semi-major axis, AU
    double e;          // eccentricity
    double sinE;       // sine of the eccentric anomaly
    double X, Y, z;    // heliocentric ecliptic position, AU
    double longitude;  // heliocentric longitude, [0, 2 pi)
    double distance;   // heliocentric distance, AU
};

// An angle element, value + rate * T in degrees, reduced to [0, 360) and then in radians.
double AngleElement(double value, double rate, double T) {
    return DegToRad * Normalize360(value + rate * T);
}

// The orbit of body i of the element table (1 the Earth, 3..10 the planets), T in Julian
// centuries from the 1950 epoch.
Orbit ComputeOrbit(const OrbitalElements& el, int i, double T) {
    Orbit o{};
    o.a = el.SemiMajorAxis[i];
    o.e = el.Eccentricity0[i] + el.EccentricityRate[i] * T;
    const double inclination = AngleElement(el.Inclination0[i], el.InclinationRate[i], T);
    const double node = AngleElement(el.NodeLongitude0[i], el.NodeLongitudeRate[i], T);
    const double perihelion =
        AngleElement(el.PerihelionLongitude0[i], el.PerihelionLongitudeRate[i], T);
    const double M = AngleElement(el.MeanAnomaly0[i], el.MeanAnomalyRate[i], T);
    const double omega = perihelion - node;  // argument of perihelion, not reduced

    // Kepler's equation by exactly five fixed-point steps from E = M.
    double E = M;
    for (int k = 0; k < 5; ++k) E = o.e * std::sin(E) + M;
    o.sinE = std::sin(E);

    // In the orbital plane (x towards the perihelion), AU; turned by omega, tilted by the
    // inclination, turned by the node.
    const double xo = o.a * (std::cos(E) - o.e);
    const double yo = o.a * std::sqrt(1 - o.e * o.e) * o.sinE;
    const double x1 = std::cos(omega) * xo - std::sin(omega) * yo;
    const double y1 = std::sin(omega) * xo + std::cos(omega) * yo;
    const double y2 = y1 * std::cos(inclination);
    o.z = y1 * std::sin(inclination);
    o.X = std::cos(node) * x1 - std::sin(node) * y2;
    o.Y = std::sin(node) * x1 + std::cos(node) * y2;

    const double rho = std::sqrt(o.X * o.X + o.Y * o.Y);
    o.longitude = LongitudeOf(o.X, o.Y, rho);
    o.distance = std::sqrt(o.X * o.X + o.Y * o.Y + o.z * o.z);
    return o;
}

// The Earth's orbit (body 1 of the table) and its motion, which the Sun and every planet
// take from.
struct EarthMotion {
    Orbit orbit;
    double v;    // orbital speed, AU a day
    double psi;  // angle between its radius vector and its velocity
};

EarthMotion ComputeEarth(const OrbitalElements& el, double T) {
    EarthMotion earth{ComputeOrbit(el, kSun, T), 0, 0};
    // The Earth's orbital speed by the vis-viva relation with the semi-major axis taken as
    // 1 AU whatever the table holds; and the angle between its radius vector and velocity.
    earth.v = GaussK * std::sqrt(2 / earth.orbit.distance - 1);
    earth.psi =
        ArcCos(GaussK * earth.orbit.e * earth.orbit.sinE / (earth.v * earth.orbit.distance));
    return earth;
}

// The Sun lies opposite the Earth's heliocentric direction.
void ComputeSun(const EarthMotion& earth, BodyPosition& sun) {
    sun.Longitude = Normalize360((earth.orbit.longitude + Pi) * RadToDeg);
    sun.HelioX = earth.orbit.X;
    sun.HelioY = earth.orbit.Y;
    sun.HelioZ = earth.orbit.z;
}

void ComputePlanet(const OrbitalElements& el, int i, double T, const EarthMotion& earth,
                   BodyPosition& body) {
    const Orbit o = ComputeOrbit(el, i, T);
    // Seen from the Earth; the Earth's own z is not subtracted.
    const Spherical geo = RectToSpherical(o.X - earth.orbit.X, o.Y - earth.orbit.Y, o.z);

    // The planet's orbital speed, AU a day, and the angle between its radius vector and its
    // velocity; the velocity points to heliocentric longitude o.longitude + psi.
    const double vP = GaussK * std::sqrt(2 / o.distance - 1 / o.a);
    const double psi = ArcCos(GaussK * std::sqrt(o.a) * o.e * o.sinE / o.distance / vP);
    // The transverse relative speed in the ecliptic plane, AU a day towards increasing
    // geocentric longitude, and from it the daily motion in degrees.
    const double w = vP * std::sin(psi + o.longitude - geo.Longitude) -
                     earth.v * std::sin(earth.psi + earth.orbit.longitude - geo.Longitude);
    const double speed = RadToDeg * w / geo.Distance;

    body.Longitude = Normalize360(RadToDeg * geo.Longitude);
    body.Latitude = geo.Latitude;
    body.Speed = speed;
    // "D" below 0.01 degrees a day times the distance, else "R" when retrograde.
    if (std::fabs(speed) * geo.Distance < 0.01) {
        body.MotionMark = 'D';
    } else if (speed < 0) {
        body.MotionMark = 'R';
    }
    body.HelioX = o.X;
    body.HelioY = o.Y;
    body.HelioZ = o.z;
}

void ComputeSunAndPlanets(const OrbitalElements& el, double T, ChartPositions& out) {
    const EarthMotion earth = ComputeEarth(el, T);
    ComputeSun(earth, out.Bodies[kSun]);
    for (int i = kMercury; i <= kPluto; ++i) ComputePlanet(el, i, T, earth, out.Bodies[i]);
}

// The mean arguments of the Moon's theory, degrees, not reduced.
struct LunarArguments {
    double Lm;    // the Moon's mean longitude
    double Mm;    // the Moon's mean anomaly
    double node;  // the mean ascending node
    double Ms;    // the Sun's mean anomaly
    double D2;    // twice the elongation
    double F2;    // twice the argument of latitude
    double D;     // the elongation
};

LunarArguments ComputeLunarArguments(double T) {
    const double T2 = T * T;
    LunarArguments a{};
    a.Lm = 481267.882 * T + 64.3755 - 0.0022 * T2;
    a.Mm = 477198.859 * T + 215.5315 + 0.009199998 * T2;
    a.node = 12.1128 - 1934.1399 * T - 0.0021 * T2;
    const double Ls = 36000.7692 * T + 280.6967 + 0.0003 * T2;  // the Sun's mean longitude
    a.Ms = 35999.0496 * T + 358.0007 - 0.0002 * T2;
    a.D2 = 2 * (a.Lm - Ls);
    a.F2 = 2 * (a.Lm - a.node);
    a.D = a.D2 / 2;
    return a;
}

double MoonLongitude(const LunarArguments& a) {
    // The mean longitude and the periodic terms, summed in this order, each a coefficient
    // in degrees times the sine of its argument in degrees.
    struct Term {
        double coefficient, argument;
    };
    // clang-format off
    const Term terms[] = {
        {6.2889, a.Mm},              // the equation of the centre
        {1.275, a.D2 - a.Mm},        // the evection
        {0.6583, a.D2},              // the variation
        {0.2136, 2 * a.Mm},          // the equation of the centre, second term
        {-0.1144, a.F2},             // the reduction to the ecliptic
        {-0.1872, a.Ms},             // the annual equation
        {0.0575, a.D2 - a.Mm - a.Ms},
        {0.0533, a.D2 + a.Mm},
        {0.0461, a.D2 - a.Ms},
        {0.0411, a.Mm - a.Ms},
        {-0.0339, a.D},              // the parallactic inequality
        {-0.0303, a.Mm + a.Ms},
        {0.0589, a.D2 - 2 * a.Mm},
    };
    // clang-format on
    double lambda = a.Lm;
    for (const Term& term : terms) lambda += term.coefficient * SinDeg(term.argument);
    return Normalize360(lambda);
}

void ComputeMoonAndNode(double T, ChartPositions& out) {
    const LunarArguments a = ComputeLunarArguments(T);
    out.Bodies[kNode].Longitude = Normalize360(a.node);
    out.Bodies[kMoon].Longitude = MoonLongitude(a);
}

// The true node and the mean Lilith from the model's own lunar series, in Julian centuries
// from J2000 of universal time (the model has no delta T), over the mean arguments of
// J. Meeus, Astronomical Algorithms, chapter 47. The true node is the model's mean node
// with fourteen periodic terms, fitted to the Swiss Ephemeris' true node over 1900 to 2100
// by least squares (the largest five are Meeus' own): within 5 arcminutes there. The mean
// Lilith is the Moon's mean apogee (Meeus' mean perigee turned half a circle) in the
// Moon's mean orbit, projected onto the ecliptic from the mean node, as the Swiss
// Ephemeris gives it: within 1 arcminute. The true Lilith and Chiron come from the frame,
// where there is one.
void ComputeModelPoints(const ChartInput& input, const ChartFrame* frame, ChartPositions& out) {
    const double T = (input.JulianDayUT - 2451545.0) / 36525;
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
    const double D = 297.8501921 + 445267.1114034 * T - 0.0018819 * T2 + T3 / 545868 -
                     T4 / 113065000;  // the Moon's mean elongation
    const double M = 357.5291092 + 35999.0502909 * T - 0.0001536 * T2 + T3 / 24490000;
    const double Mm = 134.9633964 + 477198.8675055 * T + 0.0087414 * T2 + T3 / 69699 -
                      T4 / 14712000;  // the Moon's mean anomaly
    const double F = 93.2720950 + 483202.0175233 * T - 0.0036539 * T2 - T3 / 3526000 +
                     T4 / 863310000;  // the Moon's argument of latitude
    const double node = out.Bodies[kNode].Longitude;
    for (int i = kFirstPoint; i <= kLastPoint; ++i) {
        const ChartPoint point = PointOfBody(i);
        if (!HasPoint(input.Points, point)) continue;
        BodyPosition& body = out.Bodies[i];
        bool computed = true;
        switch (point) {
            case ChartPoint::TrueNode: {
                struct Term {
                    double coefficient;  // degrees
                    int d, m, mm, f;     // multiples of D, M, M', F in the argument
                };
                // clang-format off
                static constexpr Term kTerms[] = {
                    {-1.4977, 2, 0, 0, -2}, {-0.1500, 0, 1, 0, 0},  {-0.1226, 2, 0, 0, 0},
                    {0.1175, 0, 0, 0, 2},   {-0.0800, 0, 0, 2, -2}, {-0.0615, 2, -1, 0, -2},
                    {0.0490, 2, 0, -1, 0},  {0.0409, 0, 0, 1, -2},  {0.0326, 0, 0, 1, 0},
                    {0.0324, 2, 1, 0, -2},  {0.0196, 4, 0, 0, -4},  {0.0180, 2, 0, -1, -2},
                    {-0.0150, 2, 0, 1, -2}, {0.0149, 2, 0, -2, 0},
                };
                // clang-format on
                double longitude = node;
                for (const Term& t : kTerms) {
                    longitude += t.coefficient * SinDeg(t.d * D + t.m * M + t.mm * Mm + t.f * F);
                }
                body.Longitude = Reduce360(longitude);
                break;
            }
            case ChartPoint::MeanLilith: {
                const double apogee =
                    263.3532465 + 4069.0137287 * T - 0.0103200 * T2 - T3 / 80053 + T4 / 18999000;
                constexpr double kInclination = 5.1453964 * DegToRad;  // of the Moon's orbit
                const double u = (apogee - node) * DegToRad;  // from the node, in the orbit
                const double inEcliptic =
                    std::atan2(std::sin(u) * std::cos(kInclination), std::cos(u));
                body.Longitude = Reduce360(node + inEcliptic * RadToDeg);
                break;
            }
            case ChartPoint::TrueLilith:
            case ChartPoint::Chiron:
                computed = frame != nullptr && frame->ComputePoint(input.JulianDayUT, point, body);
                break;
        }
        if (computed) {
            out.Points |= PointBit(point);
        } else {
            body = BodyPosition{};
        }
    }
}

}  // namespace

ChartTime ComputeChartTime(const ChartInput& in) {
    ChartTime t;
    t.LongitudeDegrees = in.LongitudeDegrees;
    t.Latitude = in.LatitudeDegrees * DegToRad;
    t.LatitudeDegrees = in.LatitudeDegrees;
    t.days = in.JulianDayUT - kJulianDay1950;  // exact for every moment of years 1 to 9999
    t.T = t.days / 36525;

    // The sidereal time at 0h UT of the day that floor(days) counts, and the hour term of
    // the time within that day.
    const double dayNumber = std::floor(t.days);
    t.GMST =
        Normalize24(0.0657098232 * dayNumber + 6.67170278 + 1.00273791 * 24 * (t.days - dayNumber));
    t.LST = t.LongitudeDegrees / 15 + t.GMST;
    t.RAMCDegrees = Normalize360(15 * t.LST);
    t.RAMC = DegToRad * t.RAMCDegrees;
    // 0.013 degrees a century: the obliquity's real rate (0.47 arc seconds a year).
    t.ObliquityDegrees = 23.4458 - 0.013 * t.T;
    t.Obliquity = t.ObliquityDegrees * DegToRad;
    return t;
}

void ComputeAnglesAndCusps(const ChartTime& time, ChartPositions& out) {
    const Obliquity eps{std::cos(time.Obliquity), std::sin(time.Obliquity)};
    const Meridian meridian = ComputeMeridian(time, eps);
    out.Bodies[kMC].Longitude = meridian.MCDegrees;
    out.Bodies[kAscendant].Longitude = AscendantDegrees(time, eps, meridian);
    ComputeKochCusps(time, eps, meridian, out.Cusps);
    out.Houses = HouseSystem::Koch;
}

void ElementModel::Compute(const ChartInput& input, ChartPositions& out) const {
    out = ChartPositions{};  // no speeds, blank marks, the model as the source
    out.Time = ComputeChartTime(input);
    if (frame_) {
        frame_->ComputeHouses(out.Time, input.Houses, out);
    } else {
        ComputeAnglesAndCusps(out.Time, out);
    }
    ComputeSunAndPlanets(elements_, out.Time.T, out);
    ComputeMoonAndNode(out.Time.T, out);
    if (input.Points != 0) ComputeModelPoints(input, frame_, out);
    if (frame_ && input.ZodiacKind != Zodiac::Tropical) {
        // The model's longitudes have no nutation: the mean equinox's ayanamsa.
        ApplyZodiac(input.ZodiacKind,
                    frame_->AyanamsaDegrees(input.JulianDayUT, input.ZodiacKind, false), out);
    }
}

void ApplyZodiac(Zodiac zodiac, double ayanamsa, ChartPositions& out) {
    out.ZodiacKind = zodiac;
    out.AyanamsaDegrees = ayanamsa;
    if (ayanamsa == 0) return;
    for (int i = 1; i <= kLastPoint; ++i) {
        if (HasBody(out.Points, i))
            out.Bodies[i].Longitude = Reduce360(out.Bodies[i].Longitude - ayanamsa);
    }
    for (int k = 1; k <= kHouseCount; ++k) out.Cusps[k] = Reduce360(out.Cusps[k] - ayanamsa);
    if (out.Houses == HouseSystem::WholeSign) {
        const double first = 30 * std::floor(out.Bodies[kAscendant].Longitude / 30);
        for (int k = 1; k <= kHouseCount; ++k) out.Cusps[k] = Reduce360(first + 30 * (k - 1));
    }
}

BodyPosition ElementModel::ComputeBody(const ChartInput& input, int body, bool) const {
    BodyPosition out;
    const ChartTime time = ComputeChartTime(input);
    if (body == kSun) {
        ComputeSun(ComputeEarth(elements_, time.T), out);
    } else if (body >= kMercury && body <= kPluto) {
        ComputePlanet(elements_, body, time.T, ComputeEarth(elements_, time.T), out);
    } else if (body == kMoon) {
        out.Longitude = MoonLongitude(ComputeLunarArguments(time.T));
    } else if (body == kNode) {
        out.Longitude = Normalize360(ComputeLunarArguments(time.T).node);
    } else if (body == kAscendant || body == kMC) {
        ChartPositions angles;
        if (frame_) {
            frame_->ComputeHouses(time, input.Houses, angles);
        } else {
            ComputeAnglesAndCusps(time, angles);
        }
        out.Longitude = angles.Bodies[body].Longitude;
    }
    if (frame_ && input.ZodiacKind != Zodiac::Tropical) {
        out.Longitude = Reduce360(
            out.Longitude - frame_->AyanamsaDegrees(input.JulianDayUT, input.ZodiacKind, false));
    }
    out.HelioX = out.HelioY = out.HelioZ = 0;
    return out;
}

LunarGeometry ModelLunarGeometry(double T) {
    const LunarArguments a = ComputeLunarArguments(T);
    const double F = a.Lm - a.node;  // the argument of latitude
    const double D2 = a.D2;
    const double M = a.Mm;
    const double Ms = a.Ms;
    // The main periodic terms of the Moon's latitude and distance in the lunar theory
    // (degrees and km), over the model's own mean arguments.
    LunarGeometry g;
    g.LatitudeDegrees = 5.128189 * SinDeg(F) + 0.280606 * SinDeg(M + F) + 0.277693 * SinDeg(M - F) +
                        0.173238 * SinDeg(D2 - F) + 0.055413 * SinDeg(D2 + F - M) +
                        0.046272 * SinDeg(D2 - F - M) + 0.032573 * SinDeg(D2 + F) +
                        0.017198 * SinDeg(2 * M + F);
    const auto cosDeg = [](double x) { return std::cos(x * DegToRad); };
    g.DistanceKm = 385000.56 - 20905.355 * cosDeg(M) - 3699.111 * cosDeg(D2 - M) -
                   2955.968 * cosDeg(D2) - 569.925 * cosDeg(2 * M) + 48.888 * cosDeg(Ms) -
                   3.149 * cosDeg(2 * F) + 246.158 * cosDeg(D2 - 2 * M) -
                   152.138 * cosDeg(D2 - Ms - M) - 170.733 * cosDeg(D2 + M) -
                   204.586 * cosDeg(D2 - Ms) - 129.620 * cosDeg(M - Ms) + 108.743 * cosDeg(a.D) +
                   104.755 * cosDeg(M + Ms);
    return g;
}

void ComputeChart(const OrbitalElements& elements, const ChartInput& input, ChartResult& result) {
    ChartPositions positions;
    ElementModel(elements).Compute(input, positions);
    FormChartResult(positions, result);
}

void FormChartResult(const ChartPositions& positions, ChartResult& result) {
    result.Points = positions.Points;
    for (int i = 1; i <= kLastPoint; ++i) {
        if (i > kBodyCount && !HasBody(positions.Points, i)) {
            result.Bodies[i] = BodyEntry{};
            continue;
        }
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

Position FormatPosition(double x) {
    struct {
        std::int16_t Sign;
        FixedText<5> PositionText;
    } out;
    WritePosition(x, out);
    return {out.Sign, out.PositionText};
}

Spherical RectToSpherical(double x, double y, double z) {
    const double rho = std::sqrt(x * x + y * y);
    Spherical s{};
    s.Longitude = LongitudeOf(x, y, rho);
    s.Distance = std::sqrt(x * x + y * y + z * z);
    if (rho > 0) {
        s.Latitude = std::atan(z / rho);
    } else {  // on the z axis
        s.Latitude = z > 0 ? Pi / 2 : (z < 0 ? -Pi / 2 : 0);
    }
    return s;
}

}  // namespace zv
