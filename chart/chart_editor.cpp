#include "chart/chart_editor.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "chart/place.h"

namespace zv {
namespace {

constexpr std::int32_t kLongestOffsetSeconds = 14 * 3600;

MomentProblem Refusal(std::string reason) {
    return MomentProblem{std::move(reason), 0, std::nullopt};
}

Edited Did(Changes changed, std::string note = {}) {
    return Edited{changed, std::move(note), {}};
}

Result<void> CheckPlace(double longitudeDegrees, double latitudeDegrees) {
    if (!std::isfinite(longitudeDegrees) || std::fabs(longitudeDegrees) > 180)
        return Fail("the longitude lies beyond 180 degrees east or west");
    if (!std::isfinite(latitudeDegrees) || std::fabs(latitudeDegrees) > 90)
        return Fail("the latitude lies beyond 90 degrees north or south");
    return {};
}

// A zone typed or given: -14:00 to +14:00.
Result<void> CheckOffset(std::int32_t offsetSeconds) {
    if (std::labs(static_cast<long>(offsetSeconds)) > kLongestOffsetSeconds)
        return Fail(OffsetLabel(offsetSeconds) + " is not a time zone (-14:00 to +14:00)");
    return {};
}

// An offset a document keeps: a place's own local mean time goes further (less than a day).
Result<void> CheckKeptOffset(std::int32_t offsetSeconds) {
    if (std::labs(static_cast<long>(offsetSeconds)) > kLongestKeptOffsetSeconds)
        return Fail(OffsetLabel(offsetSeconds) + " is not an offset (less than a day)");
    return {};
}

}  // namespace

Changes ChangesBetween(const ChartDocument& before, const ChartDocument& after) {
    Changes changed;
    if (before.Local != after.Local) changed |= Change::Moment;
    if (before.ZoneName != after.ZoneName || before.OffsetSeconds != after.OffsetSeconds)
        changed |= Change::Zone;
    if (before.LongitudeDegrees != after.LongitudeDegrees ||
        before.LatitudeDegrees != after.LatitudeDegrees || before.PlaceName != after.PlaceName)
        changed |= Change::Place;
    if (before.Options != after.Options) changed |= Change::Options;
    if (before.Settings != after.Settings) changed |= Change::Settings;
    if (before.Ephemeris != after.Ephemeris) changed |= Change::Ephemeris;
    return changed;
}

ChartEditor::ChartEditor(const ReferenceData& data, ChartDocument document, PreciseOptions precise)
    : own_(std::make_unique<Ephemerides>(data, std::move(precise))),
      ephemerides_(own_.get()),
      document_(std::move(document)) {
    WriteAllTexts();
}

ChartEditor::ChartEditor(const Ephemerides& shared, ChartDocument document)
    : ephemerides_(&shared), document_(std::move(document)) {
    WriteAllTexts();
}

const Chart& ChartEditor::CurrentChart() const {
    if (!computed_) {
        ephemerides_->Compute(document_, chart_);
        computed_ = true;
    }
    return chart_;
}

std::string ChartEditor::ZoneDescription() const {
    const ZoneFacts facts = ZoneFactsOf(document_);
    std::string text = ZoneFactsLine(facts, document_.LongitudeDegrees);
    if (!facts.HistoryNote.empty()) text += "\n" + facts.HistoryNote;
    return text;
}

std::string ChartEditor::SettleAtPlace(ChartDocument& edited) {
    if (edited.ZoneName.empty()) return {};
    const MomentResult settled = SettleOffsetAtPlace(edited, Fold::Ask);
    return settled ? std::string() : settled.Reason() + "; the offset stays";
}

void ChartEditor::WriteAllTexts() {
    texts_[static_cast<std::size_t>(Box::Date)] = FormatDateText(document_.Local);
    texts_[static_cast<std::size_t>(Box::Zone)] = zv::ZoneText(document_.OffsetSeconds);
    texts_[static_cast<std::size_t>(Box::Longitude)] = PlaceText(document_.LongitudeDegrees);
    texts_[static_cast<std::size_t>(Box::Latitude)] = PlaceText(document_.LatitudeDegrees);
}

Changes ChartEditor::Commit(ChartDocument edited) {
    const Changes changed = ChangesBetween(document_, edited);
    // Each box's text changes with its own value only, so that another box's typed text
    // stays as typed.
    if (edited.Local != document_.Local)
        texts_[static_cast<std::size_t>(Box::Date)] = FormatDateText(edited.Local);
    if (changed.Has(Change::Zone))
        texts_[static_cast<std::size_t>(Box::Zone)] = zv::ZoneText(edited.OffsetSeconds);
    if (edited.LongitudeDegrees != document_.LongitudeDegrees)
        texts_[static_cast<std::size_t>(Box::Longitude)] = PlaceText(edited.LongitudeDegrees);
    if (edited.LatitudeDegrees != document_.LatitudeDegrees)
        texts_[static_cast<std::size_t>(Box::Latitude)] = PlaceText(edited.LatitudeDegrees);
    document_ = std::move(edited);
    if (changed.HasAny(Change::Moment | Change::Zone | Change::Place | Change::Settings |
                       Change::Ephemeris))
        computed_ = false;
    return changed;
}

// ---- Typed texts

EditResult ChartEditor::Type(Box box, std::string_view text, Reading how, Fold fold) {
    std::string& shown = texts_[static_cast<std::size_t>(box)];
    switch (box) {
        case Box::Date: {
            const Result<DateTime> local = ReadDateTimeText(text);
            if (!local) return Refusal(local.Reason());
            EditResult set = SetLocalTime(*local, fold);
            if (set) shown = std::string(text);
            return set;
        }
        case Box::Zone: {
            // The offset the box was given for a named zone keeps the zone.
            if (how == Reading::Leading &&
                ZoneBoxShows(text, document_.ZoneName, document_.OffsetSeconds))
                return Did({});
            const Result<ZoneEntry> zone = ReadZoneEntry(text, how);
            if (!zone) return Refusal(zone.Reason());
            if (!zone->Name.empty()) return SetZone(zone->Name, fold);
            EditResult set = SetFixedOffset(zone->OffsetSeconds);
            if (!set) return set;
            shown = std::string(text);  // a fixed offset keeps its text as typed
            set->Note = zone->Note;
            return set;
        }
        case Box::Longitude:
        case Box::Latitude: {
            const bool longitude = box == Box::Longitude;
            const double value = longitude ? document_.LongitudeDegrees : document_.LatitudeDegrees;
            // A box that still shows the value keeps it to more than the minute shown.
            if (how == Reading::Leading && PlaceBoxShows(text, value)) {
                shown = std::string(text);
                return Did({});
            }
            const Result<TextValue<double>> read =
                longitude ? ReadLongitudeText(text, how) : ReadLatitudeText(text, how);
            if (!read) return Refusal(read.Reason());
            ChartDocument edited = document_;
            (longitude ? edited.LongitudeDegrees : edited.LatitudeDegrees) = read->Value;
            edited.PlaceName.clear();  // no longer the town's place
            std::string zoneNote = SettleAtPlace(edited);
            const Changes changed = Commit(std::move(edited));
            shown = std::string(text);
            Edited done = Did(changed, read->Note);
            done.ZoneNote = std::move(zoneNote);
            return done;
        }
    }
    return Refusal("no such box");
}

// ---- The moment

EditResult ChartEditor::SetLocalTime(const DateTime& local, Fold fold) {
    ChartDocument edited = document_;
    if (const MomentResult set = zv::SetLocalTime(edited, local, fold); !set) return set.Error();
    return Did(Commit(std::move(edited)));
}

EditResult ChartEditor::SetLocalTimeIn(const DateTime& local, std::string_view zoneName,
                                       Fold fold) {
    if (const Result<void> exists = CheckDateTime(local); !exists) return Refusal(exists.Reason());
    ChartDocument edited = document_;
    edited.Local = local;
    if (const MomentResult set = SetZoneKeepingClock(edited, zoneName, fold); !set)
        return set.Error();
    return Did(Commit(std::move(edited)));
}

EditResult ChartEditor::SettleOffset(Fold fold) {
    ChartDocument edited = document_;
    if (const MomentResult set = SettleOffsetAtPlace(edited, fold); !set) return set.Error();
    return Did(Commit(std::move(edited)));
}

EditResult ChartEditor::Step(TimeUnit unit, int direction) {
    // In place, without a copy of the document: a held button steps at the screen's rate.
    const std::int32_t offset = document_.OffsetSeconds;
    if (const Result<void> stepped = StepDocument(document_, unit, direction); !stepped)
        return Refusal(stepped.Reason());
    Changes changed = Change::Moment;
    texts_[static_cast<std::size_t>(Box::Date)] = FormatDateText(document_.Local);
    if (document_.OffsetSeconds != offset) {
        changed |= Change::Zone;
        texts_[static_cast<std::size_t>(Box::Zone)] = zv::ZoneText(document_.OffsetSeconds);
    }
    computed_ = false;
    return Did(changed);
}

// ---- The zone

EditResult ChartEditor::SetZone(std::string_view zoneName, Fold fold) {
    ChartDocument edited = document_;
    if (const MomentResult set = SetZoneKeepingClock(edited, zoneName, fold); !set)
        return set.Error();
    return Did(Commit(std::move(edited)));
}

EditResult ChartEditor::SetFixedOffset(std::int32_t offsetSeconds) {
    if (const Result<void> good = CheckOffset(offsetSeconds); !good) return Refusal(good.Reason());
    ChartDocument edited = document_;
    zv::SetFixedOffset(edited, offsetSeconds);
    return Did(Commit(std::move(edited)));
}

// ---- The place

EditResult ChartEditor::SetPlace(double longitudeDegrees, double latitudeDegrees,
                                 std::string townName) {
    if (const Result<void> good = CheckPlace(longitudeDegrees, latitudeDegrees); !good)
        return Refusal(good.Reason());
    ChartDocument edited = document_;
    edited.LongitudeDegrees = longitudeDegrees;
    edited.LatitudeDegrees = latitudeDegrees;
    edited.PlaceName = std::move(townName);
    std::string zoneNote = SettleAtPlace(edited);
    Edited done = Did(Commit(std::move(edited)));
    done.ZoneNote = std::move(zoneNote);
    return done;
}

EditResult ChartEditor::MoveToMapPoint(float x, float y, const Atlas* atlas, Fold fold,
                                       bool dragging) {
    const PlaceTexts texts = MapPointToPlace(x, y);
    const Result<TextValue<double>> longitude = ReadLongitudeText(texts.Longitude, Reading::Whole);
    const Result<TextValue<double>> latitude = ReadLatitudeText(texts.Latitude, Reading::Whole);
    if (!longitude || !latitude) return Refusal("not a point of the map");  // not reached
    ChartDocument edited = document_;
    edited.LongitudeDegrees = longitude->Value;
    edited.LatitudeDegrees = latitude->Value;
    edited.PlaceName.clear();
    // The clock time stays where the map moves the place, in the nearest town's zone.
    std::string zoneNote;
    if (const MomentResult followed = FollowPlace(edited, atlas, fold); !followed) {
        if (followed.Error().Twice && fold == Fold::Ask && !dragging) return followed.Error();
        zoneNote = followed.Reason() + "; the zone stays";
        if (std::string offset = SettleAtPlace(edited); !offset.empty()) zoneNote = offset;
    }
    const Changes changed = Commit(std::move(edited));
    texts_[static_cast<std::size_t>(Box::Longitude)] = texts.Longitude;
    texts_[static_cast<std::size_t>(Box::Latitude)] = texts.Latitude;
    Edited done = Did(changed);
    done.ZoneNote = std::move(zoneNote);
    return done;
}

MapPoint ChartEditor::NudgeStart() const {
    // What the boxes' texts read as, in degrees.minutes taken as plain numbers.
    return MapPoint{static_cast<float>(DegreesMinutesOf(document_.LongitudeDegrees)) / 2 + 90,
                    45 - static_cast<float>(DegreesMinutesOf(document_.LatitudeDegrees)) / 2};
}

EditResult ChartEditor::Nudge(int index, MapPoint& point) {
    if (index < 0 || index > 3) return Refusal("no such nudge button");
    NudgeMapPoint(index, point.X, point.Y);
    if (!InsideNudgeBounds(point.X, point.Y)) return Refusal("the place is at the map's edge");
    const PlaceTexts texts = MapPointToPlace(point.X, point.Y);
    const Result<TextValue<double>> longitude = ReadLongitudeText(texts.Longitude, Reading::Whole);
    const Result<TextValue<double>> latitude = ReadLatitudeText(texts.Latitude, Reading::Whole);
    if (!longitude || !latitude) return Refusal("not a point of the map");  // not reached
    ChartDocument edited = document_;
    edited.LongitudeDegrees = longitude->Value;
    edited.LatitudeDegrees = latitude->Value;
    edited.PlaceName.clear();
    std::string zoneNote = SettleAtPlace(edited);
    const Changes changed = Commit(std::move(edited));
    texts_[static_cast<std::size_t>(Box::Longitude)] = texts.Longitude;
    texts_[static_cast<std::size_t>(Box::Latitude)] = texts.Latitude;
    Edited done = Did(changed);
    done.ZoneNote = std::move(zoneNote);
    return done;
}

EditResult ChartEditor::PickTown(const City& town, Fold fold, std::string_view spelling) {
    if (const Result<void> good = CheckPlace(town.Longitude, town.Latitude); !good)
        return Refusal(good.Reason());
    ChartDocument edited = document_;
    std::string zoneNote;
    if (const MomentResult moved = MoveToCity(edited, town, fold, spelling); !moved) {
        if (moved.Error().Twice && fold == Fold::Ask) return moved.Error();
        // The place is the town's whatever the zone's answer; the zone stays as it was.
        zoneNote = moved.Reason() + "; the zone stays";
    }
    Edited done = Did(Commit(std::move(edited)));
    done.ZoneNote = std::move(zoneNote);
    return done;
}

// ---- Options, settings, ephemeris

EditResult ChartEditor::SetOptions(const DisplayOptions& options) {
    ChartDocument edited = document_;
    edited.Options = options;
    return Did(Commit(std::move(edited)));
}

EditResult ChartEditor::SetOption(DisplayOption option, bool on) {
    DisplayOptions options = document_.Options;
    SetOn(options, option, on);
    return SetOptions(options);
}

EditResult ChartEditor::SetSettings(const ChartSettings& settings) {
    ChartDocument edited = document_;
    edited.Settings = settings;
    return Did(Commit(std::move(edited)));
}

EditResult ChartEditor::SetEphemeris(EphemerisChoice choice) {
    ChartDocument edited = document_;
    edited.Ephemeris = choice;
    return Did(Commit(std::move(edited)));
}

// ---- The whole document

EditResult ChartEditor::Open(const ChartDocument& document, std::string name, bool withSettings) {
    if (const Result<void> exists = CheckDateTime(document.Local); !exists)
        return Refusal(exists.Reason());
    if (const Result<void> good = CheckKeptOffset(document.OffsetSeconds); !good)
        return Refusal(good.Reason());
    if (const Result<void> good = CheckPlace(document.LongitudeDegrees, document.LatitudeDegrees);
        !good)
        return Refusal(good.Reason());
    ChartDocument opened = document;
    if (!withSettings) {
        opened.Options = document_.Options;
        opened.Settings = document_.Settings;
        opened.Ephemeris = document_.Ephemeris;
    }
    document_ = std::move(opened);
    name_ = std::move(name);
    WriteAllTexts();
    computed_ = false;
    return Did(Changes::All());
}

EditResult ChartEditor::SetName(std::string name) {
    if (name == name_) return Did({});
    name_ = std::move(name);
    return Did(Change::Name);
}

}  // namespace zv
