#pragma once
// What every way of computing a chart gives for one moment and place, before any text is
// formed: the bodies' positions, speeds and motion marks, the angles and the house cusps.
// The orbital-element model is one such ephemeris; signs, position texts and the houses'
// opposite points are formed from its output by FormChartResult, the same for all.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ephemeris/chart.h"

namespace zv {

// Where a body's position came from.
enum class PositionSource : unsigned char {
    Model,    // the program's orbital-element model
    Files,    // the Swiss Ephemeris from its data files
    Moshier,  // the Swiss Ephemeris' analytic model, where its files end
};

struct BodyPosition {
    double Longitude = 0;         // geocentric ecliptic longitude, degrees, [0, 360)
    double Latitude = 0;          // geocentric ecliptic latitude, radians; 0 where not computed
    std::optional<double> Speed;  // in longitude, degrees a day; empty where not computed
    char MotionMark = ' ';        // ' ', 'R' retrograde or 'D' nearly stationary
    double HelioX = 0;  // heliocentric ecliptic x, AU (the Sun: the Earth's); 0 where none
    double HelioY = 0;  // heliocentric ecliptic y, AU
    double HelioZ = 0;  // heliocentric ecliptic z, AU
    PositionSource Source = PositionSource::Model;
};

struct ChartPositions {
    // Indexed as ChartResult::Bodies: 1 Sun, 2 Moon, 3..10 planets, 11 node, 12 Ascendant,
    // 13 MC, 14..17 the points of Points; index 0 unused.
    std::array<BodyPosition, kLastPoint + 1> Bodies{};
    std::array<double, kHouseCount + 1> Cusps{};  // cusp of house k, degrees, [0, 360); 0 unused
    HouseSystem Houses = HouseSystem::Koch;       // the system the cusps were computed in
    PointSet Points = 0;  // the points computed: those asked for that the moment has
    Zodiac ZodiacKind = Zodiac::Tropical;  // the zodiac every longitude is counted in
    double AyanamsaDegrees = 0;            // what was taken off the tropical longitudes
    ChartTime Time;  // the moment's time values as this ephemeris reckons them
    // Why bodies came from a less precise source than the ephemeris computes at its best
    // (their Source says which): "the Swiss Ephemeris ends at AD 3000", its files' damage,
    // their absence. Empty where every body came from the best source.
    std::string FallbackReason;
};

// The kinds of eclipse, as their circumstances at the greatest eclipse class them.
enum class EclipseKind : unsigned char {
    SolarTotal,
    SolarAnnular,
    SolarHybrid,  // total along part of its path, annular along the rest
    SolarPartial,
    LunarTotal,
    LunarPartial,
    LunarPenumbral,
};
inline bool IsSolar(EclipseKind kind) {
    return kind <= EclipseKind::SolarPartial;
}

// An eclipse at its greatest.
struct Eclipse {
    double JulianDayUT = 0;  // the moment of the greatest eclipse, Julian day, universal time
    EclipseKind Kind = EclipseKind::SolarPartial;
};

class Ephemeris {
  public:
    virtual ~Ephemeris() = default;
    // Fills every field of out for the moment and place of input.
    virtual void Compute(const ChartInput& input, ChartPositions& out) const = 0;

    // One body (an index of ChartPositions::Bodies, 1 to 13) at the moment of input, for a
    // caller that asks for a few bodies at many moments: its Longitude, Latitude and Source
    // as Compute gives them (in the input's zodiac), and with speed also its Speed and
    // MotionMark (the model gives its speeds either way); the heliocentric position is not
    // computed. This default computes the whole chart.
    virtual BodyPosition ComputeBody(const ChartInput& input, int body, bool /*speed*/) const {
        ChartPositions all;
        Compute(input, all);
        BodyPosition one = all.Bodies[body];
        one.HelioX = one.HelioY = one.HelioZ = 0;
        return one;
    }

    // The first eclipse of the Sun (solar) or the Moon after the moment jdUT (a Julian day
    // in universal time), or with backward the last one before it, where this ephemeris
    // finds eclipses itself; empty where it does not (the element model) or has no answer.
    virtual std::optional<Eclipse> FindEclipse(double /*jdUT*/, bool /*solar*/,
                                               bool /*backward*/) const {
        return std::nullopt;
    }
};

// What a chart takes from outside the way its bodies are computed, the same for every
// ephemeris: the angles and house cusps of any system from the sidereal time and obliquity,
// the ayanamsa of a sidereal zodiac, and the points that an ephemeris has no theory for.
// The Swiss Ephemeris provides it (precise/precise_ephemeris.h), so that the element model
// and the precise positions share one house code.
class ChartFrame {
  public:
    virtual ~ChartFrame() = default;
    // The Ascendant and MC (bodies 12 and 13) and the cusps of a system from the time's
    // RAMCDegrees, Latitude and ObliquityDegrees, tropical. Where the system is undefined
    // (Koch and Placidus beyond the polar circles) Porphyry cusps; out.Houses says which.
    virtual void ComputeHouses(const ChartTime& time, HouseSystem system,
                               ChartPositions& out) const = 0;
    // How far east of the vernal point a zodiac's first point lies at a moment, degrees
    // (0 for the tropical zodiac); of the true equinox (with the nutation in longitude), or
    // of the mean equinox for longitudes that have no nutation.
    virtual double AyanamsaDegrees(double julianDayUT, Zodiac zodiac, bool trueEquinox) const = 0;
    // A point from the frame's own ephemeris, tropical; false where it has none then.
    virtual bool ComputePoint(double julianDayUT, ChartPoint point, BodyPosition& out) const = 0;
};

// Every longitude of out (the bodies and points present, the cusps) counted from a zodiac
// that lies ayanamsa degrees east of the vernal point; Whole Sign cusps start again at the
// sign the Ascendant is in there. Records the zodiac and the ayanamsa in out.
void ApplyZodiac(Zodiac zodiac, double ayanamsaDegrees, ChartPositions& out);

// The orbital-element model over the elements of astro.dat (which must outlive it). With a
// frame (which must outlive it too) the angles and cusps of every house system, the
// sidereal zodiacs and the true Lilith and Chiron come from it, the true node and the mean
// Lilith from the model's own lunar series; without one, the model alone: Koch cusps, the
// tropical zodiac, and of the points only those two.
class ElementModel final : public Ephemeris {
  public:
    explicit ElementModel(const OrbitalElements& elements, const ChartFrame* frame = nullptr)
        : elements_(elements), frame_(frame) {}
    void Compute(const ChartInput& input, ChartPositions& out) const override;
    // The body alone, with the same numbers as Compute gives it.
    BodyPosition ComputeBody(const ChartInput& input, int body, bool speed) const override;

  private:
    const OrbitalElements& elements_;
    const ChartFrame* frame_;
};

// The Ascendant and MC (bodies 12 and 13: their longitudes) and the twelve Koch cusps
// from the time values alone, by the model's own formulas; ElementModel::Compute runs this
// when it has no frame.
void ComputeAnglesAndCusps(const ChartTime& time, ChartPositions& out);

// The Moon's latitude and distance at a moment (T in Julian centuries from the 1950 epoch, as
// ChartTime::T) from the element model's mean arguments of the Moon, with the main periodic
// terms of each: for finding which new and full moons are eclipses.
struct LunarGeometry {
    double LatitudeDegrees = 0;  // the Moon's ecliptic latitude, degrees, north positive
    double DistanceKm = 0;       // the Moon's distance from the Earth's centre, km
};
LunarGeometry ModelLunarGeometry(double T);

// The display record of a chart: every body's longitude, latitude, heliocentric position and
// mark with its sign and position text, and each house as the point opposite its cusp with
// the cusp's own text and sign.
void FormChartResult(const ChartPositions& positions, ChartResult& result);

}  // namespace zv
