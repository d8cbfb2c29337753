// Read first: the .fnt reader and bitmap-font label layout (wrapping,
// alignment, kerning), on a small font written by the test.
#include <gtest/gtest.h>

#include <cstring>

#include "RenderTestSupport.h"
#include "engine/backends/Backends.h"
#include "engine/core/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/render/BitmapFontData.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

// 'A' is 10 wide and advances 12, 'B' 8 wide advancing 10, space advances 6;
// the pair "AB" is kerned by -2.
const char* kFont =
    "info face=\"Snow Sans\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 "
    "spacing=1,1\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"font.png\"\n"
    "chars count=3\n"
    "char id=65   x=0     y=0     width=10    height=12    xoffset=1     yoffset=2     xadvance=12    page=0  chnl=15\n"
    "char id=66   x=10    y=0     width=8     height=12    xoffset=0     yoffset=2     xadvance=10    page=0  chnl=15\n"
    "char id=32   x=0     y=0     width=0     height=0     xoffset=0     yoffset=0     xadvance=6     page=0  chnl=15\n"
    "kernings count=1\n"
    "kerning first=65  second=66  amount=-2\n";

// Gives each label test a null renderer and a private asset folder with test.fnt and its page
// picture side by side. The 64 x 64 picture matches scaleW and scaleH in kFont. Constructing the
// folder already makes it the only search path, so the relative names used in the tests resolve
// inside it.
class EngineBitmapFontLabel : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = createNullRenderer();
        folder.writeText("UI/TaskLayer/test.fnt", kFont);
        folder.writePicture("UI/TaskLayer/font.png", rendertest::solidImage(64, 64, Color4B(255, 255, 255, 255)));
        // Every test writes the same relative names into a fresh folder, so fonts and textures
        // cached under those names by an earlier test are dropped before the first label is made.
        LabelBMFont::purgeFontCache();
        TextureCache::shared().removeAllTextures();
    }
    void TearDown() override {
        // gtest destroys the members only after this call, so the caches are emptied while the
        // renderer still exists.
        LabelBMFont::purgeFontCache();
        TextureCache::shared().removeAllTextures();
    }
    std::unique_ptr<Renderer> renderer;
    rendertest::AssetFolder folder;
};

}  // namespace

TEST(EngineRenderFnt, ReadsInfoCommonPagesCharsAndKerning) {
    std::string error;
    auto font = parseBitmapFont(kFont, std::strlen(kFont), &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->face, "Snow Sans");
    EXPECT_EQ(font->lineHeight, 20);
    EXPECT_EQ(font->base, 16);
    EXPECT_EQ(font->pages.at(0), "font.png");
    ASSERT_EQ(font->glyphs.size(), 3u);
    const BitmapGlyph* a = font->glyph('A');
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width, 10);
    EXPECT_EQ(a->xOffset, 1);
    EXPECT_EQ(a->yOffset, 2);
    EXPECT_EQ(a->xAdvance, 12);
    EXPECT_EQ(font->kerningBetween('A', 'B'), -2);
    // Kerning belongs to an ordered pair: the font lists 65 before 66 only, and a pair it does not
    // list gives 0.
    EXPECT_EQ(font->kerningBetween('B', 'A'), 0);
}

// A text that yields no usable glyph must give a null font and a non-empty error. The bad char
// lines stand alone here; an unreadable one next to good ones is only skipped, as the next test
// shows.
TEST(EngineRenderFnt, RejectsWhatIsNotATextFont) {
    const std::string inputs[] = {
        "",
        "BMF\x03 binary",
        "hello world\nnothing here\n",
        "common lineHeight=20\n",                           // no glyphs
        "char id=x x=0 y=0 width=1 height=1\n",             // unreadable number
        "char id=65 x=-5 y=0 width=1 height=1\n",           // negative position
        "char id=65 x=0 y=0 width=99999999999 height=1\n",  // absurd size
        "char id=65 x=0 y=0 width=\"1\n",                   // unterminated quote
    };
    for (const std::string& in : inputs) {
        std::string error;
        EXPECT_FALSE(parseBitmapFont(in.data(), in.size(), &error)) << in;
        EXPECT_FALSE(error.empty()) << in;
    }
}

// "id=oops" is not a number and the kerning line has neither second nor amount. Both lines are
// dropped without failing the font, so glyphs 65 and 66 remain and the kerning table stays empty.
TEST(EngineRenderFnt, SkipsBadLinesKeepsGoodOnes) {
    const std::string in = "common lineHeight=10\nchar id=65 x=0 y=0 width=2 height=2 xadvance=3\nchar id=oops\n"
                           "kerning first=1\nchar id=66 x=2 y=0 width=2 height=2 xadvance=3\n";
    std::string error;
    auto font = parseBitmapFont(in.data(), in.size(), &error);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->glyphs.size(), 2u);
    EXPECT_TRUE(font->kerning.empty());
}

// Line widths are sums of advances and kerning: "AB" is 12 - 2 + 10 = 20, "AB AB" is 20 + 6 + 20 =
// 46 and the whole text is 72. So 40 holds one word per line, 50 and 60 hold two, 200 holds all
// three, and 0 means no wrapping.
TEST_F(EngineBitmapFontLabel, WrapsAtSpacesToTheWidth) {
    struct Case {
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {0, {"AB AB AB"}}, {40, {"AB", "AB", "AB"}}, {50, {"AB AB", "AB"}}, {60, {"AB AB", "AB"}}, {200, {"AB AB AB"}},
    };
    for (const Case& c : cases) {
        Ptr<LabelBMFont> l = LabelBMFont::create("AB AB AB", "UI/TaskLayer/test.fnt", c.width, TextAlign::Left);
        ASSERT_TRUE(l->hasFont());
        EXPECT_EQ(l->lines(), c.lines) << "width " << c.width;
        // Each line counts with the font's lineHeight of 20, not with the 12 of its glyphs.
        EXPECT_EQ(l->getContentSize().height, 20.0f * c.lines.size());
    }
}

TEST_F(EngineBitmapFontLabel, LongWordIsBrokenAndLineBreaksAreKept) {
    // A word without spaces is cut where the next glyph would pass the width: "AA" advances 24,
    // "AAA" would need 36, which is more than 30.
    Ptr<LabelBMFont> l = LabelBMFont::create("AAAAAAAA", "UI/TaskLayer/test.fnt", 30, TextAlign::Left);
    EXPECT_EQ(l->lines(), (std::vector<std::string>{"AA", "AA", "AA", "AA"}));
    // Width 0 turns wrapping off, so only the newlines split the next text. The empty line between
    // two newlines is kept and takes its full height: 4 * 20 = 80.
    l->setWidth(0);
    l->setString("A\nB\n\nA");
    EXPECT_EQ(l->lines(), (std::vector<std::string>{"A", "B", "", "A"}));
    EXPECT_EQ(l->getContentSize().height, 80);
}

// The label is as wide as its widest line, 46, not the 60 it wraps at, and shorter lines shift
// inside that. The second line leaves 46 - 20 = 26 free, so it starts at 0, 13 or 26; the xoffset
// of 'A' adds 1, which gives 1, 14 and 27.
TEST_F(EngineBitmapFontLabel, AlignsLinesInsideTheWidestAndAppliesKerning) {
    // Lines "AB AB" (46 wide) and "AB" (20 wide); the second line's first glyph.
    struct Case {
        TextAlign align;
        float firstGlyphX;
    } cases[] = {{TextAlign::Left, 1}, {TextAlign::Center, 14}, {TextAlign::Right, 27}};
    for (const Case& c : cases) {
        Ptr<LabelBMFont> l = LabelBMFont::create("AB AB AB", "UI/TaskLayer/test.fnt", 60, c.align);
        // Spaces advance the pen but get no quad: four letters on the first line, two on the
        // second, so index 4 is the second line's 'A'.
        ASSERT_EQ(l->glyphQuads().size(), 6u);
        EXPECT_EQ(l->getContentSize().width, 46);
        const Quad& secondLineA = l->glyphQuads()[4];
        EXPECT_FLOAT_EQ(secondLineA.pos[0].x, c.firstGlyphX);
        // Second line: top at 40 - 20, glyph 2 below the top and 12 high.
        EXPECT_FLOAT_EQ(secondLineA.pos[2].y, 18);
        // Corner 0 is the bottom left and corner 2 the top left, with y pointing up: 40 - 20 - 2 =
        // 18, less the glyph's height of 12, is 6.
        EXPECT_FLOAT_EQ(secondLineA.pos[0].y, 6);
        // B follows A at 12 - 2 (kerning).
        EXPECT_FLOAT_EQ(l->glyphQuads()[5].pos[0].x - secondLineA.pos[0].x, 10 - 1);
    }
}

// Two labels ask for the same absent file, and the second must not add another log line. create()
// still returns a label, one without font or quads.
TEST_F(EngineBitmapFontLabel, MissingFontLogsOnceAndGivesAnEmptyLabel) {
    LogCapture capture;
    Ptr<LabelBMFont> a = LabelBMFont::create("hi", "UI/none.fnt");
    Ptr<LabelBMFont> b = LabelBMFont::create("again", "UI/none.fnt");
    EXPECT_FALSE(a->hasFont());
    EXPECT_TRUE(a->glyphQuads().empty());
    EXPECT_EQ(capture.count("UI/none.fnt"), 1);
}

TEST(EngineRenderFnt, AByteOrderMarkAndGlyphsBeyondTheBasicPlaneAreRead) {
    // The mark stands directly before "info", so a reader that did not skip it would miss the face
    // and size. The added lines follow the kernings section while the counts in kFont still say 3
    // and 1, so those counts must not limit what is read.
    const std::string text =
        std::string("\xEF\xBB\xBF") + kFont +
        "char id=127876 x=20 y=0 width=14 height=14 xoffset=0 yoffset=0 xadvance=16 page=0 chnl=15\n"
        "kerning first=127876 second=65 amount=-3\n";
    std::string error;
    auto font = parseBitmapFont(text.data(), text.size(), &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->face, "Snow Sans");  // the info line after the mark
    EXPECT_EQ(font->size, 16);
    // 127876 is 0x1F384, above 0xFFFF, so glyph and kerning keys need more than 16 bits.
    const BitmapGlyph* tree = font->glyph(0x1F384);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->xAdvance, 16);
    EXPECT_EQ(font->kerningBetween(0x1F384, 'A'), -3);
    // 1114112 is 0x110000, one past the last code point 0x10FFFF. That line is dropped and the
    // three glyphs of kFont remain.
    const std::string beyond = std::string(kFont) + "char id=1114112 x=0 y=0 width=1 height=1 xadvance=1 page=0\n";
    font = parseBitmapFont(beyond.data(), beyond.size(), &error);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->glyphs.size(), 3u) << "past the last code point";
}

TEST_F(EngineBitmapFontLabel, AGlyphBeyondTheBasicPlaneIsLaidOut) {
    folder.writeText("UI/TaskLayer/tree.fnt", std::string(kFont) +
                                                  "char id=127876 x=20 y=0 width=14 height=14 xoffset=0 yoffset=0 "
                                                  "xadvance=16 page=0 chnl=15\n");
    // The four UTF-8 bytes after 'A' must become one code point to find glyph 127876 and give a
    // single second quad. The pair has no kerning, so the width is the plain sum of the advances,
    // 28.
    Ptr<LabelBMFont> l = LabelBMFont::create("A\xF0\x9F\x8E\x84", "UI/TaskLayer/tree.fnt");
    EXPECT_EQ(l->glyphQuads().size(), 2u);
    EXPECT_EQ(l->getContentSize().width, 12 + 16);
}

// nopage.fnt is written to UI while font.png lies in UI/TaskLayer, so the page is not found beside
// the font.
TEST_F(EngineBitmapFontLabel, GlyphsWhosePagePictureIsMissingShowTheChecker) {
    // One font whose page picture is not there, one whose glyphs name a page it does not list.
    folder.writeText("UI/nopage.fnt", kFont);
    std::string unlisted = kFont;
    // Each pass rewrites one char line, which then no longer matches, so the loop ends after the
    // third. The "page id=0" line does not match and stays the only listed page.
    for (size_t at; (at = unlisted.find("page=0  chnl")) != std::string::npos;) unlisted.replace(at, 6, "page=3");
    folder.writeText("UI/TaskLayer/unlisted.fnt", unlisted);
    for (const char* fnt : {"UI/nopage.fnt", "UI/TaskLayer/unlisted.fnt"}) {
        SCOPED_TRACE(fnt);
        LogCapture capture;
        auto canvas = createSoftwareRenderer(64, 32);
        canvas->setViewport(Rect(0, 0, 64, 32), 64, 32);
        Ptr<LabelBMFont> l = LabelBMFont::create("AB", fnt);
        ASSERT_EQ(l->glyphQuads().size(), 2u);
        l->setAnchorPoint(Vec2(0, 0));
        l->setPosition(4, 4);
        canvas->beginFrame(Color4B(0, 0, 200, 255));
        l->visit(*canvas, Affine::identity(), 255);
        canvas->endFrame();
        const Image img = canvas->readPixels();
        int magenta = 0, black = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                const Color4B c = rendertest::pixelAt(img, x, y);
                // The background (0, 0, 200) counts as neither colour: too little red for magenta,
                // too much blue for black. What is counted therefore comes from the label, whose
                // two glyphs cover 10 * 12 + 8 * 12 = 216 pixels.
                magenta += c.r > 200 && c.g < 60 && c.b > 200;
                black += c.r < 60 && c.g < 60 && c.b < 60;
            }
        EXPECT_GT(magenta, 30);
        EXPECT_GT(black, 30);
        // Both glyphs lack the same page, yet together they may cause one log line at most.
        EXPECT_LE(capture.lines().size(), 1u);
    }
}
