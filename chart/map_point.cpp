/*
 * Converts between places and points on the world map, and moves a point by one pixel for the
 * nudge buttons. Map y grows downwards while latitude grows northwards, so each latitude
 * conversion turns the sign. A nudge runs from NudgeStart through NudgeMapPoint, and
 * InsideNudgeBounds and MapPointToPlace serve the point that results.
 */
#include "chart/map_point.h"

#include <algorithm>

#include "chart/texts.h"
#include "ephemeris/angles.h"

namespace zv {

// Rounds in pixels and then doubles, so the texts are always even numbers: x = 92.4 is offset 2
// and gives "4", y = 10 is offset 35 and gives "70".
PlaceTexts MapPointToPlace(float x, float y) {
    // Offsets of +-90 and +-45 would name the map's outer edges, +-180 and +-90 degrees.
    const double lonOffset = std::clamp(RoundHalfEven(x - 90.0f), -89.0, 89.0);
    const double latOffset = std::clamp(RoundHalfEven(45.0f - y), -44.0, 44.0);
    return {std::to_string(2 * static_cast<int>(lonOffset)),
            std::to_string(2 * static_cast<int>(latOffset))};
}

double MapXOfLongitude(double longitude) {
    return longitude / 2 + 90;
}

double MapYOfLatitude(double latitude) {
    // The same as 45 - latitude / 2: latitude 48 gives 90 - 69 = 21.
    return kMapHeight - (latitude / 2 + 45);
}

std::optional<MapPoint> NudgeStart(std::string_view longitudeText, std::string_view latitudeText) {
    const auto longitude = ReadLongitudeText(longitudeText, Reading::Leading);
    const auto latitude = ReadLatitudeText(latitudeText, Reading::Leading);
    if (!longitude || !latitude) return std::nullopt;
    // Longitude 2.4 starts at x = 91.2; one nudge east makes 92.2, which rounds to offset 2 and is
    // written as 4.
    return MapPoint{static_cast<float>(DegreesMinutesOf(longitude->Value)) / 2 + 90,
                    45 - static_cast<float>(DegreesMinutesOf(latitude->Value)) / 2};
}

int CrossHairColumn(double x) {
    // The last column is 179, so longitude 180, at x = 180, is drawn there instead of off the map.
    return static_cast<int>(std::clamp(RoundHalfEven(x), 0.0, kMapWidth - 1.0));
}

int CrossHairRow(double y) {
    return static_cast<int>(std::clamp(RoundHalfEven(y), 0.0, kMapHeight - 1.0));
}

void NudgeMapPoint(int index, float& a, float& b) {
    switch (index) {
        case 0:
            a -= 1;
            break;
        case 1:
            a += 1;
            break;
        case 2:
            // Up lowers b, because rows are counted from the top. An index outside 0 to 3 moves
            // nothing.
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

}  // namespace zv
