#pragma once
// The one search every kind of event is found with: the moments at which an angle that
// changes with time (a body's longitude, the distance from one body to another) takes given
// values modulo 360 degrees, and the moments at which it turns (its rate crosses zero).
//
// The angle is sampled at a fixed step with its rate. Between two samples whose rates differ
// in sign it turns: the turn is found first, so that the angle is monotonic on each piece
// between samples and turns; on each piece every value it passes is bracketed by the piece's
// ends and refined. So nothing is missed as long as the step holds: the rate changes sign at
// most once between two samples, and the angle moves less than half a turn.

#include <span>
#include <vector>

namespace zv {

// An angle at one moment: degrees (any turn) and its rate, degrees a day.
struct AngleSample {
    double Value = 0;
    double Rate = 0;
};

// An angle as a function of time (Julian days).
class AngleFunction {
  public:
    virtual ~AngleFunction() = default;
    virtual double Value(double t) const = 0;
    virtual AngleSample Sample(double t) const = 0;  // the value with its rate
};

struct AngleSearch {
    std::span<const double> Levels;  // the values looked for, degrees, each taken modulo 360
    double Step = 1;                 // days between samples (see above)
    double Tolerance = 1e-6;         // days: the moments found lie this close to the exact ones
    bool Turns = false;              // whether the turns are wanted
    bool Monotonic = false;  // the angle never turns (the Moon's, the Sun's): its rate is not
                             // asked for, and no turn is looked for
};

// What the search found.
struct AngleEvent {
    double Time = 0;    // Julian day
    int Level = -1;     // the index of the value in Levels; -1 for a turn
    int Direction = 0;  // +1 the angle grows through the value (or begins to grow at the turn),
                        // -1 it falls
};

// Every moment in (from, to] at which f takes one of the levels, and every turn when asked
// for, in the order of time. The events are added to out.
void SearchAngle(const AngleFunction& f, double from, double to, const AngleSearch& search,
                 std::vector<AngleEvent>& out);

// The moment in [a, b] (a < b) at which a continuous g crosses zero, given ga = g(a) and
// gb = g(b) of opposite signs (or one of them zero), within tolerance days: regula falsi
// with the Illinois correction, and a halving wherever three steps have not halved the
// bracket.
template <class G>
double FindRoot(const G& g, double a, double b, double ga, double gb, double tolerance) {
    if (ga == 0) return a;
    if (gb == 0) return b;
    int side = 0;          // which end moved last: -1 b, +1 a
    double width = b - a;  // the bracket when the current three steps began
    for (int step = 1; step <= 200 && b - a > tolerance; ++step) {
        double c = (a * gb - b * ga) / (gb - ga);
        if (step % 3 == 0 && b - a > width / 2) c = (a + b) / 2;
        if (!(c > a && c < b)) c = (a + b) / 2;
        const double gc = g(c);
        if (gc == 0) return c;
        if ((gc > 0) == (gb > 0)) {
            b = c;
            gb = gc;
            if (side == -1) ga /= 2;
            side = -1;
        } else {
            a = c;
            ga = gc;
            if (side == 1) gb /= 2;
            side = 1;
        }
        if (step % 3 == 0) width = b - a;
    }
    return (a * gb - b * ga) / (gb - ga);
}

}  // namespace zv
