/*
 * Converts step texts such as "15min", works out the moment of each frame and renders the moments
 * into one encoded file. WriteAnimation settles the format and all moments before it creates the
 * scene and the encoder, so a bad name, plan or date range fails before any drawing. One document
 * copy, one chart and one scene are then reused for each frame: set the moment, compute, draw,
 * compose, encode. WriteWholeFile is reached only after the encoder has finished.
 */
#include "document/animation.h"

#include <cstdlib>

#include "document/chart_scene.h"
#include "platform/whole_file.h"

namespace zv {
namespace {

struct UnitName {
    const char* Text;
    TimeUnit Unit;
};
// Serves both reading and writing. Texts are matched in full, so "m" is no unit and the order of
// the entries does not matter.
constexpr UnitName kUnits[] = {{"min", TimeUnit::Minute}, {"h", TimeUnit::Hour}, {"d", TimeUnit::Day},
                               {"mo", TimeUnit::Month},   {"y", TimeUnit::Year}};

}  // namespace

Result<AnimationStep> ReadStepText(std::string_view text) {
    const auto badForm = [] {
        return Fail("not a step: a whole count and min, h, d, mo or y (15min, 1h, 1d, 1mo, 1y)");
    };
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    long count = 0;
    const std::size_t digits = i;
    // At most six digits are taken, so count cannot overflow. A seventh is left to the unit and
    // fails there: "1000000d" leaves "0d".
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - digits < 6) {
        count = count * 10 + (text[i] - '0');
        ++i;
    }
    if (i == digits) return badForm();
    const std::string_view unit = text.substr(i);
    for (const UnitName& u : kUnits) {
        if (unit != u.Text) continue;
        // The range is tested only once the unit is known: "0d" gets the range message, "0x" the
        // one about the form.
        if (count == 0 || count > kMaxStepCount) {
            return Fail("a step counts 1 to " + std::to_string(kMaxStepCount) + " units (or as many back)");
        }
        return AnimationStep{static_cast<int>(negative ? -count : count), u.Unit};
    }
    return badForm();
}

std::string StepText(const AnimationStep& step) {
    for (const UnitName& u : kUnits) {
        if (u.Unit == step.Unit) return std::to_string(step.Count) + u.Text;
    }
    // A unit outside the table gives the bare count, which ReadStepText does not accept.
    return std::to_string(step.Count);
}

Result<void> CheckAnimationPlan(const AnimationPlan& plan) {
    if (plan.Frames < 1 || plan.Frames > kMaxFrames) {
        return Fail("an animation has 1 to " + std::to_string(kMaxFrames) + " frames");
    }
    if (plan.Fps < kMinFps || plan.Fps > kMaxFps) {
        return Fail("an animation shows " + std::to_string(kMinFps) + " to " + std::to_string(kMaxFps) +
                    " frames a second");
    }
    if (plan.Step.Count == 0 || std::abs(plan.Step.Count) > kMaxStepCount) {
        return Fail("a step counts 1 to " + std::to_string(kMaxStepCount) + " units (or as many back)");
    }
    return {};
}

Result<std::vector<DateTime>> FrameMoments(const DateTime& start, const AnimationPlan& plan) {
    if (const Result<void> good = CheckAnimationPlan(plan); !good) return good.Error();
    if (const Result<void> exists = CheckDateTime(start); !exists) return exists.Error();
    std::vector<DateTime> moments;
    // The plan check above guarantees at least 1 frame; a negative number would become a huge size
    // in this cast.
    moments.reserve(static_cast<std::size_t>(plan.Frames));
    moments.push_back(start);
    const int direction = plan.Step.Count < 0 ? -1 : 1;
    const int steps = std::abs(plan.Step.Count);
    DateTime current = start;
    for (int frame = 1; frame < plan.Frames; ++frame) {
        // Each frame goes on from the one before, one unit at a time. With a count of -2 days,
        // three frames lie at the start, 2 days back and 4 days back.
        for (int s = 0; s < steps; ++s) {
            const Result<DateTime> next = StepDateTime(current, plan.Step.Unit, direction);
            if (!next) {
                // The start is frame 1, so loop index 1 is reported as frame 2.
                return Fail("frame " + std::to_string(frame + 1) + " of " + std::to_string(plan.Frames) +
                            " would lie " + (direction > 0 ? "after 31/12/9999" : "before 01/01/0001") +
                            "; take fewer frames or a smaller step");
            }
            current = *next;
        }
        moments.push_back(current);
    }
    return moments;
}

Result<void> WriteAnimation(const std::string& path, const ChartDocument& document,
                            const AnimationPlan& plan, const Ephemerides& ephemerides,
                            const ReferenceData& data, std::uint32_t seed,
                            const AnimationProgress& progress) {
    const std::optional<AnimationFormat> format = AnimationFormatOf(path);
    if (!format) return Fail(path + ": an animation's name ends in .gif or .webp");
    const Result<std::vector<DateTime>> moments = FrameMoments(document.Local, plan);
    if (!moments) return moments.Error();
    ChartScene scene(data, seed);
    const std::unique_ptr<AnimationEncoder> encoder =
        MakeAnimationEncoder(*format, kChartPictureWidth, kWindowHeight, plan.Fps);
    // Only the moment changes from frame to frame; the copy keeps the caller's document as it is.
    ChartDocument frame = document;
    Chart chart;
    const int total = static_cast<int>(moments->size());
    for (int i = 0; i < total; ++i) {
        frame.Local = (*moments)[i];
        ephemerides.Compute(frame, chart);
        scene.Draw(chart.Result, frame.Options);
        if (Result<void> added = encoder->Add(scene.Compose()); !added) return Fail(path + ": " + added.Reason());
        // Called after the frame is added, with 1 to total. A false answer cancels even after the
        // last frame, since Finish is still to come; an empty progress is skipped.
        if (progress && !progress(i + 1, total)) return Fail(kCancelled);
    }
    const Result<std::string> bytes = encoder->Finish();
    if (!bytes) return Fail(path + ": " + bytes.Reason());
    return WriteWholeFile(path, *bytes);
}

}  // namespace zv
