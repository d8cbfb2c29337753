// Sprites keep their node-space quad between frames. These tests change a
// sprite after it has been drawn and check it then draws exactly as a sprite
// built fresh with the final settings, and that draw() places the corners
// exactly where the world transform puts them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Ref.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererLifetime.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Keeps every quad it is given.
class QuadRecorder : public Renderer {
public:
    // Filled side by side: blends[i] belongs to quads[i].
    std::vector<Quad> quads;
    std::vector<BlendMode> blends;
    void setViewport(const Rect&, int, int) override {}
    // Handles count up from 1, so 0 is left to mean that there is no texture.
    TextureHandle createTexture(const Image& image) override { return image.empty() ? 0 : ++_next; }
    void destroyTexture(TextureHandle) override {}
    // Forgets the last frame, so a test sees just what was drawn since its latest beginFrame.
    void beginFrame(Color4B) override {
        quads.clear();
        blends.clear();
    }
    // Copies the quads, so they can still be looked at after the caller's array is gone.
    void drawQuads(TextureHandle, const Quad* q, int count, BlendMode blend) override {
        for (int i = 0; i < count; ++i) {
            quads.push_back(q[i]);
            blends.push_back(blend);
        }
    }
    void fillQuad(const Vec2*, Color4B) override {}
    void setClip(const Rect*) override {}
    void endFrame() override {}
    TextureHandle createTarget(int, int) override { return 0; }
    void beginTarget(TextureHandle, const Rect&, Color4B) override {}
    void endTarget() override {}
    Image readPixels() override { return {}; }
    Image readTexture(TextureHandle) override { return {}; }
    int quadsThisFrame() const override { return static_cast<int>(quads.size()); }
    // The fixture's textures outlive a recorder that is local to a test, so its end has to be
    // announced before they are released.
    ~QuadRecorder() override { rendererDestroyed(this); }

private:
    TextureHandle _next = 0;
};

// Goes on after a mismatch, so one run reports each corner that is off.
void expectSameQuad(const Quad& a, const Quad& b) {
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(a.pos[k], b.pos[k]) << "corner " << k;
        EXPECT_EQ(a.uv[k], b.uv[k]) << "corner " << k;
    }
    EXPECT_EQ(a.color, b.color);
}

// The two textures differ in size, so texture coordinates worked out for one do not fit the other.
class EngineSpriteQuadCache : public ::testing::Test {
protected:
    void SetUp() override {
        sheet = Texture::createWithImage(rendertest::solidImage(64, 64, Color4B(255, 255, 255, 255)), "sheet");
        other = Texture::createWithImage(rendertest::solidImage(32, 16, Color4B(255, 255, 255, 255)), "other");
    }
    Ptr<Texture> sheet, other;
};

// The change is run twice, on the drawn sprite and on the fresh one, so it must depend on nothing
// but its arguments.
struct Change {
    const char* what;
    std::function<void(Sprite*, Texture* sheet, Texture* other)> apply;
};

TEST_F(EngineSpriteQuadCache, AChangeAfterAFrameDrawsAsAFreshSpriteWithTheSameSettings) {
    const std::vector<Change> changes = {
        {"flip x", [](Sprite* s, Texture*, Texture*) { s->setFlipX(true); }},
        {"flip y", [](Sprite* s, Texture*, Texture*) { s->setFlipY(true); }},
        {"flip x twice",
         [](Sprite* s, Texture*, Texture*) {
             // Ends where it began, so the quad must match an unflipped one again.
             s->setFlipX(true);
             s->setFlipX(false);
         }},
        {"texture rect", [](Sprite* s, Texture*, Texture*) { s->setTextureRect(Rect(8, 4, 20, 10)); }},
        {"rotated rect",
         [](Sprite* s, Texture*, Texture*) { s->setTextureRect(Rect(40, 0, 16, 8), true, Size(16, 8)); }},
        {"content size", [](Sprite* s, Texture*, Texture*) { s->setContentSize(Size(50, 30)); }},
        {"texture", [](Sprite* s, Texture*, Texture* o) { s->setTexture(o); }},
        {"trimmed frame",
         [](Sprite* s, Texture* t, Texture*) {
             // A 10 x 12 piece of a 20 x 20 picture, moved by (3, -2): the quad is smaller than
             // the sprite and off its centre.
             s->setDisplayFrame(SpriteFrame::create(t, Rect(0, 30, 10, 12), false, Vec2(3, -2), Size(20, 20)));
         }},
        {"frame then flip",
         [](Sprite* s, Texture* t, Texture*) {
             s->setDisplayFrame(SpriteFrame::create(t, Rect(0, 30, 10, 12), false, Vec2(3, -2), Size(20, 20)));
             s->setFlipX(true);
         }},
        {"colour", [](Sprite* s, Texture*, Texture*) { s->setColor(Color3B(10, 20, 30)); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Ptr<Sprite> drawn = Sprite::createWithTexture(sheet.get(), Rect(0, 0, 24, 24));
        Quad before;
        // The test hangs on this call. Without it the quad would be worked out for the first time
        // after the change, and an outdated one could never show up.
        ASSERT_TRUE(drawn->localQuad(&before));  // the quad is worked out and kept
        c.apply(drawn.get(), sheet.get(), other.get());

        // Gets the change before its quad is first asked for, so nothing old can be in it. This
        // makes it the reference.
        Ptr<Sprite> fresh = Sprite::createWithTexture(sheet.get(), Rect(0, 0, 24, 24));
        c.apply(fresh.get(), sheet.get(), other.get());
        Quad a, b;
        // Also compares the return values, so a change that leaves one sprite with nothing to draw
        // is noticed.
        ASSERT_EQ(drawn->localQuad(&a), fresh->localQuad(&b));
        expectSameQuad(a, b);
    }
}

TEST_F(EngineSpriteQuadCache, SpriteWithNothingToShowStaysSilentUntilItGetsAPicture) {
    Ptr<Sprite> s = Sprite::create();
    Quad q;
    EXPECT_FALSE(s->localQuad(&q));
    s->setTexture(sheet.get());
    EXPECT_FALSE(s->localQuad(&q));  // still an empty rect
    s->setTextureRect(Rect(0, 0, 8, 8));
    EXPECT_TRUE(s->localQuad(&q));
    // One side of zero is enough to leave nothing to show. The sprite had a good quad just before,
    // which must not be handed out again.
    s->setTextureRect(Rect(0, 0, 0, 8));
    EXPECT_FALSE(s->localQuad(&q));
}

TEST_F(EngineSpriteQuadCache, DrawPlacesEachCornerWhereTheWorldTransformPutsIt) {
    QuadRecorder renderer;
    Ptr<Sprite> s = Sprite::createWithSpriteFrame(
        SpriteFrame::create(sheet.get(), Rect(0, 30, 10, 12), false, Vec2(3, -2), Size(20, 20)));
    s->setColor(Color3B(200, 100, 50));
    s->setBlendAdditive(true);
    // Turned, scaled unevenly and moved: every entry of the transform is used.
    Affine world;
    // The six values all differ, so mixing up two entries, such as b and c, moves the corners.
    world.a = 0.81f;
    world.b = -0.37f;
    world.c = 0.53f;
    world.d = 1.29f;
    world.tx = 101.3f;
    world.ty = -7.7f;
    Quad local;
    // Taken before any drawing; the corners expected in both frames are computed from it.
    ASSERT_TRUE(s->localQuad(&local));
    // The second frame draws from the kept quad. If draw() wrote the world positions back into it,
    // the transform would be applied twice here.
    for (int frame = 0; frame < 2; ++frame) {
        renderer.beginFrame(Color4B());
        s->draw(renderer, world, 90);
        // Stops the test before quads[0] is read from an empty list.
        ASSERT_EQ(renderer.quads.size(), 1u);
        const Quad& q = renderer.quads[0];
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(q.pos[k], world.apply(local.pos[k])) << "corner " << k;
            EXPECT_EQ(q.uv[k], local.uv[k]) << "corner " << k;
        }
        // Red, green and blue come from the sprite, alpha from the opacity passed to draw().
        EXPECT_EQ(q.color, Color4B(200, 100, 50, 90));
        EXPECT_EQ(renderer.blends[0], BlendMode::Additive);
    }
    // Clears the quad recorded in the last frame, which would otherwise make the empty check fail.
    renderer.beginFrame(Color4B());
    s->draw(renderer, world, 0);  // fully faded: nothing reaches the renderer
    EXPECT_TRUE(renderer.quads.empty());
}

}  // namespace
