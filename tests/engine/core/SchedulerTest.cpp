// Read first: timers fire on whole-step boundaries, repeat the right number of
// times, wait while their node is off the stage and stop with clean-up.
#include <vector>

#include "EngineFixture.h"

using namespace engine;

namespace {

struct TimerCase {
    const char* name;
    float interval;
    // Counts the runs after the first one, so a timer with repeat 2 fires three times.
    unsigned repeat;
    float delay;
    std::vector<int> firesAt;  // frames after scheduling, within the first 200
};

class EngineTimerTiming : public EngineTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(EngineTimerTiming, FiresOnTheExpectedFrames) {
    const TimerCase& c = GetParam();
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<int> fired;
    uint64_t start = frame();
    // The callback notes the frame it runs in, relative to the moment of scheduling, so the result
    // is a list of frame numbers and not just a count.
    n->schedule([&](float) { fired.push_back(static_cast<int>(frame() - start)); }, "t", c.interval, c.repeat, c.delay);
    step(200);
    EXPECT_EQ(fired, c.firesAt) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineTimerTiming,
                         ::testing::Values(TimerCase{"every second", 1.0f, kRepeatForever, 0, {60, 120, 180}},
                                           TimerCase{"once after half a second", 0, 0, 0.5f, {30}},
                                           TimerCase{"repeat 2 = three runs", 0.5f, 2, 0, {30, 60, 90}},
                                           TimerCase{"delay then interval", 1.0f, 1, 0.1f, {6, 66}},
                                           TimerCase{"every frame, twice", 0, 1, 0, {1, 2}},
                                           TimerCase{"hint timer", 5.0f, kRepeatForever, 0, {}}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(EngineTest, TimersPauseOffStageAndResume) {
    Node* n = Node::create();
    // The node spends part of the test without a parent, and this reference keeps it alive then.
    Ptr<Node> keep(n);
    scene->addChild(n);
    int fired = 0;
    n->schedule(
        [&](float dt) {
            ++fired;
            // A timer is handed the time since its last run, half a second here, and not the
            // length of one frame.
            EXPECT_NEAR(dt, 0.5f, 1e-4);
        },
        "tick", 0.5f);
    step(30);
    EXPECT_EQ(fired, 1);
    // Without clean-up the timer is only paused. The 120 frames that follow must not count towards
    // its interval, so it needs a full 30 frames after coming back.
    n->removeFromParentAndCleanup(false);
    step(120);
    EXPECT_EQ(fired, 1) << "a node off stage must not tick";
    EXPECT_TRUE(n->isScheduled("tick"));
    scene->addChild(n);
    step(30);
    EXPECT_EQ(fired, 2);
    n->removeFromParent();  // with clean-up: gone for good
    EXPECT_FALSE(n->isScheduled("tick"));
    // Entering the stage again resumes paused timers, but one that was cleaned up must not come
    // back.
    scene->addChild(n);
    step(60);
    EXPECT_EQ(fired, 2);
}

TEST_F(EngineTest, ScheduledBeforeEnteringWaitsForTheStage) {
    Node* n = Node::create();
    Ptr<Node> keep(n);
    int fired = 0;
    n->scheduleOnce([&](float) { ++fired; }, 0.1f, "later");
    // 20 frames are more than the 6 the timer needs, yet time off stage does not count. The full
    // 0.1 s starts when the node enters.
    step(20);
    EXPECT_EQ(fired, 0);
    scene->addChild(n);
    step(6);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(n->isScheduled("later"));
}

class Ticker : public Node {
public:
    int updates = 0;
    float lastDt = 0;
    void update(float dt) override {
        ++updates;
        lastDt = dt;
    }
};

TEST_F(EngineTest, UpdateRunsEveryFrameWithTheFixedStep) {
    Ptr<Ticker> t(new Ticker());
    // The Ptr holds a reference of its own, so the one that came with `new` is given up here.
    t->release();
    scene->addChild(t);
    t->scheduleUpdate();
    step(10);
    EXPECT_EQ(t->updates, 10);
    EXPECT_FLOAT_EQ(t->lastDt, 1.0f / 60);
    t->unscheduleUpdate();
    step(5);
    EXPECT_EQ(t->updates, 10);
}

TEST_F(EngineTest, CallbackMayUnscheduleItselfAndScheduleMore) {
    Node* n = Node::create();
    scene->addChild(n);
    int a = 0, b = 0;
    n->schedule(
        [&](float) {
            ++a;
            // The callback removes its own timer and then goes on using its captures, so the
            // scheduler has to keep the running function alive until it returns.
            n->unschedule("a");
            for (int i = 0; i < 50; ++i)  // grows the timer list while it is being walked
                n->schedule([&](float) { ++b; }, "b" + std::to_string(i), 0, 0, 0);
        },
        "a", 0.1f);
    // 0.1 s is 6 frames, so `a` runs in the last of these steps. The fifty new timers have no
    // interval, delay or repeats, and each runs once, in the step after.
    step(6);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0) << "timers made during a step start in the next one";
    step(1);
    EXPECT_EQ(b, 50);
    step(10);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 50);
}

TEST_F(EngineTest, TimerOfANodeFreedInItsOwnCallback) {
    CountedNode::alive = 0;
    CountedNode* n = CountedNode::create();
    scene->addChild(n);
    n->scheduleOnce(
        [n](float) {
            // Takes the node off the stage, which is its last owner by now, and drops its timers
            // as well. Something must hold the node until the callback is done.
            n->removeFromParent();
            n->setTag(7);  // still alive while its callback runs
        },
        0.05f, "close");
    step(3);
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(EngineTest, TargetsThatAreNotNodes) {
    auto& s = Director::shared().getScheduler();
    int owner = 0, fired = 0;
    // The target is just an address used as a key, so any object can own timers. Such a target has
    // no stage to pause it, so pausing and resuming are done by hand.
    s.schedule([&](float) { ++fired; }, &owner, "online", 1.0f, kRepeatForever, 0, false);
    step(120);
    EXPECT_EQ(fired, 2);
    s.pauseTarget(&owner);
    step(120);
    EXPECT_EQ(fired, 2);
    s.resumeTarget(&owner);
    step(60);
    EXPECT_EQ(fired, 3);
    // The callback refers to locals of this test, so its timer must be gone before they are.
    s.unscheduleAllForTarget(&owner);
    step(60);
    EXPECT_EQ(fired, 3);
}

}  // namespace
