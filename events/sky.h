#pragma once
// The bodies of one ephemeris at any moment, as the event search asks for them: a longitude
// at a Julian day in universal time, its rate, and the angles between two bodies.

#include "ephemeris/ephemeris.h"
#include "events/search.h"

namespace zv {

class Sky {
  public:
    // place: where the Ascendant and MC are reckoned for, and the house system; its moment
    // is not used. The ephemeris must outlive the sky.
    Sky(const Ephemeris& ephemeris, const ChartInput& place);

    // The chart input of a moment, Julian day UT, at the place.
    ChartInput InputAt(double jdUT) const;
    // A body's geocentric longitude, degrees, [0, 360).
    double Longitude(int body, double jdUT) const;
    // The same with its rate, degrees a day: the change of the longitude itself over a few
    // seconds either side, so that a rate of zero is where the longitude turns.
    AngleSample Motion(int body, double jdUT) const;
    // Everything the ephemeris gives of a body at a moment (its source among them).
    BodyPosition Position(int body, double jdUT) const;

    const Ephemeris& Source() const { return ephemeris_; }

  private:
    const Ephemeris& ephemeris_;
    ChartInput place_;
};

// A body's longitude as a function of time.
class BodyAngle final : public AngleFunction {
  public:
    BodyAngle(const Sky& sky, int body) : sky_(sky), body_(body) {}
    double Value(double t) const override { return sky_.Longitude(body_, t); }
    AngleSample Sample(double t) const override { return sky_.Motion(body_, t); }

  private:
    const Sky& sky_;
    int body_;
};

// The angle from one body to another (the second's longitude less the first's).
class PairAngle final : public AngleFunction {
  public:
    PairAngle(const Sky& sky, int from, int to) : sky_(sky), from_(from), to_(to) {}
    double Value(double t) const override {
        return sky_.Longitude(to_, t) - sky_.Longitude(from_, t);
    }
    AngleSample Sample(double t) const override {
        const AngleSample a = sky_.Motion(from_, t);
        const AngleSample b = sky_.Motion(to_, t);
        return {b.Value - a.Value, b.Rate - a.Rate};
    }

  private:
    const Sky& sky_;
    int from_;
    int to_;
};

}  // namespace zv
