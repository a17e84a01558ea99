#pragma once
// The window's rules that need no window: the repeat timing of held buttons, the
// conversions between a place and a point of the world map, and the read-back of the
// place and time-zone boxes.

#include <optional>
#include <string>
#include <string_view>

namespace zv {

// The place and zone of a new chart: 2 deg 40 min east, 51 deg 05 min north, zone +1.
inline constexpr float kStartLongitude = 2.4f;
inline constexpr float kStartLatitude = 51.05f;
inline constexpr int kStartZoneHours = 1;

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

// Where a place lies on the map (the box values taken as decimal numbers, so 51.05 is
// 51.05 here): x = longitude / 2 + 90, y = 45 - latitude / 2, in single precision.
float MapXOfLongitude(float longitude);
float MapYOfLatitude(float latitude);

// The pixel column and row of the cross-hair lines for a map point: the nearest,
// halves to even, kept on the map so that a place on the edge shows on the edge.
int CrossHairColumn(float x);
int CrossHairRow(float y);

// One nudge of the map point by button index: 0 left, 1 right, 2 up, 3 down.
void NudgeMapPoint(int index, float& a, float& b);
// Whether a nudged point lies strictly inside the map (0 < a < 180, 0 < b < 90).
bool InsideNudgeBounds(float a, float b);

// A box value as the chart may take it, or why not.
template <typename T>
struct BoxReading {
    std::optional<T> Value;
    std::string Reason;
};

// The longitude or latitude box (degrees.minutes, read with LeadingNumber). Not accepted:
// a value too large to be a number, and a place beyond 180 degrees east or west or
// 90 degrees north or south once its minutes are counted (89.75 is 90 deg 15 min).
BoxReading<float> ReadLongitudeText(std::string_view text);
BoxReading<float> ReadLatitudeText(std::string_view text);

// The time-zone box: LeadingNumber in hours, -14 to 14, rounded to a whole hour with
// halves to even (5.5 gives 6, 4.5 gives 4).
BoxReading<int> ReadZoneText(std::string_view text);

}  // namespace zv
