/*
 * Turns a calculated chart into a plain-text report (ChartText) or one JSON object (ChartJson).
 * Both read the moment, zone and place from the document, and the positions, houses and aspect
 * kinds from the chart, and both take their aspect list from DistinctAspects, so the two outputs
 * list the same aspects. Given a report with a birth chart and its document, they append a birth
 * section through NatalText or NatalJson, and the main chart then serves as the outer ring.
 * NatalReportOf fills that report with pointers into the editor, so it has to be used while the
 * editor still holds the same birth chart.
 */
#include "output/chart_text.h"

#include "base/calendar.h"
#include "chart/chart_setup.h"
#include "chart/ephemeris_choice.h"
#include "chart/house_note.h"
#include "chart/moment.h"
#include "chart/texts.h"
#include "chart/vocabulary.h"
#include "output/json_text.h"
#include "platform/printable.h"
#include "platform/text_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace zv {
namespace {

// A Latin-1 text (the data files' names, position texts) as a JSON string.
std::string Quote(std::string_view text) {
    // Conversion comes before escaping because JsonString takes UTF-8. Text that is UTF-8 already,
    // such as the zone and place names, goes to JsonString directly; through here its non-ASCII
    // bytes would be converted twice.
    return JsonString(Latin1ToUtf8(text));
}

// Signs are numbered from 1 to 12, and any other number gives "?" instead of reading outside the
// table. Trailing spaces of the stored name are cut.
std::string SignName(const AstroData& astro, int sign) {
    if (sign < 1 || sign > 12) return "?";
    std::string name = astro.Signs[sign].Name.Str();
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// An arc in degrees and minutes, "1°15′" (UTF-8), to the nearest minute.
std::string ArcText(double degrees) {
    // Rounding to whole minutes before splitting lets the carry reach the degrees: 1.25 gives 75
    // minutes and so 1 and 15, while 1.9999 gives 120 and so 2 and 00, never 1 and 60.
    const long minutes = std::lround(degrees * 60);
    char text[32];
    std::snprintf(text, sizeof text, "%ld\u00B0%02ld\u2032", minutes / 60, minutes % 60);
    return text;
}

// The set-up as the JSON gives it: each setting by its key, and the lines as the header
// prints them.
std::string SetupJson(const ChartDocument& document, const Chart& chart,
                      const std::vector<SetupLine>& setup) {
    const ChartPositions& p = chart.Positions;
    std::string points;
    // The points are those asked for in chart.Input, listed by key in body order. Testing whether
    // the list is still empty puts the commas right even when the first points are left out.
    for (int i = kFirstPoint; i <= kLastPoint; ++i) {
        if (!HasPoint(chart.Input.Points, PointOfBody(i))) continue;
        points += (points.empty() ? "" : ",") + Quote(PointKey(PointOfBody(i)));
    }
    std::string aspects;
    for (const AspectKind& kind : chart.AspectKinds.Kinds) {
        // The std::string around the literal is needed: the conditional gives a plain char
        // pointer, and two char pointers cannot be added.
        aspects += (aspects.empty() ? "" : ",") + std::string("{\"aspect\":") +
                   Quote(AspectKeyOf(kind)) + ",\"orb\":" + JsonNumber(kind.Orb) + "}";
    }
    std::string lines;
    for (const SetupLine& line : setup) {
        lines += (lines.empty() ? "" : ",") + JsonString(line.Label + ": " + line.Text);
    }
    // Here houseSystem is the system asked for and housesUsed the one the positions were made
    // with, so the two differ when the houses fell back. The node entry is a fixed text, not read
    // from the chart.
    return "{\"ephemeris\":" + Quote(EphemerisName(document.Ephemeris)) +
           ",\"houseSystem\":" + Quote(HouseSystemKey(chart.Input.Houses)) +
           ",\"housesUsed\":" + Quote(HouseSystemKey(p.Houses)) +
           ",\"zodiac\":" + Quote(ZodiacName(p.ZodiacKind)) +
           ",\"ayanamsaDegrees\":" + JsonNumber(p.AyanamsaDegrees) + ",\"node\":\"mean\"" +
           ",\"points\":[" + points + "],\"aspects\":[" + aspects +
           "],\"sunOrb\":" + JsonNumber(chart.AspectKinds.SunOrb) +
           ",\"moonOrb\":" + JsonNumber(chart.AspectKinds.MoonOrb) + ",\"lines\":[" + lines + "]}";
}

// The moment and place of a chart's line: "27/09/1970 11.04, zone +1:00, longitude 8.11,
// latitude 49.05".
std::string MomentLine(const ChartDocument& document) {
    const DateTime& local = document.Local;
    std::string zone = OffsetLabel(document.OffsetSeconds);
    if (!document.ZoneName.empty()) {
        // ZoneReadingOf may give nothing for a named zone; the brackets then hold the zone's name
        // alone.
        const std::optional<ZoneReading> reading = ZoneReadingOf(document);
        zone += " (" + document.ZoneName +
                (reading ? ", " + reading->Abbreviation : std::string()) + ")";
    }
    char line[200];
    // The cast to float keeps the coordinates short. JsonNumber writes the shortest text that
    // reads back as the type it is given, so a double such as 8.110000000000001 would show its
    // rounding residue, while the float comes out as 8.11.
    std::snprintf(
        line, sizeof line, "%02d/%02d/%04d %02d.%02d, zone %s, longitude %s, latitude %s",
        local.Day, local.Month, local.Year, local.Hour, local.Minute, zone.c_str(),
        JsonNumber(static_cast<float>(DegreesMinutesOf(document.LongitudeDegrees))).c_str(),
        JsonNumber(static_cast<float>(DegreesMinutesOf(document.LatitudeDegrees))).c_str());
    return line;
}

// The birth section of the text report: the birth moment, its bodies, a heading chosen by the
// ring, then the contacts. Document and Birth are dereferenced without a test, so the caller
// checks both first, as ChartText does. The outer chart is needed for its aspect kinds, which the
// contacts index by Kind.
std::string NatalText(const Chart& outer, const AstroData& astro, const NatalReport& natal) {
    std::string out = "\nBirth chart";
    if (!natal.Name.empty()) out += " \"" + natal.Name + "\"";
    out += ": " + MomentLine(*natal.Document) + "\n\n";
    char line[200];
    for (int i = 1; i <= kLastPoint; ++i) {
        // Bodies are numbered from 1, and those the birth chart does not hold are skipped, so the
        // rows may differ from the outer chart's.
        if (!HasBody(natal.Birth->Result.Points, i)) continue;
        const BodyEntry& b = natal.Birth->Result.Bodies[i];
        std::snprintf(line, sizeof line, "%c  %-10s %s  %s\n", b.MotionMark[0],
                      BodyLabel(astro, i).c_str(), Latin1ToUtf8(b.PositionText.View()).c_str(),
                      SignName(astro, b.Sign).c_str());
        out += line;
    }
    switch (natal.Ring) {
        case OuterRing::Transits:
            out += "\nTransits to the birth chart\n";
            break;
        case OuterRing::Progressed:
            // Progressed may be null even for this ring; the arc is then written as that of 0
            // degrees.
            out += "\nThe birth chart progressed to the moment (solar arc " +
                   ContactOrbText(natal.Progressed ? natal.Progressed->SolarArcDegrees : 0) +
                   " in right ascension), against the birth chart\n";
            break;
        case OuterRing::Synastry:
            out += "\nThis chart against the birth chart\n";
            break;
    }
    if (natal.Contacts.empty()) out += "no contacts\n";
    for (const Contact& c : natal.Contacts) {
        // The orbs right-aligned as they are seen: the degree and minute signs are one
        // character each.
        std::string orb = ContactOrbText(c.Orb);
        // Padding is by bytes: 1°15′ is 8 bytes in UTF-8 but 5 characters, so it gets one space
        // and fills 6 columns, as 12°05′ does with its 9 bytes. This works because both texts
        // carry the same multi-byte signs.
        if (orb.size() < 9) orb.insert(0, 9 - orb.size(), ' ');
        std::snprintf(
            line, sizeof line, "%-10s %-14s %-10s %s  %s\n", BodyLabel(astro, c.Outer).c_str(),
            outer.AspectKinds.Kinds[static_cast<std::size_t>(c.Kind)].Name.c_str(),
            BodyLabel(astro, c.Inner).c_str(), orb.c_str(), c.Applying ? "applying" : "separating");
        out += line;
    }
    return out;
}

// The "input" object: the moment as typed and in plain units, the zone and the place.
std::string InputObject(const ChartDocument& document) {
    const DateTime& local = document.Local;
    // JsonNumber would write a whole offset with a point, 1.0 for 3600 seconds, so whole hours go
    // through integer division instead and give 1. An offset of 19800 seconds is not a whole
    // number of hours and gives 5.5.
    const double offsetHours = document.OffsetSeconds / 3600.0;
    // ZoneHours stays a whole number where the offset is one, as it always was.
    const std::string zoneHours = document.OffsetSeconds % 3600 == 0
                                      ? std::to_string(document.OffsetSeconds / 3600)
                                      : JsonNumber(offsetHours);
    // The same rule in minutes: 19800 seconds give 330, and an offset of 561 seconds, not a whole
    // minute, gives 9.35.
    const std::string offsetMinutes = document.OffsetSeconds % 60 == 0
                                          ? std::to_string(document.OffsetSeconds / 60)
                                          : JsonNumber(document.OffsetSeconds / 60.0);
    std::string out = "{";
    // The place is written twice: PlaceLongitude and PlaceLatitude pass through DegreesMinutesOf
    // and are shortened to float, while LongitudeDegrees and LatitudeDegrees keep the document's
    // full double values. A program that calculates should read the latter pair. ExtraOffset is a
    // constant 0.
    out += "\"Day\":" + std::to_string(local.Day) + ",\"Month\":" + std::to_string(local.Month) +
           ",\"Year\":" + std::to_string(local.Year) +
           ",\"ClockTime\":" + JsonNumber(ClockTimeOf(document.Local)) + ",\"ExtraOffset\":0" +
           ",\"ZoneHours\":" + zoneHours + ",\"PlaceLongitude\":" +
           JsonNumber(static_cast<float>(DegreesMinutesOf(document.LongitudeDegrees))) +
           ",\"PlaceLatitude\":" +
           JsonNumber(static_cast<float>(DegreesMinutesOf(document.LatitudeDegrees))) +
           ",\"OffsetMinutes\":" + offsetMinutes +
           ",\"LongitudeDegrees\":" + JsonNumber(document.LongitudeDegrees) +
           ",\"LatitudeDegrees\":" + JsonNumber(document.LatitudeDegrees);
    const std::optional<ZoneReading> reading = ZoneReadingOf(document);
    const ZoneFacts facts = ZoneFactsOf(document);
    // Turns a value into null when the facts name no zone, so that a bare offset is not reported
    // as "no summer time". LocalMeanTime and ZoneNote do not go through it and are written from
    // the facts as they are.
    const auto named = [&](const std::string& text) {
        return facts.Zone.empty() ? std::string("null") : text;
    };
    out += ",\"SummerTime\":" + named(facts.SummerTime ? "true" : "false") +
           ",\"LocalMeanTime\":" + (facts.LocalMeanTime ? "true" : "false") +
           ",\"TzdataVersion\":" +
           named(facts.TzdataVersion.empty() ? "null" : JsonString(facts.TzdataVersion)) +
           ",\"ZoneNote\":" + (facts.HistoryNote.empty() ? "null" : JsonString(facts.HistoryNote));
    // An empty name becomes null rather than an empty string, and so does the abbreviation when
    // there is no reading for the zone.
    out += ",\"TimeZone\":" + (document.ZoneName.empty() ? "null" : JsonString(document.ZoneName)) +
           ",\"Abbreviation\":" + (reading ? JsonString(reading->Abbreviation) : "null") +
           ",\"Place\":" + (document.PlaceName.empty() ? "null" : JsonString(document.PlaceName)) +
           "}";
    return out;
}

// The "bodies" array of a chart, with its points.
std::string BodiesArray(const ChartDocument& document, const Chart& chart, const AstroData& astro) {
    std::string out = "[";
    // Decides by the document's choice whether Speed, source and sourceReason are written;
    // otherwise these keys are absent, not null. The document passed must therefore be the one
    // that belongs to the chart.
    const bool precise = document.Ephemeris == EphemerisChoice::Precise;
    for (int i = 1; i <= kLastPoint; ++i) {
        if (!HasBody(chart.Result.Points, i)) continue;
        const BodyEntry& b = chart.Result.Bodies[i];
        const BodyPosition& p = chart.Positions.Bodies[i];
        // The separator goes by the index, not by what has been written so far, so the array
        // relies on body 1 being among those the chart holds.
        out += i == 1 ? "\n  " : ",\n  ";
        out += "{\"index\":" + std::to_string(i) + ",\"name\":" + Quote(BodyLabel(astro, i)) +
               ",\"Longitude\":" + JsonNumber(b.Longitude) +
               ",\"Latitude\":" + JsonNumber(b.Latitude) +
               ",\"MotionMark\":" + Quote(b.MotionMark.View()) +
               ",\"PositionText\":" + Quote(b.PositionText.View()) +
               ",\"Sign\":" + std::to_string(b.Sign) + ",\"HelioX\":" + JsonNumber(b.HelioX) +
               ",\"HelioY\":" + JsonNumber(b.HelioY) + ",\"HelioZ\":" + JsonNumber(b.HelioZ) +
               ",\"key\":" + Quote(BodyKey(astro, i));
        if (precise) {
            // Where the position did not come from the files, why (their damage, their end).
            const bool fellBack =
                p.Source != PositionSource::Files && !chart.Positions.FallbackReason.empty();
            // FallbackReason belongs to the whole chart, so it is given just for bodies whose own
            // source is not the files; a body read from the files has null there even when others
            // fell back. Speed is optional and is null when unset.
            out += ",\"Speed\":" + (p.Speed ? JsonNumber(*p.Speed) : std::string("null")) +
                   ",\"source\":" + Quote(SourceName(p.Source)) + ",\"sourceReason\":" +
                   (fellBack ? JsonString(chart.Positions.FallbackReason) : std::string("null"));
        }
        out += "}";
    }
    return out + "]";
}

// The birth chart's members of the JSON object, each after a comma.
std::string NatalJson(const Chart& outer, const AstroData& astro, const NatalReport& natal) {
    // Begins with a comma because ChartJson appends this straight after the closing bracket of its
    // aspects.
    std::string out = ",\n \"ring\":" + Quote(OuterRingName(natal.Ring));
    if (natal.Progressed) {
        out += ",\n \"progressed\":{\"JulianDayUT\":" + JsonNumber(natal.Progressed->JulianDayUT) +
               ",\"SolarArcDegrees\":" + JsonNumber(natal.Progressed->SolarArcDegrees) +
               ",\"RAMCDegrees\":" + JsonNumber(natal.Progressed->RAMCDegrees) + "}";
    }
    // The birth chart goes through the same InputObject and BodiesArray as the main chart, with
    // its own document, so a reader can parse both alike.
    out += ",\n \"natal\":{\"name\":" + JsonString(natal.Name) +
           ",\"input\":" + InputObject(*natal.Document) +
           ",\n  \"bodies\":" + BodiesArray(*natal.Document, *natal.Birth, astro) + "}";
    out += ",\n \"contacts\":[";
    for (std::size_t k = 0; k < natal.Contacts.size(); ++k) {
        const Contact& c = natal.Contacts[k];
        out += k == 0 ? "\n  " : ",\n  ";
        // The orb is written without its sign, and applying is a member of its own. As in
        // NatalText, Kind is an index into the outer chart's aspect kinds.
        out += "{\"outer\":" + Quote(BodyKey(astro, c.Outer)) + ",\"aspect\":" +
               Quote(AspectKeyOf(outer.AspectKinds.Kinds[static_cast<std::size_t>(c.Kind)])) +
               ",\"inner\":" + Quote(BodyKey(astro, c.Inner)) +
               ",\"orb\":" + JsonNumber(std::fabs(c.Orb)) +
               ",\"applying\":" + (c.Applying ? "true" : "false") + "}";
    }
    return out + "]";
}

}  // namespace

// Document points into the editor's birth record and Contacts is a span, so neither owns what it
// shows; Name is a copy. Without a birth chart the defaults remain, with null pointers and no
// contacts, which ChartText and ChartJson take as no birth section.
NatalReport NatalReportOf(const ChartEditor& editor) {
    NatalReport report;
    if (!editor.Birth()) return report;
    report.Document = &editor.Birth()->Document;
    report.Birth = editor.BirthChartShown();
    report.Name = editor.Birth()->Name;
    report.Ring = editor.Ring();
    report.Contacts = editor.Contacts();
    report.Progressed = editor.ProgressionShown();
    return report;
}

// Built from top to bottom: header, bodies, cusps, aspects, notes, birth section. The set-up lines
// and the notes are made by the caller and printed as given.
std::string ChartText(const ChartDocument& document, const Chart& chart, const AstroData& astro,
                      const std::vector<SetupLine>& setup, const std::vector<std::string>& notes,
                      const NatalReport* natal) {
    const DateTime& local = document.Local;
    // "+2:00", or in a named zone "+2:00 (Europe/Paris, CEST)".
    std::string zone = OffsetLabel(document.OffsetSeconds);
    if (!document.ZoneName.empty()) {
        const std::optional<ZoneReading> reading = ZoneReadingOf(document);
        zone += " (" + Printable(document.ZoneName) +
                (reading ? ", " + reading->Abbreviation : std::string()) + ")";
    }
    std::string out;
    char line[200];
    std::snprintf(
        line, sizeof line,
        "Chart for %02d/%02d/%04d %02d.%02d, zone %s, longitude %s, latitude %s\n\n", local.Day,
        local.Month, local.Year, local.Hour, local.Minute, zone.c_str(),
        JsonNumber(static_cast<float>(DegreesMinutesOf(document.LongitudeDegrees))).c_str(),
        JsonNumber(static_cast<float>(DegreesMinutesOf(document.LatitudeDegrees))).c_str());
    out += line;
    std::string heading;
    if (!document.PlaceName.empty()) heading += "Place: " + Printable(document.PlaceName) + "\n";
    // The set-up, its zone line among it, and before 1970 that a zone's history is one city's.
    heading += ChartSetupText(setup);
    if (!document.ZoneName.empty()) {
        const ZoneFacts facts = ZoneFactsOf(document);
        if (!facts.HistoryNote.empty()) heading += "Note: " + facts.HistoryNote + "\n";
    }
    // The header's format ends with two line ends. Inserting before the last one puts the place,
    // the set-up and the zone note directly under the header line and leaves the blank line after
    // them.
    out.insert(out.size() - 1, heading);
    if (chart.Ephemeris == EphemerisChoice::Precise)
        out += "Precise positions (Swiss Ephemeris)\n\n";
    // The names' column as wide as the longest name shown.
    int width = 10;
    // A first pass over the same bodies as the table below, so that the width is known before a
    // row is written. It is never less than 10, and the star in the row's format takes it as an
    // argument.
    for (int i = 1; i <= kLastPoint; ++i) {
        if (HasBody(chart.Result.Points, i))
            width = std::max(width, static_cast<int>(BodyLabel(astro, i).size()));
    }
    for (int i = 1; i <= kLastPoint; ++i) {
        if (!HasBody(chart.Result.Points, i)) continue;
        const BodyEntry& b = chart.Result.Bodies[i];
        std::snprintf(line, sizeof line, "%c  %-*s %s  %s\n", b.MotionMark[0], width,
                      BodyLabel(astro, i).c_str(), Latin1ToUtf8(b.PositionText.View()).c_str(),
                      SignName(astro, b.Sign).c_str());
        out += line;
    }
    out += "\nHouse cusps (";
    out += HouseSystemName(chart.Positions.Houses);
    out += ")\n";
    if (const std::string note = HouseNote(chart); !note.empty()) out += note + "\n";
    for (int k = 1; k <= kHouseCount; ++k) {
        const HouseEntry& h = chart.Result.Houses[k];
        std::snprintf(line, sizeof line, "%2d  %s  %s\n", k,
                      Latin1ToUtf8(h.PositionText.View()).c_str(), SignName(astro, h.Sign).c_str());
        out += line;
    }
    // Fetched once so that the count in the heading and the rows below come from the same list.
    const std::vector<AspectMatch> aspects = DistinctAspects(chart);
    out += "\nAspects (" + std::to_string(aspects.size()) + ")\n";
    for (const AspectMatch& m : aspects) {
        const AspectKind& kind = chart.AspectKinds.Kinds[m.Kind];
        std::snprintf(line, sizeof line, "%-11s %-14s %-11s orb %s\n",
                      BodyLabel(astro, m.i).c_str(), kind.Name.c_str(),
                      BodyLabel(astro, m.j).c_str(),
                      ArcText(AspectOrbOf(chart.Result, chart.AspectKinds, m)).c_str());
        out += line;
    }
    if (!notes.empty()) out += "\n";
    for (const std::string& note : notes) out += "Note: " + note + "\n";
    // NatalText dereferences both pointers, so a report without a birth chart or its document is
    // passed over here.
    if (natal && natal->Birth && natal->Document) out += NatalText(chart, astro, *natal);
    return out;
}

// The pieces are joined in a fixed order, each bringing its own commas and line ends, so a member
// added or moved has to keep the separators on both sides. For a progression the universal time is
// rebuilt from chart.Input.JulianDayUT, rounded to the nearest second, since a fraction of a day
// held in a double can fall just short of the second meant.
std::string ChartJson(const ChartDocument& document, const Chart& chart, const AstroData& astro,
                      const std::vector<SetupLine>& setup, const NatalReport* natal) {
    const ChartTime& t = chart.Positions.Time;
    std::string out = "{\"input\":" + InputObject(document) + ",\n";

    // This houseSystem is the name of the system used; the member with the same key inside setup
    // is the key of the system asked for.
    out += " \"ephemeris\":" + Quote(EphemerisName(document.Ephemeris)) +
           ",\"houseSystem\":" + Quote(HouseSystemName(chart.Positions.Houses)) + ",\n";
    // Universal time of day in hours, 0 to 24, on its own date, from the moment to the second:
    // the document's, or the progressed moment's.
    const CivilTime ut =
        natal && natal->Progressed
            ? CivilTimeOf(static_cast<UniversalSeconds>(
                              std::llround((chart.Input.JulianDayUT - kJulianDayOf1970) * 86400)),
                          0)
            : UniversalClockOf(document);
    char utDate[32];
    std::snprintf(utDate, sizeof utDate, "%04d-%02d-%02d", ut.Local.Year, ut.Local.Month,
                  ut.Local.Day);
    // The seconds are summed as integers and divided once. For 00.30 in zone +1:00 the clock is
    // 23:30:00, so UT is 23.5 and UTDate is the day before the local date.
    const double utHours = (ut.Local.Hour * 3600 + ut.Local.Minute * 60 + ut.Second) / 3600.0;
    out += " \"derived\":{\"UT\":" + JsonNumber(utHours) + ",\"UTDate\":" + Quote(utDate) +
           ",\"days\":" + JsonNumber(t.days) + ",\"T\":" + JsonNumber(t.T) +
           ",\"GMST\":" + JsonNumber(t.GMST) + ",\"LST\":" + JsonNumber(t.LST) +
           ",\"RAMCDegrees\":" + JsonNumber(t.RAMCDegrees) +
           ",\"ObliquityDegrees\":" + JsonNumber(t.ObliquityDegrees) +
           ",\"JulianDayUT\":" + JsonNumber(chart.Input.JulianDayUT) + "},\n";
    out += " \"setup\":" + SetupJson(document, chart, setup) + ",\n";
    out += " \"bodies\":" + BodiesArray(document, chart, astro);
    out += ",\n \"houses\":[";
    for (int k = 1; k <= kHouseCount; ++k) {
        const HouseEntry& h = chart.Result.Houses[k];
        out += k == 1 ? "\n  " : ",\n  ";
        out += "{\"index\":" + std::to_string(k) +
               ",\"OppositeLongitude\":" + JsonNumber(h.OppositeLongitude) +
               ",\"PositionText\":" + Quote(h.PositionText.View()) +
               ",\"Sign\":" + std::to_string(h.Sign) + "}";
    }
    out += "],\n \"aspects\":[";
    // A flag marks the first element here, because the loop runs over the matches without an
    // index.
    bool first = true;
    for (const AspectMatch& m : DistinctAspects(chart)) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += "{\"bodies\":[" + Quote(BodyKey(astro, m.i)) + "," + Quote(BodyKey(astro, m.j)) +
               "],\"aspect\":" + Quote(AspectKeyOf(chart.AspectKinds.Kinds[m.Kind])) +
               ",\"orb\":" + JsonNumber(AspectOrbOf(chart.Result, chart.AspectKinds, m)) + "}";
    }
    out += "]";
    // Has to come after the aspects' closing bracket and before the object's closing brace, as
    // NatalJson supplies members that start with a comma.
    if (natal && natal->Birth && natal->Document) out += NatalJson(chart, astro, *natal);
    out += "}\n";
    return out;
}

}  // namespace zv
