// Read first: the draw walk keeps work from frame to frame (a node's world
// transform while neither it nor its parent moved, a sprite's quad, which
// children are shown). These tests change the tree between frames in the ways
// the game does and check every frame draws what a fresh walk would: each
// coloured square where its transforms put it, and nothing hidden.
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "EngineFixture.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RendererLifetime.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

// A 10 × 10 square whose red channel names it in the recorded fills.
LayerColor* square(uint8_t name) { return LayerColor::create(Color4B(name, 0, 0, 255), 10, 10); }

// Takes the smallest x and the smallest y separately, since after a rotation the first corner need
// not be the lower left one. For a turned square the result is the corner of its bounding box.
Vec2 lowerLeft(const RecordingRenderer::Fill& f) {
    Vec2 low = f.corners[0];
    for (const Vec2& c : f.corners) low = Vec2(std::min(low.x, c.x), std::min(low.y, c.y));
    return low;
}

// Lower-left corner of every square drawn this frame, by name.
std::map<int, Vec2> drawnSquares(RecordingRenderer& r) {
    // The recorder gathers fills across frames, so it is emptied first; otherwise a square drawn
    // last frame would pass for one drawn now.
    r.reset();
    Director::shared().drawScene();
    std::map<int, Vec2> at;
    // A later fill with the same red value replaces the earlier one, so names must be unique
    // within a tree.
    for (const auto& f : r.fills) at[f.color.r] = lowerLeft(f);
    return at;
}

// A renderer that keeps the quads of its last draw call (and lets the pictures know when it goes).
struct Quads : RecordingRenderer {
    std::vector<Quad> quads;
    // Each call replaces the quads of the one before. A frame that draws nothing leaves the old
    // ones in place, so the tests clear the vector before each draw.
    void drawQuads(TextureHandle, const Quad* q, int n, BlendMode) override { quads.assign(q, q + n); }
    ~Quads() override { rendererDestroyed(this); }
};

class EngineDrawWalk : public EngineTest {
protected:
    // The renderer is set after the base SetUp because the engine is booted there without one.
    void SetUp() override {
        EngineTest::SetUp();
        Director::shared().setRenderer(&r);
    }
    // The recorder is detached while it still exists, before the engine is shut down.
    void TearDown() override {
        Director::shared().setRenderer(nullptr);
        EngineTest::TearDown();
    }
    RecordingRenderer r;
};

TEST_F(EngineDrawWalk, MovedNodesAndTheirChildrenAreDrawnWhereTheyNowAre) {
    // parent (1) at 100,100 > child (2) at 5,5 > grandchild (3) at 1,1; a sibling (4) stays put.
    LayerColor* parent = square(1);
    LayerColor* child = square(2);
    LayerColor* grandchild = square(3);
    LayerColor* sibling = square(4);
    parent->setPosition(100, 100);
    child->setPosition(5, 5);
    grandchild->setPosition(1, 1);
    sibling->setPosition(300, 300);
    scene->addChild(parent);
    scene->addChild(sibling);
    parent->addChild(child);
    child->addChild(grandchild);

    struct Move {
        const char* what;
        std::function<void()> apply;
        Vec2 parentAt, childAt, grandchildAt;
    };
    // The moves build on one another, so each expected place assumes all the earlier ones. Scaling
    // is about the centre: the parent at 200,50 doubles around 205,55 and starts at 195,45; its
    // child at 5,5 lands at 195 + 2 * 5 = 205, and the grandchild 3 further in at 205 + 2 * 3 =
    // 211. The quarter turn leaves the parent's box alone, but the grandchild, 3 to the right of
    // it, ends up 3 below, at y 47.
    const std::vector<Move> moves = {
        {"nothing moves", [] {}, {100, 100}, {105, 105}, {106, 106}},
        {"the parent moves", [&] { parent->setPosition(200, 50); }, {200, 50}, {205, 55}, {206, 56}},
        {"only the grandchild moves", [&] { grandchild->setPosition(3, 0); }, {200, 50}, {205, 55}, {208, 55}},
        {"the parent grows", [&] { parent->setScale(2); }, {195, 45}, {205, 55}, {211, 55}},
        {"the child moves and the parent shrinks back",
         [&] {
             child->setPosition(0, 0);
             parent->setScale(1);
         },
         {200, 50},
         {200, 50},
         {203, 50}},
        {"the parent is turned a quarter", [&] { parent->setRotation(90); }, {200, 50}, {200, 50}, {200, 47}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        m.apply();
        for (int frame = 0; frame < 2; ++frame) {  // the kept work is used on the second
            const auto at = drawnSquares(r);
            // An ASSERT, because the at() calls below would throw for a missing square.
            ASSERT_EQ(at.size(), 4u);
            EXPECT_NEAR(at.at(1).x, m.parentAt.x, 1e-3);
            EXPECT_NEAR(at.at(1).y, m.parentAt.y, 1e-3);
            EXPECT_NEAR(at.at(2).x, m.childAt.x, 1e-3);
            EXPECT_NEAR(at.at(2).y, m.childAt.y, 1e-3);
            EXPECT_NEAR(at.at(3).x, m.grandchildAt.x, 1e-3);
            EXPECT_NEAR(at.at(3).y, m.grandchildAt.y, 1e-3);
            EXPECT_EQ(at.at(4), Vec2(300, 300));
        }
    }
}

TEST_F(EngineDrawWalk, AWalkFromElsewhereInBetweenLeavesTheNextFrameRight) {
    // A render texture draws a subtree under its own transform between two frames.
    LayerColor* parent = square(1);
    LayerColor* child = square(2);
    parent->setPosition(100, 100);
    child->setPosition(5, 5);
    scene->addChild(parent);
    parent->addChild(child);
    // This frame makes the walk keep a world transform for both nodes, which the outside visit
    // then disturbs.
    drawnSquares(r);

    Affine elsewhere;
    elsewhere.tx = -40;
    r.reset();
    // The child is visited with a parent transform of -40, giving -40 + 5 = -35. Neither node has
    // moved since the last frame, so "nothing moved" alone is not enough to reuse the child's
    // transform afterwards: it now belongs to another parent transform.
    child->visit(r, elsewhere, 255);
    ASSERT_EQ(r.fills.size(), 1u);
    EXPECT_EQ(lowerLeft(r.fills[0]), Vec2(-35, 5)) << "the outside walk gets its own transform";

    const auto at = drawnSquares(r);
    EXPECT_EQ(at.at(1), Vec2(100, 100));
    EXPECT_EQ(at.at(2), Vec2(105, 105)) << "and the next frame puts the child back under its parent";
}

// Holds its child hidden or shown as it leaves the stage, the way a piece's
// marker is reset when the board is cleared.
class TogglesOnExit : public LayerColor {
public:
    static TogglesOnExit* create(uint8_t name, bool showOnExit) {
        auto* n = new TogglesOnExit();
        n->initWithColor(Color4B(name, 0, 0, 255), 10, 10);
        n->autorelease();
        n->_show = showOnExit;
        return n;
    }
    // The visibility changes while the parent is in the middle of removing its children, so
    // whatever the parent keeps about hidden children is altered during the clearing.
    void onExit() override {
        setVisible(_show);
        LayerColor::onExit();
    }

private:
    bool _show = false;
};

TEST_F(EngineDrawWalk, ShownChildrenAreDrawnWhateverOrderTheyWereHiddenShownAddedAndRemovedIn) {
    // Each case ends with the parent (1) holding children whose names say whether
    // they must be seen: 10..19 shown, 20..29 hidden.
    struct Case {
        const char* what;
        std::function<void(Node* parent)> build;
    };
    const std::vector<Case> cases = {
        {"one hidden child, then shown",
         [](Node* p) {
             auto* c = square(10);
             c->setVisible(false);
             p->addChild(c);
             c->setVisible(true);
         }},
        {"hidden before it was added",
         [](Node* p) {
             auto* c = square(20);
             c->setVisible(false);
             p->addChild(c);
             auto* d = square(11);
             p->addChild(d);
         }},
        {"shown and hidden twice over",
         [](Node* p) {
             auto* c = square(21);
             // The repeated calls change nothing, so what the parent keeps about hidden children
             // must follow real changes and not the number of calls: hidden, hidden, shown, hidden
             // ends hidden.
             p->addChild(c);
             c->setVisible(false);
             c->setVisible(false);
             c->setVisible(true);
             c->setVisible(false);
             auto* d = square(12);
             d->setVisible(false);
             p->addChild(d);
             d->setVisible(true);
             d->setVisible(true);
         }},
        {"a shown child removed, a hidden one kept",
         [](Node* p) {
             // 30 is outside both ranges, so the check below fails if the removed square is still
             // drawn.
             auto* gone = square(30);
             p->addChild(gone);
             p->removeChild(gone);
             auto* c = square(22);
             c->setVisible(false);
             p->addChild(c);
             auto* d = square(13);
             d->setVisible(false);
             p->addChild(d);
             d->setVisible(true);
         }},
        {"a hidden child moved to another parent and shown there",
         [](Node* p) {
             auto* c = square(14);
             c->setVisible(false);
             p->addChild(c);
             // The extra reference keeps the child alive between its two parents. It is shown
             // while it has none, so its old parent must have forgotten it as hidden when it left,
             // and the new one takes it as shown.
             Ptr<Node> keep(c);
             c->removeFromParentAndCleanup(false);
             c->setVisible(true);
             p->getParent()->addChild(c);  // drawn beside the parent, at the scene's origin
             auto* d = square(23);
             d->setVisible(false);
             p->addChild(d);
         }},
        {"cleared while a child hides itself on the way out",
         [](Node* p) {
             // Both start out shown; 31 hides on its way out and 32 stays as it was. The pair
             // added after the clearing shows whether the parent starts again from a correct
             // state.
             p->addChild(TogglesOnExit::create(31, false));
             p->addChild(TogglesOnExit::create(32, true));
             p->removeAllChildren();
             auto* c = square(15);
             c->setVisible(false);
             p->addChild(c);
             c->setVisible(true);
             auto* d = square(24);
             d->setVisible(false);
             p->addChild(d);
         }},
        {"a shown child reordered",
         [](Node* p) {
             // The shown child starts after the hidden one, at 2 against 1, and moves in front of
             // it at -1, so the order changes while a sibling is hidden.
             auto* c = square(16);
             p->addChild(c, 2);
             auto* d = square(25);
             d->setVisible(false);
             p->addChild(d, 1);
             p->reorderChild(c, -1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        LayerColor* parent = square(1);
        scene->addChild(parent);
        drawnSquares(r);  // the parent has been walked before the children change
        c.build(parent);
        // The first frame meets the changed children; the second checks what was kept from the
        // first.
        for (int frame = 0; frame < 2; ++frame) {
            const auto at = drawnSquares(r);
            EXPECT_TRUE(at.count(1)) << "the parent itself";
            // Two checks are needed: this one catches squares drawn that should not be, and the
            // loop after it catches shown children that were left out.
            for (const auto& [name, where] : at)
                EXPECT_TRUE(name == 1 || (name >= 10 && name < 20)) << "square " << name << " is hidden or gone";
            for (Node* child : parent->getChildren()) {
                // The cast holds because every child built above is a LayerColor or derives from
                // it, and the red channel carries the name.
                const int name = static_cast<LayerColor*>(child)->getColor().r;
                if (name >= 10 && name < 20) EXPECT_TRUE(at.count(name)) << "square " << name << " is shown";
            }
        }
    }
}

TEST_F(EngineDrawWalk, AStillSpriteKeepsItsQuadAndAMovedOrRetintedOneDoesNot) {
    Quads quads;
    Director::shared().setRenderer(&quads);
    // A 4 x 4 image at four bytes a pixel, so the sprite reaches 2 to each side of its position:
    // 50 + 10 - 2 = 58 and 60 + 10 - 2 = 68 in the first frame.
    Ptr<Texture> white = Texture::createWithImage(Image{4, 4, std::vector<uint8_t>(4 * 4 * 4, 255)}, "white");
    Node* holder = Node::create();
    holder->setPosition(50, 60);
    scene->addChild(holder);
    Sprite* s = Sprite::createWithTexture(white.get());
    s->setPosition(10, 10);
    holder->addChild(s);

    auto drawn = [&] {
        quads.quads.clear();
        Director::shared().drawScene();
        EXPECT_EQ(quads.quads.size(), 1u);
        // EXPECT does not stop the test, so an empty frame returns a blank quad instead of reading
        // past the end.
        return quads.quads.empty() ? Quad{} : quads.quads[0];
    };
    EXPECT_EQ(drawn().pos[0], Vec2(58, 68));
    EXPECT_EQ(drawn().pos[0], Vec2(58, 68)) << "still";
    holder->setPosition(0, 0);
    EXPECT_EQ(drawn().pos[0], Vec2(8, 8)) << "the holder moved";
    // Doubled about its centre at 10,10, the sprite reaches 4 to each side, from 6,6 to 14,14.
    s->setScale(2);
    EXPECT_EQ(drawn().pos[0], Vec2(6, 6)) << "the sprite grew";
    // Only the look changes here, so a kept quad checked against the transform alone would still
    // have the old colour.
    s->setColor(Color3B(1, 2, 3));
    s->setOpacity(100);
    const Quad q = drawn();
    EXPECT_EQ(q.color, Color4B(1, 2, 3, 100));
    EXPECT_EQ(q.pos[3], Vec2(14, 14));

    // Drawn straight with other node-to-world transforms in between.
    Affine right;
    right.tx = 100;
    // draw takes the finished node-to-world transform, so the sprite's own position and scale play
    // no part and the corner is at 100,0. The second round repeats the same transform, when a kept
    // quad may be used.
    for (int twice = 0; twice < 2; ++twice) {
        quads.quads.clear();
        s->draw(quads, right, 255);
        ASSERT_EQ(quads.quads.size(), 1u);
        EXPECT_EQ(quads.quads[0].pos[0], Vec2(100, 0));
    }
    // Only ty differs from the last draw, so a kept quad has to be matched against the whole
    // transform.
    right.ty = 50;
    quads.quads.clear();
    s->draw(quads, right, 255);
    ASSERT_EQ(quads.quads.size(), 1u);
    EXPECT_EQ(quads.quads[0].pos[0], Vec2(100, 50));
    EXPECT_EQ(drawn().pos[0], Vec2(6, 6)) << "and the walk's next frame puts it back";
    quads.quads.clear();
    // The walk's frame has replaced the quad kept for this transform, so it has to be worked out
    // again.
    s->draw(quads, right, 255);
    ASSERT_EQ(quads.quads.size(), 1u);
    EXPECT_EQ(quads.quads[0].pos[0], Vec2(100, 50)) << "the same straight draw as before the walk's frame";
    // The local renderer is about to go out of scope, so the fixture's own is put back first.
    Director::shared().setRenderer(&r);
}

TEST_F(EngineDrawWalk, ALabelKeepsItsGlyphsUntilItsTextPlaceOrLookChanges) {
    Quads quads;
    Director::shared().setRenderer(&quads);
    // Ten 8 x 10 cells, '0' to '9'.
    TextureCache::shared().addImage(Image{80, 10, std::vector<uint8_t>(80 * 10 * 4, 255)}, "digits");
    LabelAtlas* label = LabelAtlas::create("7", "digits", 8, 10, '0');
    label->setPosition(20, 30);
    scene->addChild(label);
    auto drawn = [&] {
        quads.quads.clear();
        Director::shared().drawScene();
        // Returns a copy, so the quads a test holds do not change with the next draw.
        return quads.quads;
    };
    struct Step {
        const char* what;
        std::function<void()> apply;
        size_t glyphs;
        Vec2 firstAt;
        Color4B colour;
        float firstCellU;  // left edge of the first glyph's cell in the strip
    };
    // The steps add up: position, tint and opacity carry over until changed. Going from "128" to
    // "456" keeps the glyph count and place, so only the texture coordinates show that the text is
    // new.
    const std::vector<Step> steps = {
        {"as made", [] {}, 1, {20, 30}, {255, 255, 255, 255}, 0.7f},
        {"new text", [&] { label->setString("128"); }, 3, {20, 30}, {255, 255, 255, 255}, 0.1f},
        {"moved", [&] { label->setPosition(0, 0); }, 3, {0, 0}, {255, 255, 255, 255}, 0.1f},
        {"faded", [&] { label->setOpacity(90); }, 3, {0, 0}, {255, 255, 255, 90}, 0.1f},
        {"tinted", [&] { label->setColor(Color3B(4, 5, 6)); }, 3, {0, 0}, {4, 5, 6, 90}, 0.1f},
        {"other digits, as many", [&] { label->setString("456"); }, 3, {0, 0}, {4, 5, 6, 90}, 0.4f},
        {"shorter text, back to opaque",
         [&] {
             label->setString("5");
             label->setOpacity(255);
         },
         1,
         {0, 0},
         {4, 5, 6, 255},
         0.5f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply();
        for (int frame = 0; frame < 2; ++frame) {
            const std::vector<Quad> q = drawn();
            ASSERT_EQ(q.size(), step.glyphs);
            EXPECT_EQ(q[0].pos[0], step.firstAt);
            // Glyphs are laid out one cell width apart, so the second begins 8 to the right of the
            // first.
            if (q.size() > 1) EXPECT_EQ(q[1].pos[0], step.firstAt + Vec2(8, 0));
            EXPECT_FLOAT_EQ(q[0].uv[0].x, step.firstCellU);
            for (const Quad& g : q) EXPECT_EQ(g.color, step.colour);
        }
    }
    // Drawn straight under another transform, then by the walk again.
    Affine up;
    up.ty = 100;
    quads.quads.clear();
    // The label now holds just "5", hence one quad, placed by the transform passed in.
    label->draw(quads, up, 255);
    ASSERT_EQ(quads.quads.size(), 1u);
    EXPECT_EQ(quads.quads[0].pos[0], Vec2(0, 100));
    // The walk must not reuse the glyphs placed at y 100. at(0) throws on an empty frame, where
    // indexing would be undefined.
    EXPECT_EQ(drawn().at(0).pos[0], Vec2(0, 0));
    Director::shared().setRenderer(&r);
}

}  // namespace
