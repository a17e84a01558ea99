// Where the precise ephemeris cannot give what it gives in the years of its files, and the
// motion marks it forms from the speeds.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/astro.h"
#include "ephemeris/angles.h"
#include "precise/precise_ephemeris.h"
#include "tests/support/chart_input.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

class Fallback : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto loaded = LoadAstroData(ZV_ASSETS_DIR, astro_);
        ASSERT_TRUE(loaded) << loaded.Reason();
    }

    // clock: decimal hours at +1:00.
    static ChartInput At(int year, int month, int day, double clock, double latitude = 51.05) {
        ChartInput in;
        in.JulianDayUT = testing::JulianDayAt(day, month, year, std::lround(clock * 3600), 3600);
        in.LongitudeDegrees = 2 + 40 / 60.0;
        in.LatitudeDegrees = latitude;
        return in;
    }

    AstroData astro_;
};

// After AD 3000 the library has no positions: the whole chart is the element model's (with
// the library's house code, as in model mode), bit for bit, and every body says so.
TEST_F(Fallback, AfterAD3000TheModelComputesTheWholeChart) {
    const PreciseEphemeris precise(astro_.Elements);
    const ElementModel model(astro_.Elements, &precise);
    for (const ChartInput& in : {At(3001, 6, 1, 12), At(3500, 3, 21, 12), At(9999, 12, 31, 23.9)}) {
        SCOPED_TRACE(in.JulianDayUT);
        ChartPositions p, m;
        precise.Compute(in, p);
        model.Compute(in, m);
        for (int i = 1; i <= kBodyCount; ++i) {
            EXPECT_EQ(p.Bodies[i].Source, PositionSource::Model) << i;
            EXPECT_EQ(p.Bodies[i].Longitude, m.Bodies[i].Longitude) << i;
            EXPECT_EQ(p.Bodies[i].Speed, m.Bodies[i].Speed) << i;
            EXPECT_EQ(p.Bodies[i].MotionMark, m.Bodies[i].MotionMark) << i;
        }
        for (int k = 1; k <= kHouseCount; ++k) EXPECT_EQ(p.Cusps[k], m.Cusps[k]) << k;
        EXPECT_EQ(p.Time.RAMCDegrees, m.Time.RAMCDegrees);
        EXPECT_EQ(p.Houses, HouseSystem::Koch);
    }
    // The last years of Moshier's model are still the library's.
    ChartPositions p;
    precise.Compute(At(2999, 6, 1, 12), p);
    for (int i = 1; i <= kBodyCount; ++i)
        EXPECT_EQ(p.Bodies[i].Source, PositionSource::Moshier) << i;
}

// Beyond the polar circles the library gives Porphyry cusps, each quadrant between the
// angles in three equal parts, and says so; within them Koch cusps, which are not.
TEST_F(Fallback, BeyondThePolarCirclesPorphyryCusps) {
    const PreciseEphemeris precise(astro_.Elements);
    const auto third = [](const ChartPositions& p, int from, int to) {
        // The first cusp after `from` less a third of the arc from it to `to`, in degrees.
        const double arc = Normalize360(p.Cusps[to] - p.Cusps[from]);
        return std::remainder(p.Cusps[from % 12 + 1] - (p.Cusps[from] + arc / 3), 360.0);
    };
    for (const double latitude : {67.0, 70.0, -70.0, 89.9, 90.0, -90.0}) {
        SCOPED_TRACE(latitude);
        ChartPositions p;
        precise.Compute(At(1990, 3, 21, 12, latitude), p);
        EXPECT_EQ(p.Houses, HouseSystem::Porphyry);
        for (const auto& [from, to] : {std::pair{10, 1}, {1, 4}, {4, 7}, {7, 10}}) {
            EXPECT_NEAR(third(p, from, to), 0, 1e-9) << from;
        }
        for (int k = 1; k <= kHouseCount; ++k) EXPECT_TRUE(p.Cusps[k] >= 0 && p.Cusps[k] < 360);
        EXPECT_EQ(p.Cusps[1], p.Bodies[kAscendant].Longitude);
    }
    ChartPositions koch;
    precise.Compute(At(1990, 3, 21, 12, 66), koch);
    EXPECT_EQ(koch.Houses, HouseSystem::Koch);
    EXPECT_GT(std::fabs(third(koch, 10, 1)), 1);
}

// A folder without the files: the library's Moshier model at every date, named so, in every
// thread that computes (each sets the library's folder for itself).
TEST_F(Fallback, FilesNotInTheFolderMoshierInEveryThread) {
    if (std::getenv("SE_EPHE_PATH")) GTEST_SKIP() << "SE_EPHE_PATH overrides the folder";
    const testing::TempFolder empty;
    const PreciseEphemeris without(astro_.Elements, PreciseOptions{empty.Str(), false});
    const PreciseEphemeris with(astro_.Elements);
    EXPECT_FALSE(without.FilesFound());
    EXPECT_TRUE(with.FilesFound());
    EXPECT_EQ(with.Folder(), DefaultEphemerisFolder());

    const ChartInput in = At(1990, 3, 21, 12);
    PositionSource mainWithout{}, mainWith{}, threadWithout{}, threadWith{};
    const auto sources = [&](PositionSource& a, PositionSource& b) {
        ChartPositions p;
        without.Compute(in, p);
        a = p.Bodies[kMoon].Source;
        with.Compute(in, p);
        b = p.Bodies[kMoon].Source;
    };
    sources(mainWithout, mainWith);
    std::thread other([&] { sources(threadWithout, threadWith); });
    other.join();
    EXPECT_EQ(mainWithout, PositionSource::Moshier);
    EXPECT_EQ(threadWithout, PositionSource::Moshier);
    EXPECT_EQ(mainWith, PositionSource::Files);
    EXPECT_EQ(threadWith, PositionSource::Files);

    // A folder the library cannot take (relative, or a list) is not passed on.
    EXPECT_EQ(PreciseEphemeris(astro_.Elements, PreciseOptions{"ephe", false}).Folder(),
              DefaultEphemerisFolder());
    EXPECT_EQ(PreciseEphemeris(astro_.Elements, PreciseOptions{"/a:/b", false}).Folder(),
              DefaultEphemerisFolder());
}

// Charts computed in many threads at once (the library's state is per thread, so no lock
// holds them back) are the charts computed one after another: the files of one thread, the
// Moshier model of another and the model after AD 3000 of a third do not mix. (The library's
// positions depend a little on what it computed just before, in one thread as in many: the
// same charts in the reverse order differ by up to 2.5e-5 degrees, so 1e-4 degrees is the
// same chart; state of another thread would move them by far more, or change their source.)
TEST_F(Fallback, ThreadsComputingAtOnceGetTheSameCharts) {
    const PreciseEphemeris precise(astro_.Elements);
    std::vector<ChartInput> inputs;
    for (int k = 0; k < 240; ++k) {
        // From the files (1800 to 2278), the Moshier model (1201 to 1440) and the model (after
        // AD 3000).
        const int year = k % 3 == 0 ? 1800 + k * 2 : (k % 3 == 1 ? 1200 + k : 3001 + k);
        inputs.push_back(At(year, k % 12 + 1, k % 28 + 1, k % 24));
    }
    std::vector<ChartPositions> serial(inputs.size()), parallel(inputs.size());
    for (std::size_t k = 0; k < inputs.size(); ++k) precise.Compute(inputs[k], serial[k]);
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (std::size_t k = t; k < inputs.size(); k += 6)
                precise.Compute(inputs[k], parallel[k]);
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        for (int i = 1; i <= kBodyCount; ++i) {
            ASSERT_NEAR(parallel[k].Bodies[i].Longitude, serial[k].Bodies[i].Longitude, 1e-4)
                << "chart " << k << " body " << i;
            ASSERT_EQ(parallel[k].Bodies[i].Source, serial[k].Bodies[i].Source) << k;
        }
        for (int h = 1; h <= kHouseCount; ++h) {
            ASSERT_NEAR(parallel[k].Cusps[h], serial[k].Cusps[h], 1e-4)
                << "chart " << k << " house " << h;
        }
    }
}

// "R" while the speed is negative, "D" around each station (the element model's rule: under
// 0.01 degrees a day times the distance in AU), every two hours over two years for every
// planet: each change of direction has a "D" within a day, and every "D" lies within three
// days of one. A threshold in plain degrees a day would mark Pluto stationary for weeks.
TEST_F(Fallback, MotionMarksFromTheSpeed) {
    const PreciseEphemeris precise(astro_.Elements);
    constexpr int kSteps = 2 * 365 * 12;
    std::vector<ChartPositions> charts(kSteps);
    for (int k = 0; k < kSteps; ++k) {
        precise.Compute(At(1990, 1, 1, 2.0 * k), charts[k]);  // the hours carry past the day
    }
    for (int body = 3; body <= kPluto; ++body) {
        SCOPED_TRACE(astro_.BodyNames[body]);
        const auto speed = [&](int k) { return *charts[k].Bodies[body].Speed; };
        const auto mark = [&](int k) { return charts[k].Bodies[body].MotionMark; };
        const auto station = [&](int k) { return k > 0 && (speed(k) < 0) != (speed(k - 1) < 0); };
        const auto within = [&](int k, int steps, auto test) {
            for (int e = std::max(0, k - steps); e <= std::min(kSteps - 1, k + steps); ++e) {
                if (test(e)) return true;
            }
            return false;
        };
        int stations = 0;
        for (int k = 0; k < kSteps; ++k) {
            if (mark(k) != 'D') {
                EXPECT_EQ(mark(k) == 'R', speed(k) < 0) << k;
            }
            if (station(k)) {
                ++stations;
                EXPECT_TRUE(within(k, 12, [&](int e) { return mark(e) == 'D'; }))
                    << "station " << k;
            }
            if (mark(k) == 'D') {
                EXPECT_TRUE(within(k, 36, station)) << "D at step " << k;
            }
        }
        EXPECT_GE(stations, 2);
    }
}

// Sound files never look damaged: over the files' six centuries every body from them stays
// far within kLargestMoshierDistance of the library's Moshier ephemeris.
TEST_F(Fallback, SoundFilesAreNeverTakenForDamaged) {
    if (std::getenv("SE_EPHE_PATH")) GTEST_SKIP() << "SE_EPHE_PATH overrides the folder";
    const PreciseEphemeris precise(astro_.Elements);
    std::uint32_t seed = 25;
    for (int k = 0; k < 3000; ++k) {
        seed = seed * 1664525u + 1013904223u;
        const int year = 1800 + static_cast<int>(seed % 600);
        const int month = 1 + static_cast<int>((seed >> 10) % 12);
        const int day = 1 + static_cast<int>((seed >> 14) % 28);
        const ChartInput in = At(year, month, day, (seed >> 20) % 24);
        ChartPositions p;
        precise.Compute(in, p);
        ASSERT_EQ(p.FallbackReason, "") << year << "-" << month << "-" << day;
        for (int i = kSun; i <= kPluto; ++i)
            ASSERT_EQ(p.Bodies[i].Source, PositionSource::Files) << i;
    }
}

// Damaged files, each told by its own reason: a file that gives wrong positions without a
// word is caught by the model; one the library cannot read gives the Moshier ephemeris with
// the library's words; a FIFO or a device is never opened, and the model computes.
TEST_F(Fallback, DamagedFilesFallBackWithTheirReason) {
    if (std::getenv("SE_EPHE_PATH")) GTEST_SKIP() << "SE_EPHE_PATH overrides the folder";
    const std::string shipped = DefaultEphemerisFolder() + "/sepl_18.se1";
    std::ifstream in(shipped, std::ios::binary);
    const std::string planets((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(planets.size(), 100000u);
    std::string flipped = planets;
    for (std::size_t i = 2856; i < 2920; ++i) flipped[i] ^= 0x40;  // no word from the library
    struct Case {
        const char* What;
        std::function<void(const std::string& file)> Make;
        PositionSource Source;
        const char* Reason;
    };
    const auto write = [](const std::string& bytes) {
        return [bytes](const std::string& file) { std::ofstream(file, std::ios::binary) << bytes; };
    };
    const Case cases[] = {
        {"flipped", write(flipped), PositionSource::Moshier, "are damaged: they put Venus 96"},
        {"truncated", write(planets.substr(0, 100000)), PositionSource::Moshier,
         "cannot be read: Ephemeris file "},
        {"empty", write(""), PositionSource::Moshier, "is damaged"},
        {"folder", [](const std::string& file) { std::filesystem::create_directory(file); },
         PositionSource::Moshier, "sepl_18.se1: is a folder, not a file"},
        {"FIFO", [](const std::string& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         PositionSource::Moshier, "cannot be used: "},
        {"device",
         [](const std::string& file) { std::filesystem::create_symlink("/dev/zero", file); },
         PositionSource::Moshier, "sepl_18.se1: is a device, not a regular file"},
    };
    const ElementModel model(astro_.Elements);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const testing::TempFolder folder;
        std::filesystem::copy_file(DefaultEphemerisFolder() + "/semo_18.se1",
                                   folder.Path() / "semo_18.se1");
        c.Make(folder.Str() + "/sepl_18.se1");
        const PreciseEphemeris precise(astro_.Elements, PreciseOptions{folder.Str(), false});
        ChartPositions p, m;
        precise.Compute(At(1990, 3, 21, 12), p);
        model.Compute(At(1990, 3, 21, 12), m);
        const PositionSource sun = p.Bodies[kSun].Source;
        std::printf("%-9s %s: %s\n", c.What,
                    sun == PositionSource::Files     ? "files"
                    : sun == PositionSource::Moshier ? "moshier"
                                                     : "model",
                    p.FallbackReason.c_str());
        EXPECT_EQ(p.Bodies[kSun].Source, c.Source);
        EXPECT_NE(p.FallbackReason.find(c.Reason), std::string::npos) << p.FallbackReason;
        // Whatever the damage, no body stands far from where it is (the model's error, in
        // 1990, is below a quarter of a degree).
        for (int i = kSun; i <= kPluto; ++i) {
            EXPECT_LT(std::fabs(std::remainder(p.Bodies[i].Longitude - m.Bodies[i].Longitude, 360)),
                      0.25)
                << i;
        }
    }
}

// The true node, as an option: near the mean node, and moving forward at times.
TEST_F(Fallback, TrueNodeOnRequest) {
    const PreciseEphemeris mean(astro_.Elements);
    const PreciseEphemeris trueNode(astro_.Elements, PreciseOptions{{}, true});
    bool forward = false;
    for (int d = 0; d < 30; ++d) {
        ChartPositions m, t;
        mean.Compute(At(1990, 3, 1 + d, 12), m);
        trueNode.Compute(At(1990, 3, 1 + d, 12), t);
        EXPECT_EQ(m.Bodies[kNode].MotionMark, 'R');  // the mean node always moves backward
        EXPECT_LT(
            std::fabs(std::remainder(t.Bodies[kNode].Longitude - m.Bodies[kNode].Longitude, 360.0)),
            2.0);
        forward |= *t.Bodies[kNode].Speed > 0 && t.Bodies[kNode].MotionMark == ' ';
    }
    EXPECT_TRUE(forward);
}

// One body alone, as the event search asks for it, is what the whole chart gives it: from
// the files, from the Moshier model where they end, from the element model after AD 3000;
// with its speed and mark when asked for them. (Within the Moshier model the library's
// last positions shift the ten-millionth of a degree.)
TEST_F(Fallback, OneBodyAsTheWholeChartGivesIt) {
    const PreciseEphemeris precise(astro_.Elements);
    for (const ChartInput& in :
         {At(1990, 3, 21, 12), At(1500, 6, 1, 3), At(3001, 6, 1, 12), At(2024, 4, 8, 18.3, 80.5)}) {
        SCOPED_TRACE(in.JulianDayUT);
        ChartPositions whole;
        precise.Compute(in, whole);
        for (int i = 1; i <= kBodyCount; ++i) {
            SCOPED_TRACE(i);
            for (const bool speed : {false, true}) {
                const BodyPosition one = precise.ComputeBody(in, i, speed);
                EXPECT_NEAR(one.Longitude, whole.Bodies[i].Longitude, 1e-7);
                EXPECT_NEAR(one.Latitude, whole.Bodies[i].Latitude, 1e-9);
                EXPECT_EQ(one.Source, whole.Bodies[i].Source);
                if (speed || in.JulianDayUT > 2817152.5) {
                    EXPECT_EQ(one.Speed.has_value(), whole.Bodies[i].Speed.has_value());
                    if (one.Speed && whole.Bodies[i].Speed) {
                        EXPECT_NEAR(*one.Speed, *whole.Bodies[i].Speed, 1e-7);
                    }
                    EXPECT_EQ(one.MotionMark, whole.Bodies[i].MotionMark);
                }
            }
        }
    }
}

}  // namespace
}  // namespace zv
