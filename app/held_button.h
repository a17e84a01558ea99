#pragma once
// How a held step or nudge button repeats: the waits between its steps, counted in yields,
// and the least time between two steps.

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

}  // namespace zv
