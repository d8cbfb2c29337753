// Read first: the software renderer's turned-sprite path never writes outside
// its clip rectangle, whatever the quad, and fills what it covers.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/backends/software/CanvasRasterizer.h"

using namespace engine;

// Draws 400 random turned rectangles through random clip rectangles and checks each pixel of the
// canvas after each one. Outside the clip a pixel must still hold the guard value; well inside the
// quad it must be white. A second test hands over a quad that is not a parallelogram and expects a
// refusal with nothing drawn.
TEST(EngineRenderCanvasRasterizer, RandomQuadsStayInsideTheClip) {
    constexpr int W = 64, H = 48, kGuard = 0x12345678;
    std::vector<uint32_t> texture(16 * 16, 0xFFFFFFFFu);
    TexelView texels{texture.data(), 16, 16};
    // The fixed seed repeats the same rounds on each run, so a round number in a failure message
    // can be found again.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> coord(-40, 110), unit(0, 1), angle(0, 6.2831853f);
    for (int round = 0; round < 400; ++round) {
        std::vector<uint32_t> canvasPixels(W * H, kGuard);
        CanvasView canvas;
        canvas.pixels = canvasPixels.data();
        canvas.width = W;
        canvas.height = H;
        canvas.pitch = W;
        canvas.clipX0 = static_cast<int>(unit(rng) * 20);
        canvas.clipY0 = static_cast<int>(unit(rng) * 20);
        // The upper edges are exclusive and never lie below the lower ones, but they can be equal,
        // so empty clips are tried too.
        canvas.clipX1 = canvas.clipX0 + static_cast<int>(unit(rng) * (W - canvas.clipX0));
        canvas.clipY1 = canvas.clipY0 + static_cast<int>(unit(rng) * (H - canvas.clipY0));
        // A turned, scaled rectangle somewhere around the canvas.
        const Vec2 centre(coord(rng), coord(rng));
        // The added 0.1 keeps both sides above zero; they are divisors further down.
        const float a = angle(rng), w = unit(rng) * 60 + 0.1f, h = unit(rng) * 60 + 0.1f;
        // The two edge vectors are perpendicular, with lengths w and h.
        const Vec2 ex(std::cos(a) * w, std::sin(a) * w), ey(-std::sin(a) * h, std::cos(a) * h);
        const Vec2 p0 = centre - ex * 0.5f - ey * 0.5f;
        const Vec2 pos[4] = {p0, p0 + ex, p0 + ey, p0 + ex + ey};
        const Vec2 uv[4] = {Vec2(0, 1), Vec2(1, 1), Vec2(0, 0), Vec2(1, 0)};
        ASSERT_TRUE(rasterizeParallelogram(canvas, texels, pos, uv, Color4B(255, 255, 255, 255), false));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool inClip = x >= canvas.clipX0 && x < canvas.clipX1 && y >= canvas.clipY0 && y < canvas.clipY1;
                const uint32_t p = canvasPixels[y * W + x];
                if (!inClip) {
                    ASSERT_EQ(p, static_cast<uint32_t>(kGuard))
                        << "round " << round << " wrote outside at " << x << "," << y;
                    continue;
                }
                // Pixel centres well inside the quad are painted white.
                const Vec2 c(x + 0.5f - p0.x, y + 0.5f - p0.y);
                // Projecting the pixel centre on each edge and dividing by the squared length
                // gives its place along that edge, from 0 to 1 inside the quad.
                const float s = (c.x * ex.x + c.y * ex.y) / (w * w), t = (c.x * ey.x + c.y * ey.y) / (h * h);
                // A margin of 1.5 pixels leaves out edge pixels, where rounding decides. With w =
                // 30 it is 0.05; at w = 3 or less no pixel qualifies.
                const float marginS = 1.5f / w, marginT = 1.5f / h;
                if (s > marginS && s < 1 - marginS && t > marginT && t < 1 - marginT) {
                    ASSERT_EQ(p, 0xFFFFFFFFu) << "round " << round << " missed " << x << "," << y;
                }
            }
    }
}

TEST(EngineRenderCanvasRasterizer, LeavesQuadsThatAreNotParallelogramsToTheCaller) {
    std::vector<uint32_t> canvasPixels(16 * 16, 0), texture(4, 0xFFFFFFFFu);
    CanvasView canvas{canvasPixels.data(), 16, 16, 16, 0, 0, 16, 16};
    TexelView texels{texture.data(), 2, 2};
    const Vec2 uv[4] = {Vec2(0, 1), Vec2(1, 1), Vec2(0, 0), Vec2(1, 0)};
    // A parallelogram would need its fourth corner at p1 + p2 - p0 = (11, 13); this one has (14,
    // 14).
    const Vec2 kite[4] = {Vec2(2, 2), Vec2(10, 3), Vec2(3, 12), Vec2(14, 14)};
    EXPECT_FALSE(rasterizeParallelogram(canvas, texels, kite, uv, Color4B(255, 255, 255, 255), false));
    for (uint32_t p : canvasPixels) EXPECT_EQ(p, 0u);
}
