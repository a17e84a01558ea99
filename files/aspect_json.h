#pragma once
// The aspect set's JSON object, which the aspect file and the chart file's settings share.

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "chart/aspects.h"

namespace zv::aspect_json {

using Json = nlohmann::ordered_json;

// The object {"Aspects": [...], "SunOrb": .., "MoonOrb": ..}; fields besides those three
// are the caller's to allow (extra), and the luminaries' orbs may be left out when
// luminariesOptional (then 0).
Result<AspectSet> Read(const Json& object, std::initializer_list<const char*> extra,
                       bool luminariesOptional);
Json Write(const AspectSet& set);

}  // namespace zv::aspect_json
