// Animations: the frames' moments are the step buttons' calendar steps, and a written
// animation reads back with its library as the frames it was given; a cancel leaves no file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "chart/chart_editor.h"
#include "chart/moment.h"
#include "data/reference.h"
#include "output/animation.h"
#include "output/chart_scene.h"
#include "tests/support/animation_reader.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

TEST(AnimationStepText, ReadsCountAndUnit) {
    struct Case {
        const char* Text;
        AnimationStep Step;
    };
    const Case cases[] = {{"15min", {15, TimeUnit::Minute}}, {"1h", {1, TimeUnit::Hour}},
                          {"1d", {1, TimeUnit::Day}},        {"1mo", {1, TimeUnit::Month}},
                          {"1y", {1, TimeUnit::Year}},       {"-2d", {-2, TimeUnit::Day}},
                          {"1000y", {1000, TimeUnit::Year}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const Result<AnimationStep> step = ReadStepText(c.Text);
        ASSERT_TRUE(step) << step.Reason();
        EXPECT_EQ(*step, c.Step);
        EXPECT_EQ(StepText(*step), c.Text);
    }
    for (const char* bad :
         {"", "d", "1", "1 d", "1D", "0d", "1001d", "1.5h", "1week", "+1d", "1d "}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ReadStepText(bad));
    }
}

std::vector<DateTime> Moments(DateTime start, AnimationStep step, int frames) {
    const Result<std::vector<DateTime>> moments = FrameMoments(start, {step, frames, 10});
    EXPECT_TRUE(moments) << moments.Reason();
    return moments ? *moments : std::vector<DateTime>{};
}

TEST(AnimationFrames, AreTheStepButtonsCalendarSteps) {
    // A month from 31 January: the month's last day, then that day number on.
    EXPECT_EQ(
        Moments({2023, 1, 31, 12, 0}, {1, TimeUnit::Month}, 3),
        (std::vector<DateTime>{{2023, 1, 31, 12, 0}, {2023, 2, 28, 12, 0}, {2023, 3, 28, 12, 0}}));
    EXPECT_EQ(Moments({2024, 1, 31, 0, 0}, {1, TimeUnit::Month}, 2)[1],
              (DateTime{2024, 2, 29, 0, 0}));
    EXPECT_EQ(Moments({2024, 2, 29, 0, 0}, {1, TimeUnit::Year}, 2)[1],
              (DateTime{2025, 2, 28, 0, 0}));
    // Two months a frame are two steps: 31 January, 28 February, 28 March.
    EXPECT_EQ(Moments({2023, 1, 31, 0, 0}, {2, TimeUnit::Month}, 2)[1],
              (DateTime{2023, 3, 28, 0, 0}));
    EXPECT_EQ(Moments({1999, 12, 31, 23, 45}, {15, TimeUnit::Minute}, 3)[2],
              (DateTime{2000, 1, 1, 0, 15}));
    EXPECT_EQ(Moments({2000, 3, 1, 0, 0}, {-1, TimeUnit::Day}, 2)[1],
              (DateTime{2000, 2, 29, 0, 0}));
    EXPECT_EQ(Moments({2027, 1, 1, 0, 0}, {1, TimeUnit::Day}, 365).back(),
              (DateTime{2027, 12, 31, 0, 0}));
}

TEST(AnimationFrames, RefusedBeyondTheCalendar) {
    const Result<std::vector<DateTime>> late =
        FrameMoments({9999, 12, 30, 0, 0}, {{1, TimeUnit::Day}, 5, 10});
    ASSERT_FALSE(late);
    EXPECT_NE(late.Reason().find("frame 3 of 5 would lie after 31/12/9999"), std::string::npos)
        << late.Reason();
    EXPECT_FALSE(FrameMoments({1, 1, 1, 0, 0}, {{-1, TimeUnit::Minute}, 2, 10}));
    EXPECT_FALSE(FrameMoments({2000, 1, 1, 0, 0}, {{1, TimeUnit::Day}, 0, 10}));
    EXPECT_FALSE(FrameMoments({2000, 1, 1, 0, 0}, {{1, TimeUnit::Day}, kMaxFrames + 1, 10}));
    EXPECT_FALSE(FrameMoments({2000, 1, 1, 0, 0}, {{1, TimeUnit::Day}, 10, kMaxFps + 1}));
}

// In a named zone the frames' clocks follow the zone: days keep the clock time at the offset
// then in force; hours step universal time, so the clock jumps across summer time.
TEST(AnimationFrames, FollowANamedZone) {
    ChartDocument start;
    start.ZoneName = "Europe/Paris";
    ASSERT_TRUE(SetLocalTime(start, {2026, 3, 28, 12, 0}, Fold::First));
    const auto days = FrameDocuments(start, {{1, TimeUnit::Day}, 3, 10});
    ASSERT_TRUE(days) << days.Reason();
    EXPECT_EQ((*days)[2].Local, (DateTime{2026, 3, 30, 12, 0}));
    EXPECT_EQ((*days)[0].OffsetSeconds, 3600);
    EXPECT_EQ((*days)[2].OffsetSeconds, 7200);

    ASSERT_TRUE(SetLocalTime(start, {2026, 3, 29, 1, 30}, Fold::First));
    const auto hours = FrameDocuments(start, {{1, TimeUnit::Hour}, 2, 10});
    ASSERT_TRUE(hours) << hours.Reason();
    EXPECT_EQ((*hours)[1].Local, (DateTime{2026, 3, 29, 3, 30}));
    EXPECT_EQ(UniversalOf((*hours)[1]) - UniversalOf((*hours)[0]), 3600);
}

// The caption line: which chart, when, in which zone and where; the coordinates before the
// town's name, so that a line cut short keeps them.
TEST(Caption, SaysWhichChartAPictureShows) {
    ChartDocument paris;
    paris.ZoneName = "Europe/Paris";
    ASSERT_TRUE(SetLocalTime(paris, {1990, 3, 21, 12, 0}, Fold::First));
    paris.LatitudeDegrees = 48 + 52 / 60.0;
    paris.LongitudeDegrees = 2 + 20 / 60.0;
    paris.PlaceName = "Paris, \u00CEle-de-France, France";
    EXPECT_EQ(CaptionLine(paris, "Anna"),
              "Anna \u00B7 21/03/1990 12.00 +1:00 Europe/Paris (CET) \u00B7 48\u00B052\u2032N "
              "2\u00B020\u2032E Paris, \u00CEle-de-France, France");
    ChartDocument sydney;
    sydney.Local = {1955, 2, 24, 7, 5};
    sydney.OffsetSeconds = 10 * 3600;
    sydney.LatitudeDegrees = -(33 + 52 / 60.0);
    sydney.LongitudeDegrees = 151 + 13 / 60.0;
    EXPECT_EQ(CaptionLine(sydney, ""),
              "24/02/1955 07.05 +10:00 \u00B7 33\u00B052\u2032S 151\u00B013\u2032E");
    // The window's title, shorter: the town, else the coordinates.
    EXPECT_EQ(TitleLine(paris, "Anna"), "Anna \u2014 Paris \u2014 21/03/1990 12.00 +1:00");
    EXPECT_EQ(
        TitleLine(sydney, "New chart"),
        "New chart \u2014 33\u00B052\u2032S 151\u00B013\u2032E \u2014 24/02/1955 07.05 +10:00");
}

// Under the picture, on its backdrop, in the picture's width: a long line set smaller, one
// too long even then cut with an ellipsis; names beyond Latin-1 drawn as they are.
TEST(Caption, StandsUnderThePictureWhole) {
    ReferenceData data;
    ASSERT_TRUE(LoadReferenceData(ZV_BIN_DIR, data));
    ChartScene scene(data, 7);
    const Surface plain = scene.Compose();
    const auto ink = [](const Surface& picture, int from, int to) {  // dark pixels of the strip
        int count = 0;
        for (int y = kWindowHeight; y < picture.Height(); ++y) {
            for (int x = from; x < to; ++x) {
                const std::uint32_t p = picture.At(x, y);
                if (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) < 200) ++count;
            }
        }
        return count;
    };
    const Surface shortLine = scene.Compose("21/03/1990 12.00 +1:00");
    ASSERT_EQ(shortLine.Width(), kChartPictureWidth);
    ASSERT_EQ(shortLine.Height(), kWindowHeight + kCaptionHeight);
    for (int y = 0; y < kWindowHeight; ++y) {
        for (int x = 0; x < kChartPictureWidth; ++x) ASSERT_EQ(shortLine.At(x, y), plain.At(x, y));
    }
    EXPECT_GT(ink(shortLine, 0, 150), 100);
    EXPECT_EQ(ink(shortLine, 200, kChartPictureWidth), 0);

    const Surface polish = scene.Compose("\u0141\u00F3d\u017A \u017Bu\u0142aw");
    EXPECT_GT(ink(polish, 0, 60), 60);

    const Surface cut = scene.Compose(std::string(200, 'W'));
    EXPECT_GT(ink(cut, kChartPictureWidth - 30, kChartPictureWidth - 4), 10);  // the ellipsis
    EXPECT_EQ(ink(cut, kChartPictureWidth - 3, kChartPictureWidth), 0);        // and its margin

    EXPECT_TRUE(scene.Compose("") == plain);
}

class AnimationFile : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(LoadReferenceData(ZV_BIN_DIR, data_));
        ephemerides_ = std::make_unique<Ephemerides>(data_);
        document_.Local = {2027, 1, 1, 0, 0};
    }
    std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    ReferenceData data_;
    std::unique_ptr<Ephemerides> ephemerides_;
    ChartDocument document_;
    testing::TempFolder folder_;
};

// 20 frames of a day each, at 5 frames a second: 20 frames of 443 x 348, 200 ms each, each
// the picture --png writes for its moment with its caption line (the backdrop's seed fixed).
TEST_F(AnimationFile, TwentyFramesReadBackAsWritten) {
    const AnimationPlan plan{{1, TimeUnit::Day}, 20, 5};
    ChartScene scene(data_, 7);
    ChartDocument last = document_;
    last.Local = (*FrameMoments(document_.Local, plan)).back();
    Chart chart;
    ephemerides_->Compute(last, chart);
    scene.Draw(chart, last.Options);
    const Surface lastPicture = scene.Compose(CaptionLine(last, "Anna"));

    for (const char* name : {"year.gif", "year.webp"}) {
        SCOPED_TRACE(name);
        const std::string path = folder_.Str() + "/" + name;
        int told = 0;
        const Result<void> written = WriteAnimation(
            path, document_, plan, *ephemerides_, data_, 7,
            [&told](int done, int total) {
                EXPECT_EQ(total, 20);
                told = done;
                return true;
            },
            "Anna");
        ASSERT_TRUE(written) << written.Reason();
        EXPECT_EQ(told, 20);
        const testing::ReadAnimation read = std::string(name).ends_with(".gif")
                                                ? testing::ReadGif(path)
                                                : testing::ReadWebP(Read(path));
        ASSERT_TRUE(read.Ok) << read.Error;
        EXPECT_EQ(read.Width, 443);
        EXPECT_EQ(read.Height, 348);
        ASSERT_EQ(read.Frames.size(), 20u);
        EXPECT_EQ(read.DelaysMs, std::vector<int>(20, 200));
        // Both keep the picture's colours exactly (GIF: it has fewer than 257; WebP: lossless).
        EXPECT_TRUE(read.Frames.back() == lastPicture);
        EXPECT_FALSE(read.Frames.front() == read.Frames.back());
    }
}

// With a birth chart inside, each frame is the bi-wheel of its moment: the last one as the
// editor at that moment draws it, for the transits and for the progression.
TEST_F(AnimationFile, ABirthChartStaysInsideEveryFrame) {
    const AnimationPlan plan{{1, TimeUnit::Year}, 4, 5};
    ChartDocument birth = document_;
    birth.Local = {1970, 9, 27, 11, 4};
    for (const OuterRing ring : {OuterRing::Transits, OuterRing::Progressed}) {
        SCOPED_TRACE(std::string(OuterRingName(ring)));
        ChartDocument last = document_;
        last.Local = (*FrameMoments(document_.Local, plan)).back();
        ChartEditor editor(*ephemerides_, last);
        ASSERT_TRUE(editor.OpenBirthChart(birth, "Birth"));
        ASSERT_TRUE(editor.SetOuterRing(ring));
        ChartScene scene(data_, 7);
        const Chart* const rings[] = {&editor.OuterChart(), editor.BirthChartShown()};
        scene.Draw(rings, last.Options, editor.Contacts(false));
        const Surface lastPicture = scene.Compose(CaptionLine(last, ""));

        const std::string path = folder_.Str() + "/rings.gif";
        const Result<void> written =
            WriteAnimation(path, document_, plan, *ephemerides_, data_, 7, {}, "",
                           AnimationRings{editor.BirthChartShown(), ring});
        ASSERT_TRUE(written) << written.Reason();
        const testing::ReadAnimation read = testing::ReadGif(path);
        ASSERT_TRUE(read.Ok) << read.Error;
        ASSERT_EQ(read.Frames.size(), 4u);
        EXPECT_TRUE(read.Frames.back() == lastPicture);
    }
}

// 30 frames a second in hundredths: 3, 4, 3, 3, 4, 3 ... never drifting from i / 30 s.
TEST_F(AnimationFile, GifDelaysDoNotDrift) {
    const std::string path = folder_.Str() + "/fast.gif";
    ASSERT_TRUE(
        WriteAnimation(path, document_, {{1, TimeUnit::Hour}, 30, 30}, *ephemerides_, data_, 7));
    const testing::ReadAnimation read = testing::ReadGif(path);
    ASSERT_TRUE(read.Ok) << read.Error;
    int total = 0;
    for (const int delay : read.DelaysMs) {
        EXPECT_TRUE(delay == 30 || delay == 40) << delay;
        total += delay;
    }
    EXPECT_EQ(total, 1000);
}

TEST_F(AnimationFile, ACancelOrAFailureLeavesNoFile) {
    const std::string path = folder_.Str() + "/cancelled.webp";
    const Result<void> cancelled =
        WriteAnimation(path, document_, {{1, TimeUnit::Day}, 20, 5}, *ephemerides_, data_, 7,
                       [](int done, int) { return done < 5; });
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.Reason(), kCancelled);
    // An old file stays as it was.
    const std::string old = folder_.Write("old.gif", "old").string();
    ChartDocument december9999;
    december9999.Local = {9999, 12, 1, 0, 0};
    const Result<void> late =
        WriteAnimation(old, december9999, {{1, TimeUnit::Day}, 40, 5}, *ephemerides_, data_, 7);
    ASSERT_FALSE(late);
    EXPECT_EQ(Read(old), "old");
    EXPECT_FALSE(
        WriteAnimation(folder_.Str() + "/movie.mp4", document_, {}, *ephemerides_, data_, 7));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
}

}  // namespace
}  // namespace zv
