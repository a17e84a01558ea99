#pragma once
// The window's rules that need no window: the repeat timing of held buttons and the
// conversions between a place and a point of the world map.

#include <string>
#include <string_view>

namespace zv {

// Held buttons wait this long for the second step: the yields counted in 0.375 s.
inline constexpr long long kRepeatDelayNs = 375'000'000;
// How much shorter each later wait of a held button is, in yields.
inline constexpr int kTimeStepShrink = 50;
inline constexpr int kNudgeShrink = 100;

// minRepeatYields: a tenth of repeatYields, rounded to the nearest, halves to even
// (25 gives 2, 35 gives 4).
int MinRepeatYieldsOf(int repeatYields);

// The wait between two steps of one press of a held button, counted in yields. It
// starts at repeatYields and shrinks by `shrink` after each step for as long as it is
// above minRepeatYields; the first wait at or below that stays, and may be negative.
class RepeatWait {
  public:
    RepeatWait(int repeatYields, int minRepeatYields, int shrink)
        : wait_(repeatYields), min_(minRepeatYields), shrink_(shrink) {}

    int Wait() const { return wait_; }
    // The yields of one step: wait + 1, but at least one, so that the release of the
    // button is still seen once the wait has turned negative.
    int Yields() const { return wait_ >= 0 ? wait_ + 1 : 1; }
    // After the step's yields.
    void Shrink() {
        if (wait_ > min_) wait_ -= shrink_;
    }

  private:
    int wait_;
    int min_;
    int shrink_;
};

// The least time from the start of one step of a held button to the start of the next: one
// refresh of the screen. The screen shows at most one picture a refresh, so faster steps
// are never seen and a user cannot stop at the one they want. The waits counted in yields
// are far longer than that until they run out; from then on this holds the rate to the
// screen's. A rate that is unknown or unlikely (not from 1 to 1000 a second) counts as 60.
inline constexpr double kFallbackRefreshRate = 60;
long long StepIntervalNs(double refreshRate);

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

// The map point a nudge starts from: the boxes' leading numbers taken as they stand, so
// that 2.4 (2 deg 40 min) gives x = 91.2 and the first nudge east writes 4.
struct MapPoint {
    float X;
    float Y;
};
MapPoint NudgeStart(std::string_view longitudeText, std::string_view latitudeText);

// The pixel column and row of the cross-hair lines for a map point: the nearest,
// halves to even, kept on the map so that a place on the edge shows on the edge.
int CrossHairColumn(double x);
int CrossHairRow(double y);

// One nudge of the map point by button index: 0 left, 1 right, 2 up, 3 down.
void NudgeMapPoint(int index, float& a, float& b);
// Whether a nudged point lies strictly inside the map (0 < a < 180, 0 < b < 90).
bool InsideNudgeBounds(float a, float b);

}  // namespace zv
