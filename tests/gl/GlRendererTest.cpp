// The GL renderer drawing into an offscreen OpenGL ES 2.0 context: the same pictures as
// the software renderer, quads of small pictures in one draw call, every texture loaded
// again into a new context, nothing drawn (and no crash) without a context, pages that
// stay few while pictures come and go, and bad input refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/backends/Backends.h"
#include "engine/backends/gl/GlRenderer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/render/Texture.h"
#include "platform/offscreen/OffscreenGl.h"

using namespace engine;

namespace {

// The context, the viewport and both renderers use this size, so one unit in the cases below is
// one pixel and a quad of 120 by 200 covers the whole frame.
constexpr int kW = 120, kH = 200;

// A picture with a different colour in each corner, a soft alpha ramp along x.
Image picture(int w, int h, uint8_t seed) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.pixels[(static_cast<size_t>(y) * w + x) * 4];
            // The seed changes only the red of the right half. The cast keeps the low eight bits,
            // so large seeds wrap: 255 gives 285, stored as 29.
            p[0] = static_cast<uint8_t>(x < w / 2 ? 230 : 30 + seed);
            p[1] = static_cast<uint8_t>(y < h / 2 ? 200 : 60);
            p[2] = static_cast<uint8_t>((x + y) % 2 ? 40 : 180);
            // Alpha falls from 255 in the first column to 95 in the last. The max keeps a picture
            // one pixel wide from dividing by zero.
            p[3] = static_cast<uint8_t>(255 - (x * 160) / std::max(1, w - 1));
        }
    return img;
}

Quad quadAt(float x, float y, float w, float h, Color4B color = Color4B(255, 255, 255, 255)) {
    Quad q;
    // Corners go row by row, not round the edge: both at y first, then both at y + h. The corner
    // arrays given to fillQuad follow the same order.
    q.pos[0] = Vec2(x, y), q.pos[1] = Vec2(x + w, y), q.pos[2] = Vec2(x, y + h), q.pos[3] = Vec2(x + w, y + h);
    // v runs against y, 1 at the low edge and 0 at the high one, which is what stands a picture
    // upright.
    q.uv[0] = Vec2(0, 1), q.uv[1] = Vec2(1, 1), q.uv[2] = Vec2(0, 0), q.uv[3] = Vec2(1, 0);
    q.color = color;
    return q;
}

// Mean absolute channel difference of two frames, alpha left out (the window's alpha is not shown).
double difference(const Image& a, const Image& b) {
    // An empty frame or a different size gives a value far above the limits used for matching
    // frames, so two empty frames never count as equal.
    if (a.width != b.width || a.height != b.height || a.empty()) return 1e9;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4)
        for (int k = 0; k < 3; ++k) sum += std::abs(int(a.pixels[i + k]) - int(b.pixels[i + k]));
    // The mean is over 3 x 120 x 200 = 72000 values for a full frame, so one channel of one pixel
    // off by 255 adds only about 0.0035. A small fault in one spot can stay under a limit of 3.
    return sum / (3.0 * a.width * a.height);
}

struct Case {
    const char* name;
    // A plain function pointer, so the lambdas can capture nothing. Texture handles come in as
    // arguments because each renderer has made its own.
    void (*draw)(Renderer& r, TextureHandle small, TextureHandle big);
};

// The cases run one after another on the same two renderers, so each must undo its clips and end
// its target before it returns, or the next case starts from a changed state.
const Case kCases[] = {
    {"an upright picture",
     [](Renderer& r, TextureHandle t, TextureHandle) {
         Quad q = quadAt(10, 20, 64, 48);
         r.drawQuads(t, &q, 1, BlendMode::Alpha);
     }},
    {"a picture turned by its texture coordinates",
     [](Renderer& r, TextureHandle t, TextureHandle) {
         Quad q = quadAt(20, 30, 48, 64);
         // Going along x changes v and going along y changes u, which is a quarter turn. The
         // quad's sides are swapped to 48 by 64 to match.
         q.uv[0] = Vec2(1, 1), q.uv[1] = Vec2(1, 0), q.uv[2] = Vec2(0, 1), q.uv[3] = Vec2(0, 0);
         r.drawQuads(t, &q, 1, BlendMode::Alpha);
     }},
    {"a tinted, half-transparent picture over a fill",
     [](Renderer& r, TextureHandle t, TextureHandle) {
         const Vec2 corners[4] = {Vec2(0, 0), Vec2(120, 0), Vec2(0, 100), Vec2(120, 100)};
         r.fillQuad(corners, Color4B(40, 90, 200, 255));
         // The quad lies wholly inside the fill, so the tint and the two alphas (the colour's 128
         // and the picture's own ramp) blend over one known colour.
         Quad q = quadAt(5, 5, 100, 80, Color4B(255, 128, 64, 128));
         r.drawQuads(t, &q, 1, BlendMode::Alpha);
     }},
    {"additive pictures",
     [](Renderer& r, TextureHandle t, TextureHandle big) {
         Quad a = quadAt(0, 0, 120, 200);
         r.drawQuads(big, &a, 1, BlendMode::Alpha);
         Quad b = quadAt(30, 40, 60, 60, Color4B(255, 255, 255, 160));
         r.drawQuads(t, &b, 1, BlendMode::Additive);
     }},
    {"a clipped picture",
     [](Renderer& r, TextureHandle, TextureHandle big) {
         const Rect clip(20, 30, 50, 70);
         r.setClip(&clip);
         Quad q = quadAt(0, 0, 120, 200);
         r.drawQuads(big, &q, 1, BlendMode::Alpha);
         r.setClip(nullptr);
     }},
    {"nested clips, and the outer one brought back",
     [](Renderer& r, TextureHandle t, TextureHandle big) {
         r.pushClip(Rect(10, 10, 90, 150));
         // This rectangle reaches past the first one on the right and at low y, so the picture
         // shows whether the outer clip still holds inside the inner one.
         r.pushClip(Rect(50, 0, 100, 60));
         Quad q = quadAt(0, 0, 120, 200);
         r.drawQuads(big, &q, 1, BlendMode::Alpha);
         r.popClip();
         // This quad starts at y 100, above the inner clip, so it vanishes if that clip is still
         // in force. It also starts left of the outer clip, which must cut it again.
         Quad small = quadAt(0, 100, 64, 48);
         r.drawQuads(t, &small, 1, BlendMode::Alpha);
         r.popClip();
         // Reaches past the top of the outer clip, so a clip left behind by the second pop would
         // cut it.
         Quad after = quadAt(70, 150, 40, 40);
         r.drawQuads(t, &after, 1, BlendMode::Alpha);
     }},
    {"a render target drawn back",
     [](Renderer& r, TextureHandle t, TextureHandle) {
         const TextureHandle target = r.createTarget(64, 64);
         // The target is cleared to transparent, so the picture's alpha ramp is still there when
         // the target is drawn over the frame.
         r.beginTarget(target, Rect(0, 0, 64, 64), Color4B(0, 0, 0, 0));
         Quad inner = quadAt(0, 0, 64, 64);
         r.drawQuads(t, &inner, 1, BlendMode::Alpha);
         r.endTarget();
         // Drawn only after endTarget, since GL leaves reading a texture while drawing into it
         // undefined. GL also keeps a target's rows bottom up, so the usual texture coordinates
         // check that it comes back the right way up.
         Quad q = quadAt(30, 60, 64, 64);
         r.drawQuads(target, &q, 1, BlendMode::Alpha);
     }},
};

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        context = std::make_unique<OffscreenGl>(kW, kH);
        // A skip in SetUp also keeps the test body from running, so the tests may use the context
        // without checking it.
        if (!context->ok()) GTEST_SKIP() << "no offscreen OpenGL ES 2.0 context: " << context->error();
    }
    // Renderers are locals of the test bodies, so they are destroyed before this member and can
    // still release their GL objects.
    std::unique_ptr<OffscreenGl> context;
};

}  // namespace

TEST_F(GlRendererTest, DrawsWhatTheSoftwareRendererDraws) {
    auto gl = createGlRenderer();
    auto soft = createSoftwareRenderer(kW, kH);
    // The cast gives both list elements one type, which a braced list in a range-for needs.
    for (Renderer* r : {static_cast<Renderer*>(gl.get()), soft.get()}) r->setViewport(Rect(0, 0, kW, kH), kW, kH);
    const TextureHandle glSmall = gl->createTexture(picture(32, 24, 0)),
                        glBig = gl->createTexture(picture(600, 600, 9));
    const TextureHandle swSmall = soft->createTexture(picture(32, 24, 0)),
                        swBig = soft->createTexture(picture(600, 600, 9));
    for (const Case& c : kCases) {
        gl->beginFrame(Color4B(10, 20, 30, 255));
        c.draw(*gl, glSmall, glBig);
        gl->endFrame();
        const Image fromGl = gl->readPixels();
        soft->beginFrame(Color4B(10, 20, 30, 255));
        c.draw(*soft, swSmall, swBig);
        soft->endFrame();
        const Image fromSoftware = soft->readPixels();
        // The two renderers may round and filter a little differently, so the pictures need only
        // be close, while the quad counts must agree exactly.
        EXPECT_LT(difference(fromGl, fromSoftware), 3.0) << c.name;
        EXPECT_EQ(gl->quadsThisFrame(), soft->quadsThisFrame()) << c.name;
    }
}

TEST_F(GlRendererTest, QuadsOfSmallPicturesAndFillsShareOneDrawCall) {
    auto gl = createGlRenderer();
    gl->setViewport(Rect(0, 0, kW, kH), kW, kH);
    const TextureHandle a = gl->createTexture(picture(16, 16, 1)), b = gl->createTexture(picture(40, 20, 2)),
                        c = gl->createTexture(picture(64, 64, 3)), big = gl->createTexture(picture(700, 300, 4));
    const Vec2 corners[4] = {Vec2(0, 0), Vec2(10, 0), Vec2(0, 10), Vec2(10, 10)};
    struct Run {
        const char* name;
        bool additiveInMiddle, bigInMiddle;
        int drawCalls;
    };
    // A change of blend mode or texture ends the running batch. One odd quad in the middle
    // therefore makes three calls: the quads before it, itself, and the quads after it.
    const Run runs[] = {
        {"small pictures and fills in turn", false, false, 1},
        {"an additive quad in the middle", true, false, 3},
        {"a large picture of its own in the middle", false, true, 3},
    };
    for (const Run& run : runs) {
        gl->beginFrame(Color4B(0, 0, 0, 255));
        for (int i = 0; i < 30; ++i) {
            Quad q = quadAt(static_cast<float>(i * 3), static_cast<float>(i * 5), 20, 20);
            // The three small pictures take turns with a fill after each, so one call for all 60
            // quads is possible only if pictures and fills share a texture.
            gl->drawQuads(i % 3 == 0 ? a : i % 3 == 1 ? b : c, &q, 1, BlendMode::Alpha);
            gl->fillQuad(corners, Color4B(200, 0, 0, 100));
            // Uses a picture already in the batch, so the blend mode is the only thing that
            // changes.
            if (i == 15 && run.additiveInMiddle) gl->drawQuads(a, &q, 1, BlendMode::Additive);
            if (i == 15 && run.bigInMiddle) gl->drawQuads(big, &q, 1, BlendMode::Alpha);
        }
        gl->endFrame();
        EXPECT_EQ(gl->drawCallsLastFrame(), run.drawCalls) << run.name;
    }
}

TEST_F(GlRendererTest, ANewContextLoadsEveryTextureAgain) {
    Ptr<Texture> small = Texture::createWithImage(picture(32, 24, 5), "small");
    Ptr<Texture> big = Texture::createWithImage(picture(600, 600, 6), "big");
    auto drawWith = [&](GlRenderer& r) {
        r.setViewport(Rect(0, 0, kW, kH), kW, kH);
        r.beginFrame(Color4B(0, 0, 0, 255));
        Quad a = quadAt(0, 0, 120, 200), b = quadAt(10, 10, 64, 48);
        // The handle is asked for again at each draw, for the renderer in use, so the same Texture
        // objects serve both the first renderer and the second.
        r.drawQuads(big->handleFor(r), &a, 1, BlendMode::Alpha);
        r.drawQuads(small->handleFor(r), &b, 1, BlendMode::Alpha);
        r.endFrame();
        return r.readPixels();
    };
    auto first = createGlRenderer();
    const Image before = drawWith(*first);
    // The host's surface is made again: a new context, and nothing of the old one.
    ASSERT_TRUE(context->remake());
    // Must come before the reset: the old texture names died with their context, and deleting them
    // now could hit new objects that were given the same numbers.
    first->abandonContext();
    first.reset();
    auto second = createGlRenderer();
    const Image after = drawWith(*second);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(difference(before, after), 0.0);
    // Two blank frames would also pass the equality above, so the frame is compared with black as
    // well.
    EXPECT_GT(difference(after, Image{kW, kH, std::vector<uint8_t>(kW * kH * 4, 0)}), 10.0) << "the frame is not empty";
    second.reset();
    AutoreleasePool::shared().drain();
}

TEST_F(GlRendererTest, WithoutAContextItDrawsNothingAndCountsQuads) {
    // A thread with no context current, as a host that calls in from the wrong thread.
    std::thread([] {
        // A GL context is current per thread, so this new thread has none although the fixture's
        // context exists.
        auto gl = createGlRenderer();
        gl->setViewport(Rect(0, 0, kW, kH), kW, kH);
        const TextureHandle t = gl->createTexture(picture(8, 8, 0));
        gl->beginFrame(Color4B(0, 0, 0, 255));
        Quad q = quadAt(0, 0, 10, 10);
        gl->drawQuads(t, &q, 1, BlendMode::Alpha);
        const Vec2 corners[4] = {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)};
        gl->fillQuad(corners, Color4B(1, 2, 3, 4));
        gl->endFrame();
        // One picture and one fill: quads are counted as they are submitted, even though none
        // reaches GL.
        EXPECT_EQ(gl->quadsThisFrame(), 2);
        EXPECT_EQ(gl->drawCallsLastFrame(), 0);
        EXPECT_TRUE(gl->readPixels().empty());
    }).join();
}

TEST_F(GlRendererTest, PicturesThatComeAndGoKeepThePagesFew) {
    auto gl = createGlRenderer();
    const TextureHandle kept = gl->createTexture(picture(200, 100, 1));
    for (int i = 0; i < 3000; ++i) {  // a label's text changing every frame for a minute
        const TextureHandle t = gl->createTexture(picture(90, 30, static_cast<uint8_t>(i)));
        ASSERT_NE(t, 0u);
        // Freed before the next one is made, so at most two pictures are alive. Without reuse of
        // the space the loop would need 3000 x 90 x 30 = 8.1 million pixels.
        gl->destroyTexture(t);
    }
    EXPECT_LE(gl->texturePageCount(), 2);
    EXPECT_EQ(gl->readTexture(kept).pixels, picture(200, 100, 1).pixels) << "the picture that stayed is untouched";
}

TEST_F(GlRendererTest, ReadsEveryKindOfTextureBackExactly) {
    auto gl = createGlRenderer();
    const Image small = picture(33, 17, 7), big = picture(513, 40, 8);
    // All four channels must match, so a picture stored with its colours multiplied by alpha would
    // fail through rounding.
    EXPECT_EQ(gl->readTexture(gl->createTexture(small)).pixels, small.pixels) << "on a shared page";
    EXPECT_EQ(gl->readTexture(gl->createTexture(big)).pixels, big.pixels) << "a texture of its own";
}

TEST_F(GlRendererTest, RefusesBadInputWithoutDrawing) {
    auto gl = createGlRenderer();
    gl->setViewport(Rect(0, 0, kW, kH), kW, kH);
    EXPECT_EQ(gl->createTexture(Image()), 0u);
    Image cut = picture(10, 10, 0);
    // A 10 by 10 picture needs 400 bytes. With 20 left, the size has to be checked before the
    // pixels are read.
    cut.pixels.resize(20);
    EXPECT_EQ(gl->createTexture(cut), 0u);
    EXPECT_EQ(gl->createTarget(0, 10), 0u);
    Image huge;
    huge.width = 100000;
    huge.height = 1;
    // The pixel data is complete for the stated size, so the width alone is the reason to refuse.
    huge.pixels.assign(static_cast<size_t>(huge.width) * 4, 255);
    EXPECT_EQ(gl->createTexture(huge), 0u);
    gl->beginFrame(Color4B(0, 0, 0, 255));
    Quad q = quadAt(0, 0, 10, 10);
    gl->drawQuads(12345, &q, 1, BlendMode::Alpha);
    // A null array with a count of 5 must not be read.
    gl->drawQuads(0, nullptr, 5, BlendMode::Alpha);
    gl->beginTarget(999, Rect(0, 0, 1, 1), Color4B(0, 0, 0, 0));
    gl->endTarget();
    gl->destroyTexture(777);
    gl->endFrame();
    // The one quad is the draw with the unknown handle, which is counted but not drawn. The null
    // array adds nothing, or the count would be 6.
    EXPECT_EQ(gl->quadsThisFrame(), 1);
    EXPECT_EQ(gl->drawCallsLastFrame(), 0);
    EXPECT_TRUE(gl->readTexture(4242).empty());
}
