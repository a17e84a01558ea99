/*
 * Converts between the window's texts, its map and numbers: typed places and zones are read and
 * checked against their ranges, and map points and places are turned into each other. On the map
 * one unit is two degrees, with x growing eastward and y growing southward. The functions share no
 * state, and a refused text comes back as a BoxReading with its Reason set.
 */
#include "app/window_logic.h"

#include <algorithm>
#include <cmath>

#include "ephemeris/angles.h"
#include "platform/text_rules.h"

namespace zv {
namespace {

// The value as the boxes write numbers, without the leading blank.
std::string Shown(double value) {
    std::string text = NumberText(value);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return text;
}

// Decimal degrees of a degrees.minutes value, signed, as the chart computation takes it.
double DecimalDegrees(float value) {
    const double magnitude = DegMinToDecimal(std::fabs(static_cast<double>(value)));
    return value < 0 ? -magnitude : magnitude;
}

BoxReading<float> ReadPlaceText(std::string_view text, double limit, const char* beyond) {
    BoxReading<float> reading;
    const double number = LeadingNumber(text);
    const float value = static_cast<float>(number);
    // Tested after narrowing to float: 1e39 is finite as a double but infinite here.
    if (!std::isfinite(value)) {
        reading.Reason = "the number is too large";
    } else if (std::fabs(DecimalDegrees(value)) > limit) {
        reading.Reason = Shown(number) + " lies beyond " + beyond;
    } else {
        // The limit was checked in decimal degrees, but the value handed back stays in
        // degrees.minutes.
        reading.Value = value;
    }
    return reading;
}

}  // namespace

int MinRepeatYieldsOf(int repeatYields) {
    return static_cast<int>(RoundHalfEven(repeatYields / 10.0));
}

// For example, x 95 and y 10 give offsets 5 and 35, so longitude 10 and latitude 70.
PlaceTexts MapPointToPlace(float x, float y) {
    // Offsets of +-90 and +-45 would name the map's outer edges, +-180 and +-90 degrees.
    const double lonOffset = std::clamp(RoundHalfEven(x - 90.0f), -89.0, 89.0);
    const double latOffset = std::clamp(RoundHalfEven(45.0f - y), -44.0, 44.0);
    return {std::to_string(2 * static_cast<int>(lonOffset)),
            std::to_string(2 * static_cast<int>(latOffset))};
}

float MapXOfLongitude(float longitude) {
    return longitude / 2 + 90;
}

float MapYOfLatitude(float latitude) {
    return kMapHeight - (latitude / 2 + 45);
}

int CrossHairColumn(float x) {
    // Longitude 180 gives x 180; the clamp keeps the result a column of the map.
    return static_cast<int>(std::clamp(RoundHalfEven(x), 0.0, kMapWidth - 1.0));
}

int CrossHairRow(float y) {
    return static_cast<int>(std::clamp(RoundHalfEven(y), 0.0, kMapHeight - 1.0));
}

// Moves one unit, two degrees, without checking any edge; InsideNudgeBounds is the separate test
// for that.
void NudgeMapPoint(int index, float& a, float& b) {
    switch (index) {
        case 0:
            a -= 1;
            break;
        case 1:
            a += 1;
            break;
        case 2:
            b -= 1;
            break;
        case 3:
            b += 1;
            break;
        default:
            break;
    }
}

bool InsideNudgeBounds(float a, float b) {
    return a > 0 && a < kMapWidth && b > 0 && b < kMapHeight;
}

BoxReading<float> ReadLongitudeText(std::string_view text) {
    return ReadPlaceText(text, 180, "180 degrees east or west");
}

BoxReading<float> ReadLatitudeText(std::string_view text) {
    return ReadPlaceText(text, 90, "90 degrees north or south");
}

BoxReading<int> ReadZoneText(std::string_view text) {
    BoxReading<int> reading;
    const double hours = LeadingNumber(text);
    if (!std::isfinite(hours)) {
        // The range is tested before rounding, so 14.4 is refused although it would round to 14.
        reading.Reason = "the number is too large";
    } else if (std::fabs(hours) > 14) {
        reading.Reason = Shown(hours) + " hours is not a time zone (-14 to 14)";
    } else {
        reading.Value = static_cast<int>(RoundHalfEven(hours));
    }
    return reading;
}

}  // namespace zv
