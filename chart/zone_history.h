#pragma once
// A zone's history as the companion's --zone-history lists it: every change of its clocks.

#include <string>
#include <string_view>

#include "base/result.h"
#include "places/civil_time.h"

namespace zv {

// The end of the listing: 2038-01-01 00:00 UT, where tzdata's tables give way to its rules.
inline constexpr UniversalSeconds kZoneHistoryUntil = 2145916800;

// The zone's periods before until, one a line, set off by tabs: from and to in universal
// time ("1891-03-15 23:50:39"; "-" before the first and after the last), the offset
// ("+0:09:21"), the abbreviation and "yes" or "no" for summer time; a first line names the
// columns. The last period's "to" is the next change after until where there is one. Refused
// with the nearest names when tzdata has no such zone.
Result<std::string> ZoneHistoryText(std::string_view zoneName,
                                    UniversalSeconds until = kZoneHistoryUntil);

}  // namespace zv
