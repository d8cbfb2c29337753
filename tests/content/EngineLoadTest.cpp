// Read first: loads the generated content through the engine itself, as the game
// will: every picture decodes to pixels of the size its header promises, every
// atlas registers all its frames with their sizes, and the text font parses with
// every printable character.
#include <gtest/gtest.h>

#include "engine/backends/SdlServices.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/BitmapFontData.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/SpriteFrameCache.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::string kAssets = FF_ASSET_DIR;

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Listing {
    std::vector<std::string> files;
    std::vector<std::pair<std::string, std::string>> frames;  // atlas, frame name
};

Listing listing() {
    Listing l;
    std::ifstream in(kAssets + "/artgen_manifest.txt");
    std::string kind;
    while (in >> kind) {
        if (kind == "file") {
            std::string p;
            in >> p;
            l.files.push_back(p);
        } else {
            std::string a, n;
            in >> a >> n;
            l.frames.emplace_back(a, n);
        }
    }
    return l;
}

class ContentEngineLoad : public ::testing::Test {
protected:
    void SetUp() override {
        engine::installSdlServices();
        engine::Assets::shared().clearSearchPaths();
        engine::Assets::shared().addSearchPath(kAssets);
    }
    void TearDown() override {
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        engine::Assets::shared().clearSearchPaths();
    }
};

TEST_F(ContentEngineLoad, EveryPictureDecodes) {
    const Listing l = listing();
    ASSERT_FALSE(l.files.empty()) << "no manifest in " << kAssets;
    int pictures = 0;
    for (const std::string& rel : l.files) {
        const std::string ext = std::filesystem::path(rel).extension().string();
        if (ext != ".png" && ext != ".jpg") continue;
        const engine::Image img = engine::ImageCodec::decode(bytesOf(kAssets + "/" + rel), rel);
        EXPECT_FALSE(img.empty()) << rel << " does not decode";
        EXPECT_EQ(img.pixels.size(), size_t(img.width) * img.height * 4) << rel;
        ++pictures;
    }
    EXPECT_GT(pictures, 300);
}

TEST_F(ContentEngineLoad, EveryAtlasFrameIsRegistered) {
    const Listing l = listing();
    std::set<std::string> atlases;
    for (const auto& [atlas, name] : l.frames) atlases.insert(atlas);
    ASSERT_FALSE(atlases.empty());
    engine::LogCapture log;
    for (const std::string& a : atlases) engine::SpriteFrameCache::shared().addSpriteFramesWithFile(a);
    for (const auto& [atlas, name] : l.frames) {
        engine::SpriteFrame* f = engine::SpriteFrameCache::shared().getSpriteFrameByName(name);
        ASSERT_NE(f, nullptr) << atlas << ": " << name;
        EXPECT_GT(f->getOriginalSize().width, 0) << name;
        EXPECT_FALSE(f->isRotated()) << name;
    }
    // The board lays cells out by the width of these two frames.
    EXPECT_EQ(engine::SpriteFrameCache::shared().getSpriteFrameByName("fruit_1.png")->getOriginalSize().width, 56);
    EXPECT_EQ(engine::SpriteFrameCache::shared().getSpriteFrameByName("game_box_1.png")->getOriginalSize().width, 56);
    for (const std::string& line : log.lines()) ADD_FAILURE() << "loading the atlases logged: " << line;
}

TEST_F(ContentEngineLoad, TextFontParsesWithEveryPrintableCharacter) {
    const std::string fnt = bytesOf(kAssets + "/UI/TaskLayer/ddd.fnt");
    std::string error;
    const auto font = engine::parseBitmapFont(fnt.data(), fnt.size(), &error);
    ASSERT_TRUE(font.has_value()) << error;
    EXPECT_GT(font->lineHeight, 0);
    ASSERT_EQ(font->pages.count(0), 1u);
    EXPECT_EQ(font->pages.at(0), "ddd.png");
    for (uint32_t c = 32; c < 127; ++c) EXPECT_NE(font->glyph(c), nullptr) << "no glyph for " << char(c);
}

// The map stacks its four pages bottom to top (1, 2, 3, 4, then 1 again), so where a page's
// top edge meets the next page's bottom edge the trail must go on at the same place.
TEST_F(ContentEngineLoad, TheMapsTrailGoesOnWhereTwoPagesMeet) {
    auto page = [](int n) {
        const std::string rel = "UI/LevelUI/map_" + std::to_string(n) + ".jpg";
        return engine::ImageCodec::decode(bytesOf(kAssets + "/" + rel), rel);
    };
    // The middle of the run of the trail's colours nearest the page's middle, in one row of
    // pixels (the picture's rows count from the top).
    auto trailAt = [](const engine::Image& img, int row) {
        // The sand and the dashes along its middle.
        auto sand = [&](int x) {
            const uint8_t* p = &img.pixels[(static_cast<size_t>(row) * img.width + x) * 4];
            auto near = [p](int r, int g, int b) {
                return std::abs(p[0] - r) < 16 && std::abs(p[1] - g) < 16 && std::abs(p[2] - b) < 16;
            };
            return near(246, 230, 200) || near(216, 184, 136);
        };
        int best = -1;
        for (int x = 0; x < img.width; ++x)
            if (sand(x) && (best < 0 || std::abs(x - img.width / 2) < std::abs(best - img.width / 2))) best = x;
        if (best < 0) return -1.0;
        // The run goes on over gaps of a few pixels (a dash across the middle, its edges blended by the JPEG).
        auto sandWithin = [&](int from, int step) {
            for (int k = 1; k <= 7; ++k) {
                const int x = from + k * step;
                if (x < 0 || x >= img.width) return 0;
                if (sand(x)) return k;
            }
            return 0;
        };
        int lo = best, hi = best;
        while (int k = sandWithin(lo, -1)) lo -= k;
        while (int k = sandWithin(hi, +1)) hi += k;
        return (lo + hi) / 2.0;
    };
    for (int lower = 1; lower <= 4; ++lower) {
        const int upper = lower % 4 + 1;
        const engine::Image a = page(lower), b = page(upper);
        ASSERT_FALSE(a.empty() || b.empty());
        const double top = trailAt(a, 1), bottom = trailAt(b, b.height - 2);
        ASSERT_GE(top, 0) << "no trail at the top of map_" << lower;
        ASSERT_GE(bottom, 0) << "no trail at the bottom of map_" << upper;
        EXPECT_NEAR(top, bottom, 2.0) << "the trail jogs where map_" << lower << " meets map_" << upper;
    }
}

}  // namespace
