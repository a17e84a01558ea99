/*
 * Holds one chart document with the texts of its four boxes and turns edits into a set of changes
 * or a refusal. Most edits alter a copy and hand it to Commit, which compares it with the held
 * document, rewrites the texts concerned, stores it and marks computed results stale; a refusal
 * before that leaves the document as it was. Step works in place and Open replaces the whole
 * document. Charts, progression and contacts are computed when asked for and kept until an edit
 * clears their flags.
 */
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

// An edit that alters nothing still succeeds: Did({}) carries an empty set of changes, which
// differs from a refusal.
Edited Did(Changes changed, std::string note = {}) {
    return Edited{changed, std::move(note), {}};
}

Result<void> CheckPlace(double longitudeDegrees, double latitudeDegrees) {
    // The finite test is needed because NaN > 180 is false and would pass the range test. Exactly
    // 180 degrees either way is accepted.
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

// A document read from a file: a date that exists, an offset a document keeps, a place.
Result<void> CheckDocument(const ChartDocument& document) {
    // The first failing check supplies the reason, in the order date, offset, place.
    if (const Result<void> exists = CheckDateTime(document.Local); !exists) return exists;
    if (const Result<void> good = CheckKeptOffset(document.OffsetSeconds); !good) return good;
    return CheckPlace(document.LongitudeDegrees, document.LatitudeDegrees);
}

// The chart of a document at another Julian day, into out: for the rates of its bodies.
void ComputeAt(const Ephemeris& ephemeris, const ChartInput& input, double jd, Chart& out) {
    // Copying the input keeps the place, houses, zodiac and points the same, so that two charts
    // differ by their moment alone. Only Positions and Result of out are filled; its Input and
    // aspects are not.
    ChartInput at = input;
    at.JulianDayUT = jd;
    ephemeris.Compute(at, out.Positions);
    FormChartResult(out.Positions, out.Result);
}

// The span of the rates' charts, days: the Moon moves 0.013 degrees in it, the Ascendant 0.4.
constexpr double kRateStep = 1e-3;
// A progression's span, days of the moment: its Moon moves as far in it.
constexpr double kProgressedRateStep = kRateStep * kProgressionYearDays;

}  // namespace

// A named zone and a fixed offset of the same seconds count as different, and so do two names for
// the same coordinates. The chart's name is not part of a document, so SetName reports that change
// itself.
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

// ephemerides_ is taken from own_, so own_ must be declared before it in the class: members are
// initialised in declaration order, whatever the order written here.
ChartEditor::ChartEditor(const ReferenceData& data, ChartDocument document, PreciseOptions precise)
    : own_(std::make_unique<Ephemerides>(data, std::move(precise))),
      ephemerides_(own_.get()),
      document_(std::move(document)) {
    WriteAllTexts();
}

// The shared ephemerides are not owned and must outlive this editor.
ChartEditor::ChartEditor(const Ephemerides& shared, ChartDocument document)
    : ephemerides_(&shared), document_(std::move(document)) {
    WriteAllTexts();
}

// The returned reference is to the one chart_ object, which a later call overwrites after an edit.
// A caller that needs the old chart must copy it.
const Chart& ChartEditor::CurrentChart() const {
    if (!computed_) {
        ephemerides_->Compute(document_, chart_);
        computed_ = true;
    }
    return chart_;
}

// The birth chart depends on its own document, the settings and the ephemeris, not on the window's
// moment or place. Passing false therefore spares it when the moment is stepped, while contacts,
// which involve both charts, are dropped either way.
void ChartEditor::Recompute(bool birth) {
    computed_ = false;
    progressedComputed_ = false;
    contactsComputed_ = false;
    motionComputed_ = false;
    if (birth) birthComputed_ = false;
}

const Chart* ChartEditor::BirthChartShown() const {
    if (!birth_) return nullptr;
    if (!birthComputed_) {
        // The birth chart keeps its own moment and place but borrows the window's settings and
        // ephemeris, so that both rings use the same zodiac, houses and points.
        ChartDocument shown = birth_->Document;
        shown.Settings = document_.Settings;
        shown.Ephemeris = document_.Ephemeris;
        ephemerides_->Compute(shown, birthChart_);
        birthComputed_ = true;
    }
    return &birthChart_;
}

// Transits and synastry both show the document's own chart outside; a progressed ring needs a
// second chart, made from the birth chart and the document's moment.
const Chart& ChartEditor::OuterChart() const {
    const Chart& chart = CurrentChart();
    if (ring_ != OuterRing::Progressed || !birth_) return chart;
    if (!progressedComputed_) {
        // The pointer cannot be null here, since birth_ was tested above.
        const Chart& birth = *BirthChartShown();
        progression_ = ComputeProgressed(ephemerides_->Of(document_.Ephemeris), birth.Input, birth,
                                         chart.Input.JulianDayUT, chart.AspectKinds, progressed_);
        progressedComputed_ = true;
    }
    return progressed_;
}

const Progression* ChartEditor::ProgressionShown() const {
    if (ring_ != OuterRing::Progressed || !birth_) return nullptr;
    // Called for its side effect: it fills progression_ together with the progressed chart if they
    // are stale.
    OuterChart();
    return &progression_;
}

// Works in two stages, each with its own flag: finding the contacts, then marking which are
// applying. The second needs further charts for the rates, so it waits until a caller asks for
// motion. Once marked, the contacts keep their marks, even for a later call without motion.
const std::vector<Contact>& ChartEditor::Contacts(bool withMotion) const {
    const Chart* birth = BirthChartShown();
    if (!contactsComputed_) {
        contactsComputed_ = true;
        // A fresh list has no marks yet, so the motion stage has to run again on it.
        motionComputed_ = false;
        contacts_.clear();
        if (birth) {
            const Chart& outer = OuterChart();
            FindContacts(outer.Result, birth->Result, outer.AspectKinds,
                         ring_ != OuterRing::Transits, contacts_);
        }
    }
    if (!withMotion || motionComputed_ || !birth) return contacts_;
    motionComputed_ = true;
    // With no contacts to mark, the charts for the rates are not computed.
    if (contacts_.empty()) return contacts_;
    const Chart& outer = OuterChart();
    const Ephemeris& ephemeris = ephemerides_->Of(document_.Ephemeris);
    const Chart& document = CurrentChart();
    BodyRates outerRates{};
    BodyRates innerRates{};
    // The progressed ring's rates are taken by varying the moment progressed to, with the birth
    // chart held still, hence the longer step. The charts go into at, so progressed_ and
    // progression_ stay as shown.
    if (ring_ == OuterRing::Progressed) {
        outerRates =
            RatesAround(document.Input.JulianDayUT, kProgressedRateStep, [&](double jd, Chart& at) {
                ComputeProgressed(ephemeris, birth->Input, *birth, jd, outer.AspectKinds, at);
            });
    } else {
        outerRates = RatesAround(document.Input.JulianDayUT, kRateStep, [&](double jd, Chart& at) {
            ComputeAt(ephemeris, document.Input, jd, at);
        });
    }
    // Two people's charts each move in their own time; a birth chart under the sky stands.
    if (ring_ == OuterRing::Synastry) {
        innerRates = RatesAround(birth->Input.JulianDayUT, kRateStep, [&](double jd, Chart& at) {
            ComputeAt(ephemeris, birth->Input, jd, at);
        });
    }
    MarkApplying(contacts_, outerRates, innerRates);
    return contacts_;
}

// ---- A birth chart inside the wheel

EditResult ChartEditor::KeepAsBirthChart() {
    BirthChart kept{document_, name_};
    // Keeping the same chart again changes nothing, except under synastry, where the ring still
    // has to be reset. The name takes part in the comparison, so a renamed chart is kept anew.
    if (birth_ && *birth_ == kept && ring_ != OuterRing::Synastry) return Did({});
    birth_ = std::move(kept);
    // The second person's chart has just become the inner one, so synastry would set it against
    // itself.
    if (ring_ == OuterRing::Synastry) ring_ = OuterRing::Transits;
    Recompute(true);
    return Did(Change::Birth);
}

EditResult ChartEditor::OpenBirthChart(const ChartDocument& document, std::string name) {
    // Checked before birth_ is assigned, so a refused file leaves the earlier birth chart in
    // place.
    if (const Result<void> good = CheckDocument(document); !good) return Refusal(good.Reason());
    birth_ = BirthChart{document, std::move(name)};
    Recompute(true);
    return Did(Change::Birth);
}

EditResult ChartEditor::NoBirthChart() {
    if (!birth_ && ring_ == OuterRing::Transits) return Did({});
    birth_.reset();
    // Without a birth chart the ring must be Transits, the same rule that SetOuterRing enforces
    // from the other side.
    ring_ = OuterRing::Transits;
    Recompute(true);
    return Did(Change::Birth);
}

EditResult ChartEditor::SetOuterRing(OuterRing ring) {
    if (ring == ring_) return Did({});
    if (ring != OuterRing::Transits && !birth_)
        return Refusal("there is no birth chart inside the wheel: keep or open one first");
    ring_ = ring;
    // The birth chart is the same under any ring, so it is kept; the contacts are not, because the
    // outer chart or the way they are sought changes.
    Recompute(false);
    return Did(Change::Birth);
}

EditResult ChartEditor::OpenSecondChart(const ChartDocument& document, std::string name,
                                        bool withSettings) {
    if (!birth_) return Refusal("there is no birth chart inside the wheel: keep or open one first");
    EditResult opened = Open(document, std::move(name), withSettings);
    if (!opened) return opened;
    // The ring changes only once the document is accepted. Open has already marked the results
    // stale, so no second Recompute is needed.
    ring_ = OuterRing::Synastry;
    return opened;
}

std::string ChartEditor::ZoneDescription() const {
    const ZoneFacts facts = ZoneFactsOf(document_);
    std::string text = ZoneFactsLine(facts, document_.LongitudeDegrees);
    if (!facts.HistoryNote.empty()) text += "\n" + facts.HistoryNote;
    return text;
}

// Brings the offset of a named zone into line with the edited place. Failure does not refuse the
// edit: the reason is returned as a note and the caller commits the place regardless. A fixed
// offset does not depend on the place and is left alone.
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

// The comparisons need the old document, so document_ is replaced after the texts are written. The
// zone's text is also rewritten when only the zone's name changes, even at an equal offset.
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
    // Display options do not enter the computation, so changing them alone keeps the charts.
    // Settings and ephemeris are lent to the birth chart as well, and so make that stale too.
    if (changed.HasAny(Change::Moment | Change::Zone | Change::Place | Change::Settings |
                       Change::Ephemeris))
        Recompute(changed.HasAny(Change::Settings | Change::Ephemeris));
    return changed;
}

// ---- Typed texts

EditResult ChartEditor::Type(Box box, std::string_view text, Reading how, Fold fold) {
    // A reference to the stored text. The edits below write a formatted text into it through
    // Commit, so the typed text has to be put back afterwards, and only when the edit succeeded.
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
            // A zone given by name does not keep its typed text: the box shows an offset, which
            // Commit writes if the zone changed.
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
                // Returning here also keeps PlaceName, which reading the text anew would clear.
                return Did({});
            }
            const Result<TextValue<double>> read =
                longitude ? ReadLongitudeText(text, how) : ReadLatitudeText(text, how);
            if (!read) return Refusal(read.Reason());
            ChartDocument edited = document_;
            (longitude ? edited.LongitudeDegrees : edited.LatitudeDegrees) = read->Value;
            edited.PlaceName.clear();  // no longer the town's place
            // The offset is settled on the copy before Commit, so that place and offset arrive as
            // one change.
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
    // The qualifier is needed because this method's own name hides the free function.
    if (const MomentResult set = zv::SetLocalTime(edited, local, fold); !set) return set.Error();
    return Did(Commit(std::move(edited)));
}

EditResult ChartEditor::SetLocalTimeIn(const DateTime& local, std::string_view zoneName,
                                       Fold fold) {
    if (const Result<void> exists = CheckDateTime(local); !exists) return Refusal(exists.Reason());
    ChartDocument edited = document_;
    // Clock time and zone are set on one copy, so the new time is judged in the new zone. Set one
    // after the other, the time would first be tried in the old zone, which might refuse it.
    edited.Local = local;
    if (const MomentResult set = SetZoneKeepingClock(edited, zoneName, fold); !set)
        return set.Error();
    return Did(Commit(std::move(edited)));
}

EditResult ChartEditor::SettleOffset(Fold fold) {
    ChartDocument edited = document_;
    // Here a failure is the answer to the request and is returned whole, unlike in SettleAtPlace,
    // which turns it into a note.
    if (const MomentResult set = SettleOffsetAtPlace(edited, fold); !set) return set.Error();
    return Did(Commit(std::move(edited)));
}

EditResult ChartEditor::Step(TimeUnit unit, int direction) {
    // In place, without a copy of the document: a held button steps at the screen's rate.
    const std::int32_t offset = document_.OffsetSeconds;
    // There is no copy to fall back on, so StepDocument must leave the document untouched when it
    // fails.
    if (const Result<void> stepped = StepDocument(document_, unit, direction); !stepped)
        return Refusal(stepped.Reason());
    Changes changed = Change::Moment;
    texts_[static_cast<std::size_t>(Box::Date)] = FormatDateText(document_.Local);
    // A step can cross a change of the zone's offset, for instance into summer time; only then
    // does the zone's box need a new text.
    if (document_.OffsetSeconds != offset) {
        changed |= Change::Zone;
        texts_[static_cast<std::size_t>(Box::Zone)] = zv::ZoneText(document_.OffsetSeconds);
    }
    Recompute(false);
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
    // A chosen offset is held to 14 hours, so 50400 seconds pass and 50401 do not. CheckDocument
    // admits up to 86399, because an opened document may hold a local mean time.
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
    // Moving the place keeps the zone and settles only its offset, even when the town lies in
    // another zone. PickTown is the edit that changes both.
    std::string zoneNote = SettleAtPlace(edited);
    Edited done = Did(Commit(std::move(edited)));
    done.ZoneNote = std::move(zoneNote);
    return done;
}

EditResult ChartEditor::MoveToMapPoint(float x, float y, const Atlas* atlas, Fold fold,
                                       bool dragging) {
    // The point is turned into the boxes' texts and read back, so the document holds exactly the
    // value those texts stand for.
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
        // A clock time that occurs twice is put to the caller with nothing committed. During a
        // drag no question is raised: the place moves on and the note tells what stayed.
        if (followed.Error().Twice && fold == Fold::Ask && !dragging) return followed.Error();
        zoneNote = followed.Reason() + "; the zone stays";
        // The old zone is kept, but its offset may differ at the new place. If settling that fails
        // as well, its note replaces the first one.
        if (std::string offset = SettleAtPlace(edited); !offset.empty()) zoneNote = offset;
    }
    const Changes changed = Commit(std::move(edited));
    // Written after Commit, which would otherwise leave its own formatting in a box whose value
    // changed.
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
    // The caller's point is moved itself and is not replaced by the value read back from the
    // texts, so the minutes shown do not round its position between calls.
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
    // A nudge stays in the current zone and settles its offset, where MoveToMapPoint looks for the
    // nearest town's zone.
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
    // Relies on MoveToCity having put the town's place into the copy even when the zone cannot be
    // set, since the copy is committed in that case too.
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
    // Starts from the current options so that the other switches keep their state.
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
    // Nothing is touched until the document passes, so a refused file leaves the document, name
    // and texts as they were.
    if (const Result<void> good = CheckDocument(document); !good) return Refusal(good.Reason());
    ChartDocument opened = document;
    // The moment, zone and place come from the file, while the window's own options, settings and
    // ephemeris stay in force.
    if (!withSettings) {
        opened.Options = document_.Options;
        opened.Settings = document_.Settings;
        opened.Ephemeris = document_.Ephemeris;
    }
    document_ = std::move(opened);
    name_ = std::move(name);
    // Commit is bypassed because it spares the text of a box whose value is unchanged; a newly
    // opened document must not show what was typed for the last one. The birth chart and the ring
    // stay.
    WriteAllTexts();
    Recompute(true);
    return Did(Changes::All());
}

EditResult ChartEditor::SetName(std::string name) {
    if (name == name_) return Did({});
    // No result depends on the name, so nothing is recomputed.
    name_ = std::move(name);
    return Did(Change::Name);
}

}  // namespace zv
