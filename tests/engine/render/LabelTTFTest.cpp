// Read first: TTF labels wrap to their box and size themselves to their text.
#include <gtest/gtest.h>

#include "engine/backends/Backends.h"
#include "engine/nodes/LabelTTF.h"

using namespace engine;

TEST(EngineRenderLabelTTF, WrapsToTheBoxWidthAndAligns) {
    auto renderer = createNullRenderer();
    Ptr<LabelTTF> free = LabelTTF::create("Snow", "Arial", 20);
    // The text is drawn with a font of the host system, so the sizes below are loose bounds, not
    // exact numbers.
    ASSERT_TRUE(free->getTexture()) << "no system font found";
    EXPECT_GT(free->getContentSize().width, 20);
    EXPECT_GT(free->getContentSize().height, 10);
    EXPECT_EQ(free->getAnchorPoint(), Vec2(0.5f, 0.5f));

    Ptr<LabelTTF> boxed =
        LabelTTF::create("Snow falls on the frozen fruit", "Arial", 20, Size(100, 0), TextAlign::Left);
    EXPECT_GE(boxed->lines().size(), 3u);
    // With a box the content takes the box's width, not that of the longest wrapped line.
    EXPECT_EQ(boxed->getContentSize().width, 100);
    for (const std::string& line : boxed->lines()) EXPECT_FALSE(line.empty());

    // Left, centre and right put the same short line at different places in a wide box.
    int firstInk[3];
    TextAlign aligns[3] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
    for (int i = 0; i < 3; ++i) {
        Ptr<LabelTTF> l = LabelTTF::create("ab", "Arial", 20, Size(200, 40), aligns[i], VerticalAlign::Center);
        const Image& img = l->getTexture()->getImage();
        firstInk[i] = -1;
        // Scans column by column from the left until a pixel is more than half opaque; byte 3 of
        // each RGBA pixel is alpha. The inner break leaves only the column, and the outer
        // condition then ends the scan.
        for (int x = 0; x < img.width && firstInk[i] < 0; ++x)
            for (int y = 0; y < img.height; ++y)
                if (img.pixels[(y * img.width + x) * 4 + 3] > 128) {
                    firstInk[i] = x;
                    break;
                }
    }
    // In a box 200 wide, text of width w starts near 0, (200 - w) / 2 or 200 - w. For a w of 24
    // that is 0, 88 and 176.
    EXPECT_LT(firstInk[0], 10);
    EXPECT_GT(firstInk[1], 70);
    EXPECT_LT(firstInk[1], 100);
    EXPECT_GT(firstInk[2], 150);

    // Empty text leaves no texture at all, so callers must expect null here.
    boxed->setString("");
    EXPECT_EQ(boxed->getTexture(), nullptr);
}
