/*
 * Keeps a document's local time, zone name and offset consistent while one of them changes. An
 * empty ZoneName marks a fixed offset; otherwise the zone is loaded by name and gives the offset
 * for the local time or instant in question. The functions that can refuse work out the new values
 * first and assign them last, so a refusal leaves the document untouched. UniversalOf ties local
 * time and offset to an instant, and the remaining functions put the zone into words.
 */
#include "chart/moment.h"

#include <cmath>
#include <cstdio>

#include "chart/texts.h"

namespace zv {
namespace {

Problem CalendarEnd(int direction) {
    return Fail(direction > 0 ? "the calendar ends with the year 9999"
                              : "the calendar begins with the year 1");
}

MomentProblem Refusal(std::string reason) {
    // No readings are attached, which tells the caller that there is no choice to offer.
    return MomentProblem{std::move(reason), 0, std::nullopt};
}

// "02.00", or "00.00.28" when the jump has seconds.
std::string ClockText(const CivilTime& time) {
    char text[16];
    if (time.Second == 0) {
        std::snprintf(text, sizeof text, "%02d.%02d", time.Local.Hour, time.Local.Minute);
    } else {
        std::snprintf(text, sizeof text, "%02d.%02d.%02d", time.Local.Hour, time.Local.Minute,
                      time.Second);
    }
    return text;
}

// The clock time of a moment in a zone, to the nearest whole minute.
Result<DateTime> LocalMinuteOf(UniversalSeconds moment, std::int32_t offsetSeconds, int direction) {
    CivilTime civil = CivilTimeOf(moment, offsetSeconds);
    // Adds the seconds missing to the next minute and converts again, so that the carry runs
    // through hour, day and year: 23.59.45 gains 15 seconds and becomes 00.00 of the next day.
    if (civil.Second >= 30) civil = CivilTimeOf(moment + 60 - civil.Second, offsetSeconds);
    // Checked after rounding, since rounding up can itself carry the last minute of 9999 into the
    // next year.
    if (!CheckDateTime(civil.Local)) return CalendarEnd(direction);
    return civil.Local;
}

// The offset a local time takes in a zone at a place, or why it takes none.
Result<std::int32_t, MomentProblem> OffsetAt(const TimeZone& zone, const DateTime& local,
                                             double longitude, Fold fold) {
    const LocalTimeLookup lookup = zone.LookupAtPlace(local, longitude);
    switch (lookup.Kind) {
        case LocalTimeKind::Once:
            return lookup.First.OffsetSeconds;
        case LocalTimeKind::Twice: {
            // Fold matters only in this case; a time that occurs once ignores it.
            if (fold == Fold::First) return lookup.First.OffsetSeconds;
            if (fold == Fold::Second) return lookup.Second.OffsetSeconds;
            TwiceReadings twice{local, zone.Name(), lookup.First, lookup.Second};
            // The braces evaluate from left to right, so the reason is built before twice is moved
            // into the result. Swapping the two would read a moved-from value.
            return MomentProblem{TwiceReason(twice), 0, std::move(twice)};
        }
        // Leaves the switch for the refusal below, which needs the two ends of the jump.
        case LocalTimeKind::Never:
            break;
    }
    // A jump across midnight (a whole day, as Apia's of 30 December 2011) names its days.
    const bool acrossDays = lookup.JumpFrom.Local.Day != lookup.JumpTo.Local.Day ||
                            lookup.JumpFrom.Local.Month != lookup.JumpTo.Local.Month ||
                            lookup.JumpFrom.Local.Year != lookup.JumpTo.Local.Year;
    const auto when = [acrossDays](const CivilTime& time) {
        if (!acrossDays) return ClockText(time);
        char day[16];
        std::snprintf(day, sizeof day, "%02d/%02d/%04d ", time.Local.Day, time.Local.Month,
                      time.Local.Year);
        return day + ClockText(time);
    };
    return Refusal(FormatDateText(local) + " does not exist in " + zone.Name() +
                   ": the clocks jumped from " + when(lookup.JumpFrom) + " to " +
                   when(lookup.JumpTo));
}

}  // namespace

MomentResult SetLocalTime(ChartDocument& document, const DateTime& local, Fold fold) {
    // The date is validated before the zone is consulted, at a fixed offset as well.
    if (const Result<void> exists = CheckDateTime(local); !exists) return Refusal(exists.Reason());
    if (document.ZoneName.empty()) {
        document.Local = local;
        return {};
    }
    const Result<TimeZone> zone = TimeZone::Load(document.ZoneName);
    if (!zone) return Refusal(zone.Reason());
    const auto offset = OffsetAt(*zone, local, document.LongitudeDegrees, fold);
    if (!offset) return offset.Error();
    // Time and offset change together, and only now that nothing can fail any more.
    document.Local = local;
    document.OffsetSeconds = *offset;
    return {};
}

MomentResult SetZoneKeepingClock(ChartDocument& document, std::string_view zoneName, Fold fold) {
    const Result<TimeZone> zone = TimeZone::Load(zoneName);
    if (!zone) return Refusal(zone.Reason());
    const auto offset = OffsetAt(*zone, document.Local, document.LongitudeDegrees, fold);
    if (!offset) return offset.Error();
    // Stores the name the loaded zone reports, not the text passed in.
    document.ZoneName = zone->Name();
    document.OffsetSeconds = *offset;
    return {};
}

void SetFixedOffset(ChartDocument& document, std::int32_t offsetSeconds) {
    // Clearing the name is what makes the offset fixed: the other functions test for an empty name
    // before they look for a zone.
    document.ZoneName.clear();
    document.OffsetSeconds = offsetSeconds;
}

Result<void> SetZoneKeepingInstant(ChartDocument& document, std::string_view zoneName) {
    const Result<TimeZone> zone = TimeZone::Load(zoneName);
    if (!zone) return zone.Error();
    // The instant must be taken while the document still has its old time and offset, since both
    // are replaced below.
    const UniversalSeconds moment = UniversalOf(document);
    const ZoneReading reading = zone->ReadingAtPlace(moment, document.LongitudeDegrees);
    // The direction only selects the wording of a refusal, and that wording is replaced on the
    // next line.
    const Result<DateTime> local = LocalMinuteOf(moment, reading.OffsetSeconds, 1);
    if (!local) return Fail("that moment lies outside years 1 to 9999 in " + zone->Name());
    document.ZoneName = zone->Name();
    document.Local = *local;
    document.OffsetSeconds = reading.OffsetSeconds;
    return {};
}

Result<void> StepDocument(ChartDocument& document, TimeUnit unit, int direction) {
    // Only the sign of direction counts, and zero steps forward.
    const int step = direction < 0 ? -1 : 1;
    if (document.ZoneName.empty()) {
        const Result<DateTime> next = StepDateTime(document.Local, unit, step);
        if (!next) return next.Error();
        document.Local = *next;
        return {};
    }
    const Result<TimeZone> zone = TimeZone::Load(document.ZoneName);
    if (!zone) return zone.Error();

    // Hours and minutes move the instant, then read the clock back. In Paris on 29/03/2026, 01.30
    // at +1:00 is 00.30 universal time; an hour later it is 01.30 there, the offset is +2:00 and
    // the clock shows 03.30.
    if (unit == TimeUnit::Hour || unit == TimeUnit::Minute) {
        const UniversalSeconds moment =
            UniversalOf(document) + step * (unit == TimeUnit::Hour ? 3600 : 60);
        const ZoneReading reading = zone->ReadingAtPlace(moment, document.LongitudeDegrees);
        const Result<DateTime> local = LocalMinuteOf(moment, reading.OffsetSeconds, step);
        if (!local) return local.Error();
        document.Local = *local;
        document.OffsetSeconds = reading.OffsetSeconds;
        return {};
    }

    // Longer units step the calendar date first and look for the offset afterwards, so a day
    // across a clock change may last 23 or 25 hours.
    const Result<DateTime> next = StepDateTime(document.Local, unit, step);
    if (!next) return next.Error();
    const LocalTimeLookup lookup = zone->LookupAtPlace(*next, document.LongitudeDegrees);
    switch (lookup.Kind) {
        case LocalTimeKind::Once:
            document.Local = *next;
            document.OffsetSeconds = lookup.First.OffsetSeconds;
            break;
        case LocalTimeKind::Twice:
            document.Local = *next;
            // Only a document already at the later offset keeps it. One at the earlier offset is
            // assigned the same value again, and one at neither gets the earlier.
            if (document.OffsetSeconds != lookup.Second.OffsetSeconds) {
                document.OffsetSeconds = lookup.First.OffsetSeconds;
            }
            break;
        // For a skipped time, First holds the offset before the jump and Second the one after it.
        // In Paris 02.30 read at +1:00 is 01.30 universal time, which at +2:00 shows as 03.30.
        case LocalTimeKind::Never: {
            // Read at the offset before the jump, the time lies the jump's length after it.
            const UniversalSeconds moment = UniversalOf(*next, lookup.First.OffsetSeconds);
            const Result<DateTime> local = LocalMinuteOf(moment, lookup.Second.OffsetSeconds, step);
            if (!local) return local.Error();
            document.Local = *local;
            document.OffsetSeconds = lookup.Second.OffsetSeconds;
            break;
        }
    }
    return {};
}

UniversalSeconds UniversalOf(const ChartDocument& document) {
    // Uses the stored offset, not the zone: in an hour that occurs twice, the offset alone says
    // which of the two instants is meant.
    return UniversalOf(document.Local, document.OffsetSeconds);
}

CivilTime UniversalClockOf(const ChartDocument& document) {
    return CivilTimeOf(UniversalOf(document), 0);
}

std::optional<ZoneReading> ZoneReadingOf(const ChartDocument& document) {
    if (document.ZoneName.empty()) return std::nullopt;
    const Result<TimeZone> zone = TimeZone::Load(document.ZoneName);
    // A zone that cannot be loaded gives no reading, just as a fixed offset does, and
    // ZoneDescription then shows the offset alone.
    if (!zone) return std::nullopt;
    return zone->ReadingAtPlace(UniversalOf(document), document.LongitudeDegrees);
}

std::string ZoneDescription(const ChartDocument& document) {
    const std::optional<ZoneReading> reading = ZoneReadingOf(document);
    if (!reading) return OffsetLabel(document.OffsetSeconds);
    return document.ZoneName + ", " + reading->Abbreviation + ", " +
           OffsetLabel(document.OffsetSeconds);
}

MomentResult SettleOffsetAtPlace(ChartDocument& document, Fold fold) {
    if (document.ZoneName.empty()) return {};
    const Result<TimeZone> zone = TimeZone::Load(document.ZoneName);
    if (!zone) return Refusal(zone.Reason());
    const LocalTimeLookup lookup = zone->LookupAtPlace(document.Local, document.LongitudeDegrees);
    // Tested before OffsetAt, which under Fold::Ask would refuse the time and ask again for a
    // choice the document's offset already records. If the offset is neither of the two, fold
    // decides.
    if (lookup.Kind == LocalTimeKind::Twice &&
        (document.OffsetSeconds == lookup.First.OffsetSeconds ||
         document.OffsetSeconds == lookup.Second.OffsetSeconds)) {
        return {};
    }
    const auto offset = OffsetAt(*zone, document.Local, document.LongitudeDegrees, fold);
    if (!offset) return offset.Error();
    document.OffsetSeconds = *offset;
    return {};
}

namespace {

// 9°59′30″ E: a longitude to the second of arc.
std::string LongitudeArc(double longitude) {
    // Rounds to whole seconds before splitting, so no part can reach 60: 35970 seconds give
    // 9°59′30″. The sign survives only as W or E.
    const long seconds = std::lround(std::fabs(longitude) * 3600);
    char text[48];
    std::snprintf(text, sizeof text, "%ld\u00B0%02ld\u2032%02ld\u2033 %s", seconds / 3600,
                  seconds / 60 % 60, seconds % 60, longitude < 0 ? "W" : "E");
    return text;
}

}  // namespace

ZoneFacts ZoneFactsOf(const ChartDocument& document) {
    ZoneFacts facts;
    facts.OffsetSeconds = document.OffsetSeconds;
    const std::optional<ZoneReading> reading = ZoneReadingOf(document);
    // Zone stays empty here, and ZoneFactsLine takes that as the sign of a fixed offset.
    if (!reading) return facts;
    facts.Zone = document.ZoneName;
    facts.Abbreviation = reading->Abbreviation;
    facts.SummerTime = reading->SummerTime;
    facts.LocalMeanTime = reading->LocalMeanTime;
    facts.TzdataVersion = TzdataVersion();
    // Goes by the year on the local clock, not by the universal one.
    if (document.Local.Year < 1970) {
        const std::string city = ZoneCityName(document.ZoneName);
        facts.HistoryNote = "Before 1970 the time-zone database keeps one history for " +
                            document.ZoneName +
                            (city.empty() ? std::string() : ", " + city + "'s,") +
                            " and this place's clocks may have been set otherwise then.";
    }
    return facts;
}

std::string ZoneFactsLine(const ZoneFacts& facts, double longitude) {
    if (facts.Zone.empty()) return OffsetLabel(facts.OffsetSeconds) + ", a fixed offset";
    std::string line =
        facts.Zone + ": " + facts.Abbreviation + ", " + OffsetLabel(facts.OffsetSeconds) + ", ";
    // Local mean time is tested first, so such a reading is never labelled summer or standard
    // time.
    if (facts.LocalMeanTime) {
        line += "the local mean time of " + LongitudeArc(longitude);
    } else {
        line += facts.SummerTime ? "summer time" : "standard time";
    }
    if (!facts.TzdataVersion.empty()) line += "; tzdata " + facts.TzdataVersion;
    return line;
}

std::string TwiceReason(const TwiceReadings& twice) {
    return FormatDateText(twice.Local) + " occurs twice in " + twice.Zone + ": first at " +
           OffsetLabel(twice.First.OffsetSeconds) + " (" + twice.First.Abbreviation +
           "), then at " + OffsetLabel(twice.Second.OffsetSeconds) + " (" +
           twice.Second.Abbreviation + ")";
}

std::string ReadingLabel(const DateTime& local, const ZoneReading& reading) {
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d.%02d", local.Hour, local.Minute);
    // Both readings of a repeated time show the same clock, so the abbreviation and offset are
    // what tell the choices apart.
    return std::string(clock) + " " + reading.Abbreviation + " (" +
           OffsetLabel(reading.OffsetSeconds) + ")";
}

}  // namespace zv
