#include "places/civil_time.h"

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "places/fold.h"
#include "platform/printable.h"
#include "platform/whole_file.h"

namespace zv {

struct TimeZone::Impl {
    std::string Name;
    cctz::time_zone Zone;
    // The end of the zone's last period of local mean time: after it, a place reads the
    // zone as its city does. The smallest moment when the zone has none.
    UniversalSeconds MeanTimeUntil = std::numeric_limits<UniversalSeconds>::min();
};

namespace {

cctz::civil_second CivilSecondOf(const DateTime& local) {
    return cctz::civil_second(local.Year, local.Month, local.Day, local.Hour, local.Minute, 0);
}

cctz::time_point<cctz::seconds> TimePointOf(UniversalSeconds moment) {
    return cctz::time_point<cctz::seconds>(cctz::seconds(moment));
}

UniversalSeconds SecondsOf(const cctz::time_point<cctz::seconds>& point) {
    return static_cast<UniversalSeconds>(point.time_since_epoch().count());
}

ZoneReading ReadingOf(const cctz::time_zone& zone, const cctz::time_point<cctz::seconds>& at) {
    const cctz::time_zone::absolute_lookup found = zone.lookup(at);
    return ZoneReading{static_cast<std::int32_t>(found.offset), found.abbr ? found.abbr : "",
                       found.is_dst};
}

// Whether a zone's reading is one city's mean time, so that a place elsewhere in the zone
// kept its own: tzdata's local mean time ("LMT", its main city's), and the mean times of a
// city that tzdata gives a zone where the country's other towns kept their own clocks: in
// India Howrah's (HMT, to 1870) and Madras's (MMT, to 1906, the railways' time), in Russia
// Moscow's (MMT, to 1916).
bool IsCityMeanTime(std::string_view zone, std::string_view abbreviation) {
    if (abbreviation == "LMT") return true;
    if (zone == "Asia/Kolkata" || zone == "Asia/Calcutta")
        return abbreviation == "HMT" || abbreviation == "MMT";
    if (zone == "Europe/Moscow" || zone == "W-SU") return abbreviation == "MMT";
    return false;
}

// The moment of a transition cctz names by the clock times either side of it.
UniversalSeconds MomentOf(const cctz::time_zone& zone,
                          const cctz::time_zone::civil_transition& transition) {
    return SecondsOf(zone.lookup(transition.to).trans);
}

// The moments of the zone's transitions after from and up to until, in order.
std::vector<UniversalSeconds> TransitionsBetween(const cctz::time_zone& zone, UniversalSeconds from,
                                                 UniversalSeconds until) {
    std::vector<UniversalSeconds> moments;
    cctz::time_zone::civil_transition transition;
    auto at = TimePointOf(from);
    while (zone.next_transition(at, &transition)) {
        const UniversalSeconds moment = MomentOf(zone, transition);
        if (moment > until || (!moments.empty() && moment <= moments.back())) break;
        moments.push_back(moment);
        at = TimePointOf(moment);
    }
    return moments;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string ZoneFolder() {
    const char* folder = std::getenv("TZDIR");
    return folder && *folder ? folder : "/usr/share/zoneinfo";
}

// The names tzdata.zi lists, by their lower-case spelling.
struct ZoneList {
    std::vector<std::string> Names;
    std::vector<std::string> LowerNames;  // Names in lower case, in the same order
    std::unordered_map<std::string, std::string> ByLowerCase;
};

// tzdata.zi, read once as every file on the program's behalf is: a FIFO or a link to a
// device in its place is refused at once, and a list larger than tzdata's ever was is not
// read. Empty when it cannot be read.
const std::string& ZoneListText() {
    static const std::string text =
        ReadWholeFile(ZoneFolder() + "/tzdata.zi", kMaxZoneFileBytes).ValueOr(std::string());
    return text;
}

ZoneList ReadZoneList() {
    ZoneList list;
    std::istringstream file(ZoneListText());
    std::string line;
    while (std::getline(file, line)) {
        // "Z Europe/Paris ..." names a zone; "L Etc/UTC UTC" a link to one.
        if (line.size() < 3 || line[1] != ' ' || (line[0] != 'Z' && line[0] != 'L')) continue;
        std::istringstream fields(line.substr(2));
        std::string first, second;
        fields >> first >> second;
        const std::string& name = line[0] == 'Z' ? first : second;
        if (!name.empty()) list.Names.push_back(name);
    }
    std::sort(list.Names.begin(), list.Names.end());
    list.Names.erase(std::unique(list.Names.begin(), list.Names.end()), list.Names.end());
    for (const std::string& name : list.Names) {
        list.LowerNames.push_back(Lower(name));
        list.ByLowerCase.emplace(list.LowerNames.back(), name);
    }
    return list;
}

const ZoneList& Zones() {
    static const ZoneList list = ReadZoneList();
    return list;
}

// Without tzdata's list, a name must still look like one: letters, digits and "/_-+",
// no empty part and no part that leads out of the zone folder or into its leap-second or
// POSIX copies.
bool LooksLikeZoneName(std::string_view name) {
    if (name.empty() || name.size() > kMaxZoneNameBytes || name.front() == '/' ||
        name.back() == '/')
        return false;
    if (name.rfind("right/", 0) == 0 || name.rfind("posix/", 0) == 0) return false;
    std::size_t partStart = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            if (i == partStart || name[partStart] == '.' || name[partStart] == '-') return false;
            partStart = i + 1;
            continue;
        }
        const char c = name[i];
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+';
        if (!allowed) return false;
    }
    return true;
}

// The spelling tzdata gives a name, or nothing when it lists no such zone.
std::optional<std::string> CanonicalName(std::string_view name) {
    const ZoneList& zones = Zones();
    if (zones.Names.empty()) {
        if (!LooksLikeZoneName(name)) return std::nullopt;
        return std::string(name);
    }
    const auto found = zones.ByLowerCase.find(Lower(name));
    if (found == zones.ByLowerCase.end()) return std::nullopt;
    return found->second;
}

}  // namespace

UniversalSeconds UniversalOf(const DateTime& local, std::int32_t offsetSeconds) {
    // Every DateTime the program makes exists (CheckDateTime); one that does not is counted
    // from 1970-01-01.
    const std::int64_t day = DaysFromCivil({local.Year, local.Month, local.Day}).ValueOr(0);
    return day * 86400 + local.Hour * 3600 + local.Minute * 60 - offsetSeconds;
}

CivilTime CivilTimeOf(UniversalSeconds moment, std::int32_t offsetSeconds) {
    const std::int64_t local = moment + offsetSeconds;
    const std::int64_t day = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
    const int second = static_cast<int>(local - day * 86400);
    const CivilDate date = CivilFromDays(day);
    CivilTime time;
    time.Local = DateTime{date.Year, date.Month, date.Day, second / 3600, second / 60 % 60};
    time.Second = second % 60;
    return time;
}

Result<TimeZone> TimeZone::Load(std::string_view name) {
    const std::optional<std::string> canonical = CanonicalName(name);
    if (!canonical) return Fail("no time zone is called " + Printable(name, 80));

    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Impl>> loaded;
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto found = loaded.find(*canonical); found != loaded.end()) {
        return TimeZone(found->second);
    }
    auto impl = std::make_shared<Impl>();
    impl->Name = *canonical;
    // The library opens the zone's file itself: it must be one that cannot make it wait.
    if (const Result<void> file =
            CheckRegularFile(ZoneFolder() + "/" + *canonical, kMaxZoneFileBytes);
        !file && file.Error().Number != ENOENT) {
        return Fail("the time zone " + *canonical + " cannot be read: " + file.Reason());
    }
    if (!cctz::load_time_zone(*canonical, &impl->Zone)) {
        return Fail("the time zone " + *canonical + " cannot be read from " + ZoneFolder());
    }
    // Local mean time comes first in a zone's history, once or more (Manila's on both sides
    // of the date line): the end of its last period, looked for until the year 2000.
    constexpr UniversalSeconds kYear2000 = 946684800;
    for (const UniversalSeconds moment :
         TransitionsBetween(impl->Zone, std::numeric_limits<UniversalSeconds>::min(), kYear2000)) {
        if (IsCityMeanTime(impl->Name, ReadingOf(impl->Zone, TimePointOf(moment - 1)).Abbreviation))
            impl->MeanTimeUntil = moment;
    }
    loaded.emplace(*canonical, impl);
    return TimeZone(std::move(impl));
}

const std::string& TimeZone::Name() const {
    return impl_->Name;
}

LocalTimeLookup TimeZone::Lookup(const DateTime& local) const {
    const cctz::time_zone& zone = impl_->Zone;
    const cctz::time_zone::civil_lookup found = zone.lookup(CivilSecondOf(local));
    LocalTimeLookup lookup;
    switch (found.kind) {
        case cctz::time_zone::civil_lookup::UNIQUE:
            lookup.Kind = LocalTimeKind::Once;
            lookup.First = ReadingOf(zone, found.pre);
            lookup.Second = lookup.First;
            break;
        case cctz::time_zone::civil_lookup::REPEATED:
            lookup.Kind = LocalTimeKind::Twice;
            lookup.First = ReadingOf(zone, found.pre);
            lookup.Second = ReadingOf(zone, found.post);
            break;
        case cctz::time_zone::civil_lookup::SKIPPED:
            lookup.Kind = LocalTimeKind::Never;
            lookup.First = ReadingOf(zone, found.trans - cctz::seconds(1));
            lookup.Second = ReadingOf(zone, found.trans);
            lookup.JumpFrom = CivilTimeOf(SecondsOf(found.trans), lookup.First.OffsetSeconds);
            lookup.JumpTo = CivilTimeOf(SecondsOf(found.trans), lookup.Second.OffsetSeconds);
            break;
    }
    return lookup;
}

ZoneReading TimeZone::ReadingAt(UniversalSeconds moment) const {
    return ReadingOf(impl_->Zone, TimePointOf(moment));
}

std::int32_t LocalMeanOffset(double longitude, std::int32_t near) {
    if (!std::isfinite(longitude) || std::fabs(longitude) > 180) return near;
    const auto own = static_cast<std::int64_t>(std::llround(longitude * 240));
    const std::int64_t days = std::llround(static_cast<double>(near - own) / 86400);
    const std::int64_t offset = own + days * 86400;
    // Never a day or more from universal time.
    if (offset <= -86400 || offset >= 86400) return near;
    return static_cast<std::int32_t>(offset);
}

ZoneReading TimeZone::ReadingAtPlace(UniversalSeconds moment, double longitude) const {
    ZoneReading reading = ReadingAt(moment);
    if (moment < impl_->MeanTimeUntil && IsCityMeanTime(impl_->Name, reading.Abbreviation)) {
        reading.OffsetSeconds = LocalMeanOffset(longitude, reading.OffsetSeconds);
        reading.Abbreviation = "LMT";
        reading.LocalMeanTime = true;
    }
    return reading;
}

LocalTimeLookup TimeZone::LookupAtPlace(const DateTime& local, double longitude) const {
    // A place's clock differs from the city's only where either kept local mean time: within
    // a day and more either side of the clock time, as offsets reach.
    constexpr UniversalSeconds kReach = 26 * 3600;
    const UniversalSeconds clock = UniversalOf(local, 0);
    if (clock - kReach >= impl_->MeanTimeUntil || !std::isfinite(longitude)) return Lookup(local);

    // Every offset the place's clock may have had then: each reading in force around the
    // clock time, at the place. A reading holds where the moment it gives reads the same.
    std::vector<UniversalSeconds> moments{clock - kReach};
    for (const UniversalSeconds moment :
         TransitionsBetween(impl_->Zone, clock - kReach, clock + kReach)) {
        moments.push_back(moment);
    }
    std::vector<ZoneReading> readings;
    for (const UniversalSeconds moment : moments) {
        const ZoneReading candidate = ReadingAtPlace(moment, longitude);
        const ZoneReading there = ReadingAtPlace(clock - candidate.OffsetSeconds, longitude);
        if (there.OffsetSeconds != candidate.OffsetSeconds) continue;
        if (std::none_of(readings.begin(), readings.end(), [&](const ZoneReading& r) {
                return r.OffsetSeconds == there.OffsetSeconds;
            })) {
            readings.push_back(there);
        }
    }
    // The earlier instant first: the larger offset.
    std::sort(readings.begin(), readings.end(), [](const ZoneReading& a, const ZoneReading& b) {
        return a.OffsetSeconds > b.OffsetSeconds;
    });
    LocalTimeLookup lookup;
    if (readings.size() == 1) {
        lookup.First = lookup.Second = readings.front();
        return lookup;
    }
    if (readings.size() >= 2) {
        lookup.Kind = LocalTimeKind::Twice;
        lookup.First = readings.front();
        lookup.Second = readings[1];
        return lookup;
    }
    // None: the clocks jumped over it, at the transition whose gap holds it.
    for (std::size_t i = 1; i < moments.size(); ++i) {
        const ZoneReading before = ReadingAtPlace(moments[i] - 1, longitude);
        const ZoneReading after = ReadingAtPlace(moments[i], longitude);
        if (moments[i] + before.OffsetSeconds <= clock &&
            clock < moments[i] + after.OffsetSeconds) {
            lookup.Kind = LocalTimeKind::Never;
            lookup.First = before;
            lookup.Second = after;
            lookup.JumpFrom = CivilTimeOf(moments[i], before.OffsetSeconds);
            lookup.JumpTo = CivilTimeOf(moments[i], after.OffsetSeconds);
            return lookup;
        }
    }
    return Lookup(local);
}

std::vector<TimeZone::Period> TimeZone::History(UniversalSeconds until) const {
    std::vector<Period> periods;
    const UniversalSeconds first = std::numeric_limits<UniversalSeconds>::min();
    std::vector<UniversalSeconds> moments = TransitionsBetween(impl_->Zone, first, until - 1);
    // The first period: what the zone kept before its first transition.
    const UniversalSeconds before = moments.empty() ? until - 1 : moments.front() - 1;
    periods.push_back({0, true, ReadingAt(before)});
    for (const UniversalSeconds moment : moments) {
        periods.push_back({moment, false, ReadingAt(moment)});
    }
    return periods;
}

const std::string& TzdataVersion() {
    static const std::string version = [] {
        std::istringstream file(ZoneListText());
        std::string line;
        if (!std::getline(file, line) || line.rfind("# version ", 0) != 0) return std::string();
        std::string found = line.substr(10);
        while (!found.empty() && (found.back() == ' ' || found.back() == '\r')) found.pop_back();
        if (found.size() > 16) return std::string();
        for (const char c : found) {
            if (!std::isalnum(static_cast<unsigned char>(c))) return std::string();
        }
        return found;
    }();
    return version;
}

std::string ZoneCityName(std::string_view zoneName) {
    const std::size_t slash = zoneName.rfind('/');
    if (slash == std::string_view::npos) return {};
    std::string city(zoneName.substr(slash + 1));
    if (zoneName.substr(0, slash) == "Etc" || city.empty()) return {};
    std::replace(city.begin(), city.end(), '_', ' ');
    return city;
}

const std::vector<std::string>& KnownZoneNames() {
    return Zones().Names;
}

std::vector<std::string> ZoneNamesNear(std::string_view name, std::size_t count) {
    // No zone's name is longer: a longer text is compared by its start alone, so that the
    // time stays that of a name.
    const std::string wanted = Lower(name.substr(0, Utf8CutAt(name, kMaxZoneNameBytes)));
    const std::size_t most = std::max<std::size_t>(2, wanted.size() / 3);
    // Two texts are at least their difference in length apart: a name that cannot come
    // within `most` is not compared.
    const auto apart = [&](std::string_view known) {
        return known.size() > wanted.size() ? known.size() - wanted.size()
                                            : wanted.size() - known.size();
    };
    const ZoneList& zones = Zones();
    std::vector<std::pair<std::size_t, const std::string*>> scored;
    for (std::size_t i = 0; i < zones.Names.size(); ++i) {
        const std::string_view lower = zones.LowerNames[i];
        std::size_t distance = apart(lower) <= most ? EditDistance(wanted, lower) : most + 1;
        // "Pari" is near "Europe/Paris" by its city alone.
        if (const std::size_t slash = lower.rfind('/'); slash != std::string_view::npos) {
            const std::string_view city = lower.substr(slash + 1);
            if (apart(city) + 1 <= most)
                distance = std::min(distance, EditDistance(wanted, city) + 1);
        }
        if (distance <= most) scored.emplace_back(distance, &zones.Names[i]);
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> near;
    for (std::size_t i = 0; i < scored.size() && i < count; ++i) near.push_back(*scored[i].second);
    return near;
}

std::string SystemZoneName() {
    const auto known = [](std::string_view name) -> std::string {
        if (const std::size_t at = name.find("zoneinfo/"); at != std::string_view::npos) {
            name.remove_prefix(at + 9);
        }
        const std::optional<std::string> canonical = CanonicalName(name);
        return canonical ? *canonical : std::string();
    };
    if (const char* tz = std::getenv("TZ")) {
        std::string_view name = tz;
        if (name.empty()) return known("UTC");  // an empty TZ is universal time
        if (name.front() == ':') name.remove_prefix(1);
        // A TZ that names no zone (a rule such as "CET-1CEST") is what the clock keeps.
        return known(name);
    }
    char link[4096];
    const ssize_t length = ::readlink("/etc/localtime", link, sizeof link - 1);
    if (length > 0) {
        if (std::string name = known(std::string_view(link, static_cast<std::size_t>(length)));
            !name.empty()) {
            return name;
        }
    }
    const Result<std::string> file = ReadWholeFile("/etc/timezone", 4096);
    std::istringstream lines(file ? *file : std::string());
    std::string line;
    if (std::getline(lines, line)) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        return known(line);
    }
    return {};
}

}  // namespace zv

namespace zv {

std::string GuardClockZone() {
    // The file the C library reads for the local time: TZ's (after an optional ':'), a name
    // under TZDIR or the zone folder, or /etc/localtime when TZ is not set. An empty TZ is
    // universal time, read from the zone folder's "Universal".
    const char* tz = std::getenv("TZ");
    std::string name = tz == nullptr ? "/etc/localtime" : *tz == '\0' ? "Universal" : tz;
    if (tz != nullptr && name.front() == ':') name.erase(0, 1);
    if (name.empty()) return {};  // ":" alone: universal time, no file
    const std::string path = name.front() == '/' ? name : ZoneFolder() + "/" + name;
    const Result<void> file = CheckRegularFile(path, kMaxZoneFileBytes);
    if (file || file.Error().Number == ENOENT) return {};  // none: a rule, or universal time
    // Universal time, without a file.
    ::setenv("TZ", ":", 1);
    return (tz == nullptr ? std::string("the system's zone file ") : "TZ names ") + file.Reason() +
           "; the clock is read in universal time";
}

}  // namespace zv
