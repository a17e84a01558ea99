/*
 * Turns a start document and a plan of steps into a run of frames, and draws them into an animated
 * picture file. Each run goes through WalkFrames, which checks the plan, steps one document along
 * and hands every frame to a callback. FrameDocuments collects the frames; WriteAnimation walks
 * twice, first to prove the dates, then to compute, draw and encode. The encoder writes through a
 * sink into the output file, which is committed only after the encoder has finished.
 */
#include "output/animation.h"

#include "chart/moment.h"
#include "chart/vocabulary.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "output/chart_scene.h"
#include "platform/output_file.h"

namespace zv {

// After an optional minus and the digits, the whole rest goes to TimeUnitOfShort as one piece, so
// nothing is skipped between count and unit. "-2d" gives the count -2 and the unit of "d".
Result<AnimationStep> ReadStepText(std::string_view text) {
    const auto badForm = [] {
        return Fail("not a step: a whole count and min, h, d, mo or y (15min, 1h, 1d, 1mo, 1y)");
    };
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    long count = 0;
    const std::size_t digits = i;
    // With the cap at 10000, "123456d" reaches 1234, then min(12345, 10000) = 10000, and stays
    // there. The value before the cut is never above 100009, so a long cannot overflow however
    // many digits come.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Held below the cap's next power of ten, so that any run of digits reads as a
        // count too large rather than as no step.
        count = std::min<long>(count * 10 + (text[i] - '0'), 10L * kMaxStepCount);
        ++i;
    }
    // No digit was read: an empty text, "-", "d" and "+1d" all end here.
    if (i == digits) return badForm();
    const std::optional<TimeUnit> unit = TimeUnitOfShort(text.substr(i));
    if (!unit) return badForm();
    // Tested after the unit, so that a zero or oversized count with an unknown unit is reported as
    // bad form.
    if (count == 0 || count > kMaxStepCount) {
        return Fail("a step counts 1 to " + std::to_string(kMaxStepCount) +
                    " units (or as many back)");
    }
    return AnimationStep{static_cast<int>(negative ? -count : count), *unit};
}

std::string StepText(const AnimationStep& step) {
    return std::to_string(step.Count) + std::string(NamesOf(step.Unit).Short);
}

Result<void> CheckAnimationPlan(const AnimationPlan& plan) {
    if (plan.Frames < 1 || plan.Frames > kMaxFrames) {
        return Fail("an animation has 1 to " + std::to_string(kMaxFrames) + " frames");
    }
    if (plan.Fps < kMinFps || plan.Fps > kMaxFps) {
        return Fail("an animation shows " + std::to_string(kMinFps) + " to " +
                    std::to_string(kMaxFps) + " frames a second");
    }
    // Zero needs its own test, as it would pass the upper bound and leave every frame at the same
    // moment.
    if (plan.Step.Count == 0 || std::abs(plan.Step.Count) > kMaxStepCount) {
        return Fail("a step counts 1 to " + std::to_string(kMaxStepCount) +
                    " units (or as many back)");
    }
    return {};
}

namespace {

// Every frame's document from start on, each handed to take in turn (which may stop the
// walk with its problem); refused, before any is taken, when the plan is, and else when a
// frame would lie outside the calendar, naming the frame.
template <class Take>
Result<void> WalkFrames(const ChartDocument& start, const AnimationPlan& plan, Take&& take) {
    if (const Result<void> good = CheckAnimationPlan(plan); !good) return good.Error();
    // The walk otherwise tests only the dates it steps to, and the first frame is not stepped, so
    // the start needs its own check.
    if (const Result<void> exists = CheckDateTime(start.Local); !exists) return exists.Error();
    const int direction = plan.Step.Count < 0 ? -1 : 1;
    const int steps = std::abs(plan.Step.Count);
    // One document is stepped in place, never recomputed from start. A count of -2 days over three
    // frames gives start, start - 2 and start - 4.
    ChartDocument current = start;
    for (int frame = 0; frame < plan.Frames; ++frame) {
        // The steps of the time buttons, one unit at a time: in a named zone the clock
        // follows the zone's offsets, and hours and minutes step universal time.
        for (int s = 0; s < steps && frame > 0; ++s) {
            if (!StepDocument(current, plan.Step.Unit, direction)) {
                return Fail("frame " + std::to_string(frame + 1) + " of " +
                            std::to_string(plan.Frames) + " would lie " +
                            (direction > 0 ? "after 31/12/9999" : "before 01/01/0001") +
                            "; take fewer frames or a smaller step");
            }
        }
        // A problem from take is passed on unchanged, so the reason kCancelled reaches the caller
        // as it is.
        if (Result<void> taken = take(frame, current); !taken) return taken;
    }
    return {};
}

}  // namespace

// All or nothing: frames gathered before a problem are dropped with it.
Result<std::vector<ChartDocument>> FrameDocuments(const ChartDocument& start,
                                                  const AnimationPlan& plan) {
    std::vector<ChartDocument> frames;
    const Result<void> walked =
        WalkFrames(start, plan, [&frames](int, const ChartDocument& frame) -> Result<void> {
            frames.push_back(frame);
            return {};
        });
    if (!walked) return walked.Error();
    return frames;
}

Result<std::vector<DateTime>> FrameMoments(const DateTime& start, const AnimationPlan& plan) {
    ChartDocument document;
    // Only the local time is set, so the steps follow whatever zone a default ChartDocument holds.
    document.Local = start;
    const Result<std::vector<ChartDocument>> frames = FrameDocuments(document, plan);
    if (!frames) return frames.Error();
    std::vector<DateTime> moments;
    moments.reserve(frames->size());
    for (const ChartDocument& frame : *frames) moments.push_back(frame.Local);
    return moments;
}

Result<void> WriteAnimation(const std::string& path, const ChartDocument& document,
                            const AnimationPlan& plan, const Ephemerides& ephemerides,
                            const ReferenceData& data, std::uint32_t seed,
                            const AnimationProgress& progress, std::string_view name,
                            const AnimationRings& rings) {
    const std::optional<AnimationFormat> format = AnimationFormatOf(path);
    if (!format) return Fail(path + ": an animation's name ends in .gif or .webp");
    // Every frame's moment is checked before the file is touched; the frames are then made,
    // drawn and encoded one at a time, straight into the file.
    const auto none = [](int, const ChartDocument&) -> Result<void> { return {}; };
    // A plan whose last frame passes year 9999 fails here, not after all the frames before it have
    // been drawn.
    if (const Result<void> checked = WalkFrames(document, plan, none); !checked) return checked;
    OutputFile file;
    if (Result<void> opened = file.Open(path); !opened) return opened;
    std::optional<Problem> unwritten;  // the file's own problem, said as it is
    // Keeps the file's own problem while the encoder sees only a failed write. The sink's
    // functions refer to unwritten and file, so both must outlive the encoder.
    const auto noted = [&unwritten](Result<void> written) {
        if (!written) unwritten = written.Error();
        return written;
    };
    AnimationSink sink;
    sink.Write = [&file, noted](std::string_view bytes) { return noted(file.Write(bytes)); };
    if (file.CanWriteAt()) {
        sink.WriteAt = [&file, noted](std::uint64_t offset, std::string_view bytes) {
            return noted(file.WriteAt(offset, bytes));
        };
    }
    const std::unique_ptr<AnimationEncoder> encoder =
        MakeAnimationEncoder(*format, kChartPictureWidth,
                             kWindowHeight + (plan.Caption ? kCaptionHeight : 0), plan.Fps, sink);
    const auto failed = [&](const Result<void>& encoded) -> Result<void> {
        if (unwritten) return *unwritten;
        return Fail(path + ": " + encoded.Reason());
    };
    ChartScene scene(data, seed);
    Surface picture;
    Chart chart;
    Chart progressed;
    std::vector<Contact> contacts;
    const int total = plan.Frames;
    const Result<void> walked =
        WalkFrames(document, plan, [&](int i, const ChartDocument& frame) -> Result<void> {
            ephemerides.Compute(frame, chart);
            if (rings.Birth) {
                const Chart* outer = &chart;
                if (rings.Ring == OuterRing::Progressed) {
                    // The frame's own chart is still needed here: it gives the Julian day to
                    // progress to and the aspect kinds.
                    ComputeProgressed(ephemerides.Of(frame.Ephemeris), rings.Birth->Input,
                                      *rings.Birth, chart.Input.JulianDayUT, chart.AspectKinds,
                                      progressed);
                    outer = &progressed;
                }
                FindContacts(outer->Result, rings.Birth->Result, outer->AspectKinds,
                             rings.Ring != OuterRing::Transits, contacts);
                // The moving or progressed chart must stand first: the scene lays rings from the
                // outside in, and its table shows the first one.
                const Chart* const both[] = {outer, rings.Birth};
                scene.Draw(both, frame.Options, contacts);
            } else {
                scene.Draw(chart, frame.Options);
            }
            // A caption line holds at least the date, so with captions on each picture is 330 + 18
            // = 348 rows high, the height the encoder was made for.
            scene.ComposeInto(picture, plan.Caption ? CaptionLine(frame, name) : std::string());
            if (const Result<void> added = encoder->Add(picture); !added) return failed(added);
            // Asked after the last frame too, so a false at 365 of 365 still stops before Finish
            // and Commit.
            if (progress && !progress(i + 1, total)) return Fail(kCancelled);
            return {};
        });
    if (!walked) return walked;  // the file is abandoned: path keeps what it held
    if (const Result<void> finished = encoder->Finish(); !finished) return failed(finished);
    return file.Commit();
}

}  // namespace zv
