#include "ephemeris/chart.h"

#include <cmath>

#include "ephemeris/angles.h"

namespace zv {
namespace {

// -1, 0 or +1 by the sign of x.
double SignOf(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

// Two-character field of a whole number 0..99: "7 " or "42".
void WriteField(char* out, int value) {
    if (value < 10) {
        out[0] = static_cast<char>('0' + value);
        out[1] = ' ';
    } else {
        out[0] = static_cast<char>('0' + value / 10);
        out[1] = static_cast<char>('0' + value % 10);
    }
}

void StorePosition(BodyEntry& entry, double longitude, char mark) {
    const Position p = FormatPosition(longitude);
    entry.Sign = p.Sign;
    entry.PositionText = p.Text;
    entry.MotionMark = std::string_view(&mark, 1);
}

// Values of the MC step that the house cusps use again.
struct Angles {
    double MC;         // radians, as computed (not reduced)
    double MCDegrees;  // reduced to [0, 360)
    double DeclinationMC;
};

Angles ComputeAngles(const ChartTime& t, ChartResult& result) {
    const double cosEps = std::cos(t.Obliquity);
    const double sinEps = std::sin(t.Obliquity);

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
        // (far east and west longitudes) cannot turn the MC to the opposite point.
        const double a = std::atan(std::tan(t.RAMC) / cosEps);
        if (t.RAMCDegrees <= 90) {
            angles.MC = a;
        } else if (t.RAMCDegrees <= 270) {
            angles.MC = a + Pi;
        } else {
            angles.MC = a + 2 * Pi;
        }
        angles.MCDegrees = Normalize360(RadToDeg * angles.MC);
    }
    result.Bodies[kMC].Longitude = angles.MCDegrees;

    angles.DeclinationMC = ArcSin(std::sin(angles.MC) * sinEps);
    const double asc = Pi / 2 + angles.MC +
                       std::atan(std::cos(t.RAMC) * sinEps *
                                 std::tan(t.Latitude - angles.DeclinationMC));
    result.Bodies[kAscendant].Longitude = Normalize360(RadToDeg * asc);

    StorePosition(result.Bodies[kAscendant], result.Bodies[kAscendant].Longitude, ' ');
    StorePosition(result.Bodies[kMC], result.Bodies[kMC].Longitude, ' ');
    return angles;
}

// Heliocentric ecliptic position of one body, with the values the daily motion needs.
struct Orbit {
    double a, e, E;   // semi-major axis, eccentricity, eccentric anomaly (radians)
    double X, Y, z;   // heliocentric, AU
    Spherical helio;  // heliocentric longitude, latitude (radians) and distance
};

Orbit ComputeOrbit(const OrbitalElements& el, int i, double T) {
    Orbit o{};
    o.a = el.SemiMajorAxis[i];
    o.e = el.Eccentricity0[i] + el.EccentricityRate[i] * T;
    const double incl = DegToRad * Normalize360(el.Inclination0[i] + el.InclinationRate[i] * T);
    const double node = DegToRad * Normalize360(el.NodeLongitude0[i] + el.NodeLongitudeRate[i] * T);
    const double peri =
        DegToRad * Normalize360(el.PerihelionLongitude0[i] + el.PerihelionLongitudeRate[i] * T);
    const double M = DegToRad * Normalize360(el.MeanAnomaly0[i] + el.MeanAnomalyRate[i] * T);
    const double omega = peri - node;

    double E = M;
    for (int k = 0; k < 5; ++k) E = o.e * std::sin(E) + M;
    o.E = E;

    const double xo = o.a * (std::cos(E) - o.e);
    const double yo = o.a * std::sqrt(1 - o.e * o.e) * std::sin(E);
    const double x1 = std::cos(omega) * xo - std::sin(omega) * yo;
    const double y1 = std::sin(omega) * xo + std::cos(omega) * yo;
    const double y2 = y1 * std::cos(incl);
    o.z = y1 * std::sin(incl);
    o.X = std::cos(node) * x1 - std::sin(node) * y2;
    o.Y = std::sin(node) * x1 + std::cos(node) * y2;
    o.helio = RectToSpherical(o.X, o.Y, o.z);
    return o;
}

void ComputeSunAndPlanets(const OrbitalElements& el, double T, ChartResult& result) {
    // The Earth's orbit, body 1: the Sun lies opposite its heliocentric direction.
    const Orbit earth = ComputeOrbit(el, kSun, T);
    BodyEntry& sun = result.Bodies[kSun];
    sun.HelioZ = earth.z;
    sun.HelioX = earth.X;
    sun.HelioY = earth.Y;
    sun.Longitude = Normalize360((earth.helio.Longitude + Pi) * RadToDeg);
    StorePosition(sun, sun.Longitude, ' ');

    const double lambdaE = earth.helio.Longitude;
    const double rE = earth.helio.Distance;
    // The Earth's speed takes the semi-major axis as 1 AU, whatever the table holds.
    const double vE = GaussK * std::sqrt(2 / rE - 1);
    const double psiE = ArcCos(GaussK * earth.e * std::sin(earth.E) / (vE * rE));

    for (int i = kMercury; i <= kPluto; ++i) {
        const Orbit p = ComputeOrbit(el, i, T);
        BodyEntry& body = result.Bodies[i];
        body.HelioZ = p.z;
        body.HelioX = p.X;
        body.HelioY = p.Y;

        // Seen from the Earth; the Earth's own z is not subtracted.
        const Spherical geo = RectToSpherical(p.X - earth.X, p.Y - earth.Y, p.z);
        body.Longitude = Normalize360(RadToDeg * geo.Longitude);
        body.Latitude = geo.Latitude;

        // Daily motion from the transverse relative speed in the ecliptic plane.
        const double lambdaH = p.helio.Longitude;
        const double rH = p.helio.Distance;
        const double vP = GaussK * std::sqrt(2 / rH - 1 / p.a);
        const double psiP = ArcCos(GaussK * std::sqrt(p.a) * p.e * std::sin(p.E) / rH / vP);
        const double w = vP * std::sin(psiP + lambdaH - geo.Longitude) -
                         vE * std::sin(psiE + lambdaE - geo.Longitude);
        const double s = RadToDeg * w / geo.Distance;
        char mark = ' ';
        if (std::fabs(s) * geo.Distance < 0.01) {
            mark = 'D';
        } else if (s < 0) {
            mark = 'R';
        }
        StorePosition(body, body.Longitude, mark);
    }
}

void ComputeMoonAndNode(double T, ChartResult& result) {
    const double T2 = T * T;
    const double Lm = 481267.882 * T + 64.3755 - 0.0022 * T2;      // Moon's mean longitude
    const double Mm = 477198.859 * T + 215.5315 + 0.009199998 * T2;  // Moon's mean anomaly
    const double node = 12.1128 - 1934.1399 * T - 0.0021 * T2;      // mean ascending node
    const double Ls = 36000.7692 * T + 280.6967 + 0.0003 * T2;      // Sun's mean longitude
    const double Ms = 35999.0496 * T + 358.0007 - 0.0002 * T2;      // Sun's mean anomaly
    const double D2 = 2 * (Lm - Ls);
    const double F2 = 2 * (Lm - node);
    const double D = D2 / 2;

    BodyEntry& nodeEntry = result.Bodies[kNode];
    nodeEntry.Longitude = Normalize360(node);
    StorePosition(nodeEntry, nodeEntry.Longitude, ' ');

    double lambda = Lm;
    lambda += 6.2889 * SinDeg(Mm);
    lambda += 1.275 * SinDeg(D2 - Mm);
    lambda += 0.6583 * SinDeg(D2);
    lambda += 0.2136 * SinDeg(2 * Mm);
    lambda += -0.1144 * SinDeg(F2);
    lambda += -0.1872 * SinDeg(Ms);
    lambda += 0.0575 * SinDeg(D2 - Mm - Ms);
    lambda += 0.0533 * SinDeg(D2 + Mm);
    lambda += 0.0461 * SinDeg(D2 - Ms);
    lambda += 0.0411 * SinDeg(Mm - Ms);
    lambda += -0.0339 * SinDeg(D);
    lambda += -0.0303 * SinDeg(Mm + Ms);
    lambda += 0.0589 * SinDeg(D2 - 2 * Mm);

    BodyEntry& moon = result.Bodies[kMoon];
    moon.Longitude = Normalize360(lambda);
    StorePosition(moon, moon.Longitude, ' ');
}

// Koch cusps: the MC's diurnal semi-arc in thirds of right ascension, each
// intermediate cusp the Ascendant of the shifted sidereal angle.
void ComputeHouses(const ChartTime& t, const Angles& angles, ChartResult& result) {
    const double cosEps = std::cos(t.Obliquity);
    const double sinEps = std::sin(t.Obliquity);
    const double phi = t.Latitude;

    std::array<double, 13> cusps{};  // cusps[j] is the cusp of house ((j + 8) mod 12) + 1
    cusps[1] = angles.MCDegrees;
    const double ad = ArcSin(std::tan(angles.DeclinationMC) * std::tan(phi));
    const double dsa = Pi / 2 + ad;
    const double third = dsa / 3;
    const double base = t.RAMC - dsa;
    for (int l = 1; l <= 5; ++l) {
        const double alpha = l * third + base;
        double lam = std::atan(std::tan(alpha) / cosEps);
        if (alpha > Pi / 2 && alpha <= 3 * Pi / 2) {
            lam += Pi;
        } else if (alpha > 3 * Pi / 2) {
            lam += 2 * Pi;
        }
        lam -= 2 * Pi * std::floor(lam / (2 * Pi));
        const double decl = ArcSin(std::sin(lam) * sinEps);
        const double c = std::atan(std::tan(phi - decl) * std::cos(alpha) * sinEps) + lam + Pi / 2;
        cusps[l + 1] = Normalize360(RadToDeg * c);
    }
    for (int j = 7; j <= 12; ++j) cusps[j] = Normalize360(cusps[j - 6] + 180);

    for (int k = 1; k <= kHouseCount; ++k) {
        HouseEntry& house = result.Houses[k];
        house.OppositeLongitude = cusps[((k + 8) % 12) + 1];
        double own = house.OppositeLongitude + 180;
        if (own > 360) own -= 360;
        const Position p = FormatPosition(own);
        house.PositionText = p.Text;
        house.Sign = p.Sign;
    }
}

}  // namespace

ChartTime ComputeChartTime(const ChartInput& in) {
    ChartTime t;
    t.UT = DegMinToDecimal(in.ClockTime) - in.ZoneHours - in.ExtraOffset;

    const double lon = in.PlaceLongitude;
    const double lat = in.PlaceLatitude;
    t.LongitudeDegrees = SignOf(lon) * DegMinToDecimal(std::fabs(lon));
    t.Latitude = SignOf(lat) * DegMinToDecimal(std::fabs(lat)) * DegToRad;

    double y = in.Year;
    double m = in.Month;
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    const double n = std::floor(365.25 * y) + std::floor(30.6001 * (m + 1)) +
                     std::floor(y / 400) - std::floor(y / 100);
    t.days = n - 712286 + in.Day + t.UT / 24;
    t.T = t.days / 36525;

    // The hour term is the time within the UT day that floor(days) counts, so that a
    // local date that differs from the UT date cannot shift the sidereal time.
    const double dayNumber = std::floor(t.days);
    t.GMST = Normalize24(0.0657098232 * dayNumber + 6.67170278 +
                         1.00273791 * 24 * (t.days - dayNumber));
    t.LST = t.LongitudeDegrees / 15 + t.GMST;
    t.RAMCDegrees = Normalize360(15 * t.LST);
    t.RAMC = DegToRad * t.RAMCDegrees;
    t.ObliquityDegrees = 23.4458 - 0.013 * t.T;
    t.Obliquity = t.ObliquityDegrees * DegToRad;
    return t;
}

void ComputeAnglesAndCusps(const ChartTime& time, ChartResult& result) {
    const Angles angles = ComputeAngles(time, result);
    ComputeHouses(time, angles, result);
}

void ComputeChart(const OrbitalElements& elements, const ChartInput& input, ChartResult& result) {
    const ChartTime t = ComputeChartTime(input);
    ComputeAnglesAndCusps(t, result);
    ComputeSunAndPlanets(elements, t.T, result);
    ComputeMoonAndNode(t.T, result);
}

Position FormatPosition(double x) {
    if (!std::isfinite(x)) x = 0;
    if (x < 0 || x >= 360) x = Normalize360(x);
    if (x >= 360) x = 0;  // a tiny negative value reduces to exactly 360

    int g = static_cast<int>(std::floor(x));
    int minutes = static_cast<int>(std::floor(std::floor((x - g) * 600 + 0.5) / 10));
    if (minutes >= 60) {  // a fraction of 0.9991667 and more rounds up to the next degree
        minutes = 0;
        g = (g + 1) % 360;
    }
    Position p{};
    p.Sign = static_cast<std::int16_t>(g / 30 + 1);
    char text[5];
    WriteField(text, g % 30);
    text[2] = kDegreeSign;
    WriteField(text + 3, minutes);
    p.Text = std::string_view(text, 5);
    return p;
}

Spherical RectToSpherical(double x, double y, double z) {
    Spherical s{};
    s.Distance = std::sqrt(x * x + y * y + z * z);
    const double rho = std::sqrt(x * x + y * y);
    if (rho > 0) {
        s.Latitude = std::atan(z / rho);
    } else {
        s.Latitude = z > 0 ? Pi / 2 : (z < 0 ? -Pi / 2 : 0);
    }
    if (x == 0 && y == 0) {
        s.Longitude = 0;
    } else {
        const double j = 2 * std::atan(y / (std::fabs(x) + rho));
        if (x >= 0) {
            s.Longitude = y < 0 ? j + 2 * Pi : j;
        } else {
            s.Longitude = Pi - j;
        }
    }
    return s;
}

}  // namespace zv
