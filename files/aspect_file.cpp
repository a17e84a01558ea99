/*
 * Turns an aspect set into JSON text and back, in two forms: a file form that carries "Format" and
 * "Version", and a bare object without them. Both parsers go through ParseText and then the shared
 * Read, which checks the fields one by one and the finished set last. Both writers start from
 * Write. Failures come back as a Result whose message names the offending field or value, and the
 * first one found ends the reading.
 */
#include "files/aspect_file.h"

#include <cmath>
#include <cstdio>

#include "files/aspect_json.h"
#include "files/bounded_json.h"
#include "platform/printable.h"
#include "platform/whole_file.h"

namespace zv {
namespace aspect_json {
namespace {

std::string Quoted(std::string_view name) {
    return "\"" + Printable(name, 64) + "\"";
}

// Seventeen significant digits tell any two doubles apart, so an orb just past the limit does not
// print as the limit itself; the price is that 0.1 prints as 0.10000000000000001.
std::string NumberText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Both ends of the range are accepted: 0 and kWidestOrb pass. A number written as a string is
// refused, not converted.
Result<double> Orb(const Json& value, const std::string& what) {
    if (!value.is_number()) return Fail(what + " is a number of degrees");
    const double orb = value.get<double>();
    if (!std::isfinite(orb) || orb < 0 || orb > kWidestOrb) {
        return Fail(what + " " + NumberText(orb) + " is not 0 to " + NumberText(kWidestOrb) +
                    " degrees");
    }
    return orb;
}

}  // namespace

// extra names the top-level fields a caller allows besides the set's own. luminariesOptional
// decides whether a missing "SunOrb" or "MoonOrb" is read as 0 or refused.
Result<AspectSet> Read(const Json& object, std::initializer_list<const char*> extra,
                       bool luminariesOptional) {
    if (!object.is_object()) return Fail("an aspect set is a JSON object {...}");
    for (const auto& [key, value] : object.items()) {
        bool known = key == "Aspects" || key == "SunOrb" || key == "MoonOrb";
        for (const char* field : extra) known |= key == field;
        if (!known) return Fail("unknown field " + Quoted(key) + " in the aspect set");
    }
    // The presence test comes first because at() throws on a missing key, while errors here are to
    // be returned.
    if (!object.contains("Aspects") || !object.at("Aspects").is_array()) {
        return Fail("the aspect set has no \"Aspects\" array");
    }
    AspectSet set;
    const Json& aspects = object.at("Aspects");
    if (aspects.size() > AspectTerms().size()) {
        return Fail("the aspect set lists " + std::to_string(aspects.size()) +
                    " aspects; there are " + std::to_string(AspectTerms().size()));
    }
    for (const Json& entry : aspects) {
        if (!entry.is_object())
            return Fail("an aspect is an object {\"Aspect\": ..., \"Orb\": ...}");
        for (const auto& [key, value] : entry.items()) {
            if (key != "Aspect" && key != "Orb")
                return Fail("unknown field " + Quoted(key) + " in an aspect");
        }
        if (!entry.contains("Aspect") || !entry.at("Aspect").is_string()) {
            return Fail("an aspect has no \"Aspect\" name");
        }
        const std::string& name = entry.at("Aspect").get_ref<const std::string&>();
        const std::optional<Aspect> aspect = CodeOfKey(AspectTerms(), name);
        if (!aspect) {
            return Fail("no aspect is called " + Quoted(name) + "; the aspects are " +
                        KeysList(AspectTerms()));
        }
        if (!entry.contains("Orb")) return Fail("the " + name + " has no \"Orb\"");
        const Result<double> orb = Orb(entry.at("Orb"), "the orb of the " + name);
        if (!orb) return orb.Error();
        // The list is no longer than AspectTerms(), so a plain scan of the kinds read so far is
        // enough.
        for (const AspectKind& earlier : set.Kinds) {
            if (earlier.Code == aspect) return Fail("the " + name + " is given twice");
        }
        // Kinds are appended in the order of the text; events refer to an aspect by its index in
        // the set, so that order matters.
        set.Kinds.push_back(KindOf(*aspect, *orb));
    }
    for (const auto& [field, into] :
         {std::pair{"SunOrb", &set.SunOrb}, std::pair{"MoonOrb", &set.MoonOrb}}) {
        if (!object.contains(field)) {
            if (!luminariesOptional)
                return Fail(std::string("the aspect set has no ") + Quoted(field));
            *into = 0;
            continue;
        }
        const Result<double> orb = Orb(object.at(field), Quoted(field));
        if (!orb) return orb.Error();
        *into = *orb;
    }
    // Runs once everything is filled in, since it judges the set as a whole.
    if (const Result<void> checked = CheckAspectSet(set); !checked) return checked.Error();
    return set;
}

// Both luminary orbs are written even when 0, because the bare form is refused without them.
Json Write(const AspectSet& set) {
    Json object;
    object["Aspects"] = Json::array();
    for (const AspectKind& kind : set.Kinds) {
        object["Aspects"].push_back({{"Aspect", AspectKeyOf(kind)}, {"Orb", kind.Orb}});
    }
    object["SunOrb"] = set.SunOrb;
    object["MoonOrb"] = set.MoonOrb;
    return object;
}

}  // namespace aspect_json

namespace {

constexpr const char* kFormatName = "zodivex-aspects";
constexpr int kVersion = 1;

// An aspect set nests three levels and holds a few dozen values; the text is read in those
// bounds, a zero byte, text after it and a key given twice refused.
Result<aspect_json::Json> ParseText(std::string_view text) {
    return ParseBoundedJson(text, JsonBounds{4, 16, 1024});
}

}  // namespace

Result<AspectSet> ParseAspectFile(std::string_view text) {
    const Result<aspect_json::Json> root = ParseText(text);
    if (!root) return root.Error();
    // A "Format" that is not a string, such as 5, simply compares unequal and is refused here too.
    if (!root->is_object() || !root->contains("Format") || root->at("Format") != kFormatName) {
        return Fail("not a Zodivex aspect file (no \"Format\": \"" + std::string(kFormatName) +
                    "\")");
    }
    // A missing "Version" becomes a null value, which the integer test below turns away.
    const aspect_json::Json& version =
        root->contains("Version") ? root->at("Version") : aspect_json::Json();
    // The type is tested before the value is taken: 1.0 and "1" are both refused, only the integer
    // 1 passes.
    if (!version.is_number_integer() || version.get<long long>() != kVersion) {
        return Fail("the aspect file is not of \"Version\" 1");
    }
    return aspect_json::Read(*root, {"Format", "Version"}, true);
}

// Parse errors get the path put in front; errors from reading the file are passed on as they are.
Result<AspectSet> ReadAspectFile(const std::string& path) {
    const Result<std::string> bytes = ReadWholeFile(path, kMaxAspectFileBytes);
    if (!bytes) return bytes.Error();
    Result<AspectSet> set = ParseAspectFile(*bytes);
    if (!set) return Fail(path + ": " + set.Reason());
    return set;
}

std::string AspectFileText(const AspectSet& set) {
    const aspect_json::Json object = aspect_json::Write(set);
    aspect_json::Json root;
    root["Format"] = kFormatName;
    root["Version"] = kVersion;
    root["Aspects"] = object.at("Aspects");
    root["SunOrb"] = object.at("SunOrb");
    root["MoonOrb"] = object.at("MoonOrb");
    return root.dump(2) + "\n";
}

// The bare form allows no extra fields, so text from AspectFileText is refused here for its
// "Format".
Result<AspectSet> ParseAspectSetText(std::string_view text) {
    const Result<aspect_json::Json> root = ParseText(text);
    if (!root) return root.Error();
    return aspect_json::Read(*root, {}, false);
}

std::string AspectSetText(const AspectSet& set) {
    return aspect_json::Write(set).dump();
}

}  // namespace zv
