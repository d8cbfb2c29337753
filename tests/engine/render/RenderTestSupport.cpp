// Read first: helpers for the picture tests (see RenderTestSupport.h).
#include "RenderTestSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "engine/backends/Backends.h"
#include "engine/core/Assets.h"

namespace rendertest {

AssetFolder::AssetFolder() {
    static std::atomic<int> counter{0};
    _path = std::filesystem::temp_directory_path() /
            ("ff_render_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
    engine::Assets::shared().clearSearchPaths();
    engine::Assets::shared().addSearchPath(_path.string());
}

AssetFolder::~AssetFolder() {
    engine::Assets::shared().clearSearchPaths();
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

void AssetFolder::writeText(const std::string& rel, const std::string& text) const {
    std::filesystem::path p = _path / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

void AssetFolder::writePicture(const std::string& rel, const engine::Image& image) const {
    std::filesystem::path p = _path / rel;
    std::filesystem::create_directories(p.parent_path());
    engine::writePng(image, p.string());
}

engine::Image solidImage(int w, int h, engine::Color4B c) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        img.pixels[i * 4 + 0] = c.r;
        img.pixels[i * 4 + 1] = c.g;
        img.pixels[i * 4 + 2] = c.b;
        img.pixels[i * 4 + 3] = c.a;
    }
    return img;
}

engine::Color4B pixelAt(const engine::Image& img, int x, int y) {
    const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void setPixel(engine::Image& img, int x, int y, engine::Color4B c) {
    uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

int channelDistance(engine::Color4B a, engine::Color4B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

}  // namespace rendertest

#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"

namespace {
// Objects made by create() wait in the autorelease pool until a frame ends;
// tests have no frames, so the pool is drained after every test. The picture
// decoder and text rasterizer are installed once, as the bootstrap does for
// every host (the null renderer does not bring them).
class DrainPoolAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { engine::AutoreleasePool::shared().drain(); }
};
const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
    engine::installSdlServices();
    return true;
}();
}  // namespace
