#include "chart/vocabulary.h"

namespace zv {

const DisplayOptionName& NameOf(DisplayOption option) {
    for (const DisplayOptionName& entry : kDisplayOptionNames) {
        if (entry.Option == option) return entry;
    }
    return kDisplayOptionNames.front();  // not reached: every option has its row
}

std::optional<DisplayOption> DisplayOptionOfKey(std::string_view key) {
    for (const DisplayOptionName& entry : kDisplayOptionNames) {
        if (entry.Key == key) return entry.Option;
    }
    return std::nullopt;
}

std::optional<DisplayOption> DisplayOptionOfSwitch(std::string_view option) {
    for (const DisplayOptionName& entry : kDisplayOptionNames) {
        if (entry.Switch == option) return entry.Option;
    }
    return std::nullopt;
}

bool IsOn(const DisplayOptions& options, DisplayOption option) {
    return options.*NameOf(option).Member;
}

void SetOn(DisplayOptions& options, DisplayOption option, bool on) {
    options.*NameOf(option).Member = on;
}

std::string_view EphemerisName(EphemerisChoice choice) {
    return NameIn(kEphemerisNames, choice);
}

Result<EphemerisChoice> ReadEphemerisName(std::string_view name) {
    if (const std::optional<EphemerisChoice> choice = CodeIn(kEphemerisNames, name)) return *choice;
    return Fail("not " + NamesText(kEphemerisNames));
}

std::string_view SourceName(PositionSource source) {
    return NameIn(kSourceNames, source);
}

std::string_view HouseSystemName(HouseSystem system) {
    for (const HouseSystemNames& entry : kHouseSystemNames) {
        if (entry.System == system) return entry.Name;
    }
    return {};
}

std::string_view HouseSystemKey(HouseSystem system) {
    for (const HouseSystemNames& entry : kHouseSystemNames) {
        if (entry.System == system) return entry.Key;
    }
    return {};
}

Result<HouseSystem> ReadHouseSystemKey(std::string_view key) {
    std::string keys;
    for (std::size_t i = 0; i < kHouseSystemNames.size(); ++i) {
        if (kHouseSystemNames[i].Key == key) return kHouseSystemNames[i].System;
        if (i > 0) keys += i + 1 == kHouseSystemNames.size() ? " or " : ", ";
        keys += kHouseSystemNames[i].Key;
    }
    return Fail("not a house system (" + keys + ")");
}

std::string_view ZodiacName(Zodiac zodiac) {
    return NameIn(kZodiacNames, zodiac);
}

Result<Zodiac> ReadZodiacName(std::string_view name) {
    if (const std::optional<Zodiac> zodiac = CodeIn(kZodiacNames, name)) return *zodiac;
    return Fail("not a zodiac (" + NamesText(kZodiacNames) + ")");
}

const TimeUnitNames& NamesOf(TimeUnit unit) {
    for (const TimeUnitNames& entry : kTimeUnitNames) {
        if (entry.Unit == unit) return entry;
    }
    return kTimeUnitNames.front();  // not reached: every unit has its row
}

std::optional<TimeUnit> TimeUnitOfShort(std::string_view name) {
    for (const TimeUnitNames& entry : kTimeUnitNames) {
        if (entry.Short == name) return entry.Unit;
    }
    return std::nullopt;
}

std::string_view NameOfFold(Fold fold) {
    return NameIn(kFoldNames, fold);
}

Result<Fold> ReadFold(std::string_view name) {
    if (const std::optional<Fold> fold = CodeIn(kFoldNames, name)) return *fold;
    return Fail("not " + NamesText(kFoldNames));
}

}  // namespace zv
