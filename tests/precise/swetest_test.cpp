// The precise chart against Debian's swetest, the Swiss Ephemeris' own command-line program,
// at moments drawn from a fixed seed over the files' years 1800 to 2399, in zones of any
// minute and at places at every latitude. Both compute with the same library and files, so
// what this checks is ours: the program's calendar (the Julian day UT the ephemeris takes
// from a day count, against the universal date and time that swetest reads), the flags (apparent,
// geocentric, of date, with speeds), the Koch cusps and their fall back to Porphyry cusps beyond
// the polar circles, the angles and the sidereal time. Every body's longitude, latitude and speed,
// every cusp, the Ascendant, the MC and the RAMC agree within 0.1"; swetest prints seven decimals
// of a degree (0.0004").

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "base/calendar.h"
#include "ephemeris/angles.h"
#include "precise/precise_ephemeris.h"
#include "tests/support/process.h"

namespace zv {
namespace {

constexpr int kMoments = 240;
constexpr double kTolerance = 0.1;  // arcseconds (arcseconds a day for speeds)

// SplitMix64: the same moments on every machine.
class Sequence {
  public:
    explicit Sequence(std::uint64_t seed) : state_(seed) {}
    int Between(int lo, int hi) {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return lo + static_cast<int>(z % static_cast<std::uint64_t>(hi - lo + 1));
    }

  private:
    std::uint64_t state_;
};

long DayOf(int year, int month, int day) {
    return static_cast<long>(*DaysFromCivil({year, month, day}));
}

struct Moment {
    ChartInput input;    // the moment and the place
    std::string local;   // the local date, clock time and offset it came from
    std::string utDate;  // for swetest: D.M.YYYY
    std::string utTime;  // HH:MM:SS
};

// A local moment between the first and last days given, one minute of a zone of any minute,
// a place of any longitude and of a latitude within the polar circles or beyond them.
Moment DrawMoment(Sequence& seq, bool polar, long first, long last) {
    Moment m;
    ChartInput& in = m.input;
    const long day = first + seq.Between(0, static_cast<int>(last - first));
    const int clockMinutes = seq.Between(0, 24 * 60 - 1);
    const int offsetMinutes = seq.Between(-14 * 60, 14 * 60);
    const CivilDate local = CivilFromDays(day);
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%d %02d:%02d, offset %d min", local.Day, local.Month,
                  local.Year, clockMinutes / 60, clockMinutes % 60, offsetMinutes);
    m.local = text;
    in.LongitudeDegrees = seq.Between(-180 * 60, 180 * 60) / 60.0;
    in.LatitudeDegrees = (polar ? seq.Between(67 * 60, 89 * 60) * (seq.Between(0, 1) ? 1 : -1)
                                : seq.Between(-66 * 60, 66 * 60)) /
                         60.0;

    // Universal time: the local minute less the zone's, on the calendar.
    const long utMinutes = day * 1440 + clockMinutes - offsetMinutes;
    in.JulianDayUT = JulianDayOf(std::int64_t{utMinutes} * 60);
    const long utDay = utMinutes >= 0 ? utMinutes / 1440 : -((-utMinutes + 1439) / 1440);
    const long minuteOfDay = utMinutes - utDay * 1440;
    const CivilDate ut = CivilFromDays(utDay);
    std::snprintf(text, sizeof text, "%d.%d.%dgreg", ut.Day, ut.Month,
                  ut.Year);  // Gregorian before 1582 too
    m.utDate = text;
    std::snprintf(text, sizeof text, "%02ld:%02ld:00", minuteOfDay / 60, minuteOfDay % 60);
    m.utTime = text;
    return m;
}

// swetest's lines as label and the numbers after it.
struct Printed {
    std::map<std::string, std::array<double, 3>> Values;
    bool KochFailed = false;
};

// ephemeris: "-eswe" for the files, "-emos" for the library's Moshier model, which is what
// ours falls back to where the files end (with its own delta T, as ours).
Printed RunSwetest(const Moment& m, const std::string& ephemeris) {
    char place[80];
    std::snprintf(place, sizeof place, "%.10f,%.10f,K", m.input.LongitudeDegrees,
                  m.input.LatitudeDegrees);
    const testing::ProcessResult run =
        testing::RunProcess(ZV_SWETEST, {"-b" + m.utDate, "-ut" + m.utTime, "-p0123456789mt",
                                         "-fPlbs", std::string("-house") + place, "-head",
                                         ephemeris, "-edir" + DefaultEphemerisFolder()});
    Printed printed;
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    std::istringstream lines(run.Out);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Koch failed") != std::string::npos) printed.KochFailed = true;
        // The label ends at the first decimal number ("house  1" is a label) after two blanks.
        const auto decimalAt = [&line](std::size_t i) {
            if (!(std::isdigit(static_cast<unsigned char>(line[i])) || line[i] == '-'))
                return false;
            const std::size_t end = line.find(' ', i);
            return line.substr(i, end == std::string::npos ? end : end - i).find('.') !=
                   std::string::npos;
        };
        std::size_t at = 2;
        while (at < line.size() && !(line[at - 1] == ' ' && line[at - 2] == ' ' && decimalAt(at))) {
            ++at;
        }
        if (at >= line.size()) continue;
        while (at > 0 && line[at - 1] == ' ') --at;
        std::string label = line.substr(0, at);
        std::array<double, 3> values{};
        const char* p = line.c_str() + at;
        for (double& v : values) {
            char* end = nullptr;
            v = std::strtod(p, &end);
            if (end == p) break;
            p = end;
        }
        printed.Values[label] = values;
    }
    return printed;
}

double ArcsecondsApart(double a, double b) {
    return std::remainder(a - b, 360.0) * 3600;
}

// Compares kMoments charts between the first and last local days; a place in six lies
// beyond a polar circle. Every body must come from the source given.
void CompareWithSwetest(long first, long last, PositionSource source, std::uint64_t seed) {
    const char* labels[] = {nullptr,   "Sun",    "Moon",   "Mercury", "Venus", "Mars",
                            "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto", "mean Node"};
    OrbitalElements elements{};  // the model is not reached before AD 3000
    const PreciseEphemeris ephemeris(elements);
    const PreciseEphemeris trueNode(elements, PreciseOptions{{}, true});
    Sequence seq(seed);
    double worst = 0;
    std::string worstWhere;
    int porphyry = 0;
    for (int k = 0; k < kMoments; ++k) {
        const Moment m = DrawMoment(seq, k % 6 == 5, first, last);
        const ChartInput& in = m.input;
        std::ostringstream where;
        where << m.local << ", " << in.LongitudeDegrees << " E " << in.LatitudeDegrees << " N (UT "
              << m.utDate << " " << m.utTime << ")";
        SCOPED_TRACE(where.str());
        ChartPositions ours, ourTrueNode;
        ephemeris.Compute(in, ours);
        trueNode.Compute(in, ourTrueNode);
        const Printed theirs = RunSwetest(m, source == PositionSource::Files ? "-eswe" : "-emos");
        ASSERT_FALSE(theirs.Values.empty());

        const auto compare = [&](const std::string& what, double a, double b) {
            const double error = std::fabs(ArcsecondsApart(a, b));
            EXPECT_LE(error, kTolerance) << what << ": ours " << a << ", swetest " << b;
            if (error > worst) {
                worst = error;
                worstWhere = what + " at " + where.str();
            }
        };
        const auto compareBody = [&](const char* label, const BodyPosition& body) {
            ASSERT_TRUE(theirs.Values.count(label)) << label;
            const auto& v = theirs.Values.at(label);
            EXPECT_EQ(body.Source, source) << label;
            compare(std::string(label) + " longitude", body.Longitude, v[0]);
            compare(std::string(label) + " latitude", body.Latitude * RadToDeg, v[1]);
            ASSERT_TRUE(body.Speed.has_value()) << label;
            compare(std::string(label) + " speed", *body.Speed, v[2]);
        };
        for (int i = kSun; i <= kNode; ++i) compareBody(labels[i], ours.Bodies[i]);
        compareBody("true Node", ourTrueNode.Bodies[kNode]);
        compare("Ascendant", ours.Bodies[kAscendant].Longitude, theirs.Values.at("Ascendant")[0]);
        compare("MC", ours.Bodies[kMC].Longitude, theirs.Values.at("MC")[0]);
        compare("RAMC", ours.Time.RAMCDegrees, theirs.Values.at("ARMC")[0]);
        for (int h = 1; h <= 12; ++h) {
            char label[16];
            std::snprintf(label, sizeof label, "house %2d", h);
            ASSERT_TRUE(theirs.Values.count(label)) << label;
            compare(label, ours.Cusps[h], theirs.Values.at(label)[0]);
        }
        EXPECT_EQ(ours.Houses == HouseSystem::Porphyry, theirs.KochFailed);
        porphyry += ours.Houses == HouseSystem::Porphyry;
    }
    EXPECT_EQ(porphyry, kMoments / 6);  // every place beyond a polar circle, and only those
    std::printf("worst difference from swetest: %.5f\" (%s)\n", worst, worstWhere.c_str());
}

TEST(Swetest, EveryBodyAngleAndCuspInTheYearsOfTheFiles) {
    CompareWithSwetest(DayOf(1800, 1, 3), DayOf(2399, 12, 29), PositionSource::Files, 20260321);
}

// Where the files end, both fall back to the library's Moshier model, and ours says so.
TEST(Swetest, EveryBodyAngleAndCuspWhereTheFilesEnd) {
    CompareWithSwetest(DayOf(2400, 1, 3), DayOf(2999, 12, 29), PositionSource::Moshier, 17500321);
    CompareWithSwetest(DayOf(1, 1, 3), DayOf(1799, 12, 29), PositionSource::Moshier, 17500322);
}

}  // namespace
}  // namespace zv
