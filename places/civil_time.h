#pragma once
// Civil time in the zones of the IANA time-zone database, as the system's tzdata holds them:
// the offset a zone's clocks kept at a moment and its abbreviation, and whether a local clock
// time came once, twice (the clocks were set back over it) or never (they jumped over it).
// Years 1 to 9999 of the proleptic Gregorian calendar; before a zone's first rule, the local
// mean time that tzdata gives it (Paris until 1891: +0:09:21, "LMT").

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/datetime.h"

namespace zv {

// The largest zone file (and tzdata.zi) read: tzdata's are a few KiB, its list 110 KiB.
inline constexpr std::size_t kMaxZoneFileBytes = 4u << 20;
// The longest zone name tzdata gives is 32 bytes; no longer one is looked for.
inline constexpr std::size_t kMaxZoneNameBytes = 64;

// A moment as seconds since 1970-01-01 00:00 universal time.
using UniversalSeconds = std::int64_t;

// A local clock time to the second.
struct CivilTime {
    DateTime Local;
    int Second = 0;  // 0..59

    friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

// The moment a local clock time shows at a fixed offset (local minus universal time).
UniversalSeconds UniversalOf(const DateTime& local, std::int32_t offsetSeconds);
// The local clock time of a moment at a fixed offset. Its year may lie outside 1 to 9999.
CivilTime CivilTimeOf(UniversalSeconds moment, std::int32_t offsetSeconds);

// What a zone's clocks kept at one moment.
struct ZoneReading {
    std::int32_t OffsetSeconds = 0;  // local time minus universal time
    std::string Abbreviation;        // "CEST", "BDST", "LMT", "+0545"
    bool SummerTime = false;         // an offset other than the zone's standard time then
    // The local mean time of a place. Where tzdata gives local mean time ("LMT", before a
    // zone's first standard time) it is the mean time of the zone's main city, and so are a
    // few city mean times that were that city's alone (India's HMT and MMT, Moscow's MMT);
    // read for a place (TimeZone's ...AtPlace), the place's own, and this is set.
    bool LocalMeanTime = false;

    friend bool operator==(const ZoneReading&, const ZoneReading&) = default;
};

// The local mean time of a place at a longitude (decimal degrees, east positive): the
// longitude / 15 as hours, to the nearest second, on the side of the date line that the
// zone's own local mean time near (tzdata's offset, in seconds) lies on (Manila kept
// America's side until 1844: -15:56:04, not +8:03:56).
std::int32_t LocalMeanOffset(double longitude, std::int32_t near);

enum class LocalTimeKind {
    Once,   // the clock time came once: First is its reading
    Twice,  // the clocks were set back over it: First the earlier reading, Second the later
    Never,  // the clocks jumped over it: from JumpFrom (reading First) to JumpTo (Second)
};

struct LocalTimeLookup {
    LocalTimeKind Kind = LocalTimeKind::Once;
    ZoneReading First;
    ZoneReading Second;  // Once: the same as First
    CivilTime JumpFrom;  // Never only
    CivilTime JumpTo;
};

// One zone of the database. Cheap to copy; zones are loaded once and shared.
class TimeZone {
  public:
    // The zone of a name as tzdata lists it ("Europe/Paris", "UTC", "US/Eastern"), matched
    // without regard to case. Refused when tzdata has no zone of that name, or its file
    // cannot be read.
    static Result<TimeZone> Load(std::string_view name);

    // The name as tzdata spells it.
    const std::string& Name() const;
    // What a local clock time (to the minute) meant in the zone.
    LocalTimeLookup Lookup(const DateTime& local) const;
    // The offset and abbreviation in force at a moment.
    ZoneReading ReadingAt(UniversalSeconds moment) const;
    // The same at a place of the zone, at a longitude (decimal degrees, east positive):
    // where tzdata gives local mean time, the place's own (LocalMeanOffset), so that Ulm in
    // 1879 keeps +0:39:58, not Berlin's +0:53:28; a clock time may then come once, twice or
    // never where the zone's city's did otherwise.
    LocalTimeLookup LookupAtPlace(const DateTime& local, double longitude) const;
    ZoneReading ReadingAtPlace(UniversalSeconds moment, double longitude) const;

    // One period of the zone's history: from a moment on (or from the start), what its
    // clocks kept until the next period's From.
    struct Period {
        UniversalSeconds From = 0;
        bool FromStart = false;  // the zone's first period: From means nothing
        ZoneReading Reading;
    };
    // The zone's periods in order, those that begin before until.
    std::vector<Period> History(UniversalSeconds until) const;

    struct Impl;

  private:
    explicit TimeZone(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<const Impl> impl_;
};

// The version of the system's tzdata ("2025b"), as its tzdata.zi says; empty when unknown.
const std::string& TzdataVersion();

// The city a zone is named after, whose history tzdata gives it: "Chicago" for
// "America/Chicago", "Buenos Aires" for "America/Argentina/Buenos_Aires"; empty for names
// without one ("UTC", "Etc/GMT+5").
std::string ZoneCityName(std::string_view zoneName);

// Every zone name tzdata lists, sorted; empty when its list (tzdata.zi) cannot be read.
const std::vector<std::string>& KnownZoneNames();

// The zone names closest in spelling to a name that is not one ("Europe/Pari": "Europe/Paris"),
// at most count, closest first.
std::vector<std::string> ZoneNamesNear(std::string_view name, std::size_t count);

// The name of the system's own zone: TZ when it names a zone, else the zone /etc/localtime
// links to, else /etc/timezone; empty when none of them names a known zone (TZ holding a
// rule such as "CET-1CEST", or a copied file).
std::string SystemZoneName();

// Makes reading the clock safe before anything reads it: when the zone file the C library
// would read for the local time (TZ's, or /etc/localtime) is a FIFO, a device, a folder or
// larger than kMaxZoneFileBytes, TZ is set to universal time and the reason is returned
// ("TZ names /tmp/f: is a FIFO, not a regular file; the clock is read in universal time");
// empty when the file is sound or there is none (a rule such as "CET-1CEST").
std::string GuardClockZone();

}  // namespace zv
