// Charts at the ends of what the calendar and the globe allow, with the shipped elements:
// every field finite and in range, every text made of what the table can show.

#include <gtest/gtest.h>

#include <cmath>

#include "data/astro.h"
#include "ephemeris/chart.h"
#include "platform/datetime.h"
#include "tests/support/chart_input.h"

namespace zv {
namespace {

// The text is five characters with the degree sign in the middle. Both halves must start with a
// digit and may end in a blank, so a single digit stands at the left: "5 " passes as the degrees
// and " 5" fails.
bool PositionTextIsSound(const FixedText<5>& text) {
    const auto digitOrBlank = [](char c) { return c == ' ' || (c >= '0' && c <= '9'); };
    return digitOrBlank(text[0]) && digitOrBlank(text[1]) && text[2] == kDegreeSign &&
           digitOrBlank(text[3]) && digitOrBlank(text[4]) && text[0] != ' ' && text[3] != ' ';
}

::testing::AssertionResult ChartIsSound(const ChartResult& r) {
    // The entries are counted from 1, so slot 0 is never looked at. The first unsound entry ends
    // the check, and its index and longitude go into the failure message.
    for (int i = 1; i <= kBodyCount; ++i) {
        const BodyEntry& b = r.Bodies[i];
        // The range is tested as a negated "inside", because a NaN fails both comparisons and is
        // so caught here; testing for "below 0 or at least 360" would let it through. 360 itself
        // is refused, as it must have wrapped to 0.
        if (!(b.Longitude >= 0 && b.Longitude < 360) || !std::isfinite(b.Latitude) ||
            !std::isfinite(b.HelioX) || !std::isfinite(b.HelioY) || !std::isfinite(b.HelioZ) ||
            b.Sign < 1 || b.Sign > 12 || !PositionTextIsSound(b.PositionText) ||
            (b.MotionMark[0] != ' ' && b.MotionMark[0] != 'R' && b.MotionMark[0] != 'D')) {
            return ::testing::AssertionFailure()
                   << "body " << i << " longitude " << b.Longitude << " sign " << b.Sign;
        }
    }
    for (int k = 1; k <= kHouseCount; ++k) {
        const HouseEntry& h = r.Houses[k];
        if (!(h.OppositeLongitude >= 0 && h.OppositeLongitude < 360) || h.Sign < 1 || h.Sign > 12 ||
            !PositionTextIsSound(h.PositionText)) {
            return ::testing::AssertionFailure() << "house " << k << " " << h.OppositeLongitude;
        }
    }
    return ::testing::AssertionSuccess();
}

using testing::InputAt;

TEST(ExtremeInputs, EveryPlaceOnAFineGridAtTheCalendarsEnds) {
    AstroData astro;
    ASSERT_TRUE(LoadAstroData(ZV_ASSETS_DIR, astro));
    struct Moment {
        int day, month, year;
        double clock;
        int zone;
    } const moments[] = {{1, 1, 1, 0.00, 14},     {31, 12, 9999, 23.59, -14},
                         {21, 3, 1990, 12.00, 1}, {1, 1, 1950, 1.00, 1},
                         {29, 2, 2000, 6.00, 0},  {15, 7, 1800, 18.30, -12}};
    ChartResult r;
    for (const Moment& m : moments) {
        for (int lat = -90; lat <= 90; ++lat) {           // whole degrees, both poles
            for (int lon = -180; lon <= 180; lon += 2) {  // the date line on both sides
                // For each moment this grid makes 181 latitudes by 181 longitudes, 32761 charts.
                // The first unsound one ends the whole test, since ASSERT_TRUE returns from it.
                ComputeChart(astro.Elements,
                             InputAt(m.day, m.month, m.year, m.clock, m.zone,
                                     static_cast<float>(lon), static_cast<float>(lat)),
                             r);
                ASSERT_TRUE(ChartIsSound(r))
                    << m.day << "/" << m.month << "/" << m.year << " at " << lat << "," << lon;
            }
        }
        // Degrees.minutes just short of the poles and the date line, and a minute value of 59.
        for (const float lat : {89.59f, -89.59f, 66.33f, 0.01f}) {
            // In -0.01 the whole degrees are zero, so only the minutes carry the sign; code that
            // splits off the degrees first could lose it.
            for (const float lon : {179.59f, -179.59f, 0.0f, -0.01f}) {
                ComputeChart(astro.Elements,
                             InputAt(m.day, m.month, m.year, m.clock, m.zone, lon, lat), r);
                ASSERT_TRUE(ChartIsSound(r)) << lat << "," << lon;
            }
        }
    }
}

TEST(ExtremeInputs, EveryMinuteOfADayAtThePole) {
    AstroData astro;
    ASSERT_TRUE(LoadAstroData(ZV_ASSETS_DIR, astro));
    DateTime moment{2024, 6, 21, 0, 0};
    ChartResult r;
    // The moment starts at 00.00 and moves on once both poles are done, so the last pair of charts
    // is for 23.59.
    for (int minute = 0; minute < 1440; ++minute) {
        for (const float lat : {90.0f, -90.0f}) {
            ComputeChart(
                astro.Elements,
                InputAt(moment.Day, moment.Month, moment.Year, ClockTimeOf(moment), 0, 180, lat),
                r);
            ASSERT_TRUE(ChartIsSound(r)) << FormatDateText(moment) << " at " << lat;
        }
        // A step can come back without a value; it is dereferenced unchecked because June 2024 is
        // far from either end of the calendar. The last step reaches 22 June, which is not
        // computed.
        moment = *StepDateTime(moment, TimeUnit::Minute, 1);
    }
}

}  // namespace
}  // namespace zv
