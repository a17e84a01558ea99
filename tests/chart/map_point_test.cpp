// The world map: points as places, places as points, nudges.
#include "chart/map_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace zv {
namespace {

TEST(MapPointTest, PointsGiveTwiceTheNearestOffsetAndStayInside) {
    struct Case {
        float x, y;
        const char* longitude;
        const char* latitude;
    };
    const Case cases[] = {
        {100, 20, "20", "50"},
        {90, 45, "0", "0"},
        {1, 89, "-178", "-88"},
        {179, 1, "178", "88"},
        {91.2f, 19.475f, "2", "52"},
        {92.5f, 44.5f, "4", "0"},  // halves to the even neighbour
        {93.5f, 45.5f, "8", "0"},
        // The outer column and row, and nudge points within half a pixel of an edge,
        // give the nearest interior value.
        {0, 0, "-178", "88"},
        {0.5f, 0.5f, "-178", "88"},
        {179.5f, 89.5f, "178", "-88"},
        {179.9f, 89.9f, "178", "-88"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        const PlaceTexts texts = MapPointToPlace(c.x, c.y);
        EXPECT_EQ(texts.Longitude, c.longitude);
        EXPECT_EQ(texts.Latitude, c.latitude);
    }
}

TEST(MapPointTest, EveryPlaceFromTheMapCanBeNudgedAndDrawsWhereClicked) {
    for (int x = 0; x < kMapWidth; ++x) {
        for (int y = 0; y < kMapHeight; ++y) {
            const PlaceTexts texts = MapPointToPlace(static_cast<float>(x), static_cast<float>(y));
            const float a = MapXOfLongitude(std::stof(texts.Longitude));
            const float b = MapYOfLatitude(std::stof(texts.Latitude));
            ASSERT_TRUE(InsideNudgeBounds(a, b)) << "(" << x << ", " << y << ")";
            if (x > 0 && y > 0) {
                ASSERT_EQ(CrossHairColumn(a), x);
                ASSERT_EQ(CrossHairRow(b), y);
            }
        }
    }
}

TEST(MapPointTest, CrossHairOfThePlace) {
    EXPECT_FLOAT_EQ(MapXOfLongitude(2.4f), 91.2f);
    EXPECT_FLOAT_EQ(MapYOfLatitude(51.05f), 19.475f);
    EXPECT_EQ(CrossHairColumn(91.2f), 91);
    EXPECT_EQ(CrossHairRow(19.475f), 19);
    EXPECT_EQ(CrossHairColumn(150.15f), 150);
    EXPECT_EQ(CrossHairColumn(89.5f), 90);  // halves to even
    // The edges of the world lie on the map's outer pixels.
    EXPECT_EQ(CrossHairColumn(MapXOfLongitude(180)), 179);
    EXPECT_EQ(CrossHairColumn(MapXOfLongitude(-180)), 0);
    EXPECT_EQ(CrossHairRow(MapYOfLatitude(-90)), 89);
    EXPECT_EQ(CrossHairRow(MapYOfLatitude(90)), 0);
}

TEST(MapPointTest, NudgeMovesOnePixelAndStopsAtTheFixedBounds) {
    float a = 179, b = 45;
    NudgeMapPoint(1, a, b);
    EXPECT_FALSE(InsideNudgeBounds(a, b));  // a = 180
    a = 91.2f;
    b = 19.475f;
    NudgeMapPoint(0, a, b);
    NudgeMapPoint(2, a, b);
    EXPECT_FLOAT_EQ(a, 90.2f);
    EXPECT_FLOAT_EQ(b, 18.475f);
    NudgeMapPoint(3, a, b);
    EXPECT_FLOAT_EQ(b, 19.475f);
    EXPECT_FALSE(InsideNudgeBounds(91, -2.5f));  // latitude 95
    EXPECT_FALSE(InsideNudgeBounds(0, 45));
    EXPECT_FALSE(InsideNudgeBounds(90, 90));
    EXPECT_TRUE(InsideNudgeBounds(0.5f, 89.5f));
}

// A nudge starts where the boxes' texts say, in whatever form they were written, and not
// at all from a refused text, never from a number cut out of it.
TEST(MapPointTest, NudgeStartsFromWhatTheBoxesSay) {
    struct Case {
        const char* longitude;
        const char* latitude;
        float x;
        float y;
    } const cases[] = {
        {" 2.4", " 51.05", 91.2f, 19.475f},
        {"0.07W", "33.52S", 89.965f, 61.76f},
        {"2\u00B040\u2032E", "-33\u00B052\u2032", 91.2f, 61.76f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        const std::optional<MapPoint> start = NudgeStart(c.longitude, c.latitude);
        ASSERT_TRUE(start);
        EXPECT_FLOAT_EQ(start->X, c.x);
        EXPECT_FLOAT_EQ(start->Y, c.y);
    }
    EXPECT_FALSE(NudgeStart("2.4x", " 51.05"));
    EXPECT_FALSE(NudgeStart(" 2.4", "95"));
}

}  // namespace
}  // namespace zv
