// Read first: progress bars show the right part of their sprite, and the
// progress actions move the percentage.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"
#include "engine/actions/ProgressTo.h"
#include "engine/nodes/ProgressTimer.h"

using namespace engine;

namespace {

// Builds a timer over a plain white sprite of w x h; the sizes are cut to whole pixels for the
// picture.
Ptr<ProgressTimer> timerOf(float w, float h) {
    Ptr<Texture> t = Texture::createWithImage(
        rendertest::solidImage(static_cast<int>(w), static_cast<int>(h), Color4B(255, 255, 255, 255)), "bar");
    return ProgressTimer::create(Sprite::createWithTexture(t.get()));
}

// Half the cross product of two edges. The absolute value makes the corner order irrelevant, so
// clockwise and anticlockwise triangles add up alike.
float triangleArea(Vec2 a, Vec2 b, Vec2 c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

}  // namespace

// On an axis with rate 1 the bar shows the fraction p starting at midpoint * (1 - p); on an axis
// with rate 0 it shows the full length. Midpoint 1 at 30 % gives 0.7 to 1, and midpoint 0.5 at 50
// % gives 0.25 to 0.75.
TEST(EngineRenderProgressTimer, BarShowsThePartNamedByMidpointAndRate) {
    struct Case {
        Vec2 midpoint, rate;
        float percent;
        Rect expect;  // fractions of the content
    } cases[] = {
        {Vec2(0, 0.5f), Vec2(1, 0), 30, Rect(0, 0, 0.3f, 1)},         // fills from the left
        {Vec2(0.5f, 0), Vec2(0, 1), 40, Rect(0, 0, 1, 0.4f)},         // fills upward
        {Vec2(1, 0), Vec2(1, 0), 30, Rect(0.7f, 0, 0.3f, 1)},         // fills from the right
        {Vec2(0.5f, 0.5f), Vec2(1, 0), 50, Rect(0.25f, 0, 0.5f, 1)},  // grows from the middle
        {Vec2(0, 0), Vec2(1, 1), 0, Rect(0, 0, 0, 0)},
        {Vec2(0, 0), Vec2(1, 0), 150, Rect(0, 0, 1, 1)},  // clamped to 100
    };
    for (const Case& c : cases) {
        Ptr<ProgressTimer> p = timerOf(100, 20);
        p->setType(ProgressTimer::Type::Bar);
        p->setMidpoint(c.midpoint);
        p->setBarChangeRate(c.rate);
        p->setPercentage(c.percent);
        Rect r = p->barFraction();
        EXPECT_NEAR(r.minX(), c.expect.minX(), 1e-5) << c.percent;
        EXPECT_NEAR(r.maxX(), c.expect.maxX(), 1e-5) << c.percent;
        EXPECT_NEAR(r.minY(), c.expect.minY(), 1e-5) << c.percent;
        EXPECT_NEAR(r.maxY(), c.expect.maxY(), 1e-5) << c.percent;

        Quad q[8];
        int n = p->buildQuads(q, 8);
        // A bar at 0 % has no area and must give no quad, so there are no corners to compare.
        if (c.expect.size.width == 0) {
            EXPECT_EQ(n, 0);
            continue;
        }
        ASSERT_EQ(n, 1);
        // Corner 0 is the bottom left and corner 3 the top right, in units of the 100 x 20
        // content.
        EXPECT_NEAR(q[0].pos[0].x, 100 * c.expect.minX(), 1e-3);
        EXPECT_NEAR(q[0].pos[3].y, 20 * c.expect.maxY(), 1e-3);
        // Texture coordinates follow the cut (v = 0 is the picture's top).
        EXPECT_NEAR(q[0].uv[0].x, c.expect.minX(), 1e-5);
        // Positions count up from the bottom and v down from the top, so a bar filled upward to
        // 0.4 has its top edge at v = 0.6.
        EXPECT_NEAR(q[0].uv[3].y, 1 - c.expect.maxY(), 1e-5);
    }
}

// The percentages are multiples of 12.5, or 45 degrees. Lines from the centre at these angles cut
// the 40 x 40 square into eight equal triangles of 200, so the share of the turn equals the share
// of the area. In between it does not: 22.5 degrees cover about 83, not 100.
TEST(EngineRenderProgressTimer, RadialSweepCoversItsShareOfTheBox) {
    for (float percent : {12.5f, 25.f, 37.5f, 50.f, 75.f, 100.f}) {
        Ptr<ProgressTimer> p = timerOf(40, 40);
        p->setType(ProgressTimer::Type::Radial);
        p->setPercentage(percent);
        Quad q[8];
        int n = p->buildQuads(q, 8);
        ASSERT_GT(n, 0);
        float area = 0;
        // Each quad counts as the one triangle of its first three corners.
        for (int i = 0; i < n; ++i) area += triangleArea(q[i].pos[0], q[i].pos[1], q[i].pos[2]);
        EXPECT_NEAR(area, 1600 * percent / 100, 0.5) << percent;
        // The sweep starts at twelve o'clock and turns clockwise: at 25 % it covers the top-right quarter.
        if (percent == 25.f) {
            // 20 is the middle of the box, so no corner may lie left of it.
            for (int i = 0; i < n; ++i)
                for (int k = 0; k < 3; ++k) EXPECT_GE(q[i].pos[k].x, 20 - 1e-3);
        }
    }
}

TEST(EngineRenderProgressTimer, ProgressToMovesFromTheCurrentPercentage) {
    Ptr<ProgressTimer> p = timerOf(10, 10);
    p->setPercentage(20);
    Ptr<ProgressTo> to = ProgressTo::create(1.0f, 80);
    // The action takes its start value from the target here, so the 20 must be set before. Halfway
    // to 80 is then 20 + 60 * 0.5 = 50.
    to->startWithTarget(p.get());
    to->update(0.5f);
    EXPECT_FLOAT_EQ(p->getPercentage(), 50);
    to->update(1.0f);
    EXPECT_FLOAT_EQ(p->getPercentage(), 80);

    // This one brings its own start value and ignores the 80 left by the first action: a quarter
    // of the way from 100 to 0 is 75, while starting at 80 would give 60.
    Ptr<ProgressFromTo> fromTo = ProgressFromTo::create(1.0f, 100, 0);
    fromTo->startWithTarget(p.get());
    fromTo->update(0.25f);
    EXPECT_FLOAT_EQ(p->getPercentage(), 75);
}
