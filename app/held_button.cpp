#include "app/held_button.h"

#include <cmath>

#include "ephemeris/angles.h"

namespace zv {

int MinRepeatYieldsOf(int repeatYields) {
    return static_cast<int>(RoundHalfEven(repeatYields / 10.0));
}

long long StepIntervalNs(double refreshRate) {
    const double rate =
        refreshRate >= 1 && refreshRate <= 1000 ? refreshRate : kFallbackRefreshRate;
    return std::llround(1e9 / rate);
}

}  // namespace zv
