// Read first: node transforms (anchor, scale, clockwise rotation), space
// conversion, bounding boxes, z-order, cascading opacity and visibility as the
// renderer sees them, plus the scroll view and the slider.
#include <cmath>

#include "EngineFixture.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Slider.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;
using Phase = TouchDispatcher::Phase;

namespace {

// Compares per component with a tolerance because rotations go through float trigonometry. A
// failure is reported at the lines in here, so the text in `what` is what tells the calls apart.
void expectNear(Vec2 a, Vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

TEST_F(EngineTest, TransformAnchorScaleAndClockwiseRotation) {
    // The anchor is a fraction of the content size: (0.5, 0.5) of 100x50 is the node point (50,
    // 25), and that point lands on the position. The lower-left corner is then 200 - 50 = 150 and
    // 300 - 25 = 275.
    Node* n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(200, 300);
    scene->addChild(n);
    expectNear(n->convertToWorldSpace(Vec2(50, 25)), Vec2(200, 300), "the anchor sits on the position");
    expectNear(n->convertToWorldSpace(Vec2(0, 0)), Vec2(150, 275), "lower-left corner");

    n->setScale(2);
    // The corner lies (-50, -25) from the anchor. Doubled, that is (-100, -50), which gives (100,
    // 250).
    expectNear(n->convertToWorldSpace(Vec2(0, 0)), Vec2(100, 250), "scaled round the anchor");
    n->setScale(1);
    n->setRotation(90);  // clockwise: the node's +x axis now points down
    // The point is 10 to the right of the anchor in node space. A clockwise quarter turn puts it
    // 10 below, so y is 300 - 10 = 290 and x stays at 200.
    expectNear(n->convertToWorldSpace(Vec2(60, 25)), Vec2(200, 290), "+x turned to -y");
    expectNear(n->convertToWorldSpace(Vec2(50, 35)), Vec2(210, 300), "+y turned to +x");
    expectNear(n->convertToNodeSpace(Vec2(210, 300)), Vec2(50, 35), "round trip");

    // The box is the upright rectangle round the turned node, so 100x50 becomes 50x100. Its middle
    // stays at (200, 300) because the node turns about its own centre.
    Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.size.width, 50, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
    EXPECT_NEAR(box.midX(), 200, 1e-3);
    EXPECT_NEAR(box.midY(), 300, 1e-3);
}

TEST_F(EngineTest, NestedSpacesAndScaleXY) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScaleX(2);
    parent->setScaleY(0.5f);
    Node* child = Node::create();
    child->setPosition(10, 40);
    parent->addChild(child);
    scene->addChild(parent);
    // The child's position is scaled by its parent on each axis before the parent's position is
    // added: 100 + 10 * 2 = 120 and 100 + 40 * 0.5 = 120.
    expectNear(child->convertToWorldSpace(Vec2()), Vec2(120, 120), "child origin in world");
    expectNear(parent->convertToNodeSpace(Vec2(120, 120)), Vec2(10, 40), "world to parent");
    // The box is in the parent's space. Its origin is the child's own position (10, 40), untouched
    // by the parent's scale, and not the world point (120, 120).
    Rect b = child->getBoundingBox();
    EXPECT_EQ(b.origin, Vec2(10, 40));
}

TEST_F(EngineTest, LayersIgnoreTheAnchorForPosition) {
    Layer* l = Layer::create();
    // A new layer has the size of the whole 480x800 design area without being told.
    EXPECT_EQ(l->getContentSize(), Size(480, 800));
    l->setPosition(0, 800);
    scene->addChild(l);
    expectNear(l->convertToWorldSpace(Vec2()), Vec2(0, 800), "a layer's position is its lower-left corner");
    l->setScale(0.5f);
    // The centre (240, 400) is the fixed point of the scaling, so it stays where it was at full
    // size: 800 + 400 = 1200. Had the layer shrunk towards its lower-left corner, y would be 1000.
    expectNear(l->convertToWorldSpace(Vec2(240, 400)), Vec2(240, 1200), "but it scales round its centre");
}

TEST_F(EngineTest, ZOrderIsStableAndDrawsInOrder) {
    RecordingRenderer r;
    Director::shared().setRenderer(&r);
    // The tag travels in the red channel, so the recorded fills can be read back as a list of
    // which layer was drawn when.
    auto colour = [&](uint8_t tag, int z) {
        LayerColor* l = LayerColor::create(Color4B(tag, 0, 0, 255), 10, 10);
        scene->addChild(l, z);
        return l;
    };
    // Layers 1, 3 and 5 share z 0 and must keep the order they were added in. Layer 2 at -1 goes
    // before them and layer 4 at 5 after them, hence 2, 1, 3, 5, 4.
    colour(1, 0);
    colour(2, -1);
    colour(3, 0);
    LayerColor* four = colour(4, 5);
    colour(5, 0);
    Director::shared().drawScene();
    std::vector<int> order;
    for (auto& f : r.fills) order.push_back(f.color.r);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3, 5, 4}));
    // Changing z on a node already on stage must re-sort it before the next draw, without
    // disturbing the order of the equal ones.
    four->setZOrder(-5);
    r.reset();
    Director::shared().drawScene();
    order.clear();
    for (auto& f : r.fills) order.push_back(f.color.r);
    EXPECT_EQ(order, (std::vector<int>{4, 2, 1, 3, 5}));
    // The renderer is a local of this test, so the director has to let go of it before it goes out
    // of scope.
    Director::shared().setRenderer(nullptr);
}

TEST_F(EngineTest, OpacityCascadesOnlyWhereEnabledAndHiddenNodesDrawNothing) {
    RecordingRenderer r;
    Director::shared().setRenderer(&r);
    Node* group = Node::create();
    group->setOpacity(128);
    scene->addChild(group);
    LayerColor* inner = LayerColor::create(Color4B(9, 9, 9, 200), 10, 10);
    group->addChild(inner);
    Director::shared().drawScene();
    // The count is asserted, not just expected, since the next line indexes the first fill.
    ASSERT_EQ(r.fills.size(), 1u);
    EXPECT_EQ(r.fills[0].color.a, 200) << "a plain node does not cascade by default";
    group->setCascadeOpacityEnabled(true);
    r.reset();
    Director::shared().drawScene();
    // Integer arithmetic: 200 * 128 = 25600, and 25600 / 255 is cut to 100. The drawn alpha and
    // the node's displayed opacity must agree on it.
    EXPECT_EQ(r.fills[0].color.a, 200 * 128 / 255);
    EXPECT_EQ(inner->getDisplayedOpacity(), 200 * 128 / 255);
    // Only the group is hidden. The inner layer keeps its own visible flag, yet nothing under a
    // hidden parent may reach the renderer.
    group->setVisible(false);
    r.reset();
    Director::shared().drawScene();
    EXPECT_TRUE(r.fills.empty());
    Director::shared().setRenderer(nullptr);
}

TEST_F(EngineTest, RemovingChildrenRunsExitAndCleanup) {
    Node* parent = Node::create();
    scene->addChild(parent);
    Node* child = Node::create();
    parent->addChild(child, 0, 42);
    EXPECT_EQ(parent->getChildByTag(42), child);
    EXPECT_TRUE(child->isRunning());
    // Gives the child a one-second action that is still unfinished when it is removed, so the
    // clean-up has something to stop.
    child->runAction(MoveBy::create(1, Vec2(1, 1)));
    // Holds the child past its removal. Without this reference the checks below could read a freed
    // node.
    Ptr<Node> keep(child);
    parent->removeChildByTag(42);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getNumberOfRunningActions(), 0);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0);
}

// ---- scroll view --------------------------------------------------------------------

class EngineScroll : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, as the last line here adds the view to `scene`.
        EngineTest::SetUp();
        view = ScrollView::create(Size(480, 800));
        // The content is 2200 taller than the view, so the vertical offset runs from 800 - 3000 =
        // -2200 (far end) up to 0. Most numbers in the scroll tests come from this range.
        view->setContentSize(Size(480, 3000));
        view->setDirection(ScrollView::Direction::Vertical);
        view->setBounceable(false);
        view->setTouchPriority(-350);
        scene->addChild(view);
    }
    // Plays a whole gesture in evenly spaced moves, the last of which lands on `to`, and then
    // lifts there. No frame is stepped in between, so anything that needs time, such as a glide,
    // starts only with the caller's next step().
    void drag(Vec2 from, Vec2 to, int steps = 5) {
        auto& td = Director::shared().getTouchDispatcher();
        td.handleTouch(Phase::Began, 0, from);
        // The cast matters: with integer division i / steps would be 0 until the last move, and
        // the finger would jump instead of slide.
        for (int i = 1; i <= steps; ++i) td.handleTouch(Phase::Moved, 0, from + (to - from) * (float(i) / steps));
        td.handleTouch(Phase::Ended, 0, to);
    }
    ScrollView* view = nullptr;
};

TEST_F(EngineScroll, OffsetStaysInsideTheContentWithoutBounce) {
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -2200));
    view->setContentOffset(Vec2(0, -1000));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -1000));
    // Both axes are clamped: x has no room at all, as content and view are both 480 wide, and y
    // may not rise above 0.
    view->setContentOffset(Vec2(50, 100));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    view->setContentOffset(Vec2(0, -5000));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -2200));
    // An animated move needs frames to arrive: 0.15 s at 60 frames a second is 9 steps.
    view->setContentOffset(Vec2(0, -600), true);
    step(9);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600)) << "animated moves take 0.15 s";
}

TEST_F(EngineScroll, DragMovesTheContentVerticallyAndLetsOthersSeeTheTouch) {
    view->setContentOffset(Vec2(0, -1000));
    struct Watcher : TouchHandler {
        int began = 0;
        bool onTouchBegan(Touch*) override {
            ++began;
            return true;
        }
    } items;
    // At -340 the watcher is served after the view at -350. It hears the touch only if the view
    // claims without swallowing, which is what lets items inside a scroll view be tapped.
    Director::shared().getTouchDispatcher().addTargetedHandler(&items, -340, true);
    drag({240, 300}, {300, 500});  // 200 up (and a little sideways)
    EXPECT_EQ(items.began, 1) << "the scroll view does not swallow";
    Vec2 o = view->getContentOffset();
    EXPECT_EQ(o.x, 0);
    // The full 200 would end at -800. The bounds accept -850 (exclusive) to -800, leaving up to 50
    // for the distance the finger travels before scrolling begins.
    EXPECT_GT(o.y, -1000 + 150) << "followed the finger (less the start distance)";
    EXPECT_LE(o.y, -800);
    Director::shared().getTouchDispatcher().removeHandler(&items);

    // A jitter below the start distance does not scroll.
    Vec2 before = view->getContentOffset();
    // The drag above may have left the view gliding. It must be at rest before the reading is
    // taken, or the glide would pass for a scroll caused by the jitter.
    step(200);  // let any glide end
    before = view->getContentOffset();
    drag({240, 300}, {240, 305});
    EXPECT_EQ(view->getContentOffset(), before);
}

TEST_F(EngineScroll, ClipsItsContentWhenDrawn) {
    RecordingRenderer r;
    Director::shared().setRenderer(&r);
    view->setPosition(0, 100);
    view->setViewSize(Size(480, 600));
    // One layer in the container, so that exactly one fill is recorded inside the clip.
    view->getContainer()->addChild(LayerColor::create(Color4B(1, 2, 3, 255), 100, 100));
    Director::shared().drawScene();
    ASSERT_EQ(r.clips.size(), 1u);
    // The clip follows the view's position and view size, not the 480x3000 content, and is cleared
    // once so that later drawing is not cut off.
    EXPECT_EQ(r.clips[0].origin, Vec2(0, 100));
    EXPECT_EQ(r.clips[0].size, Size(480, 600));
    EXPECT_EQ(r.clearsOfClip, 1);
    EXPECT_EQ(r.fills.size(), 1u);
    Director::shared().setRenderer(nullptr);
}

// ---- slider -----------------------------------------------------------------------------

TEST_F(EngineTest, SliderFollowsTheFingerWithinItsRange) {
    Image img;
    img.width = 200;
    img.height = 20;
    // Four bytes per pixel, all 255, for a 200x20 picture. The sprites below share this one
    // texture, the thumb using just a 20x20 part of it.
    img.pixels.assign(200 * 20 * 4, 255);
    Texture* tex = Texture::createWithImage(img, "bar");
    Sprite* track = Sprite::createWithTexture(tex);
    Sprite* fill = Sprite::createWithTexture(tex);
    Sprite* thumb = Sprite::createWithTexture(tex, Rect(0, 0, 20, 20));
    Slider* s = Slider::create(track, fill, thumb);
    s->setMinimumValue(0);
    s->setMaximumValue(100);
    s->setPosition(240, 400);  // track spans x 140..340
    scene->addChild(s);
    float heard = -1;
    s->setCallback([&](Slider*, float v) { heard = v; });
    auto& td = Director::shared().getTouchDispatcher();
    td.handleTouch(Phase::Began, 0, {190, 400});
    // (190 - 140) / 200 of the track is a quarter, so the value is 25 on the 0 to 100 scale.
    EXPECT_NEAR(s->getValue(), 25, 1e-3);
    // x 400 is past the track's right end at 340, so the value stops at the maximum.
    td.handleTouch(Phase::Moved, 0, {400, 405});
    EXPECT_NEAR(s->getValue(), 100, 1e-3);
    EXPECT_NEAR(heard, 100, 1e-3);
    td.handleTouch(Phase::Ended, 0, {400, 405});
    EXPECT_NEAR(fill->getTextureRect().size.width, 200, 1e-3);
    s->setValue(50);
    // The fill shows its value by cropping its texture rectangle: half of 200 is 100. The thumb's
    // x is also 100 because it is measured inside the slider, from the left end of the track.
    EXPECT_NEAR(fill->getTextureRect().size.width, 100, 1e-3);
    EXPECT_NEAR(thumb->getPositionX(), 100, 1e-3);
    td.handleTouch(Phase::Began, 0, {240, 600});  // far above: not taken
    EXPECT_NEAR(s->getValue(), 50, 1e-3);
    td.handleTouch(Phase::Ended, 0, {240, 600});
}

}  // namespace

namespace {

TEST_F(EngineTest, AddingANodeThatHasAParentMovesIt) {
    // The counter is static and shared with other tests, so it starts from a known value here.
    CountedNode::alive = 0;
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    CountedNode* n = CountedNode::create();
    a->addChild(n);
    step();  // the pool lets go: only `a` holds it now
    ASSERT_EQ(CountedNode::alive, 1);
    // Leaving `a` drops the only reference, so the move has to keep the node alive until `b` holds
    // it.
    b->addChild(n, 3, 9);
    EXPECT_EQ(n->getParent(), b);
    EXPECT_EQ(a->getChildrenCount(), 0);
    EXPECT_EQ(b->getChildByTag(9), n);
    EXPECT_TRUE(n->isRunning());
    b->removeChild(n);
    // `b` was the last owner, so the node is freed at once, without waiting for a step.
    EXPECT_EQ(CountedNode::alive, 0);
}

}  // namespace

namespace {

TEST_F(EngineScroll, AFlickGlidesAndStopsAtTheEdge) {
    view->setContentOffset(Vec2(0, -300));
    auto& td = Director::shared().getTouchDispatcher();
    td.handleTouch(Phase::Began, 0, {240, 300});
    // The finger travels 160, which from -300 still ends short of 0 and leaves room for the glide.
    for (int i = 1; i <= 4; ++i) td.handleTouch(Phase::Moved, 0, {240, 300.0f + 40 * i});
    td.handleTouch(Phase::Ended, 0, {240, 460});
    Vec2 released = view->getContentOffset();
    EXPECT_TRUE(view->isDecelerating());
    step(3);
    EXPECT_GT(view->getContentOffset().y, released.y) << "keeps moving after the finger lifts";
    // 300 frames are five seconds, time enough for the glide to end. With bouncing off it must
    // stop exactly on 0, without passing it.
    step(300);
    EXPECT_FALSE(view->isDecelerating());
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0)) << "a strong flick stops at the top edge";
}

}  // namespace

namespace {

TEST_F(EngineScroll, BouncingViewSpringsBackAfterADragPastTheEdge) {
    view->setBounceable(true);
    auto& td = Director::shared().getTouchDispatcher();
    td.handleTouch(Phase::Began, 0, {240, 300});
    for (int i = 1; i <= 10; ++i) td.handleTouch(Phase::Moved, 0, {240, 300.0f + 10 * i});  // push up past offset 0
    EXPECT_GT(view->getContentOffset().y, 0) << "dragged past the edge";
    // The finger goes up 100 in all. At full speed the offset would pass 60, at half speed it
    // cannot.
    EXPECT_LT(view->getContentOffset().y, 60) << "at half speed";
    td.handleTouch(Phase::Ended, 0, {240, 400});
    // The way back takes the same 9 frames (0.15 s) as an animated move.
    step(9);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

}  // namespace
