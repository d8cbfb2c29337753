// Read first: reading sprite-sheet property lists, and what a sprite makes of
// rotated and trimmed frames.
#include <gtest/gtest.h>

#include <cstring>

#include "RenderTestSupport.h"
#include "engine/backends/Backends.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

// A format 2 sheet whose three frames each isolate one case: plain, stored turned, and trimmed
// with an offset. Some tests parse the text directly, others write it to disk beside a 64 x 64
// picture or cut it in half. The first half still holds the whole plain.png entry, so a reader
// that kept whatever it had read before the cut would be caught.
const char* kSheetFormat2 = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>plain.png</key>
    <dict>
      <key>frame</key><string>{{2,4},{30,20}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{0,0},{30,20}}</string>
      <key>sourceSize</key><string>{30,20}</string>
    </dict>
    <key>turned.png</key>
    <dict>
      <key>frame</key><string>{{40,0},{16,8}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{16,8}</string>
    </dict>
    <key>trimmed.png</key>
    <dict>
      <key>frame</key><string>{{0,30},{10,12}}</string>
      <key>offset</key><string>{3,-2}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{20,20}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string>
    <key>size</key><string>{64,64}</string>
  </dict>
</dict>
</plist>
)";

// The same kind of data under the format 3 key names: textureRect, spriteOffset, textureRotated
// and spriteSourceSize. The numbers in the rectangle and the source size all differ, so swapped
// fields show up, and the empty aliases array is an extra entry that must not upset the reading.
const char* kSheetFormat3 = R"(<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>a.png</key><dict>
      <key>textureRect</key><string>{{1,2},{3,4}}</string>
      <key>spriteOffset</key><string>{0.5,-1}</string>
      <key>textureRotated</key><true/>
      <key>spriteSourceSize</key><string>{6,7}</string>
      <key>aliases</key><array/>
    </dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>3</integer>
  <key>textureFileName</key><string>three.png</string></dict>
</dict></plist>)";

// Returns a pointer into the sheet's own vector, so it is valid only while the sheet lives and its
// frames are left alone. An absent name gives null, which is why callers assert on the result
// before using it.
const SpriteSheetFrame* frameNamed(const SpriteSheet& s, const std::string& name) {
    for (const auto& f : s.frames)
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace

TEST(EngineRenderPlist, ReadsFormatTwoFramesWithRotationAndTrim) {
    std::string error;
    auto sheet = parseSpriteSheet(kSheetFormat2, std::strlen(kSheetFormat2), &error);
    // On failure the parser's own message is streamed out, which tells more than a bare null
    // sheet.
    ASSERT_TRUE(sheet) << error;
    EXPECT_EQ(sheet->textureFileName, "sheet.png");
    EXPECT_EQ(sheet->format, 2);
    ASSERT_EQ(sheet->frames.size(), 3u);

    const SpriteSheetFrame* plain = frameNamed(*sheet, "plain.png");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->rect.origin, Vec2(2, 4));
    EXPECT_EQ(plain->rect.size, Size(30, 20));
    EXPECT_FALSE(plain->rotated);

    const SpriteSheetFrame* turned = frameNamed(*sheet, "turned.png");
    ASSERT_TRUE(turned);
    EXPECT_TRUE(turned->rotated);
    // The rectangle keeps the size as the file writes it, that of the upright picture, even though
    // the frame is stored turned. Swapping the sides to 8 x 16 texels is left to the sprite, as
    // the geometry test further down checks.
    EXPECT_EQ(turned->rect.size, Size(16, 8));
    EXPECT_EQ(turned->originalSize, Size(16, 8));

    const SpriteSheetFrame* trimmed = frameNamed(*sheet, "trimmed.png");
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->offset, Vec2(3, -2));
    EXPECT_EQ(trimmed->originalSize, Size(20, 20));
}

TEST(EngineRenderPlist, ReadsFormatThreeKeys) {
    std::string error;
    auto sheet = parseSpriteSheet(kSheetFormat3, std::strlen(kSheetFormat3), &error);
    ASSERT_TRUE(sheet) << error;
    ASSERT_EQ(sheet->frames.size(), 1u);
    const auto& f = sheet->frames[0];
    EXPECT_EQ(f.rect.origin, Vec2(1, 2));
    EXPECT_EQ(f.rect.size, Size(3, 4));
    EXPECT_TRUE(f.rotated);
    EXPECT_EQ(f.offset, Vec2(0.5f, -1));
    EXPECT_EQ(f.originalSize, Size(6, 7));
    EXPECT_EQ(sheet->textureFileName, "three.png");
}

// The whole text must match, with nothing missing or left over. Spaces between the parts are fine
// and exponents count, so 3e1 reads as 30. Refused are a wrong number of values, a missing or
// surplus brace, letters, nan and the empty text. 1e30 is refused too although it would fit in a
// float, so the parser also limits magnitude.
TEST(EngineRenderPlist, PointAndRectStrings) {
    struct Case {
        const char* text;
        bool ok;
        Rect rect;
    } cases[] = {
        {"{{1,2},{3,4}}", true, Rect(1, 2, 3, 4)},
        {" { { 1 , 2 } , { 3 , 4 } } ", true, Rect(1, 2, 3, 4)},
        {"{{-1.5,2},{3e1,4}}", true, Rect(-1.5f, 2, 30, 4)},
        {"{{1,2},{3}}", false, {}},
        {"{{1,2},{3,4,5}}", false, {}},
        {"{{1,2},{3,4}", false, {}},
        {"1,2,3,4", false, {}},
        {"{{a,2},{3,4}}", false, {}},
        {"{{1,2},{3,4}}}", false, {}},
        {"{{1e30,2},{3,4}}", false, {}},
        {"{{nan,2},{3,4}}", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        Rect r;
        EXPECT_EQ(parsePlistRect(c.text, &r), c.ok) << c.text;
        // The rectangle is compared only after a successful parse; what a refused text leaves in
        // it is not part of the contract tested here.
        if (c.ok) {
            EXPECT_EQ(r.origin, c.rect.origin) << c.text;
            EXPECT_EQ(r.size, c.rect.size) << c.text;
        }
    }
    Vec2 p;
    EXPECT_TRUE(parsePlistPoint("{3,-4}", &p));
    EXPECT_EQ(p, Vec2(3, -4));
    EXPECT_FALSE(parsePlistPoint("{3}", &p));
}

TEST(EngineRenderPlist, GarbageAndTruncatedSheetsLogOneLineAndAddNoFrames) {
    std::string full = kSheetFormat2;
    // The inputs are std::string rather than C strings because one of them carries 200 zero bytes,
    // which would end a C string early.
    const std::string inputs[] = {
        "",
        "this is not xml at all",
        full.substr(0, full.size() / 2),                           // truncated mid-file
        "<plist><array><string>x</string></array></plist>",        // wrong top level
        "<plist><dict><key>metadata</key><dict/></dict></plist>",  // no frames
        "<plist><dict><key>frames</key></dict></plist>",           // key without value
        "<plist><dict><key>frames</key><dict><key>a</key><dict><key>frame</key><integer>x</integer></dict></dict></"
        "dict></plist>",
        std::string("<plist>") + std::string(200, '\0') + "</plist>",
        "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key><integer>9</integer></dict></"
        "dict></plist>",
    };
    for (const std::string& input : inputs) {
        // The frame cache is shared by the whole process, so it is emptied for each input;
        // otherwise frames from an earlier test would spoil the count of zero below.
        SpriteFrameCache::shared().removeSpriteFrames();
        // A new capture for each input keeps the expected count at one line per sheet instead of a
        // running total.
        LogCapture capture;
        // No texture is passed, and the last argument is the name under which the complaint is
        // looked for in the log.
        int added = SpriteFrameCache::shared().addSpriteFramesWithData(input, nullptr, "bad.plist");
        EXPECT_EQ(added, 0) << input;
        EXPECT_EQ(SpriteFrameCache::shared().frameCount(), 0) << input;
        EXPECT_EQ(capture.count("bad.plist"), 1) << input;
    }
}

TEST(EngineRenderPlist, UnreadableFrameIsSkippedOthersKept) {
    // Two frames are unusable in different ways: bad.png has a negative width, and worse.png has a
    // string where a dictionary belongs. Neither may cost good.png its place.
    const char* sheet = R"(<plist><dict><key>frames</key><dict>
      <key>good.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>
      <key>bad.png</key><dict><key>frame</key><string>{{0,0},{-4,4}}</string></dict>
      <key>worse.png</key><string>nothing</string>
    </dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)";
    SpriteFrameCache::shared().removeSpriteFrames();
    LogCapture capture;
    EXPECT_EQ(SpriteFrameCache::shared().addSpriteFramesWithData(sheet, nullptr, "mixed.plist"), 1);
    EXPECT_TRUE(SpriteFrameCache::shared().hasSpriteFrame("good.png"));
    EXPECT_FALSE(SpriteFrameCache::shared().hasSpriteFrame("bad.png"));
    // Two frames were dropped but one line is expected: the complaint is made per sheet, not per
    // frame.
    EXPECT_EQ(capture.count("mixed.plist"), 1);
    SpriteFrameCache::shared().removeSpriteFrames();
}

TEST(EngineRenderPlist, SheetFileLoadsItsPictureAndFramesDrawFromIt) {
    auto renderer = createNullRenderer();
    rendertest::AssetFolder folder;
    folder.writeText("UI/sheet.plist", kSheetFormat2);
    // The sheet's metadata says only "sheet.png", so the picture has to be looked for in the
    // folder of the plist, here UI.
    folder.writePicture("UI/sheet.png", rendertest::solidImage(64, 64, Color4B(10, 20, 30, 255)));
    // Both caches are emptied so that the frame and its picture must come from the files just
    // written, not from what another test left behind.
    TextureCache::shared().removeAllTextures();
    SpriteFrameCache::shared().removeSpriteFrames();
    LogCapture capture;
    SpriteFrameCache::shared().addSpriteFramesWithFile("UI/sheet.plist");
    // Checked before the lookup of nope.png, so a clean load is proved silent and the later line
    // can only come from that lookup.
    EXPECT_TRUE(capture.lines().empty());
    SpriteFrame* f = SpriteFrameCache::shared().getSpriteFrameByName("plain.png");
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->getTexture());
    EXPECT_FALSE(f->getTexture()->isPlaceholder());
    EXPECT_EQ(f->getTexture()->getPixelsWide(), 64);
    // Comparing pointers shows that the frame shares the cached texture, filed under the path with
    // its folder, rather than holding a second copy.
    EXPECT_EQ(f->getTexture(), TextureCache::shared().textureForKey("UI/sheet.png"));

    EXPECT_EQ(SpriteFrameCache::shared().getSpriteFrameByName("nope.png"), nullptr);
    EXPECT_TRUE(capture.contains("nope.png"));
    SpriteFrameCache::shared().removeSpriteFrames();
    TextureCache::shared().removeAllTextures();
}

// Gives each geometry test a 64 x 64 texture, so an expected texture coordinate is simply a texel
// position divided by 64.
class EngineSpriteFrameGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        texture = Texture::createWithImage(rendertest::solidImage(64, 64, Color4B(255, 255, 255, 255)), "t");
        // The fixture takes its own reference, paired with the release in TearDown, so the texture
        // outlives the sprites and frames made in a test.
        texture->retain();
    }
    void TearDown() override { texture->release(); }
    Texture* texture = nullptr;
};

TEST_F(EngineSpriteFrameGeometry, RotatedFrameTurnsTextureCoordinatesBack) {
    // Stored turned: the 16 x 8 picture occupies 8 x 16 texels at (40, 0).
    Ptr<Sprite> s =
        Sprite::createWithSpriteFrame(SpriteFrame::create(texture, Rect(40, 0, 16, 8), true, Vec2(), Size(16, 8)));
    EXPECT_EQ(s->getContentSize(), Size(16, 8));
    // Corners run bottom-left, bottom-right, top-left, top-right. Positions grow upwards while
    // texture coordinates grow downwards from the top of the picture, so an upright frame has its
    // larger v at corners 0 and 1.
    Quad q;
    ASSERT_TRUE(s->localQuad(&q));
    EXPECT_EQ(q.pos[0], Vec2(0, 0));
    EXPECT_EQ(q.pos[3], Vec2(16, 8));
    // The sides are swapped for the stored area: its right edge is 40 + 8 = 48 and its bottom edge
    // 0 + 16 = 16. Using the upright 16 x 8 would reach to 56 and sample a neighbour.
    const float l = 40 / 64.f, r = 48 / 64.f, t = 0, b = 16 / 64.f;
    EXPECT_EQ(q.uv[0], Vec2(l, t));  // picture's bottom-left  -> stored top-left
    EXPECT_EQ(q.uv[1], Vec2(l, b));  // bottom-right -> bottom-left
    EXPECT_EQ(q.uv[2], Vec2(r, t));  // top-left     -> top-right
    EXPECT_EQ(q.uv[3], Vec2(r, b));  // top-right    -> bottom-right
}

TEST_F(EngineSpriteFrameGeometry, TrimmedFrameSitsAtItsOffsetInsideTheOriginalSize) {
    Ptr<Sprite> s = Sprite::createWithSpriteFrame(
        SpriteFrame::create(texture, Rect(0, 30, 10, 12), false, Vec2(3, -2), Size(20, 20)));
    EXPECT_EQ(s->getContentSize(), Size(20, 20));
    Quad q;
    ASSERT_TRUE(s->localQuad(&q));
    // Centred would be (5, 4); the offset moves it by (3, -2).
    EXPECT_EQ(q.pos[0], Vec2(8, 2));
    // The far corner is the near one plus the trimmed size: 8 + 10 = 18 and 2 + 12 = 14. The
    // sprite still reports 20 x 20, so layout does not notice the trimming.
    EXPECT_EQ(q.pos[3], Vec2(18, 14));
    EXPECT_EQ(q.uv[2], Vec2(0, 30 / 64.f));
    EXPECT_EQ(q.uv[1], Vec2(10 / 64.f, 42 / 64.f));

    s->setFlipX(true);
    ASSERT_TRUE(s->localQuad(&q));
    // The quad spanned 8 to 18, so its mirror image starts at 20 - 18 = 2. Mirroring about the
    // trimmed picture instead would leave it at 8.
    EXPECT_EQ(q.pos[0], Vec2(2, 2));  // mirrored inside the 20-wide box
    // The left corner now takes the u that the right corner had, so the picture itself is mirrored
    // along with its place.
    EXPECT_EQ(q.uv[0], Vec2(10 / 64.f, 42 / 64.f));
}

TEST_F(EngineSpriteFrameGeometry, TextureRectUsesTopLeftOrigin) {
    Ptr<Sprite> s = Sprite::createWithTexture(texture, Rect(0, 26, 64, 26));
    EXPECT_EQ(s->getContentSize(), Size(64, 26));
    Quad q;
    ASSERT_TRUE(s->localQuad(&q));
    // The rectangle's y counts down from the top edge, giving 26 and 26 + 26 = 52. Counted from
    // the bottom, the same rectangle would cover 12 to 38, so the two readings cannot be confused.
    EXPECT_FLOAT_EQ(q.uv[2].y, 26 / 64.f);
    EXPECT_FLOAT_EQ(q.uv[0].y, 52 / 64.f);
}

TEST_F(EngineSpriteFrameGeometry, FrameReachingOutsideItsPictureNeverSamplesBeyondIt) {
    // A broken sheet: the frame runs 36 texels past the right and bottom edges.
    for (bool rotated : {false, true}) {
        Ptr<Sprite> s = Sprite::createWithSpriteFrame(
            SpriteFrame::create(texture, Rect(50, 50, 50, 50), rotated, Vec2(), Size(50, 50)));
        Quad q;
        ASSERT_TRUE(s->localQuad(&q));
        for (const Vec2& uv : q.uv) {
            EXPECT_GE(uv.x, 0);
            EXPECT_LE(uv.x, 1);
            EXPECT_GE(uv.y, 0);
            EXPECT_LE(uv.y, 1);
        }
        // Only the sampling is held inside the picture; the content size stays what the sheet
        // declared, so the layout around the sprite does not shift.
        EXPECT_EQ(s->getContentSize(), Size(50, 50));
    }
}

TEST(EngineRenderPlist, FramesOfATruncatedSheetShowThePlaceholderAfterOneLine) {
    auto renderer = createNullRenderer();
    rendertest::AssetFolder folder;
    const std::string whole = kSheetFormat2;
    folder.writeText("UI/cut.plist", whole.substr(0, whole.size() / 2));
    // The picture is whole, so a placeholder can only be the result of the cut sheet.
    folder.writePicture("UI/cut.png", rendertest::solidImage(64, 64, Color4B(10, 20, 30, 255)));
    TextureCache::shared().removeAllTextures();
    SpriteFrameCache::shared().removeSpriteFrames();
    LogCapture capture;
    SpriteFrameCache::shared().addSpriteFramesWithFile("UI/cut.plist");
    for (int frame = 0; frame < 60; ++frame) {
        // plain.png stands complete before the cut, trimmed.png lies after it, and fruit_1.png is
        // in no part of the sheet. All three must end the same way, since a cut sheet contributes
        // no frames.
        for (const char* name : {"plain.png", "trimmed.png", "fruit_1.png"}) {
            Ptr<Sprite> s = Sprite::createWithSpriteFrameName(name);
            ASSERT_TRUE(s->getTexture()) << name;
            EXPECT_TRUE(s->getTexture()->isPlaceholder()) << name;
            EXPECT_EQ(s->getContentSize(), Size(32, 32)) << name;
        }
    }
    // The capture began before the load, so this one line covers the failed sheet and all 180
    // sprite requests. It has to name the sheet and mention the placeholder, and no missing name
    // gets a line of its own.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.count("UI/cut.plist"), 1);
    EXPECT_EQ(capture.count("placeholder"), 1);
    SpriteFrameCache::shared().removeSpriteFrames();
    TextureCache::shared().removeAllTextures();
}

TEST(EngineRenderPlist, AnUnknownFrameOfAWholeSheetIsLoggedOncePerName) {
    auto renderer = createNullRenderer();
    rendertest::AssetFolder folder;
    folder.writeText("UI/sheet.plist", kSheetFormat2);
    folder.writePicture("UI/sheet.png", rendertest::solidImage(64, 64, Color4B(10, 20, 30, 255)));
    // An earlier test in this file also asks for nope.png. The line is expected again here, so the
    // memory of names already reported must not survive clearing and reloading the frames.
    SpriteFrameCache::shared().removeSpriteFrames();
    SpriteFrameCache::shared().addSpriteFramesWithFile("UI/sheet.plist");
    LogCapture capture;
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_EQ(SpriteFrameCache::shared().getSpriteFrameByName("nope.png"), nullptr);
        EXPECT_EQ(SpriteFrameCache::shared().getSpriteFrameByName("other.png"), nullptr);
    }
    // Sixty failed lookups give two lines, one for each name. With a whole sheet loaded, a missing
    // name is a fault of its own, unlike after a cut sheet.
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.count("nope.png"), 1);
    SpriteFrameCache::shared().removeSpriteFrames();
    TextureCache::shared().removeAllTextures();
}
