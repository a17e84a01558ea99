#pragma once
// The one editor of a chart. It owns the document, the ephemerides and the computed chart, and
// takes every user action on them; the window and the companion call the same operations, so
// that what a value or a typed text means, what is refused and why, is decided here once.
//
// Every action returns what it changed (Changes) with a note for the user where there is one,
// or why it was refused: a MomentProblem, whose Twice is set when a local time occurred twice
// and no reading was chosen; the front end may then ask which reading is meant and call the
// action again with that Fold. A refused action changes nothing.
//
// The editor also keeps the text each box of a front end shows for the value in force: the
// text as typed when a typed text was taken ("1/4/1991 9.05", "51,05"), the map's own text
// when the map set the place ("20"), else the text the value writes (" 2.4", "21/03/1990
// 12.00"). A box whose text differs from it holds a text typed and not yet applied.
//
// The chart is computed when it is next asked for, once for any number of changes.
//
//     ChartEditor editor(reference, StartDocument(CurrentLocalClock()));
//     EditResult done = editor.Type(Box::Zone, "Europe/Paris", Reading::Leading);
//     if (!done && done.Error().Twice) done = editor.Type(Box::Zone, text, Reading::Leading,
//                                                         AskTheUser(*done.Error().Twice));
//     if (done && done->Changed.Has(Change::Zone)) ShowZone(editor.ZoneDescription());
//     Draw(editor.CurrentChart());

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "chart/chart.h"
#include "chart/chart_document.h"
#include "chart/map_point.h"
#include "chart/moment.h"
#include "chart/natal.h"
#include "chart/texts.h"
#include "chart/vocabulary.h"
#include "data/reference.h"
#include "places/atlas.h"
#include "platform/datetime.h"

namespace zv {

// A part of the document that an action may change.
enum class Change : unsigned char {
    Moment,     // the local date and time (and so the instant)
    Zone,       // the zone's name or the offset in force
    Place,      // the longitude, the latitude or the town's name
    Options,    // what the wheel shows
    Settings,   // the house system, the aspects, the zodiac
    Ephemeris,  // which ephemeris computes the chart
    Name,       // the chart's name
    Birth,      // the birth chart inside the wheel, or what the outer ring is
};

// A set of changes.
class Changes {
  public:
    constexpr Changes() = default;
    constexpr Changes(Change change) : bits_(Bit(change)) {}  // NOLINT: implicit, as a set of one

    // Every part: the document was replaced.
    static constexpr Changes All() {
        Changes all;
        all.bits_ = (1u << (static_cast<unsigned>(Change::Birth) + 1)) - 1;
        return all;
    }

    constexpr bool Has(Change change) const { return (bits_ & Bit(change)) != 0; }
    // Whether any of the changes given is in the set.
    constexpr bool HasAny(Changes changes) const { return (bits_ & changes.bits_) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }

    constexpr Changes& operator|=(Changes other) {
        bits_ |= other.bits_;
        return *this;
    }
    friend constexpr Changes operator|(Changes a, Changes b) { return a |= b; }
    friend constexpr bool operator==(Changes, Changes) = default;

  private:
    static constexpr unsigned Bit(Change change) { return 1u << static_cast<unsigned>(change); }
    unsigned bits_ = 0;
};

constexpr Changes operator|(Change a, Change b) {
    return Changes(a) | Changes(b);
}

// What an action did.
struct Edited {
    Changes Changed;
    // What the user should know of the text taken, where a reading has something to say of
    // it. Empty: nothing to say.
    std::string Note;
    // What the user should know of the zone, where the place moved and the zone could not
    // follow: why a town's or the map's zone was not taken ("...; the zone stays"), or why
    // the offset stayed at a place whose own local mean time the clock time does not take
    // ("...; the offset stays"). Empty: nothing to say.
    std::string ZoneNote;
};
using EditResult = Result<Edited, MomentProblem>;

// A birth chart kept inside the wheel: its moment and place (its own settings are not used:
// both rings are computed with the document's), and its name.
struct BirthChart {
    ChartDocument Document;
    std::string Name;

    friend bool operator==(const BirthChart&, const BirthChart&) = default;
};

// The boxes of a front end, each the text of one part of the document.
enum class Box : unsigned char { Date, Zone, Longitude, Latitude };
inline constexpr int kBoxCount = 4;

class ChartEditor {
  public:
    // An editor of document, its chart computed with the reference data's ephemerides (the
    // data must outlive the editor).
    explicit ChartEditor(const ReferenceData& data, ChartDocument document = {},
                         PreciseOptions precise = {});
    // An editor of document whose chart is computed with ephemerides made elsewhere (which
    // must outlive it), so that many documents share them: the lines of a batch.
    ChartEditor(const Ephemerides& shared, ChartDocument document);

    ChartEditor(const ChartEditor&) = delete;
    ChartEditor& operator=(const ChartEditor&) = delete;

    // ---- What it holds

    const ChartDocument& Document() const { return document_; }
    // The chart of the document as it is now.
    const Chart& CurrentChart() const;
    // The ephemerides the chart is computed with (for animations and notes).
    const Ephemerides& Sources() const { return *ephemerides_; }
    // The chart's name: of the file it was opened from or saved to; empty: none.
    const std::string& Name() const { return name_; }

    // The text a box shows for the value in force (above).
    const std::string& TextOf(Box box) const { return texts_[static_cast<std::size_t>(box)]; }
    // Whether a box's text is the one for the value in force: false for a text typed and not
    // yet applied, or typed and refused.
    bool Shows(Box box, std::string_view text) const { return text == TextOf(box); }
    // The zone as the zone box's tooltip describes it (ZoneFactsLine, and before 1970 the
    // note on the zone's history): "Europe/Paris: CEST, +2:00, summer time; tzdata 2025b";
    // a fixed offset "+1:00, a fixed offset".
    std::string ZoneDescription() const;

    // ---- Typed texts, as the window's boxes (Reading::Leading) or the companion's options
    // (Reading::Whole) read them

    // The date box's "dd/mm/yyyy hh.nn" (SetLocalTime); the zone box's IANA name (SetZone) or
    // hours.minutes (SetFixedOffset); a longitude or latitude in degrees.minutes (the town's
    // name goes). In a box (Reading::Leading), a text that is still the box's text for the
    // value in force (a named zone's offset, a place to more than the minutes shown) keeps the
    // value as it is. Taken, the text becomes the box's text, as typed; a named zone's box
    // shows the offset in force.
    EditResult Type(Box box, std::string_view text, Reading how, Fold fold = Fold::Ask);

    // ---- The moment

    // A new local time in the document's zone: at a fixed offset the offset stays; in a
    // named zone the offset becomes the one in force then, a time the clocks jumped over is
    // refused and one that came twice takes the reading fold names (or, with Fold::Ask, is
    // refused with both).
    EditResult SetLocalTime(const DateTime& local, Fold fold = Fold::Ask);
    // A new local time and a named zone at once (a birth's clock time in its town's zone),
    // refused as SetLocalTime refuses or when tzdata has no such zone.
    EditResult SetLocalTimeIn(const DateTime& local, std::string_view zoneName,
                              Fold fold = Fold::Ask);
    // A named zone's offset at the document's place and clock time, where the zone kept local
    // mean time then (SettleOffsetAtPlace): a time that came twice keeps the offset where it
    // is one of the two, else takes fold's reading (Fold::Ask: refused with both); one that
    // never came is refused. A fixed offset stays.
    EditResult SettleOffset(Fold fold = Fold::Ask);
    // One step of a time button, +1 or -1 unit (StepDocument in chart/moment.h): refused
    // beyond years 1 to 9999.
    EditResult Step(TimeUnit unit, int direction);

    // ---- The zone

    // A named zone at the same local clock time, with the offset in force then; refused as
    // SetLocalTime refuses, or when tzdata has no such zone.
    EditResult SetZone(std::string_view zoneName, Fold fold = Fold::Ask);
    // A fixed offset from now on (local time minus universal time, seconds), at the same
    // local clock time.
    EditResult SetFixedOffset(std::int32_t offsetSeconds);

    // ---- The place

    // Every way of moving the place keeps a named zone's offset the place's own where the zone
    // kept local mean time then (SettleOffsetAtPlace); where the clock time does not take it,
    // the place moves, the offset stays, and ZoneNote says why.

    // Typed coordinates, decimal degrees, east and north positive, refused beyond 180 and 90
    // degrees; townName names the town it is ("" none).
    EditResult SetPlace(double longitudeDegrees, double latitudeDegrees, std::string townName = {});
    // A click or drag on the world map at (x, y) in map pixels (chart/map_point.h): the even
    // degrees the map writes. In a named zone the clock time stays, in the zone of the
    // nearest town within kNearestCityKm (atlas may be null: the zone stays), as for a town
    // picked (FollowPlace). Where the clock time came twice in that zone and fold does not
    // choose, a click is refused with both readings (to ask, then again with the fold); a
    // drag asks nothing: the place moves, the zone stays and ZoneNote says why, as it does
    // where the clock time never came there.
    EditResult MoveToMapPoint(float x, float y, const Atlas* atlas = nullptr, Fold fold = Fold::Ask,
                              bool dragging = false);
    // Where a held nudge button starts on the map: the place's degrees.minutes as plain
    // numbers (NudgeStart in chart/map_point.h), so that 2.40 gives x = 91.2 and the first
    // nudge east writes 4.
    MapPoint NudgeStart() const;
    // One nudge of a held button from point (0 left, 1 right, 2 up, 3 down), which moves on;
    // refused at the map's edge, the place as it was.
    EditResult Nudge(int index, MapPoint& point);
    // A town from the atlas: its coordinates and name (with the spelling it was found by,
    // MatchLabel), and its zone at the same local clock time (MoveToCity). When that clock
    // time came twice there and fold does not choose, the whole pick is refused with both
    // readings; when it never came there, the place is taken, the zone stays, and ZoneNote
    // says why.
    EditResult PickTown(const City& town, Fold fold = Fold::Ask, std::string_view spelling = {});

    // ---- What the wheel shows, how the chart is set up, which ephemeris computes it

    EditResult SetOptions(const DisplayOptions& options);
    EditResult SetOption(DisplayOption option, bool on);
    EditResult SetSettings(const ChartSettings& settings);
    EditResult SetEphemeris(EphemerisChoice choice);

    // ---- A birth chart inside the wheel

    // The birth chart kept, if any; what the outer ring is (Transits without a birth chart).
    const std::optional<BirthChart>& Birth() const { return birth_; }
    OuterRing Ring() const { return ring_; }
    // The document as it is now becomes the birth chart, with its name; a second person's
    // chart kept so leaves the outer ring the sky's (Transits).
    EditResult KeepAsBirthChart();
    // A birth chart read from a file, named; refused as Open refuses a document.
    EditResult OpenBirthChart(const ChartDocument& document, std::string name);
    // No birth chart: the wheel shows the document's chart alone, and the outer ring is
    // Transits again.
    EditResult NoBirthChart();
    // What the outer ring is: Progressed and Synastry are refused without a birth chart. In
    // Synastry the document is the second person's chart, as it is.
    EditResult SetOuterRing(OuterRing ring);
    // A second person's chart read from a file: opened as Open does, the outer ring Synastry;
    // refused without a birth chart.
    EditResult OpenSecondChart(const ChartDocument& document, std::string name, bool withSettings);

    // The birth chart as the wheel draws it, computed with the document's settings and
    // ephemeris; null without one.
    const Chart* BirthChartShown() const;
    // The moving ring, which the table shows: the document's chart, or with Progressed the
    // birth chart progressed to the document's moment.
    const Chart& OuterChart() const;
    // The progression of the outer ring; null unless it is Progressed.
    const Progression* ProgressionShown() const;
    // The contacts of the outer ring with the birth chart (FindContacts, the angles of the
    // outer ring only where it is not the sky's), with whether each applies: the outer ring
    // moving in its time, the birth chart standing still, or in Synastry each chart moving
    // in its own. None without a birth chart. Without motion, Applying is not worked out (it
    // takes the charts either side of the moment): what the wheel's lines need.
    const std::vector<Contact>& Contacts(bool withMotion = true) const;

    // ---- The whole document

    // A chart read from a file, named: everything is replaced (Changes::All), the boxes' texts
    // are the document's. withSettings: the file gave the wheel's options, the chart settings
    // and the ephemeris; without them (an AAF chart) the editor's own stay.
    EditResult Open(const ChartDocument& document, std::string name, bool withSettings);
    // The chart's name, once it was saved under it.
    EditResult SetName(std::string name);

  private:
    // The document edited replaces the one held: what changed, and the boxes' texts of the
    // values that changed.
    Changes Commit(ChartDocument edited);
    void WriteAllTexts();
    // After the place moved in edited: a named zone's offset at the new place; why it stayed,
    // or empty.
    static std::string SettleAtPlace(ChartDocument& edited);
    // What is computed from the document goes; with birth, the birth chart's too.
    void Recompute(bool birth);

    std::unique_ptr<Ephemerides> own_;  // none when shared
    const Ephemerides* ephemerides_;
    ChartDocument document_;
    std::string name_;
    std::array<std::string, kBoxCount> texts_;
    mutable Chart chart_;
    mutable bool computed_ = false;

    std::optional<BirthChart> birth_;
    OuterRing ring_ = OuterRing::Transits;
    mutable Chart birthChart_;
    mutable bool birthComputed_ = false;
    mutable Chart progressed_;
    mutable Progression progression_;
    mutable bool progressedComputed_ = false;
    mutable std::vector<Contact> contacts_;
    mutable bool contactsComputed_ = false;
    mutable bool motionComputed_ = false;
};

// What changed from one document to another, part by part.
Changes ChangesBetween(const ChartDocument& before, const ChartDocument& after);

}  // namespace zv
