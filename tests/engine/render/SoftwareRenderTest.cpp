// Read first: the software renderer draws what the scene says. A small scene
// (filled quads, a rotated and scaled sprite, a half-transparent sprite, a
// flipped two-colour sprite, additive blending) is rendered at half scale and
// compared pixel by pixel with an expectation computed here from the same
// geometry. Pixels on and next to shape edges are not compared (sampling and
// filtering differ there).
// On failure the actual picture and a difference picture are written next to
// the test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "RenderTestSupport.h"
#include "engine/backends/Backends.h"
#include "engine/core/Assets.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

namespace {

// Width and height shrink by the same factor, 120/240 = 200/400 = 0.5, so the design area fills
// the output without bars. expectedImage relies on this: it uses one scale for both axes and adds
// no offset.
constexpr int kPixW = 120, kPixH = 200;          // output
constexpr float kDesignW = 240, kDesignH = 400;  // half scale

// One item of the expected picture. The scene test lists its shapes in the order they are drawn,
// because expectedImage blends them in list order.
struct Shape {
    // Must be invertible: expectedImage goes backwards from a pixel to node space through the
    // inverse.
    Affine toWorld;                      // node space -> design
    Rect local;                          // the filled box in node space
    std::function<Color4B(Vec2)> color;  // colour at a node-space point (alpha = coverage)
    bool additive = false;
};

// Works out one blended pixel by hand. Additive keeps the whole destination and adds the source
// times its alpha; the other mode weighs the two against each other. The result is always opaque,
// like the cleared background it lands on.
Color4B blend(Color4B dst, Color4B src, bool additive) {
    const float a = src.a / 255.f;
    auto mix = [&](uint8_t d, uint8_t s) {
        float v = additive ? d + s * a : d * (1 - a) + s * a;
        // Additive sums can pass 255, so the value is clamped before it is narrowed to a byte. The
        // bounds are long because lround returns long and std::clamp needs one common type.
        return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    return {mix(dst.r, src.r), mix(dst.g, src.g), mix(dst.b, src.b), 255};
}

// Expected picture plus a mask of pixels too close to an edge to judge.
void expectedImage(const std::vector<Shape>& shapes, Color4B clear, Image* out, std::vector<bool>* judged) {
    *out = rendertest::solidImage(kPixW, kPixH, clear);
    judged->assign(kPixW * kPixH, true);
    // The division is done in float because kDesignW is a float; with two ints it would give 0.
    const float scale = kPixW / kDesignW;
    for (int py = 0; py < kPixH; ++py)
        for (int px = 0; px < kPixW; ++px) {
            // Starts again from the clear colour at each pixel, then collects the shapes that
            // cover it, bottom one first.
            Color4B c = clear;
            for (const Shape& s : shapes) {
                const Affine inv = s.toWorld.inverse();
                // Takes a point in picture coordinates, with rows counted from the top, and turns
                // it into a design point with y up. Row 0 gives (200 - 0) / 0.5 = 400, the top of
                // the design area; the inverse then takes it into the shape's own box.
                auto inside = [&](float fx, float fy) {
                    Vec2 design(fx / scale, (kPixH - fy) / scale);
                    return s.local.containsPoint(inv.apply(design));
                };
                // Adds four true/false answers. A sum of 1 to 3 means an edge runs through the
                // pixel, which one shape is enough to take out of the comparison; 0 and 4 leave
                // the mask alone.
                int corners = inside(px, py) + inside(px + 1, py) + inside(px, py + 1) + inside(px + 1, py + 1);
                if (corners != 0 && corners != 4) (*judged)[py * kPixW + px] = false;
                // Coverage is decided at the pixel centre. For pixel (30, 160) that is design
                // point (61, 79), inside both the orange box and the faded sprite, so blend runs
                // twice there.
                if (inside(px + 0.5f, py + 0.5f)) {
                    Vec2 local = inv.apply(Vec2((px + 0.5f) / scale, (kPixH - py - 0.5f) / scale));
                    c = blend(c, s.color(local), s.additive);
                }
            }
            rendertest::setPixel(*out, px, py, c);
        }
}

// Builds the transform a sprite should have from its settings, without asking the engine, so that
// the expectation stays independent of the node code. The anchor is given in node units, not as a
// fraction: (4, 4) is the middle of an 8 x 8 sprite.
Affine placeAt(Vec2 pos, float degreesClockwise, float scale, Vec2 anchorPoints) {
    // With y up, a positive angle turns counter-clockwise, hence the minus sign for a clockwise
    // angle.
    const float r = -degreesClockwise * 3.14159265358979f / 180.f;
    Affine a;
    a.a = std::cos(r) * scale;
    a.b = std::sin(r) * scale;
    a.c = -std::sin(r) * scale;
    a.d = std::cos(r) * scale;
    // Where the anchor lands after turning and scaling alone. Taking it off the position makes the
    // anchor itself end up exactly at pos.
    Vec2 shifted = Vec2(a.a * anchorPoints.x + a.c * anchorPoints.y, a.b * anchorPoints.x + a.d * anchorPoints.y);
    a.tx = pos.x - shifted.x;
    a.ty = pos.y - shifted.y;
    return a;
}

void writeFailureImages(const Image& actual, const Image& expected, const std::vector<bool>& judged) {
    writePng(actual, "golden_software_actual.png");
    Image diff = rendertest::solidImage(kPixW, kPixH, Color4B(0, 0, 0, 255));
    for (int y = 0; y < kPixH; ++y)
        for (int x = 0; x < kPixW; ++x) {
            int d = rendertest::channelDistance(rendertest::pixelAt(actual, x, y), rendertest::pixelAt(expected, x, y));
            // Differences are made four times brighter to be visible: a distance of 5 shows as
            // grey 20, and from 64 on the pixel is white. Pixels that were not compared are
            // painted dark blue instead, so they can't be taken for a match.
            uint8_t v = static_cast<uint8_t>(std::min(255, d * 4));
            rendertest::setPixel(diff, x, y, judged[y * kPixW + x] ? Color4B(v, v, v, 255) : Color4B(0, 0, 64, 255));
        }
    writePng(diff, "golden_software_diff.png");
}

}  // namespace

// Draws the scene through the engine, builds the same picture from the shape list, and counts the
// judged pixels that disagree. A change to a position, scale or colour in the scene has to be made
// in the shape list too.
TEST(EngineRenderSoftware, SceneMatchesTheComputedPicture) {
    auto renderer = createSoftwareRenderer(kPixW, kPixH);
    renderer->setViewport(Rect(0, 0, kDesignW, kDesignH), kPixW, kPixH);

    Ptr<Texture> green = Texture::createWithImage(rendertest::solidImage(8, 8, Color4B(0, 200, 0, 255)), "green");
    Ptr<Texture> blue = Texture::createWithImage(rendertest::solidImage(4, 4, Color4B(0, 0, 255, 255)), "blue");
    Ptr<Texture> red = Texture::createWithImage(rendertest::solidImage(4, 4, Color4B(120, 0, 0, 255)), "red");
    Image halves = rendertest::solidImage(8, 4, Color4B(255, 255, 0, 255));  // left yellow, right cyan
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) rendertest::setPixel(halves, x, y, Color4B(0, 255, 255, 255));
    Ptr<Texture> twoTone = Texture::createWithImage(halves, "halves");

    Ptr<Node> root = Node::create();
    // The anchor point is not set here; the shape list expects the sprite to sit and turn around
    // its centre, (4, 4) in texture units.
    Ptr<Sprite> spin = Sprite::createWithTexture(green.get());
    spin->setPosition(170, 300);
    spin->setRotation(30);
    spin->setScale(6);  // 48 x 48 design units
    root->addChild(spin.get());
    Ptr<Sprite> faded = Sprite::createWithTexture(blue.get());
    faded->setAnchorPoint(Vec2(0, 0));
    faded->setPosition(40, 60);
    faded->setScale(10);  // 40 x 40, over the orange box
    faded->setOpacity(128);
    root->addChild(faded.get());
    Ptr<Sprite> flipped = Sprite::createWithTexture(twoTone.get());
    flipped->setAnchorPoint(Vec2(0, 0));
    flipped->setPosition(20, 200);
    flipped->setScaleX(10);
    flipped->setScaleY(10);  // 80 x 40
    // The sprite keeps its box from x 20 to 100; just the colours change sides, so cyan is
    // expected on the left.
    flipped->setFlipX(true);
    root->addChild(flipped.get());
    Ptr<Sprite> glow = Sprite::createWithTexture(red.get());
    glow->setAnchorPoint(Vec2(0, 0));
    glow->setPosition(140, 40);
    glow->setScale(10);  // 40 x 40 over the dark-blue box
    glow->setBlendAdditive(true);
    root->addChild(glow.get());

    const Color4B clear(20, 20, 20, 255);
    renderer->beginFrame(clear);
    // Corners go bottom left, bottom right, top left, top right: row by row, not around the
    // outline.
    const Vec2 orange[4] = {Vec2(20, 40), Vec2(100, 40), Vec2(20, 120), Vec2(100, 120)};
    renderer->fillQuad(orange, Color4B(255, 128, 0, 255));
    const Vec2 navy[4] = {Vec2(120, 20), Vec2(220, 20), Vec2(120, 100), Vec2(220, 100)};
    renderer->fillQuad(navy, Color4B(0, 0, 100, 255));
    // The fills are already down, so the sprites blend over them. Drawing the sprites first would
    // leave the faded and the additive one hidden under the opaque boxes.
    root->visit(*renderer, Affine::identity(), 255);
    renderer->endFrame();
    // Two fills and four sprites, one quad each.
    EXPECT_EQ(renderer->quadsThisFrame(), 6);
    Image actual = renderer->readPixels();
    // These stop the test on a wrong size, since the loops below index the picture with kPixW and
    // kPixH.
    ASSERT_EQ(actual.width, kPixW);
    ASSERT_EQ(actual.height, kPixH);

    auto solid = [](Color4B c) { return [c](Vec2) { return c; }; };
    // Same order as the drawing above. The boxes are in texture units and placeAt scales them: the
    // faded sprite's 4 x 4 box times 10 covers design x 40 to 80 and y 60 to 100.
    std::vector<Shape> shapes = {
        {Affine::identity(), Rect(20, 40, 80, 80), solid(Color4B(255, 128, 0, 255))},
        {Affine::identity(), Rect(120, 20, 100, 80), solid(Color4B(0, 0, 100, 255))},
        {placeAt(Vec2(170, 300), 30, 6, Vec2(4, 4)), Rect(0, 0, 8, 8), solid(Color4B(0, 200, 0, 255))},
        {placeAt(Vec2(40, 60), 0, 10, Vec2()), Rect(0, 0, 4, 4), solid(Color4B(0, 0, 255, 128))},
        {placeAt(Vec2(20, 200), 0, 10, Vec2()), Rect(0, 0, 8, 4),
         [](Vec2 p) { return p.x < 4 ? Color4B(0, 255, 255, 255) : Color4B(255, 255, 0, 255); }},
        {placeAt(Vec2(140, 40), 0, 10, Vec2()), Rect(0, 0, 4, 4), solid(Color4B(120, 0, 0, 255)), true},
    };
    Image expected;
    std::vector<bool> judged;
    expectedImage(shapes, clear, &expected, &judged);
    // The flipped sprite's colour boundary is an edge too; textures are
    // filtered, so it blends over one texel (5 pixels here).
    for (int y = 0; y < kPixH; ++y)
        for (int x = 27; x <= 33; ++x) judged[y * kPixW + x] = false;
    // Rasterizers differ by a pixel along slanted edges: widen the edge mask by one.
    std::vector<bool> widened = judged;
    // Reads the old mask and writes to the copy. Marking pixels in the mask being read would let
    // the unjudged area spread on through the picture instead of growing by one pixel.
    for (int y = 0; y < kPixH; ++y)
        for (int x = 0; x < kPixW; ++x)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    // Neighbours outside the picture are skipped, so the picture's border does not
                    // count as an edge.
                    if (nx >= 0 && ny >= 0 && nx < kPixW && ny < kPixH && !judged[ny * kPixW + nx])
                        widened[y * kPixW + x] = false;
                }
    judged = widened;

    int bad = 0, compared = 0;
    for (int y = 0; y < kPixH; ++y)
        for (int x = 0; x < kPixW; ++x) {
            if (!judged[y * kPixW + x]) continue;
            ++compared;
            // A distance of up to 4 is let through, which leaves room for rounding in blending and
            // filtering.
            if (rendertest::channelDistance(rendertest::pixelAt(actual, x, y), rendertest::pixelAt(expected, x, y)) > 4)
                ++bad;
        }
    // More than 19200 of the 24000 pixels must have been compared. Otherwise a mask that hides
    // nearly everything would let the next check pass without proving anything.
    EXPECT_GT(compared, kPixW * kPixH * 8 / 10);
    EXPECT_EQ(bad, 0);
    if (bad) writeFailureImages(actual, expected, judged);
    // A few colours spelled out, so a failure says what went wrong.
    auto near = [&](int x, int y, Color4B want) {
        // Coordinates here are output pixels counted from the top left, not design points.
        return rendertest::channelDistance(rendertest::pixelAt(actual, x, y), want) <= 3;
    };
    // Alpha is 128/255, about 0.502: red 255 * 0.498 = 127, green 128 * 0.498 = 64, blue 255 *
    // 0.502 = 128. Column 30 lies in the band left out above, so the big comparison does not cover
    // this pixel.
    EXPECT_TRUE(near(30, 160, Color4B(127, 64, 128, 255))) << "half-transparent blue over orange";
    // Pixel (80, 170) is design point (161, 59), inside both boxes: red 0 + 120, blue 100 + 0.
    EXPECT_TRUE(near(80, 170, Color4B(120, 0, 100, 255))) << "additive red over navy";
    EXPECT_TRUE(near(85, 50, Color4B(0, 200, 0, 255))) << "rotated sprite centre";
    // The pixel centre is at design x 31, which is 1.1 texels into the sprite, well before the
    // colour change at 4.
    EXPECT_TRUE(near(15, 90, Color4B(0, 255, 255, 255))) << "flipped: right half shows on the left";
    EXPECT_TRUE(near(45, 90, Color4B(255, 255, 0, 255))) << "flipped: left half shows on the right";
}

TEST(EngineRenderSoftware, ClipRectLimitsDrawing) {
    auto renderer = createSoftwareRenderer(100, 100);
    renderer->setViewport(Rect(0, 0, 100, 100), 100, 100);
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    Rect clip(0, 0, 50, 100);
    // The clip is handed over by pointer, and a null pointer switches it off again. The fill
    // covers the whole output, so the black at x 90 can come from the clip alone.
    renderer->setClip(&clip);
    const Vec2 all[4] = {Vec2(0, 0), Vec2(100, 0), Vec2(0, 100), Vec2(100, 100)};
    renderer->fillQuad(all, Color4B(255, 255, 255, 255));
    renderer->setClip(nullptr);
    renderer->endFrame();
    Image img = renderer->readPixels();
    EXPECT_EQ(rendertest::pixelAt(img, 10, 50), Color4B(255, 255, 255, 255));
    EXPECT_EQ(rendertest::pixelAt(img, 90, 50), Color4B(0, 0, 0, 255));
}

// Clips pushed by nested nodes cut to each other; a pop brings back the one before it,
// and the last pop draws everywhere again. Upright fills go through SDL, the turned
// picture through the canvas rasterizer: both keep inside.
TEST(EngineRenderSoftware, NestedClipsCutToEachOtherAndAPopBringsBackTheOuterOne) {
    auto renderer = createSoftwareRenderer(100, 100);
    renderer->setViewport(Rect(0, 0, 100, 100), 100, 100);
    Ptr<Texture> white = Texture::createWithImage(rendertest::solidImage(4, 4, Color4B(255, 255, 255, 255)), "w");
    Ptr<Sprite> turned = Sprite::createWithTexture(white.get());
    turned->setPosition(50, 50);
    // The turned square still reaches at least 80 from its centre in each direction, more than the
    // 70.7 to the output's corners.
    turned->setScale(40);  // 160 x 160 turned: covers the whole output
    turned->setRotation(30);
    turned->setColor(Color3B(0, 0, 255));
    const Vec2 all[4] = {Vec2(0, 0), Vec2(100, 0), Vec2(0, 100), Vec2(100, 100)};
    const Color4B black(0, 0, 0, 255), red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    renderer->beginFrame(black);
    renderer->pushClip(Rect(0, 0, 60, 100));  // the left 60
    renderer->pushClip(Rect(40, 0, 60, 50));  // cut to x 40..60, the lower half
    renderer->fillQuad(all, red);
    renderer->popClip();                       // back to the left 60
    // Asks for the full width on purpose: if the pop had dropped the outer clip as well, the probe
    // at (70, 90) would come out blue.
    renderer->pushClip(Rect(0, 80, 100, 20));  // cut to x 0..60, the top 20
    turned->visit(*renderer, Affine::identity(), 255);
    renderer->popClip();
    renderer->popClip();  // no clip
    // Lies right of the outer clip, so it shows up only if no clip is left.
    const Vec2 strip[4] = {Vec2(90, 0), Vec2(100, 0), Vec2(90, 10), Vec2(100, 10)};
    renderer->fillQuad(strip, green);
    renderer->endFrame();
    const Image img = renderer->readPixels();
    struct Probe {
        int x, y;  // design point, y up
        Color4B want;
        const char* what;
    };
    const Probe probes[] = {
        {50, 25, red, "inside both clips"},         {30, 25, black, "left of the inner clip"},
        {70, 25, black, "right of the outer clip"}, {50, 75, black, "above the inner clip"},
        {30, 90, blue, "the second inner clip"},    {70, 90, black, "the second inner clip, cut by the outer"},
        {30, 70, black, "below the second inner"},  {95, 5, green, "after the last pop"},
    };
    // Scale is 1 here, so turning y up into a row is 99 - y: the probe at y 5 reads row 94. The
    // probes keep clear of the edges, which allows an exact comparison.
    for (const Probe& p : probes)
        EXPECT_EQ(rendertest::pixelAt(img, p.x, 99 - p.y), p.want) << p.what << " (" << p.x << ", " << p.y << ")";
}

TEST(EngineRenderSoftware, RenderTextureHoldsTheSceneBottomRowFirstAndSavesUpright) {
    auto renderer = createSoftwareRenderer(40, 20);
    renderer->setViewport(Rect(0, 0, 40, 20), 40, 20);
    // The render texture's begin, end and save calls are given no renderer, so the shared director
    // is told which one is in use before any of them runs.
    Director::shared().setRenderer(renderer.get());
    {
        // The strip covers x 10 to 30 and y 0 to 5. The Ptrs in this block are let go at its end,
        // while the renderer is still alive and set.
        Ptr<Texture> red = Texture::createWithImage(rendertest::solidImage(20, 5, Color4B(255, 0, 0, 255)), "red");
        Ptr<Sprite> strip = Sprite::createWithTexture(red.get());
        strip->setAnchorPoint(Vec2(0, 0));
        strip->setPosition(10, 0);  // along the bottom of the scene
        Ptr<RenderTexture> rt = RenderTexture::create(40, 20);
        ASSERT_TRUE(rt->getTexture()->isRenderTarget());
        EXPECT_TRUE(rt->getSprite()->isFlipY());
        rt->begin();
        rt->visitNode(strip.get());
        rt->end();

        // Raw rows start at the bottom of the scene, so the strip is in rows 0 to 4; readImage
        // turns them over, which puts it in rows 15 to 19. Raw row 2 and upright row 17 are the
        // same place.
        Image raw = renderer->readTexture(rt->getTexture()->handleFor(*renderer));
        ASSERT_EQ(raw.width, 40);
        EXPECT_EQ(rendertest::pixelAt(raw, 20, 2), Color4B(255, 0, 0, 255));  // bottom row first
        EXPECT_EQ(rendertest::pixelAt(raw, 20, 17).a, 0);
        Image upright = rt->readImage();
        EXPECT_EQ(rendertest::pixelAt(upright, 20, 17), Color4B(255, 0, 0, 255));
        EXPECT_EQ(rendertest::pixelAt(upright, 20, 2).a, 0);
        EXPECT_EQ(rendertest::pixelAt(upright, 5, 17).a, 0);

        // Saved upright, and the file reads back as the same picture.
        rendertest::AssetFolder folder;
        const std::string file = (folder.path() / "snapshot.png").string();
        ASSERT_TRUE(rt->saveToFile(file));
        auto bytes = readWholeFile(file);
        // Must stop the test on failure, as bytes is dereferenced next.
        ASSERT_TRUE(bytes);
        Image saved = decodeImage(*bytes, "snapshot.png");
        ASSERT_EQ(saved.width, 40);
        ASSERT_EQ(saved.height, 20);
        // PNG is lossless, so the pixels can be compared exactly.
        EXPECT_EQ(saved.pixels, upright.pixels);

        // The render texture's own sprite shows it the right way up on screen.
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        // The middle of the 40 x 20 output, so the picture covers it exactly and rows can be
        // compared with those of the upright image.
        rt->setPosition(20, 10);
        rt->visit(*renderer, Affine::identity(), 255);
        renderer->endFrame();
        Image screen = renderer->readPixels();
        EXPECT_EQ(rendertest::pixelAt(screen, 20, 17), Color4B(255, 0, 0, 255));
        EXPECT_EQ(rendertest::pixelAt(screen, 20, 2), Color4B(0, 0, 0, 255));
    }
    // The director was given a raw pointer, so it is cleared before the renderer goes out of
    // scope.
    Director::shared().setRenderer(nullptr);
}

TEST(EngineRenderSoftware, TexturesSurviveTheirRendererGoingAway) {
    Ptr<Texture> t = Texture::createWithImage(rendertest::solidImage(4, 4, Color4B(0, 255, 0, 255)), "t");
    // Each round has its own renderer, destroyed at the end of the round, while the texture lives
    // on. The second round passes only if the texture is set up anew for the new renderer.
    for (int round = 0; round < 2; ++round) {
        auto renderer = createSoftwareRenderer(8, 8);
        renderer->setViewport(Rect(0, 0, 8, 8), 8, 8);
        Ptr<Sprite> s = Sprite::createWithTexture(t.get());
        s->setAnchorPoint(Vec2(0, 0));
        s->setScale(2);
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        s->visit(*renderer, Affine::identity(), 255);
        renderer->endFrame();
        EXPECT_EQ(rendertest::pixelAt(renderer->readPixels(), 4, 4), Color4B(0, 255, 0, 255)) << "round " << round;
    }
    // Both renderers are gone by now, so the texture must not still point at one.
    EXPECT_EQ(t->boundRenderer(), nullptr);
}

TEST(EngineRenderSoftware, ViewportMapsTheVisibleDesignRectOntoThePixels) {
    struct Case {
        Rect visible;
        int pixW, pixH;
        Rect filled;         // design rect drawn
        int x0, y0, x1, y1;  // expected pixel box (inclusive, rows from the top)
    } cases[] = {
        {Rect(0, 0, 100, 100), 100, 100, Rect(0, 0, 50, 25), 0, 75, 49, 99},       // y up: bottom-left quarter
        {Rect(0, 0, 100, 100), 200, 200, Rect(50, 50, 50, 50), 100, 0, 199, 99},   // scale 2: top-right
        {Rect(-10, 20, 100, 100), 100, 100, Rect(-10, 20, 10, 10), 0, 90, 9, 99},  // origin moves with the visible rect
        {Rect(0, 0, 100, 100), 100, 200, Rect(0, 0, 100, 100), 0, 50, 99, 149},    // letterboxed: centred
    };
    // Draws one white box per case and measures the box of bright pixels that comes out. In the
    // letterboxed case the scale is the smaller of 1 and 2, and the 100 rows left over are split
    // into 50 above and 50 below.
    for (const Case& c : cases) {
        auto renderer = createSoftwareRenderer(c.pixW, c.pixH);
        renderer->setViewport(c.visible, c.pixW, c.pixH);
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        const Rect& f = c.filled;
        const Vec2 corners[4] = {f.origin, Vec2(f.maxX(), f.minY()), Vec2(f.minX(), f.maxY()),
                                 Vec2(f.maxX(), f.maxY())};
        renderer->fillQuad(corners, Color4B(255, 255, 255, 255));
        renderer->endFrame();
        Image img = renderer->readPixels();
        // Starts inside out, so a picture with no bright pixel keeps minX at the width and maxX at
        // -1 and fails the checks.
        int minX = c.pixW, minY = c.pixH, maxX = -1, maxY = -1;
        for (int y = 0; y < c.pixH; ++y)
            for (int x = 0; x < c.pixW; ++x)
                if (rendertest::pixelAt(img, x, y).r > 128) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        EXPECT_EQ(minX, c.x0) << c.pixW << "x" << c.pixH;
        EXPECT_EQ(minY, c.y0) << c.pixW << "x" << c.pixH;
        EXPECT_EQ(maxX, c.x1) << c.pixW << "x" << c.pixH;
        EXPECT_EQ(maxY, c.y1) << c.pixW << "x" << c.pixH;
    }
}

TEST(EngineRenderSoftware, TurnedSpritesAreTintedBlendedAndClipped) {
    auto renderer = createSoftwareRenderer(100, 100);
    renderer->setViewport(Rect(0, 0, 100, 100), 100, 100);
    Ptr<Texture> white = Texture::createWithImage(rendertest::solidImage(4, 4, Color4B(255, 255, 255, 255)), "w");
    Ptr<Sprite> s = Sprite::createWithTexture(white.get());
    s->setPosition(50, 50);
    s->setScale(15);  // 60 x 60, turned 45 degrees: a diamond reaching 42 from the centre
    s->setRotation(45);
    s->setColor(Color3B(255, 128, 0));
    s->setOpacity(128);
    renderer->beginFrame(Color4B(0, 0, 200, 255));
    Rect clip(0, 0, 60, 100);  // the left 60 pixels only
    renderer->setClip(&clip);
    s->visit(*renderer, Affine::identity(), 255);
    renderer->setClip(nullptr);
    renderer->endFrame();
    Image img = renderer->readPixels();
    // Alpha 128/255 gives red 255 * 0.502 = 128, green 128 * 0.502 = 64 and blue 200 * 0.498 =
    // 100.
    const Color4B mixed(128, 64, 100, 255);  // half orange over blue
    EXPECT_LE(rendertest::channelDistance(rendertest::pixelAt(img, 50, 50), mixed), 3);
    EXPECT_LE(rendertest::channelDistance(rendertest::pixelAt(img, 20, 50), mixed), 3);
    // 20 right of the centre is still inside the diamond, so the clip is what hides it. The next
    // point is the other way round: inside the clip, but 35 + 35 = 70 from the centre along the
    // axes, past the diamond's 42.
    EXPECT_EQ(rendertest::pixelAt(img, 70, 50), Color4B(0, 0, 200, 255)) << "clipped away";
    EXPECT_EQ(rendertest::pixelAt(img, 15, 15), Color4B(0, 0, 200, 255)) << "outside the diamond";
    // 35 above the centre: an unturned square would end at 30, so this point also proves the
    // rotation.
    EXPECT_LE(rendertest::channelDistance(rendertest::pixelAt(img, 50, 15), mixed), 3) << "top tip";
}

TEST(EngineRenderSoftware, PictureCodecReportsBadInputOnce) {
    auto renderer = createNullRenderer();
    {
        // Each block has its own capture, so the count covers the messages of that block alone.
        // The file name must turn up in exactly one: silence fails as much as a repeated report.
        LogCapture capture;
        EXPECT_TRUE(decodeImage("definitely not a picture", "junk.png").empty());
        EXPECT_EQ(capture.count("junk.png"), 1);
    }
    {
        LogCapture capture;
        EXPECT_FALSE(writePng(rendertest::solidImage(2, 2, Color4B(1, 2, 3, 4)), "no-such-folder/deeper/x.png"));
        EXPECT_EQ(capture.count("no-such-folder/deeper/x.png"), 1);
        EXPECT_FALSE(writePng(Image(), "empty.png"));
    }
}
