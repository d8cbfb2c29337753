// Read first: how long the software renderer takes for one 480 x 800 frame of
// 300 sprites cut from one atlas (the size of a busy board screen). The target
// is 4 ms a frame for sprites drawn at their size. Two more cases scale or
// turn every sprite, which take the slower paths of the software rasterizer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/backends/Backends.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Eight cells of 64 pixels a side give the 512 pixel atlas and 64 frames. The 300 sprites cycle
// through those, so frames 0 to 43 are used five times and the rest four.
constexpr int kCells = 8, kCell = 64, kSprites = 300;

// A 512 x 512 atlas of 64 soft-edged discs, with the sheet that names them.
Texture* makeAtlas() {
    Image img;
    img.width = img.height = kCells * kCell;
    // Four bytes a pixel, 1,048,576 in all. The cast comes first so the product is worked out in
    // size_t.
    img.pixels.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // The offset from the middle of the pixel's own cell, from -32 to 31. For x = 100, 100
            // % 64 is 36 and cx is 4.
            const int cx = x % kCell - kCell / 2, cy = y % kCell - kCell / 2;
            // Cells count row by row: the pixel (130, 70) lies in column 2 of row 1, which is cell
            // 10. The sheet below must number its frames the same way.
            const int cell = (y / kCell) * kCells + x / kCell;
            uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
            // The cell number is at most 63, so the three colours stay within a byte: red ends at
            // 229, green at 74 and blue at 183.
            p[0] = static_cast<uint8_t>(40 + cell * 3);
            p[1] = static_cast<uint8_t>(200 - cell * 2);
            p[2] = static_cast<uint8_t>(120 + cell);
            // Alpha is either 255 or 0, split at a squared distance of 784. The offset (27, 7)
            // gives 778 and is inside; (28, 0) gives 784 and is outside.
            p[3] = cx * cx + cy * cy < 28 * 28 ? 255 : 0;
        }
    Texture* t = Texture::createWithImage(std::move(img), "bench atlas");
    std::string plist = "<plist><dict><key>frames</key><dict>";
    for (int i = 0; i < kCells * kCells; ++i) {
        // Frame 10 gets the corner (128, 64), the same place as cell 10 in the pixels.
        const int x = (i % kCells) * kCell, y = (i / kCells) * kCell;
        plist += "<key>f" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" + std::to_string(x) + "," +
                 std::to_string(y) +
                 "},{64,64}}</string><key>offset</key><string>{0,0}</string>"
                 "<key>rotated</key><false/><key>sourceSize</key><string>{64,64}</string></dict>";
    }
    plist += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
    SpriteFrameCache::shared().addSpriteFramesWithData(plist, t, "bench.plist");
    return t;
}

enum class Look { Plain, Scaled, Turned };

// The body shared by the three benchmarks. Building the atlas and the scene stays outside the
// timed loop, so only beginFrame, visit and endFrame are measured.
void renderFrames(benchmark::State& state, Look look) {
    auto renderer = createSoftwareRenderer(480, 800);
    renderer->setViewport(Rect(0, 0, 480, 800), 480, 800);
    Ptr<Texture> atlas = makeAtlas();
    Ptr<Node> root = Node::create();
    // A fixed seed gives each case the same scene on every run. The scaled and turned cases draw a
    // third number per sprite, so they share positions with each other but differ from the plain
    // case after the first sprite.
    srand48(7);
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName("f" + std::to_string(i % (kCells * kCells)) + ".png");
        s->setPosition(static_cast<float>(drand48() * 480), static_cast<float>(drand48() * 800));
        if (look == Look::Turned) s->setRotation(static_cast<float>(drand48() * 360));
        // Scales run from 0.8 up to just under 1.3.
        if (look == Look::Scaled) s->setScale(0.8f + static_cast<float>(drand48()) * 0.5f);
        root->addChild(s);
    }
    // Empties the pool before timing starts. The atlas and the root are held by their Ptr, and the
    // sprites by the root.
    AutoreleasePool::shared().drain();
    for (auto _ : state) {
        renderer->beginFrame(Color4B(20, 30, 60, 255));
        root->visit(*renderer, Affine::identity(), 255);
        renderer->endFrame();
    }
    state.counters["quads"] = renderer->quadsThisFrame();
    // The scene goes first, then the cached frames, then whatever the pool still holds. The next
    // case calls makeAtlas again and registers the same frame names for a new texture.
    root = nullptr;
    SpriteFrameCache::shared().removeSpriteFrames();
    AutoreleasePool::shared().drain();
}

void BM_SoftwareFrame300AtlasSprites(benchmark::State& state) { renderFrames(state, Look::Plain); }
void BM_SoftwareFrame300ScaledAtlasSprites(benchmark::State& state) { renderFrames(state, Look::Scaled); }
void BM_SoftwareFrame300TurnedAtlasSprites(benchmark::State& state) { renderFrames(state, Look::Turned); }

}  // namespace

BENCHMARK(BM_SoftwareFrame300AtlasSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrame300ScaledAtlasSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrame300TurnedAtlasSprites)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
