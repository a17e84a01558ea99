// A birth chart inside the wheel: the editor's actions on it, the outer ring's modes, the
// contacts between the rings and the progressions of the element model.
#include "chart/natal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "chart/chart_editor.h"
#include "data/load_error.h"
#include "ephemeris/angles.h"
#include "tests/support/reference_data.h"

namespace zv {
namespace {

const ReferenceData& Data() {
    return testing::AssetsData();
}

ChartDocument Birth() {
    ChartDocument birth;
    birth.Local = {1970, 9, 27, 11, 4};
    birth.LongitudeDegrees = 8.18;
    birth.LatitudeDegrees = 49.08;
    return birth;
}

ChartResult WithLongitudes(std::initializer_list<std::pair<int, double>> bodies) {
    ChartResult chart;
    for (int i = 1; i <= kBodyCount; ++i) chart.Bodies[i].Longitude = 100 + 25.7 * i;  // apart
    for (const auto& [body, longitude] : bodies) chart.Bodies[body].Longitude = longitude;
    return chart;
}

TEST(BirthChart, TheEditorKeepsOpensAndDropsItAndSaysWhatChanged) {
    ChartEditor editor(Data());
    EXPECT_EQ(editor.BirthChartShown(), nullptr);
    EXPECT_TRUE(editor.Contacts().empty());
    // Without a birth chart, only the sky can be the outer ring.
    for (const OuterRing ring : {OuterRing::Progressed, OuterRing::Synastry}) {
        const EditResult refused = editor.SetOuterRing(ring);
        ASSERT_FALSE(refused);
        EXPECT_NE(refused.Reason().find("no birth chart"), std::string::npos);
    }
    EXPECT_FALSE(editor.OpenSecondChart(Birth(), "Other", true));

    // The document as it is: its moment, place and name.
    ASSERT_TRUE(editor.Open(Birth(), "Ferber", true));
    const EditResult kept = editor.KeepAsBirthChart();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Changed, Changes(Change::Birth));
    ASSERT_TRUE(editor.Birth());
    EXPECT_EQ(editor.Birth()->Name, "Ferber");
    EXPECT_TRUE(editor.KeepAsBirthChart()->Changed.Empty());  // the same again
    const double natalSun = editor.BirthChartShown()->Result.Bodies[kSun].Longitude;

    // Steps move the outer ring only; the contacts follow it.
    ASSERT_TRUE(editor.Step(TimeUnit::Year, +1));
    EXPECT_EQ(editor.BirthChartShown()->Result.Bodies[kSun].Longitude, natalSun);
    EXPECT_EQ(&editor.OuterChart(), &editor.CurrentChart());
    EXPECT_FALSE(editor.Contacts().empty());  // the Sun's return a year on, among others
    bool solarReturn = false;
    for (const Contact& c : editor.Contacts()) solarReturn |= c.Outer == kSun && c.Inner == kSun;
    EXPECT_TRUE(solarReturn);

    // Both rings follow the document's ephemeris.
    ASSERT_TRUE(editor.SetEphemeris(EphemerisChoice::Precise));
    EXPECT_NE(editor.BirthChartShown()->Result.Bodies[kSun].Longitude, natalSun);
    EXPECT_EQ(editor.BirthChartShown()->Ephemeris, EphemerisChoice::Precise);
    ASSERT_TRUE(editor.SetEphemeris(EphemerisChoice::Model));

    // A progression, a second person's chart, and back.
    ASSERT_TRUE(editor.SetOuterRing(OuterRing::Progressed));
    EXPECT_NE(&editor.OuterChart(), &editor.CurrentChart());
    ASSERT_NE(editor.ProgressionShown(), nullptr);
    ChartDocument other = Birth();
    other.Local = {1975, 2, 3, 4, 5};
    const EditResult second = editor.OpenSecondChart(other, "Other", true);
    ASSERT_TRUE(second);
    EXPECT_EQ(editor.Ring(), OuterRing::Synastry);
    EXPECT_EQ(editor.Name(), "Other");
    EXPECT_EQ(editor.Document().Local, other.Local);
    EXPECT_EQ(editor.Birth()->Name, "Ferber");
    EXPECT_EQ(editor.ProgressionShown(), nullptr);
    // The second person kept as the birth chart: the outer ring is the sky again.
    ASSERT_TRUE(editor.KeepAsBirthChart());
    EXPECT_EQ(editor.Ring(), OuterRing::Transits);
    EXPECT_EQ(editor.Birth()->Name, "Other");

    // A birth chart that cannot be is refused and changes nothing.
    ChartDocument bad = Birth();
    bad.LatitudeDegrees = 95;
    EXPECT_FALSE(editor.OpenBirthChart(bad, "Bad"));
    EXPECT_EQ(editor.Birth()->Name, "Other");

    ASSERT_TRUE(editor.SetOuterRing(OuterRing::Progressed));
    EXPECT_EQ(editor.NoBirthChart()->Changed, Changes(Change::Birth));
    EXPECT_FALSE(editor.Birth());
    EXPECT_EQ(editor.Ring(), OuterRing::Transits);
    EXPECT_TRUE(editor.Contacts().empty());
    EXPECT_TRUE(editor.NoBirthChart()->Changed.Empty());
}

// The matching rule at its edges: across 0 degrees, at the orb itself, the second angle of an
// aspect, the luminaries' orbs, the outer ring's angles only when asked for.
TEST(BirthChart, ContactsAreTheAspectsWithinTheirOrbs) {
    const AspectSet set = DefaultAspectSet(Data().Astro);  // conjunction, opposition, square, ...
    const auto kindNamed = [&set](const char* name) {
        for (std::size_t k = 0; k < set.Kinds.size(); ++k) {
            if (set.Kinds[k].Name == name) return static_cast<int>(k);
        }
        return -1;
    };
    const struct {
        const char* what;
        int outerBody;
        double outer;
        int innerBody;
        double inner;
        bool angles;
        int kind;  // -1: no contact
        double orb;
    } cases[] = {
        {"across 0 degrees", 4, 359.0, 5, 1.0, false, kindNamed("Conjunction"), 2.0},
        {"just beyond the orb", 4, 359.0, 5, 1.01, false, -1, 0},
        {"the square's second angle", 6, 10.0, 7, 281.5, false, kindNamed("Square"), 1.5},
        {"the Moon's orb of 4", 2, 50.0, 7, 233.9, false, kindNamed("Opposition"), 3.9},
        {"the Sun's orb of 5", 1, 50.0, 8, 105.0, false, kindNamed("Sextile"), 5.0},
        {"the outer MC left out", kMC, 10.0, 4, 10.0, false, -1, 0},
        {"the outer MC asked for", kMC, 10.0, 4, 130.5, true, kindNamed("Trine"), 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ChartResult outer = WithLongitudes({{c.outerBody, c.outer}});
        const ChartResult inner = WithLongitudes({{c.innerBody, c.inner}});
        std::vector<Contact> found;
        FindContacts(outer, inner, set, c.angles, found);
        const Contact* pair = nullptr;
        for (const Contact& f : found) {
            if (f.Outer == c.outerBody && f.Inner == c.innerBody) pair = &f;
        }
        if (c.kind < 0) {
            EXPECT_EQ(pair, nullptr);
            continue;
        }
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(pair->Kind, c.kind);
        EXPECT_NEAR(std::fabs(pair->Orb), c.orb, 1e-9);
    }
}

TEST(BirthChart, ApplyingIsTheOrbMovingTowardsExact) {
    const AspectSet set = DefaultAspectSet(Data().Astro);
    // Mars 1.5 degrees before a square to the inner Venus, then 1.5 past it.
    for (const double inner : {98.5, 101.5}) {
        std::vector<Contact> all;
        FindContacts(WithLongitudes({{5, 10}}), WithLongitudes({{4, inner}}), set, false, all);
        std::vector<Contact> found;
        for (const Contact& c : all) {
            if (c.Outer == 5 && c.Inner == 4) found.push_back(c);
        }
        ASSERT_EQ(found.size(), 1u) << inner;
        BodyRates still{};
        BodyRates forward{};
        forward[5] = 0.7;  // Mars moves on, Venus stands: the angle between them shrinks
        MarkApplying(found, forward, still);
        EXPECT_EQ(found[0].Applying, inner > 100) << inner;
        // In synastry both move: Venus faster still, the other way.
        BodyRates venus{};
        venus[4] = 1.2;
        MarkApplying(found, forward, venus);
        EXPECT_EQ(found[0].Applying, inner < 100) << inner;
    }
    EXPECT_EQ(ContactOrbText(-1.25), "1\u00b015\u2032");
    EXPECT_EQ(ContactOrbText(0.9995), "1\u00b000\u2032");
    const Contact square{5, 4, 2, -1.5, true};
    EXPECT_EQ(ContactText(square, Data().Astro, set),
              "square natal Venus 1\u00b030\u2032 applying");
}

// With the true node and Chiron turned on, both rings hold them and they take part in the
// contacts both ways: the contacts are every pair within its orb by a separation computed here
// (arccos of the longitudes' difference), a point applying as the orb shrinks ten minutes on,
// and a point named in the text.
TEST(BirthChart, ThePointsTakePartInTheContacts) {
    const PointSet points = PointBit(ChartPoint::TrueNode) | PointBit(ChartPoint::Chiron);
    const auto transitsAt = [&](int minute) {
        ChartDocument sky = Birth();
        sky.Local = {2024, 4, 10, 18, minute};
        sky.Settings.Points = points;
        auto editor = std::make_unique<ChartEditor>(Data(), sky);
        EXPECT_TRUE(editor->OpenBirthChart(Birth(), "Ferber"));
        return editor;
    };
    const auto editor = transitsAt(17);
    const auto later = transitsAt(27);
    const ChartResult& outer = editor->OuterChart().Result;
    const ChartResult& inner = editor->BirthChartShown()->Result;
    ASSERT_EQ(outer.Points, points);
    ASSERT_EQ(inner.Points, points);
    const AspectSet& set = editor->OuterChart().AspectKinds;
    const std::vector<Contact>& found = editor->Contacts();

    const auto separation = [](const ChartResult& a, int i, const ChartResult& b, int j) {
        return std::acos(std::cos((a.Bodies[i].Longitude - b.Bodies[j].Longitude) * DegToRad)) *
               RadToDeg;
    };
    const std::vector<int> outerBodies = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 17};
    const std::vector<int> innerBodies = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17};
    std::size_t expected = 0;
    bool pointOutside = false, pointInside = false, namedChiron = false;
    for (const int o : outerBodies) {
        for (const int n : innerBodies) {
            for (std::size_t k = 0; k < set.Kinds.size(); ++k) {
                const double angle = std::min(set.Kinds[k].AngleA, 360 - set.Kinds[k].AngleA);
                const double off = separation(outer, o, inner, n) - angle;
                if (std::fabs(off) > AspectOrb(set, set.Kinds[k], o, n)) continue;
                ++expected;
                pointOutside = pointOutside || o >= kFirstPoint;
                pointInside = pointInside || n >= kFirstPoint;
                const auto c = std::find_if(found.begin(), found.end(), [&](const Contact& f) {
                    return f.Outer == o && f.Inner == n && f.Kind == static_cast<int>(k);
                });
                ASSERT_NE(c, found.end()) << o << " " << set.Kinds[k].Name << " " << n;
                EXPECT_NEAR(std::fabs(c->Orb), std::fabs(off), 1e-9);
                if (o < kFirstPoint && n < kFirstPoint) continue;
                const double laterOff = separation(later->OuterChart().Result, o, inner, n) - angle;
                EXPECT_EQ(c->Applying, std::fabs(laterOff) < std::fabs(off))
                    << o << " " << set.Kinds[k].Name << " " << n;
                if (n == BodyOfPoint(ChartPoint::Chiron)) {
                    namedChiron = true;
                    EXPECT_NE(ContactText(*c, Data().Astro, set).find(" natal Chiron "),
                              std::string::npos);
                }
            }
        }
    }
    EXPECT_EQ(found.size(), expected);
    EXPECT_TRUE(pointOutside) << "the fixture should hold a contact of an outer point";
    EXPECT_TRUE(pointInside) << "the fixture should hold a contact to a birth point";
    EXPECT_TRUE(namedChiron) << "the fixture should hold a contact to the birth Chiron";
}

// A progression at the birth moment is the birth chart; a year of life later, a day later, with
// the angles advanced by the Sun's arc.
TEST(BirthChart, TheModelProgressesADayForEachYear) {
    ChartEditor editor(Data(), Birth());
    ASSERT_TRUE(editor.KeepAsBirthChart());
    ASSERT_TRUE(editor.SetOuterRing(OuterRing::Progressed));
    const Chart& birth = *editor.BirthChartShown();
    for (int i = 1; i <= kBodyCount; ++i) {
        EXPECT_NEAR(editor.OuterChart().Result.Bodies[i].Longitude,
                    birth.Result.Bodies[i].Longitude, 1e-9)
            << i;
    }
    ASSERT_TRUE(editor.Step(TimeUnit::Year, +1));
    const Chart& year = editor.OuterChart();
    ChartInput dayLater = birth.Input;
    dayLater.JulianDayUT +=
        (editor.CurrentChart().Input.JulianDayUT - birth.Input.JulianDayUT) / kProgressionYearDays;
    ChartResult expected;
    ComputeChart(Data().Astro.Elements, dayLater, expected);
    for (int i = 1; i <= kNode; ++i)
        EXPECT_NEAR(year.Result.Bodies[i].Longitude, expected.Bodies[i].Longitude, 1e-9) << i;
    const double arc = editor.ProgressionShown()->SolarArcDegrees;
    EXPECT_GT(arc, 0.9);
    EXPECT_LT(arc, 1.05);
    EXPECT_NEAR(editor.ProgressionShown()->RAMCDegrees,
                Normalize360(birth.Positions.Time.RAMCDegrees + arc), 1e-9);
    EXPECT_NEAR(year.Positions.Time.RAMCDegrees, editor.ProgressionShown()->RAMCDegrees, 1e-9);
}

}  // namespace
}  // namespace zv
