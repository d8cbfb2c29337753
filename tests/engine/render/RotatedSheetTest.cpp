// Read first: sprite sheets written by texture packers store some frames
// turned 90 degrees clockwise to pack tighter. A turned frame must draw exactly
// like the same picture stored upright, on every software path: the headless
// canvas and a window on SDL's software renderer. The sheet is a fixture in
// the packers' format-2 layout; its picture is drawn here, one colour per
// texel, so a mirrored or transposed frame cannot pass.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "RenderTestSupport.h"
#include "engine/backends/Backends.h"
#include "engine/core/Assets.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr int kW = 12, kH = 8;  // the frames' picture, shown upright

Color4B pictureAt(int x, int y) {
    return Color4B(static_cast<uint8_t>(20 * x + 10), static_cast<uint8_t>(30 * y + 10), 128, 255);
}

// The sheet's picture: the upright copy at (12, 2), the turned copy at (2, 2).
Image sheetPicture() {
    Image img = rendertest::solidImage(32, 16, Color4B(0, 0, 0, 0));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            rendertest::setPixel(img, 12 + x, 2 + y, pictureAt(x, y));
            rendertest::setPixel(img, 2 + (kH - 1 - y), 2 + x, pictureAt(x, y));  // turned clockwise
        }
    return img;
}

struct Path {
    const char* name;
    std::function<std::unique_ptr<Renderer>(int w, int h)> make;
};

}  // namespace

TEST(EngineRenderRotatedSheet, TurnedFramesDrawLikeUprightOnesOnEverySoftwarePath) {
    const auto plist = readWholeFile(FF_SOURCE_DIR "/tests/fixtures/sheets/rotated.plist");
    ASSERT_TRUE(plist);
    SDL_Surface* windowSurface = nullptr;
    SDL_Renderer* windowRenderer = nullptr;
    const Path paths[] = {
        {"headless canvas", [](int w, int h) { return createSoftwareRenderer(w, h); }},
        {"software window",
         [&](int w, int h) {
             windowSurface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
             windowRenderer = SDL_CreateSoftwareRenderer(windowSurface);
             return createSdlRenderer(windowRenderer);
         }},
    };
    for (const Path& path : paths) {
        for (float scale : {1.0f, 3.0f}) {
            SCOPED_TRACE(std::string(path.name) + " at scale " + std::to_string(scale));
            const int pixW = static_cast<int>(2 * kW * scale + 30), pixH = static_cast<int>(kH * scale + 20);
            std::unique_ptr<Renderer> renderer = path.make(pixW, pixH);
            renderer->setViewport(Rect(0, 0, static_cast<float>(pixW), static_cast<float>(pixH)), pixW, pixH);
            Ptr<Texture> texture = Texture::createWithImage(sheetPicture(), "rotated.png");
            SpriteFrameCache::shared().removeSpriteFrames();
            ASSERT_EQ(SpriteFrameCache::shared().addSpriteFramesWithData(*plist, texture.get(), "rotated.plist"), 2);
            ASSERT_TRUE(SpriteFrameCache::shared().getSpriteFrameByName("card_turned.png")->isRotated());

            Ptr<Sprite> turned = Sprite::createWithSpriteFrameName("card_turned.png");
            Ptr<Sprite> upright = Sprite::createWithSpriteFrameName("card_upright.png");
            ASSERT_EQ(turned->getContentSize(), Size(kW, kH));
            const Vec2 turnedAt(10, 10), uprightAt(20 + kW * scale, 10);  // bottom-left corners
            for (auto [sprite, at] : {std::pair{turned.get(), turnedAt}, std::pair{upright.get(), uprightAt}}) {
                sprite->setAnchorPoint(Vec2(0, 0));
                sprite->setScale(scale);
                sprite->setPosition(at);
            }
            renderer->beginFrame(Color4B(0, 0, 0, 255));
            turned->visit(*renderer, Affine::identity(), 255);
            upright->visit(*renderer, Affine::identity(), 255);
            renderer->endFrame();
            const Image img = renderer->readPixels();
            ASSERT_EQ(img.width, pixW);

            int worst = 0, wrong = 0;
            const int edge = static_cast<int>(scale);  // filtering blends in the sheet's clear gutter there
            for (int y = edge; y < kH * scale - edge; ++y)
                for (int x = edge; x < kW * scale - edge; ++x) {
                    // Pixel rows run down, design y up: row 0 of the picture is the top.
                    const int row = pixH - 10 - static_cast<int>(kH * scale) + y;
                    const Color4B a = rendertest::pixelAt(img, static_cast<int>(turnedAt.x) + x, row);
                    const Color4B b = rendertest::pixelAt(img, static_cast<int>(uprightAt.x) + x, row);
                    const int d = rendertest::channelDistance(a, b);
                    worst = std::max(worst, d);
                    wrong += d > 8;
                }
            EXPECT_EQ(wrong, 0) << "largest difference " << worst;
            // And the upright copy is the picture itself (its top-left and bottom-right texels).
            const int top = pixH - 10 - static_cast<int>(kH * scale);
            const int inner = static_cast<int>(scale) / 2;
            EXPECT_LE(
                rendertest::channelDistance(
                    rendertest::pixelAt(img, static_cast<int>(uprightAt.x) + inner, top + inner), pictureAt(0, 0)),
                8);
            EXPECT_LE(rendertest::channelDistance(
                          rendertest::pixelAt(img, static_cast<int>(uprightAt.x + kW * scale) - 1 - inner,
                                              top + static_cast<int>(kH * scale) - 1 - inner),
                          pictureAt(kW - 1, kH - 1)),
                      8);
            SpriteFrameCache::shared().removeSpriteFrames();
            renderer.reset();
            if (windowRenderer) SDL_DestroyRenderer(windowRenderer);
            if (windowSurface) SDL_FreeSurface(windowSurface);
            windowRenderer = nullptr;
            windowSurface = nullptr;
        }
    }
}

namespace {

// A sheet whose sides are no powers of two (so texture coordinates are not exact binary
// fractions; at 41 and 47 a single-precision 1 / size times size falls short of 1) holding
// an 11 x 8 picture turned at (20, 2), whose width and height differ in parity, and the
// same picture upright at (1, 1).
constexpr int kOddW = 11, kOddH = 8;

Image oddSheetPicture(int sheetW, int sheetH) {
    Image img = rendertest::solidImage(sheetW, sheetH, Color4B(0, 0, 0, 0));
    for (int y = 0; y < kOddH; ++y)
        for (int x = 0; x < kOddW; ++x) {
            rendertest::setPixel(img, 1 + x, 1 + y, pictureAt(x, y));
            rendertest::setPixel(img, 20 + (kOddH - 1 - y), 2 + x, pictureAt(x, y));  // turned clockwise
        }
    return img;
}

std::string oddFrame(const char* name, const char* rect, bool rotated) {
    return std::string("<key>") + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>{0,0}</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
           "<key>sourceColorRect</key><string>{{0,0},{11,8}}</string><key>sourceSize</key><string>{11,8}</string></"
           "dict>";
}

std::string oddSheetPlist(int sheetW, int sheetH) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" +
           oddFrame("odd_turned.png", "{{20,2},{11,8}}", true) + oddFrame("odd_upright.png", "{{1,1},{11,8}}", false) +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>size</key><string>{" +
           std::to_string(sheetW) + "," + std::to_string(sheetH) +
           "}</string>"
           "<key>textureFileName</key><string>odd.png</string></dict></dict></plist>";
}

}  // namespace

// Every texel of both frames lands on its own pixel, one to one, at whole-pixel places:
// neither a turned frame whose sides differ in parity nor an upright one near the sheet's
// corner is moved or stretched by a pixel.
TEST(EngineRenderRotatedSheet, FramesOfAnyParityAndPlaceLandTexelForPixelOnEverySoftwarePath) {
    SDL_Surface* windowSurface = nullptr;
    SDL_Renderer* windowRenderer = nullptr;
    const Path paths[] = {
        {"headless canvas", [](int w, int h) { return createSoftwareRenderer(w, h); }},
        {"software window",
         [&](int w, int h) {
             windowSurface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
             windowRenderer = SDL_CreateSoftwareRenderer(windowSurface);
             return createSdlRenderer(windowRenderer);
         }},
    };
    for (auto [sheetW, sheetH] : {std::pair{40, 30}, std::pair{47, 41}})
        for (const Path& path : paths) {
            SCOPED_TRACE(std::string(path.name) + " on a sheet of " + std::to_string(sheetW) + "x" +
                         std::to_string(sheetH));
            const std::string plist = oddSheetPlist(sheetW, sheetH);
            const int pixW = 60, pixH = 30;
            std::unique_ptr<Renderer> renderer = path.make(pixW, pixH);
            renderer->setViewport(Rect(0, 0, pixW, pixH), pixW, pixH);
            Ptr<Texture> texture = Texture::createWithImage(oddSheetPicture(sheetW, sheetH), "odd.png");
            SpriteFrameCache::shared().removeSpriteFrames();
            ASSERT_EQ(SpriteFrameCache::shared().addSpriteFramesWithData(plist, texture.get(), "odd.plist"), 2);
            for (const char* name : {"odd_turned.png", "odd_upright.png"}) {
                SCOPED_TRACE(name);
                Ptr<Sprite> sprite = Sprite::createWithSpriteFrameName(name);
                ASSERT_EQ(sprite->getContentSize(), Size(kOddW, kOddH));
                sprite->setAnchorPoint(Vec2(0, 0));
                sprite->setPosition(Vec2(10, 10));  // rows 12..19 of the picture, columns 10..20
                renderer->beginFrame(Color4B(0, 0, 0, 255));
                sprite->visit(*renderer, Affine::identity(), 255);
                renderer->endFrame();
                const Image img = renderer->readPixels();
                int wrong = 0, worst = 0;
                for (int y = 0; y < kOddH; ++y)
                    for (int x = 0; x < kOddW; ++x) {
                        const int d = rendertest::channelDistance(
                            rendertest::pixelAt(img, 10 + x, pixH - 10 - kOddH + y), pictureAt(x, y));
                        worst = std::max(worst, d);
                        wrong += d > 8;
                    }
                EXPECT_EQ(wrong, 0) << "largest difference " << worst;
                // Nothing of the frame spills past its rectangle.
                for (int x = 9; x <= 10 + kOddW; ++x) {
                    EXPECT_LE(rendertest::pixelAt(img, x, pixH - 10 - kOddH - 1).g, 8) << "above, column " << x;
                    EXPECT_LE(rendertest::pixelAt(img, x, pixH - 10).g, 8) << "below, column " << x;
                }
            }
            SpriteFrameCache::shared().removeSpriteFrames();
            renderer.reset();
            if (windowRenderer) SDL_DestroyRenderer(windowRenderer);
            if (windowSurface) SDL_FreeSurface(windowSurface);
            windowRenderer = nullptr;
            windowSurface = nullptr;
        }
}
