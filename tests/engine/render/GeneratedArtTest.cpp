// Read first: every sprite sheet, bitmap font and picture the art generator
// made must load through the engine's readers without a single complaint, and
// every frame must lie inside its picture. Skipped when the art was not built.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backends/Backends.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/TextureCache.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Walks the whole tree below root and returns paths relative to it, the form the asset search path
// resolves. ext includes the dot and must match exactly. Root has to exist, or the directory
// iterator throws; the fixture skips the test before that can happen.
std::vector<std::string> filesEndingWith(const fs::path& root, const std::string& ext) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(fs::relative(e.path(), root).string());
    // Directory order is unspecified; sorting makes the files load and fail in the same order on
    // each run.
    std::sort(out.begin(), out.end());
    return out;
}

// Points the engine at the generated art instead of a temporary folder. Search paths, textures,
// sprite frames and fonts are shared by the whole test program, so they are reset before each test
// and again after it.
class EngineGeneratedArt : public ::testing::Test {
protected:
    void SetUp() override {
        root = FF_ASSET_DIR;
        // The skip leaves SetUp at once and the test body does not run, but gtest still calls
        // TearDown. That works without a renderer, because TearDown touches only the shared
        // objects.
        if (!fs::is_directory(root / "UI")) GTEST_SKIP() << "art not generated";
        renderer = createNullRenderer();
        Assets::shared().clearSearchPaths();
        Assets::shared().addSearchPath(root.string());
        TextureCache::shared().removeAllTextures();
        SpriteFrameCache::shared().removeSpriteFrames();
        LabelBMFont::purgeFontCache();
    }
    void TearDown() override {
        Assets::shared().clearSearchPaths();
        TextureCache::shared().removeAllTextures();
        SpriteFrameCache::shared().removeSpriteFrames();
        LabelBMFont::purgeFontCache();
    }
    fs::path root;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace

TEST_F(EngineGeneratedArt, EverySheetLoadsAndItsFramesFitTheirPicture) {
    const auto sheets = filesEndingWith(root, ".plist");
    // Without this an empty list would let the loop below pass without having checked a thing.
    ASSERT_FALSE(sheets.empty());
    for (const std::string& rel : sheets) {
        // A new capture for each sheet ties a logged complaint to the file being loaded.
        LogCapture capture;
        auto bytes = Assets::shared().readFile(rel);
        ASSERT_TRUE(bytes) << rel;
        std::string error;
        // The sheet is read twice: parsed directly here for its raw frames and error text, then
        // loaded through the frame cache, which also brings in the texture. The loop below
        // compares the two.
        auto sheet = parseSpriteSheet(bytes->data(), bytes->size(), &error);
        ASSERT_TRUE(sheet) << rel << ": " << error;
        EXPECT_TRUE(error.empty()) << rel << ": " << error;
        EXPECT_FALSE(sheet->frames.empty()) << rel;
        SpriteFrameCache::shared().addSpriteFramesWithFile(rel);
        EXPECT_TRUE(capture.lines().empty()) << rel << ": " << (capture.lines().empty() ? "" : capture.lines()[0]);
        for (const auto& f : sheet->frames) {
            SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(f.name);
            ASSERT_TRUE(frame) << rel << " " << f.name;
            Texture* t = frame->getTexture();
            ASSERT_TRUE(t);
            EXPECT_FALSE(t->isPlaceholder()) << rel;
            // The rect keeps the upright size even when the frame is stored turned, so the sides
            // are swapped to get the area it takes up. A turned frame {{20,2},{11,8}} covers 8 x
            // 11 texels and ends at x = 28, y = 13. Touching the picture's edge is allowed.
            const float w = f.rotated ? f.rect.size.height : f.rect.size.width;
            const float h = f.rotated ? f.rect.size.width : f.rect.size.height;
            EXPECT_LE(f.rect.origin.x + w, t->getPixelsWide()) << rel << " " << f.name;
            EXPECT_LE(f.rect.origin.y + h, t->getPixelsHigh()) << rel << " " << f.name;
        }
    }
}

TEST_F(EngineGeneratedArt, EveryBitmapFontLoadsWithItsPage) {
    const auto fonts = filesEndingWith(root, ".fnt");
    ASSERT_FALSE(fonts.empty());
    for (const std::string& rel : fonts) {
        LogCapture capture;
        Ptr<LabelBMFont> label = LabelBMFont::create("Match three fruit!", rel, 200, TextAlign::Center);
        EXPECT_TRUE(label->hasFont()) << rel;
        EXPECT_FALSE(label->glyphQuads().empty()) << rel;
        // Quads alone do not prove that the page was found: a font without its page picture still
        // lays out its glyphs, as BitmapFontTest shows. The log is therefore checked as well.
        EXPECT_TRUE(capture.lines().empty()) << rel << ": " << (capture.lines().empty() ? "" : capture.lines()[0]);
    }
}

TEST_F(EngineGeneratedArt, EveryPictureDecodes) {
    const auto pictures = filesEndingWith(root, ".png");
    ASSERT_FALSE(pictures.empty());
    LogCapture capture;
    for (const std::string& rel : pictures) {
        Texture* t = TextureCache::shared().addImage(rel);
        // A picture that fails is told by the placeholder flag, not by a null pointer. The check
        // names the file, which the single log check after the loop cannot do.
        EXPECT_FALSE(t->isPlaceholder()) << rel;
    }
    EXPECT_TRUE(capture.lines().empty());
    TextureCache::shared().removeAllTextures();
}
