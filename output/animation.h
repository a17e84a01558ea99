#pragma once
// A chart moving through time, kept as an animation: the frames' moments (the calendar steps
// the window's step buttons take), the step's text ("15min", "1d", "1mo"), and the frames
// drawn by one ChartScene, whose backdrop stays the same from frame to frame.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "chart/chart.h"
#include "chart/natal.h"
#include "platform/animation_file.h"
#include "platform/datetime.h"

namespace zv {

inline constexpr int kMaxStepCount = 1000;
inline constexpr int kMaxFrames = 3660;

// Count units of time between frames; a negative count runs backwards.
struct AnimationStep {
    int Count = 1;
    TimeUnit Unit = TimeUnit::Day;

    friend bool operator==(const AnimationStep&, const AnimationStep&) = default;
};

struct AnimationPlan {
    AnimationStep Step;
    int Frames = 365;
    int Fps = 30;
    bool Caption = true;  // each frame with its caption line (CaptionLine), 443 x 348
};

// "15min", "1h", "1d", "1mo", "1y", "-2d": a whole count (1 to kMaxStepCount, or as much
// below 0) and a unit. Nothing else may stand in the text.
Result<AnimationStep> ReadStepText(std::string_view text);
std::string StepText(const AnimationStep& step);

// Refused with the reason: frames outside 1 to kMaxFrames, frames a second outside kMinFps to
// kMaxFps, a step count of 0 or beyond kMaxStepCount.
Result<void> CheckAnimationPlan(const AnimationPlan& plan);

// The moment of every frame: the first is start; each next one is |Count| steps of the unit
// from the one before, one step at a time, as a held step button takes them (so a month step
// from 31 January gives 28 or 29 February, then 28 March). Refused when a frame would fall
// outside years 1 to 9999, naming the frame.
Result<std::vector<DateTime>> FrameMoments(const DateTime& start, const AnimationPlan& plan);
// The frames' documents from start on, each a step of the time buttons (StepDocument) times
// the count after the one before: in a named zone the clock and its offset follow the zone.
Result<std::vector<ChartDocument>> FrameDocuments(const ChartDocument& start,
                                                  const AnimationPlan& plan);

// Told after each frame with the frames done and the frames in all; false cancels.
using AnimationProgress = std::function<bool(int done, int total)>;

// A birth chart inside the wheel while the chart moves: each frame the bi-wheel, its outer
// ring the frame's chart (or with Progressed the birth chart progressed to the frame's moment)
// and its lines the contacts. The birth chart is computed with the document's settings.
struct AnimationRings {
    const Chart* Birth = nullptr;  // none: the single wheel
    OuterRing Ring = OuterRing::Transits;
};

// The animation of document from its moment on, each frame the picture the companion's --png
// writes (443 x 330; with the frame's caption line and the chart's name 443 x 348), drawn with
// one backdrop of the seed; the format by path's extension.
// Frames are drawn and encoded one at a time and written on as they come (the memory a GIF
// takes is the same for ten frames and for kMaxFrames), as OutputFile writes
// (platform/output_file.h): the file takes its name only when every frame is in, so a cancel
// (reason "cancelled") or a failure leaves path as it was.
Result<void> WriteAnimation(const std::string& path, const ChartDocument& document,
                            const AnimationPlan& plan, const Ephemerides& ephemerides,
                            const ReferenceData& data, std::uint32_t seed,
                            const AnimationProgress& progress = {}, std::string_view name = {},
                            const AnimationRings& rings = {});

// The reason WriteAnimation gives when progress cancelled it.
inline constexpr const char* kCancelled = "cancelled";

}  // namespace zv
