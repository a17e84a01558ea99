#pragma once
// The world map's rules: where a point of the map is as a place, and where a place is on
// the map.

#include <optional>
#include <string>
#include <string_view>

namespace zv {

// The world map: 180 x 90 pixels, plate carree at 2 degrees a pixel, longitude 0 at
// x = 90 and latitude 0 at y = 45, north up.
inline constexpr int kMapWidth = 180;
inline constexpr int kMapHeight = 90;

// The box texts for a map point: twice the nearest whole offset from the map's centre
// (halves to even), as "-178", "4" or "0". The outermost column and row, and nudge
// points within half a pixel of an edge, give the nearest interior value instead, so
// the map writes longitudes -178 to 178 and latitudes -88 to 88 only: a place set on
// the map can always be nudged, and never lies on a pole, where the houses are undefined.
struct PlaceTexts {
    std::string Longitude;
    std::string Latitude;
};
PlaceTexts MapPointToPlace(float x, float y);

// Where a place lies on the map: x = longitude / 2 + 90, y = 45 - latitude / 2, in
// decimal degrees. (A nudge starts from the box's number instead: see NudgeStart.)
double MapXOfLongitude(double longitude);
double MapYOfLatitude(double latitude);

// The map point a nudge starts from: the places the boxes' texts read as, in degrees.minutes
// taken as plain numbers, so that 2.4 (2 deg 40 min) gives x = 91.2 and the first nudge east
// writes 4, and 33.52S gives y = 61.76. None when a box's text is refused: the nudge does
// nothing, as from a place off the map.
struct MapPoint {
    float X;
    float Y;
};
std::optional<MapPoint> NudgeStart(std::string_view longitudeText, std::string_view latitudeText);

// The pixel column and row of the cross-hair lines for a map point: the nearest,
// halves to even, kept on the map so that a place on the edge shows on the edge.
int CrossHairColumn(double x);
int CrossHairRow(double y);

// One nudge of the map point by button index: 0 left, 1 right, 2 up, 3 down.
void NudgeMapPoint(int index, float& a, float& b);
// Whether a nudged point lies strictly inside the map (0 < a < 180, 0 < b < 90).
bool InsideNudgeBounds(float a, float b);

}  // namespace zv
