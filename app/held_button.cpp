#include "app/held_button.h"

#include <algorithm>
#include <cmath>

namespace zv {

long long StepIntervalNs(double refreshRate) {
    const double rate =
        refreshRate >= 1 && refreshRate <= 1000 ? refreshRate : kFallbackRefreshRate;
    return std::llround(1e9 / rate);
}

RepeatSchedule::RepeatSchedule(int repeatYields, int shrinkYields, long long leastNs)
    : least_(std::max(leastNs, 1LL)), classic_(0), shrink_(0), wait_(least_) {
    const int counted = std::min(repeatYields, kMostRepeatYields);
    if (counted <= 0) return;
    classic_ = kRepeatDelayNs;
    // The shrink of the classic waits, as the part of 0.375 s that it was of the yields.
    shrink_ =
        std::llround(static_cast<double>(kRepeatDelayNs) * std::max(shrinkYields, 0) / counted);
    wait_ = std::max(least_, classic_);
}

void RepeatSchedule::Next() {
    if (wait_ == least_) return;
    classic_ = std::max(classic_ - shrink_, 0LL);
    // The rate in force grows by exp(wait / ramp) over the wait.
    const double seconds = static_cast<double>(wait_) * 1e-9;
    const auto ramp = static_cast<long long>(
        std::llround(static_cast<double>(wait_) * std::exp(-seconds / kRampSeconds)));
    wait_ = std::max({least_, classic_, ramp});
}

long long NextStepDue(long long due, long long started, long long waitNs) {
    const long long next = due + waitNs;
    return next >= started ? next : started + waitNs;
}

}  // namespace zv
