// Read first: touches go to handlers lowest priority first; a claiming,
// swallowing handler hides the touch from the rest; menus and the tap-only
// menu fire their items only when they should; Back reaches the topmost layer.
#include <array>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/input/WheelDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "ui/MenuEx.h"
#include "ui/UIUtil.h"

using namespace engine;
using Phase = TouchDispatcher::Phase;

namespace {

// Writes each call to a log shared by several handlers, so one list shows the order between them
// as well as within each. The log is not owned and must outlive the recorder.
struct Recorder : TouchHandler {
    std::string name;
    bool claim;
    std::vector<std::string>* log;
    Recorder(std::string n, bool c, std::vector<std::string>* l) : name(std::move(n)), claim(c), log(l) {}
    bool onTouchBegan(Touch*) override {
        log->push_back(name + ":began");
        // The answer decides the rest of the touch: a handler that returns false gets no moved,
        // ended or cancelled call for it.
        return claim;
    }
    void onTouchMoved(Touch*) override { log->push_back(name + ":moved"); }
    void onTouchEnded(Touch*) override { log->push_back(name + ":ended"); }
    void onTouchCancelled(Touch*) override { log->push_back(name + ":cancelled"); }
};

struct SwallowCase {
    bool frontClaims, frontSwallows;
    std::vector<std::string> expected;
};

class EngineSwallowing : public EngineTest, public ::testing::WithParamInterface<SwallowCase> {};

TEST_P(EngineSwallowing, FrontHandlerAtMinus500AgainstOneAtZero) {
    const SwallowCase& c = GetParam();
    std::vector<std::string> log;
    Recorder back("back", true, &log), front("front", c.frontClaims, &log);
    auto& td = Director::shared().getTouchDispatcher();
    // The order of adding is the reverse of the order of service, so a dispatcher that ignored
    // priorities would fail the cases.
    td.addTargetedHandler(&back, 0, true);  // added first, but served later
    td.addTargetedHandler(&front, -500, c.frontSwallows);
    td.handleTouch(Phase::Began, 0, {10, 10});
    td.handleTouch(Phase::Moved, 0, {12, 10});
    td.handleTouch(Phase::Ended, 0, {12, 10});
    EXPECT_EQ(log, c.expected);
    // The handlers are locals registered by address, so they must be taken out before they are
    // destroyed.
    td.removeHandler(&back);
    td.removeHandler(&front);
}

// The first case claims and swallows, so `back` hears nothing. The second claims without
// swallowing, and both get each phase, front first. In the third the swallow flag has no effect
// since `front` does not claim: only its began is logged.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineSwallowing,
    ::testing::Values(
        SwallowCase{true, true, {"front:began", "front:moved", "front:ended"}},
        SwallowCase{
            true, false, {"front:began", "back:began", "front:moved", "back:moved", "front:ended", "back:ended"}},
        // A handler that does not claim never swallows.
        SwallowCase{false, true, {"front:began", "back:began", "back:moved", "back:ended"}}));

TEST_F(EngineTest, EqualPrioritiesServeTheFirstAddedAndChangesWaitForTheDispatch) {
    std::vector<std::string> log;
    Recorder a("a", false, &log), b("b", false, &log), late("late", false, &log);
    auto& td = Director::shared().getTouchDispatcher();
    td.addTargetedHandler(&a, 5, true);
    td.addTargetedHandler(&b, 5, true);
    struct Adder : TouchHandler {
        TouchDispatcher* td;
        TouchHandler* late;
        TouchHandler* victim;
        bool onTouchBegan(Touch*) override {
            // Changes the handler list from inside a dispatch. The new handler would be first in
            // line at -1000 but must wait for the next touch, while the removed one must not be
            // called any more, even in this dispatch.
            td->addTargetedHandler(late, -1000, true);
            td->removeHandler(victim);
            return false;
        }
    } adder;
    adder.td = &td;
    adder.late = &late;
    adder.victim = &b;
    // Priority 1 puts the adder ahead of `a` and `b` at 5, so its changes are made before either
    // of them is reached.
    td.addTargetedHandler(&adder, 1, false);
    td.handleTouch(Phase::Began, 0, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"a:began"})) << "b was removed during the dispatch, late not yet active";
    log.clear();
    // A second finger id starts a fresh touch. `late` is active by now and comes first, and `a`
    // still hears it because `late` does not claim.
    td.handleTouch(Phase::Began, 1, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"late:began", "a:began"}));
    td.removeAllHandlers();
}

// A layer that claims every touch (like a dialog).
class ClaimLayer : public Layer {
public:
    static ClaimLayer* create(int priority) {
        auto* l = new ClaimLayer();
        l->init();
        l->setTouchPriority(priority);
        l->setTouchEnabled(true);
        // The pool owns the new layer until something else holds it. A layer that is neither added
        // to a parent nor kept in a Ptr is gone after the next drain.
        l->autorelease();
        return l;
    }
    int began = 0, backs = 0;
    bool onTouchBegan(Touch*) override {
        ++began;
        return true;
    }
    void keyBackClicked() override { ++backs; }
};

TEST_F(EngineTest, LayersRegisterOnlyWhileOnStage) {
    ClaimLayer* l = ClaimLayer::create(0);
    // The first step runs with the layer off stage, and the last check comes after its removal.
    // This reference keeps it alive through both.
    Ptr<ClaimLayer> keep(l);
    auto& td = Director::shared().getTouchDispatcher();
    // Queued touches are delivered during step(), unlike handleTouch, which calls the handlers
    // straight away.
    td.queueTouch(Phase::Began, 0, {100, 100});
    td.queueTouch(Phase::Ended, 0, {100, 100});
    step();
    EXPECT_EQ(l->began, 0);
    scene->addChild(l);
    td.queueTouch(Phase::Began, 0, {100, 100});
    td.queueTouch(Phase::Ended, 0, {100, 100});
    step();
    EXPECT_EQ(l->began, 1);
    l->removeFromParent();
    // Leaving the stage must take the layer out of the dispatcher, or a raw pointer to it would
    // stay behind.
    EXPECT_FALSE(td.hasHandler(l));
}

TEST_F(EngineTest, BackKeyGoesToTheTopmostKeypadLayer) {
    ClaimLayer* map = ClaimLayer::create(0);
    ClaimLayer* dialog = ClaimLayer::create(-400);
    map->setKeypadEnabled(true);
    dialog->setKeypadEnabled(true);
    scene->addChild(map);
    // The dialog sits on top of the map as its child, and both listen for the key. Only the
    // topmost may get it, so one press does not close two things.
    map->addChild(dialog);
    auto& kd = Director::shared().getKeypadDispatcher();
    kd.queueKey(KeypadDispatcher::Key::Back);
    step();
    EXPECT_EQ(dialog->backs, 1);
    EXPECT_EQ(map->backs, 0);
    dialog->removeFromParent();
    kd.queueKey(KeypadDispatcher::Key::Back);
    step();
    // Exactly 1: the map receives the second press but not the first one, which the dialog used
    // up.
    EXPECT_EQ(map->backs, 1);
}

// ---- menus --------------------------------------------------------------------------

class EngineMenu : public EngineTest {
protected:
    // One 100x60 hit area centred at (240, 400) in a menu placed at the origin.
    template <class M>
    M* addMenu(M* menu, int* fired) {
        MenuItem* item = MenuItem::create([fired](Ref*) { ++*fired; });
        item->setContentSize(Size(100, 60));
        item->setPosition(240, 400);
        menu->addChild(item);
        // With the menu at the origin, item positions and touch positions are the same numbers.
        menu->setPosition(0, 0);
        scene->addChild(menu);
        return menu;
    }
    // Always sends two moves, the midpoint and the end, even when both points are equal. A tap is
    // therefore a drag with no distance, and the menu must cope with moves that go nowhere.
    void drag(Vec2 from, Vec2 to) {
        auto& td = Director::shared().getTouchDispatcher();
        td.handleTouch(Phase::Began, 0, from);
        td.handleTouch(Phase::Moved, 0, (from + to) * 0.5f);
        td.handleTouch(Phase::Moved, 0, to);
        td.handleTouch(Phase::Ended, 0, to);
    }
};

TEST_F(EngineMenu, TapFiresAndTheMenuSwallowsTheTouch) {
    int fired = 0;
    // Claims whatever reaches it at priority 0, so its counter shows which touches the menu let
    // through.
    ClaimLayer* under = ClaimLayer::create(0);
    scene->addChild(under);
    addMenu(Menu::create(), &fired);
    drag({240, 400}, {240, 400});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(under->began, 0) << "the menu at -128 swallows what it claims";
    drag({10, 10}, {10, 10});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(under->began, 1) << "a touch beside the items passes on";
}

TEST_F(EngineMenu, DraggingOffTheItemDoesNotFireAndDisabledItemsIgnoreTouches) {
    int fired = 0;
    Menu* m = addMenu(Menu::create(), &fired);
    // (400, 700) is far outside the item, which reaches from 190 to 290 across and from 370 to 430
    // up.
    drag({240, 400}, {400, 700});
    EXPECT_EQ(fired, 0);
    // The helper adds a single item, so the first child is that item and the cast holds.
    static_cast<MenuItem*>(m->getChildren()[0])->setEnabled(false);
    drag({240, 400}, {240, 400});
    EXPECT_EQ(fired, 0);
}

struct SlopCase {
    Vec2 move;
    bool fires;
};

class EngineMenuExSlop : public EngineMenu, public ::testing::WithParamInterface<SlopCase> {};

TEST_P(EngineMenuExSlop, FiresOnlyWhenTheFingerStaysClose) {
    int fired = 0;
    addMenu(MenuEx::create(), &fired);
    // Starts off the item's centre, at (240, 400), so that the distance has to be measured from
    // where the finger went down. Each move in the cases still ends on the item: the largest go to
    // 250 or 210 across and 420 or 375 up. Where nothing fires, it is the distance that decides
    // and not leaving the item.
    Vec2 start(230, 395);
    drag(start, start + GetParam().move);
    EXPECT_EQ(fired, GetParam().fires ? 1 : 0) << GetParam().move.x << "," << GetParam().move.y;
}

// The limit is just under 20 on each axis by itself. (-19, -19) fires although its straight
// distance is about 26.9, while 20 on one axis is already too far in either direction. The last
// case is within the limit across and fails on its height alone.
INSTANTIATE_TEST_SUITE_P(Moves, EngineMenuExSlop,
                         ::testing::Values(SlopCase{{0, 0}, true}, SlopCase{{19, 0}, true}, SlopCase{{0, 19}, true},
                                           SlopCase{{-19, -19}, true}, SlopCase{{20, 0}, false},
                                           SlopCase{{0, 20}, false}, SlopCase{{-20, 0}, false},
                                           SlopCase{{0, -20}, false}, SlopCase{{19.5f, 25}, false}));

// A taps-only menu: the touch must stay within the slop of where it began all along,
// so a finger that wanders out and comes back, or slides onto a neighbour, fires nothing.
struct TapSlopCase {
    // Must hold at least one entry, since the last one is used for the lift. Offsets are from the
    // start point, not from the previous entry.
    std::vector<Vec2> path;  // from the start point, the moves and then the lift
    int fired;               // item 1 (at 240, 400) counts 1, item 2 (at 240, 470) counts 10
};

class EngineMenuTapSlop : public EngineMenu, public ::testing::WithParamInterface<TapSlopCase> {};

TEST_P(EngineMenuTapSlop, OnlyATouchThatNeverTravelsFiresTheItemItBeganOn) {
    int fired = 0;
    Menu* m = addMenu(Menu::create(), &fired);
    // Adding 10 where the first item adds 1 lets a single number tell which item fired, and
    // whether both did.
    MenuItem* second = MenuItem::create([&fired](Ref*) { fired += 10; });
    second->setContentSize(Size(100, 60));
    second->setPosition(240, 470);
    m->addChild(second);
    m->setTapSlop(12);
    auto& td = Director::shared().getTouchDispatcher();
    const Vec2 start(240, 400);
    td.handleTouch(Phase::Began, 0, start);
    const std::vector<Vec2>& path = GetParam().path;
    // Stops one short of the end, as the last entry is the lift. Writing i + 1 < size() avoids
    // subtracting from an unsigned size. A path with one entry sends no moves.
    for (size_t i = 0; i + 1 < path.size(); ++i) td.handleTouch(Phase::Moved, 0, start + path[i]);
    td.handleTouch(Phase::Ended, 0, start + path.back());
    EXPECT_EQ(fired, GetParam().fired);
    // Whether or not the tap counted, the menu must be ready for the next touch.
    EXPECT_EQ(m->getState(), Menu::Waiting);
}

// The trembling tap gets about 11.3 away with (8, -8), inside the slop of 12. Out and back ends on
// its starting point but was 30 away on the move, and that is remembered. The last path lifts at y
// 413, still on the first item, and fails only because 13 is more than 12.
INSTANTIATE_TEST_SUITE_P(Paths, EngineMenuTapSlop,
                         ::testing::Values(TapSlopCase{{{0, 0}}, 1},
                                           TapSlopCase{{{5, -6}, {8, -8}}, 1},  // a trembling tap
                                           TapSlopCase{{{0, 30}, {0, 0}}, 0},   // out and back
                                           TapSlopCase{{{0, 35}, {0, 70}}, 0},  // onto the neighbour
                                           TapSlopCase{{{0, 13}}, 0}));         // just past the slop

TEST_F(EngineMenu, WithoutATapSlopTheItemUnderTheLiftFires) {
    int fired = 0;
    Menu* m = addMenu(Menu::create(), &fired);
    MenuItem* second = MenuItem::create([&fired](Ref*) { fired += 10; });
    second->setContentSize(Size(100, 60));
    second->setPosition(240, 470);
    m->addChild(second);
    // A negative slop switches the check off. Zero would not do for that, as it is a distance too.
    EXPECT_LT(m->getTapSlop(), 0) << "off unless asked for";
    // The middle move, at y 435, falls in the gap between the items (430 to 440), so the menu has
    // to drop the first item and then pick up the second. The result is 10 and not 11: the first
    // item does not fire as well.
    drag({240, 400}, {240, 470});
    EXPECT_EQ(fired, 10) << "the engine menu's own rule: the item under the finger when it lifts";
}

TEST_F(EngineMenu, MenuExWithTouchDisabledNeverFires) {
    int fired = 0;
    MenuEx* m = MenuEx::create();
    // Switched off before the menu goes on stage, so entering the stage must not turn touches on
    // again.
    m->setTouchEnabled(false);
    addMenu(m, &fired);
    drag({240, 400}, {240, 400});
    EXPECT_EQ(fired, 0);
    // Takes effect at once on a menu that is already on stage: the next tap comes without a step
    // in between.
    m->setTouchEnabled(true);
    drag({240, 400}, {240, 400});
    EXPECT_EQ(fired, 1);
}

TEST_F(EngineMenu, MenuExLogsAnEndWithoutATrackedTouch) {
    MenuEx* m = MenuEx::create();
    scene->addChild(m);
    // Has to exist before the call below to catch what it logs.
    LogCapture capture;
    Touch t(0, {0, 0});
    // Calls the handler directly with a touch that never began. The menu must report it once and
    // stay in its waiting state rather than act on an item it does not have.
    m->onTouchEnded(&t);
    EXPECT_EQ(capture.count("MenuEx"), 1);
    EXPECT_EQ(m->getState(), Menu::Waiting);
}

TEST_F(EngineMenu, ItemCallbackMayRemoveTheMenu) {
    int fired = 0;
    Menu* m = Menu::create();
    MenuItem* item = MenuItem::create([&](Ref*) {
        ++fired;
        // Runs in the middle of the menu's own handling of the lift. The menu and the item both
        // lose their place on stage here, so the code that called the item must not depend on the
        // scene to keep them alive.
        m->removeFromParent();
    });
    item->setContentSize(Size(50, 50));
    item->setPosition(100, 100);
    m->addChild(item);
    m->setPosition(0, 0);
    scene->addChild(m);
    drag({100, 100}, {100, 100});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(EngineTest, UIUtilShrinksThePressedPicture) {
    Node* normal = Node::create();
    normal->setContentSize(Size(200, 100));
    Node* pressed = Node::create();
    pressed->setContentSize(Size(200, 100));
    int fired = 0;
    MenuItemSprite* item = UIUtil::sharedUIUtil()->createMenuItemSprite(normal, pressed, [&](Ref*) { ++fired; });
    EXPECT_FLOAT_EQ(pressed->getScale(), 0.92f);
    // The pressed picture is moved by a twentieth of its own size, 200 / 20 = 10 and 100 / 20 = 5,
    // while the normal one stays as it was.
    EXPECT_EQ(pressed->getPosition(), Vec2(10, 5));
    EXPECT_EQ(normal->getScale(), 1.0f);
    EXPECT_EQ(normal->getPosition(), Vec2(0, 0));
    EXPECT_EQ(item->getContentSize(), Size(200, 100));
    item->selected();
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    item->unselected();
    // Fires the callback directly, with no touch or menu involved. Selecting and unselecting alone
    // do not fire it.
    item->activate();
    EXPECT_EQ(fired, 1);

    Node* n2 = Node::create();
    Node* p2 = Node::create();
    Node* d2 = Node::create();
    // Only the pressed picture has a size here, so the offset (4, 2) can come from nothing but its
    // own 80x40.
    p2->setContentSize(Size(80, 40));
    MenuItemSprite* withDisabled = UIUtil::sharedUIUtil()->createMenuItemSpriteBySprite(n2, p2, d2, nullptr);
    EXPECT_EQ(p2->getPosition(), Vec2(4, 2));
    withDisabled->setEnabled(false);
    EXPECT_TRUE(d2->isVisible());
    EXPECT_FALSE(n2->isVisible());
    // These items were never put on stage and no step follows, so the pool is emptied by hand
    // before the test ends.
    AutoreleasePool::shared().drain();
}

}  // namespace

namespace {

TEST_F(EngineMenu, ToggleFlipsItsItemBeforeTheCallback) {
    MenuItem* on = MenuItem::create();
    on->setContentSize(Size(60, 60));
    MenuItem* off = MenuItem::create();
    off->setContentSize(Size(60, 60));
    std::vector<unsigned> heard;
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [&](Ref* sender) { heard.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); }, on, off);
    toggle->setPosition(100, 100);
    Menu* m = Menu::create(toggle);
    m->setPosition(0, 0);
    scene->addChild(m);
    EXPECT_EQ(toggle->selectedItem(), on);
    drag({100, 100}, {100, 100});
    drag({100, 100}, {100, 100});
    drag({100, 100}, {100, 100});
    // The toggle starts on item 0. Three taps flip it to 1, 0 and 1, which leaves `off` selected.
    EXPECT_EQ(heard, (std::vector<unsigned>{1, 0, 1}));
    EXPECT_EQ(toggle->selectedItem(), off);
    // Just the selected item is a child. The other one is held by the toggle without being drawn
    // or taking space in the tree.
    EXPECT_EQ(toggle->getChildrenCount(), 1);
}

}  // namespace

namespace {

class ClosingDialog : public Layer {
public:
    static int alive;
    static ClosingDialog* create() {
        auto* l = new ClosingDialog();
        l->init();
        l->setKeypadEnabled(true);
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    ClosingDialog() { ++alive; }
    ~ClosingDialog() override { --alive; }
    bool onTouchBegan(Touch*) override { return true; }
    void onTouchEnded(Touch*) override { close(); }
    void keyBackClicked() override { close(); }
    void close() {
        // Takes away the scene's reference while a dispatcher is still calling into this object.
        // The setTag below writes to a member afterwards, which works only if the dispatcher holds
        // a reference during the call.
        removeFromParent();
        setTag(1);  // still alive until the dispatcher is done with it
    }
};
int ClosingDialog::alive = 0;

TEST_F(EngineTest, DialogMayCloseItselfFromBackOrATouch) {
    ClosingDialog::alive = 0;
    scene->addChild(ClosingDialog::create());
    // Empties the pool, so that the scene is the only owner and closing really frees the dialog.
    step();
    Director::shared().getKeypadDispatcher().queueKey(KeypadDispatcher::Key::Back);
    step();
    EXPECT_EQ(ClosingDialog::alive, 0);
    // The dialog left the dispatcher's list as well as memory, so a later key press finds no stale
    // entry.
    EXPECT_EQ(Director::shared().getKeypadDispatcher().handlerCount(), 0);

    scene->addChild(ClosingDialog::create());
    step();
    auto& td = Director::shared().getTouchDispatcher();
    td.handleTouch(TouchDispatcher::Phase::Began, 0, {5, 5});
    td.handleTouch(TouchDispatcher::Phase::Ended, 0, {5, 5});
    // Checked without a step: the dialog must be freed by the time handleTouch returns, not at the
    // next drain.
    EXPECT_EQ(ClosingDialog::alive, 0);
    EXPECT_EQ(td.handlerCount(), 0);
}

TEST_F(EngineTest, TwoFingersAreTrackedApart) {
    std::vector<std::string> log;
    Recorder h("h", true, &log);
    auto& td = Director::shared().getTouchDispatcher();
    td.addTargetedHandler(&h, 0, true);
    td.handleTouch(Phase::Began, 0, {1, 1});
    td.handleTouch(Phase::Began, 1, {9, 9});
    // The second finger lifts first. The touch of finger 0 must go on undisturbed, which the moved
    // and ended entries after the first ended show.
    td.handleTouch(Phase::Ended, 1, {9, 9});
    td.handleTouch(Phase::Moved, 0, {2, 2});
    td.handleTouch(Phase::Ended, 0, {2, 2});
    td.handleTouch(Phase::Moved, 0, {3, 3});  // no touch 0 any more: ignored
    EXPECT_EQ(log, (std::vector<std::string>{"h:began", "h:began", "h:ended", "h:moved", "h:ended"}));
    td.removeHandler(&h);
}

}  // namespace

// ---- mouse wheel ----------------------------------------------------------------------

namespace {
// Records each call as x, y, dx, dy. The answer given at construction says whether it takes the
// wheel event, which ends the dispatch, or passes it on.
struct WheelProbe : engine::WheelHandler {
    explicit WheelProbe(bool takes) : takes(takes) {}
    bool onMouseWheel(engine::Vec2 at, float dx, float dy) override {
        calls.push_back({at.x, at.y, dx, dy});
        return takes;
    }
    bool takes;
    std::vector<std::array<float, 4>> calls;
};
}  // namespace

TEST(EngineWheelDispatch, LowestPriorityFirstAndTheFirstThatTakesItEndsTheDispatch) {
    // A dispatcher of its own, used without the director or the fixture, so nothing else can be
    // registered in it.
    engine::WheelDispatcher d;
    WheelProbe passes(false), takes(true), late(true);
    d.addHandler(&late, 10);
    d.addHandler(&takes, -5);
    d.addHandler(&passes, -5);   // same priority: after the one added first
    d.addHandler(&takes, -100);  // a second add is ignored
    // Still three: adding `takes` again neither makes a second entry nor moves it to -100.
    EXPECT_EQ(d.handlerCount(), 3);
    EXPECT_TRUE(d.dispatchWheel(engine::Vec2(1, 2), 0, 1.5f));
    ASSERT_EQ(takes.calls.size(), 1u);
    EXPECT_EQ(takes.calls[0], (std::array<float, 4>{1, 2, 0, 1.5f}));
    EXPECT_TRUE(passes.calls.empty());
    EXPECT_TRUE(late.calls.empty());
    // With `takes` gone, `passes` is asked first and declines, so the same event goes on to `late`
    // at 10. That is why both have one call after the queue is emptied.
    d.removeHandler(&takes);
    d.queueWheel(engine::Vec2(3, 4), 0, -1);
    EXPECT_TRUE(passes.calls.empty()) << "queued until the next step";
    d.dispatchQueued();
    EXPECT_EQ(passes.calls.size(), 1u);
    EXPECT_EQ(late.calls.size(), 1u);
    d.removeAllHandlers();
    // The result says whether anyone took the event, so with no handlers it is false.
    EXPECT_FALSE(d.dispatchWheel(engine::Vec2(), 0, 1));
}
