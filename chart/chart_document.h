#pragma once
// The chart a user works on, in plain units: the moment as the local clock shows it, the
// zone, the place, what the wheel shows and which ephemeris computes it. The chart editor
// (chart/chart_editor.h) holds one for the window and one for the companion; everything they
// show is computed and drawn from it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chart/aspects.h"
#include "ephemeris/chart.h"
#include "platform/datetime.h"

namespace zv {

// The place of a new chart: 2 deg 40 min east, 51 deg 05 min north.
inline constexpr double kStartLongitude = 2 + 40 / 60.0;
inline constexpr double kStartLatitude = 51 + 5 / 60.0;

// The largest offset a document keeps, seconds either way: typed zones reach ±14 h, but a
// place's local mean time goes further where its zone's did (Manila in 1800, -15:56:04),
// never as far as a day. Chart files and kept settings read back every offset within it.
inline constexpr std::int32_t kLongestKeptOffsetSeconds = 86399;

// What the wheel shows; the menu's check marks.
struct DisplayOptions {
    bool AscMc = true;         // the Ascendant and MC glyphs and axes
    bool Houses = false;       // house lines and numbers
    bool Aspects = true;       // aspect lines
    bool FixedZodiac = false;  // 0 degrees of the first sign on the right, not the Ascendant left
    bool VariantRadii = true;  // close bodies moved inwards; false: one common radius

    friend bool operator==(const DisplayOptions&, const DisplayOptions&) = default;
};

// How the chart is set up: the house system, the aspects with their orbs, the zodiac and
// the points shown beyond the 13 rows.
struct ChartSettings {
    HouseSystem Houses = HouseSystem::Koch;
    std::optional<AspectSet> Aspects;  // empty: astro.dat's (DefaultAspectSet)
    Zodiac ZodiacKind = Zodiac::Tropical;
    PointSet Points = 0;  // none

    friend bool operator==(const ChartSettings&, const ChartSettings&) = default;
};

enum class EphemerisChoice : unsigned char {
    Model,    // the program's orbital-element model
    Precise,  // the Swiss Ephemeris
};

struct ChartDocument {
    DateTime Local{1990, 3, 21, 12, 0};         // local civil date and clock time, to the minute
    std::int32_t OffsetSeconds = 3600;          // local time minus universal time, seconds, in
                                                // force at Local (in ZoneName when it is named)
    std::string ZoneName;                       // IANA zone, "Europe/Paris"; empty: OffsetSeconds
                                                // is a fixed offset (chart/moment.h keeps both)
    std::string PlaceName;                      // the atlas city the place was taken from ("Paris,
                                                // Île-de-France Region, France"); empty: none
    double LongitudeDegrees = kStartLongitude;  // decimal degrees, east positive
    double LatitudeDegrees = kStartLatitude;    // decimal degrees, north positive
    DisplayOptions Options;
    ChartSettings Settings;
    EphemerisChoice Ephemeris = EphemerisChoice::Model;

    friend bool operator==(const ChartDocument&, const ChartDocument&) = default;
};

// A new chart: the local clock's moment and offset now, the start place, the start options.
ChartDocument StartDocument(const LocalClock& now);
// The same in the named zone the clock keeps (SystemZoneName), when that zone's offset at
// that moment is the clock's; otherwise at the clock's fixed offset.
ChartDocument StartDocument(const LocalClock& now, std::string_view zoneName);

// The moment and place as every ephemeris takes them: the local time at its offset as one
// Julian day in universal time, the place, the house system and the zodiac.
ChartInput InputOf(const ChartDocument& document);

}  // namespace zv
