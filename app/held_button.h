#pragma once
// How a held step or nudge button repeats: the time from the start of one step to the start of
// the next, from the press to the top speed of one step a refresh of the screen.
//
// The first repeats are the classic ones: the second step 0.375 s after the first, and each
// later wait shorter by a fixed part of that, the part that 50 yields (100 for the nudges) were
// of the yields the start-up calibration counted in 0.375 s. Left alone, those waits run out
// within a few steps and the rate leaps from about 10 to the screen's 60 a second in a tenth of
// a second, so that where a user lets go is luck. So the waits shrink no faster than a smooth
// ramp allows: the rate grows by a factor e every kRampSeconds (it doubles every 0.62 s, and
// grows by about a fifth in 0.15 s), which takes over from the classic waits where they
// would speed up faster than it, about a second into the press, and reaches the top speed two
// seconds later. The rate rises at a constant ratio because that is how a rate is seen: each
// doubling takes the same time, so the steps from 10 to 20 a second, where a user can still let
// go on the step wanted, last as long as those from 30 to 60. From then on every wait is one
// refresh of the screen, exactly, whatever the calibration counted: the screen shows at most one
// picture a refresh, so faster steps are never seen.

namespace zv {

// Held buttons wait this long for the second step: the yields counted in 0.375 s.
inline constexpr long long kRepeatDelayNs = 375'000'000;
// How much shorter each of the first waits of a held button is, in yields of the calibration.
inline constexpr int kTimeStepShrink = 50;
inline constexpr int kNudgeShrink = 100;
// A yield waits at most 1 ms for the next event, so 0.375 s holds at most 375 of them; a
// count above that comes from events arriving all through the calibration, and counts as 375.
inline constexpr int kMostRepeatYields = 375;
// The held button's rate grows by a factor e in this time once the ramp has taken over.
inline constexpr double kRampSeconds = 0.9;

// The least time from the start of one step of a held button to the start of the next: one
// refresh of the screen. A rate that is unknown or unlikely (not from 1 to 1000 a second)
// counts as 60.
inline constexpr double kFallbackRefreshRate = 60;
long long StepIntervalNs(double refreshRate);

// The waits of one press of a held button.
class RepeatSchedule {
  public:
    // repeatYields: what the calibration counted (0 or less: it counted none, and every wait is
    // the least); shrinkYields: kTimeStepShrink or kNudgeShrink; leastNs: StepIntervalNs.
    RepeatSchedule(int repeatYields, int shrinkYields, long long leastNs);

    // From the start of the current step to the start of the next, in nanoseconds.
    long long WaitNs() const { return wait_; }
    // Whether the waits have reached the least, where they stay.
    bool AtTopSpeed() const { return wait_ == least_; }
    // On to the next step's wait.
    void Next();

  private:
    long long least_;
    long long classic_;  // the classic wait of the current step; may fall below zero
    long long shrink_;   // how much shorter each classic wait is
    long long wait_;
};

// When the next step of a held button is due, given when the current one was due and when it
// started: a wait after the current one was due, so that a step begun a little late puts off
// none of the later ones and the rate stays exact; after a step begun more than a wait late,
// a wait after its start, so that a held button that fell behind makes no burst of steps.
long long NextStepDue(long long due, long long started, long long waitNs);

}  // namespace zv
