#pragma once
// The document's moment in its zone. A fixed offset is what it says at every moment. A
// named zone gives the offset its clocks kept at the document's moment, summer time and
// history included: what a local time typed in means there (once, twice or never), how the
// time buttons step, and how the document moves to another zone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "chart/chart_document.h"
#include "places/civil_time.h"
#include "platform/datetime.h"

namespace zv {

// Which reading of a local time that occurred twice is meant.
enum class Fold : unsigned char {
    Ask,     // neither: such a time is refused with both readings, for the user to choose
    First,   // the earlier instant (before the clocks were set back; summer time as a rule)
    Second,  // the later one
};

// A local time that occurred twice in a zone: both readings, to put to the user.
struct TwiceReadings {
    DateTime Local;
    std::string Zone;
    ZoneReading First;   // the earlier instant
    ZoneReading Second;  // the later one
};

// Why a local time was not taken. Twice is set when it occurred twice and no reading was
// chosen: the caller may ask which, then set it again with that fold.
struct MomentProblem {
    std::string Reason;
    int Number = 0;
    std::optional<TwiceReadings> Twice;
};
using MomentResult = Result<void, MomentProblem>;

// The document at a new local time. At a fixed offset the offset stays. In a named zone the
// offset becomes the one in force then; a time the clocks jumped over is refused ("29/03/2026
// 02.30 does not exist in Europe/Paris: the clocks jumped from 02.00 to 03.00"), one that
// came twice takes the reading fold names or, with Fold::Ask, is refused with both. Refused,
// the document is unchanged.
MomentResult SetLocalTime(ChartDocument& document, const DateTime& local, Fold fold);

// The document in a named zone at the same local clock time (a birth's clock time in the
// town it happened in), with the offset of that zone then; refused as SetLocalTime refuses,
// or when tzdata has no such zone. Refused, the document is unchanged.
MomentResult SetZoneKeepingClock(ChartDocument& document, std::string_view zoneName, Fold fold);

// The document at a fixed offset from now on, at the same local clock time.
void SetFixedOffset(ChartDocument& document, std::int32_t offsetSeconds);

// The same instant shown in another named zone: the local clock time and the offset follow
// (a place moved on the map keeps the chart's moment). Refused when tzdata has no such zone
// or the instant's clock time there lies outside years 1 to 9999.
Result<void> SetZoneKeepingInstant(ChartDocument& document, std::string_view zoneName);

// One step of a time button, +1 or -1 unit. At a fixed offset the clock steps. In a named
// zone, hours and minutes step universal time, and the clock shows that moment in the zone:
// across a change to summer time the clock jumps from 01.30 to 03.30, back from it 02.30
// comes twice, and the chart moves on evenly. Days, months and years step the calendar and
// keep the clock time, at the offset in force then; a clock time the clocks jumped over
// moves on by the jump (02.30 becomes 03.30), one that came twice keeps the document's
// offset where it is one of the two, else takes the earlier. Where a zone's offset has
// seconds (local mean time), the clock shows the nearest whole minute. Refused beyond years
// 1 to 9999, the document unchanged.
Result<void> StepDocument(ChartDocument& document, TimeUnit unit, int direction);

// The moment of the document, in seconds since 1970 universal time.
UniversalSeconds UniversalOf(const ChartDocument& document);
// The same moment as the universal clock reads it: its UT date and time of day, to the
// second. Its year may lie one outside 1 to 9999 (01/01/0001 05.00 at +14:00 is 0000-12-31).
CivilTime UniversalClockOf(const ChartDocument& document);

// What the document's named zone kept at its moment (the abbreviation with the offset);
// none at a fixed offset.
std::optional<ZoneReading> ZoneReadingOf(const ChartDocument& document);

// The zone as a person reads it: "Europe/Paris, CEST, +2:00"; a fixed offset "+1:00".
std::string ZoneDescription(const ChartDocument& document);

// A document in a named zone, after its place moved: the offset of its clock time at the
// new place, which differs where the zone's clocks kept local mean time then. A time that
// came twice there keeps the document's offset where it is one of the two, else takes the
// reading fold names (Fold::Ask: refused with both); one that never came is refused, and
// the document is then unchanged.
MomentResult SettleOffsetAtPlace(ChartDocument& document, Fold fold);

// What the zone box's tooltip and the companion's header say of the document's zone at its
// moment, both from here.
struct ZoneFacts {
    std::string Zone;                // as tzdata spells it; empty: a fixed offset
    std::string Abbreviation;        // "CEST", "LMT"; empty at a fixed offset
    std::int32_t OffsetSeconds = 0;  // local time minus universal time
    bool SummerTime = false;
    bool LocalMeanTime = false;  // the place's own local mean time (ZoneReading)
    std::string TzdataVersion;   // "2025b"; empty: unknown, or a fixed offset
    // Before 1970 tzdata keeps one history for a zone, its main city's, where a town's
    // clocks may have differed: the note that says so, empty from 1970 on.
    std::string HistoryNote;
};
ZoneFacts ZoneFactsOf(const ChartDocument& document);

// The facts in a line: "Europe/Paris: CEST, +2:00, summer time; tzdata 2025b",
// "Europe/Berlin: LMT, +0:39:58, the local mean time of 9°59′30″ E; tzdata 2025b",
// "+1:00, a fixed offset".
std::string ZoneFactsLine(const ZoneFacts& facts, double longitude);

// "25/10/2026 02.30 occurs twice in Europe/Paris: first at +2:00 (CEST), then at +1:00 (CET)".
std::string TwiceReason(const TwiceReadings& twice);

// A reading as a choice is labelled: "02.30 CEST (+2:00)".
std::string ReadingLabel(const DateTime& local, const ZoneReading& reading);

}  // namespace zv
