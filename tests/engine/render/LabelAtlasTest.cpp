// Read first: character-map labels pick the right cell of a strip that has
// several rows, starting at the given character.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/backends/Backends.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/render/TextureCache.h"

using namespace engine;

TEST(EngineRenderLabelAtlas, GlyphsComeFromCellsCountedFromTheStartCharacter) {
    auto renderer = createNullRenderer();
    rendertest::AssetFolder folder;
    // 3 cells across, 4 rows of 10 x 20: cells 0..11 ('0'..';').
    folder.writePicture("UI/digits.png", rendertest::solidImage(30, 80, Color4B(255, 255, 255, 255)));
    TextureCache::shared().removeAllTextures();

    Ptr<LabelAtlas> label = LabelAtlas::create("0:5/", "UI/digits.png", 10, 20, '0');
    EXPECT_EQ(label->getContentSize(), Size(40, 20));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 0));
    const auto& q = label->glyphQuads();
    ASSERT_EQ(q.size(), 3u);  // '/' comes before '0' and has no cell

    struct Expect {
        float x;  // left edge in the label
        int cellX, cellY;
    } expect[] = {{0, 0, 0}, {10, 10, 60}, {20, 20, 20}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(q[i].pos[0].x, expect[i].x) << i;
        EXPECT_FLOAT_EQ(q[i].pos[3].x, expect[i].x + 10) << i;
        EXPECT_FLOAT_EQ(q[i].pos[3].y, 20) << i;
        EXPECT_FLOAT_EQ(q[i].uv[2].x, expect[i].cellX / 30.f) << i;  // top-left corner
        EXPECT_FLOAT_EQ(q[i].uv[2].y, expect[i].cellY / 80.f) << i;
        EXPECT_FLOAT_EQ(q[i].uv[1].x, (expect[i].cellX + 10) / 30.f) << i;  // bottom-right
        EXPECT_FLOAT_EQ(q[i].uv[1].y, (expect[i].cellY + 20) / 80.f) << i;
    }

    label->setString("12");
    EXPECT_EQ(label->getString(), "12");
    EXPECT_EQ(label->getContentSize(), Size(20, 20));
    ASSERT_EQ(label->glyphQuads().size(), 2u);
    EXPECT_FLOAT_EQ(label->glyphQuads()[1].uv[2].x, 20 / 30.f);
    TextureCache::shared().removeAllTextures();
}

TEST(EngineRenderLabelAtlas, TheSameTextAgainKeepsTheLabelAsTheTextMakesIt) {
    auto renderer = createNullRenderer();
    rendertest::AssetFolder folder;
    folder.writePicture("UI/digits.png", rendertest::solidImage(30, 80, Color4B(255, 255, 255, 255)));
    TextureCache::shared().removeAllTextures();

    // An empty text still gets its height; setting it again changes nothing.
    Ptr<LabelAtlas> label = LabelAtlas::create("", "UI/digits.png", 10, 20, '0');
    EXPECT_EQ(label->getContentSize(), Size(0, 20));
    label->setString("7");
    label->setString("7");
    EXPECT_EQ(label->getContentSize(), Size(10, 20));
    ASSERT_EQ(label->glyphQuads().size(), 1u);
    // A size set from outside is put back by the same text, as a new text would.
    label->setContentSize(Size(99, 99));
    label->setString("7");
    EXPECT_EQ(label->getContentSize(), Size(10, 20));
    EXPECT_EQ(label->glyphQuads().size(), 1u);
    TextureCache::shared().removeAllTextures();
}
