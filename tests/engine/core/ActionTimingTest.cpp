// Read first: actions finish on the frame their duration says, in whole
// fixed steps, and instants in a sequence fire in the step their turn comes.
#include <vector>

#include "EngineFixture.h"

using namespace engine;

// Runs actions on nodes in the fixture's scene and checks, step by step at 60 steps a second,
// where the nodes are and which callbacks have fired. Sequences, repeats, spawns and easing are
// measured in steps; other tests follow what happens when an action is stopped, or its node is
// removed or taken off the stage. The counter defined here is shared by all counted nodes, so the
// tests that look for freed nodes set it to zero first.
int CountedNode::alive = 0;

namespace {

// The frame counts are the running end points: 0.2 s of moving is 12 steps and 0.1 s of waiting 6
// more, so the case reads 12 and 18.
struct SequenceCase {
    float move, delay;  // seconds
    int moveFrames, totalFrames;
};

class EngineSequenceTiming : public EngineTest, public ::testing::WithParamInterface<SequenceCase> {};

// Stops one step short of each end point and then takes that last step, so an action that ends
// early or late by a single frame fails.
TEST_P(EngineSequenceTiming, MoveDelayCallbackLandOnTheirFrames) {
    const SequenceCase c = GetParam();
    Node* n = Node::create();
    n->setPosition(10, 20);
    scene->addChild(n);
    uint64_t calledAt = 0;
    uint64_t start = frame();
    n->runAction(Sequence::create(MoveBy::create(c.move, Vec2(60, -30)), DelayTime::create(c.delay),
                                  CallFunc::create([&] { calledAt = Director::shared().getTotalFrames(); })));

    step(c.moveFrames - 1);
    EXPECT_NE(n->getPosition(), Vec2(70, -10)) << "the move ended a frame early";
    step(1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 70);
    EXPECT_FLOAT_EQ(n->getPositionY(), -10);
    step(c.totalFrames - c.moveFrames - 1);
    EXPECT_EQ(calledAt, 0u) << "the callback came before the delay ran out";
    step(1);
    EXPECT_EQ(calledAt, start + c.totalFrames);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    EXPECT_EQ(n->getPosition(), Vec2(70, -10));
}

// In the fourth case 0.22 s is 13.2 steps, rounded to 13; the 0.3 s wait adds 18 and gives 31.
INSTANTIATE_TEST_SUITE_P(Durations, EngineSequenceTiming,
                         ::testing::Values(SequenceCase{0.5f, 0.25f, 30, 45}, SequenceCase{0.2f, 0.1f, 12, 18},
                                           SequenceCase{1.0f, 0.05f, 60, 63},
                                           // not whole frames: each part rounds to the nearest step
                                           SequenceCase{0.22f, 0.3f, 13, 31}, SequenceCase{0.3f, 0.4f, 18, 42}));

TEST_F(EngineTest, MoveIsHalfWayAtHalfTime) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveTo::create(0.5f, Vec2(100, 50)));
    // 15 steps are 0.25 s, half of the move.
    step(15);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 25, 1e-3);
}

TEST_F(EngineTest, InstantsInASequenceFireInTheStepTheirTurnComes) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<uint64_t> fired;
    auto mark = [&] { fired.push_back(Director::shared().getTotalFrames()); };
    uint64_t start = frame();
    // The first callback takes no time, so the move starts in that same step and ends on step 6.
    // The callback, the hide and the last callback behind it all run in step 6 as well.
    n->runAction(Sequence::create(CallFunc::create(mark), MoveBy::create(0.1f, Vec2(5, 0)), CallFunc::create(mark),
                                  Hide::create(), CallFunc::create(mark)));
    step(6);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0], start + 1);
    EXPECT_EQ(fired[1], start + 6);
    EXPECT_EQ(fired[2], start + 6);
    EXPECT_FALSE(n->isVisible());
}

TEST_F(EngineTest, ActionStartedInsideACallbackStartsNextFrame) {
    Node* n = Node::create();
    scene->addChild(n);
    uint64_t doneAt = 0, start = frame();
    n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                      n->runAction(Sequence::create(
                                          MoveBy::create(0.1f, Vec2(1, 0)),
                                          CallFunc::create([&] { doneAt = Director::shared().getTotalFrames(); })));
                                  })));
    step(20);
    // The wait ends on step 6, where the callback starts the inner sequence. Its 6 steps are
    // counted from step 7, so it ends on step 12.
    EXPECT_EQ(doneAt, start + 12);
}

TEST_F(EngineTest, RepeatSpawnAndRepeatForever) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    int ticks = 0;
    a->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] { ++ticks; })), 3));
    // One round takes 3 steps, so 18 steps give 6 ticks, beside the 3 from the repeated move.
    b->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ++ticks; }))));
    step(18);
    EXPECT_FLOAT_EQ(a->getPositionX(), 30);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0);
    EXPECT_EQ(ticks, 3 + 6);
    EXPECT_EQ(b->getNumberOfRunningActions(), 1);

    Node* c = Node::create();
    scene->addChild(c);
    // A spawn lasts as long as its longest part, here the fade with 18 steps. After 6 steps the
    // scaling is complete and the move is half done, at 20 of 40.
    c->runAction(
        Spawn::create(MoveBy::create(0.2f, Vec2(0, 40)), ScaleTo::create(0.1f, 2.0f), FadeTo::create(0.3f, 0)));
    step(6);
    EXPECT_FLOAT_EQ(c->getScale(), 2.0f);
    EXPECT_NEAR(c->getPositionY(), 20, 1e-3);
    step(12);
    EXPECT_EQ(c->getOpacity(), 0);
    EXPECT_EQ(c->getNumberOfRunningActions(), 0);
}

TEST_F(EngineTest, EasingKeepsEndPointsAndDuration) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(EaseBackOut::create(MoveTo::create(0.4f, Vec2(100, 0))));
    // 12 of 24 steps: at half time the eased move is already past its target.
    step(12);
    EXPECT_GT(n->getPositionX(), 100) << "back-out overshoots before settling";
    step(12);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(EngineTest, TagsAreFoundCountedAndStopped) {
    Node* n = Node::create();
    scene->addChild(n);
    Action* move = MoveBy::create(1, Vec2(100, 0));
    move->setTag(100);
    n->runAction(move);
    Action* fall = MoveBy::create(0.1f, Vec2(0, -10));
    fall->setTag(101);
    n->runAction(fall);
    Action* other = RotateBy::create(1, 90);
    other->setTag(100);
    n->runAction(other);

    EXPECT_EQ(n->getNumberOfRunningActionsByTag(100), 2);
    EXPECT_EQ(n->getNumberOfRunningActionsByTag(101), 1);
    EXPECT_EQ(n->getActionByTag(101), fall);
    EXPECT_EQ(n->getActionByTag(600), nullptr);

    step(6);
    EXPECT_EQ(n->getNumberOfRunningActionsByTag(101), 0) << "a finished action no longer counts";
    // Stops one action, not all that carry the tag. The move was added first and is the one that
    // goes; the rotation with the same tag runs on, as the checks below show.
    n->stopActionByTag(100);
    EXPECT_EQ(n->getNumberOfRunningActionsByTag(100), 1);
    float x = n->getPositionX();
    step(3);
    EXPECT_FLOAT_EQ(n->getPositionX(), x) << "the stopped move still moved";
    EXPECT_GT(n->getRotation(), 0);
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(EngineTest, NodeRemovedByItsOwnCallbackLivesUntilTheCallbackReturns) {
    CountedNode::alive = 0;
    {
        CountedNode* n = CountedNode::create();
        scene->addChild(n);
        n->runAction(
            Sequence::create(DelayTime::create(0.05f), CallFuncN::create([](Node* self) {
                                 self->removeFromParent();       // the scene let go; only the running action holds it
                                 self->setPosition(Vec2(1, 2));  // still a live object (ASan would catch a freed one)
                                 // Removal also cleaned up the node's actions, so the long move
                                 // after this callback never starts.
                                 EXPECT_EQ(self->getNumberOfRunningActions(), 0);
                             }),
                             MoveBy::create(1, Vec2(5, 5))));
    }
    step(1);  // drains the pool: only the scene and the action keep it
    EXPECT_EQ(CountedNode::alive, 1);
    // The callback comes on the third step in all; the fourth leaves room for the last references
    // to be dropped.
    step(3);
    EXPECT_EQ(CountedNode::alive, 0) << "a removed node with no actions left must be freed";
}

TEST_F(EngineTest, RemoveSelfInASequenceFreesTheNode) {
    CountedNode::alive = 0;
    CountedNode* n = CountedNode::create();
    scene->addChild(n);
    bool after = false;
    n->runAction(
        Sequence::create(FadeOut::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { after = true; })));
    // The fade ends on step 6, and the removal follows in that step; two spare steps would show a
    // callback that still ran.
    step(8);
    EXPECT_EQ(scene->getChildrenCount(), 0);
    EXPECT_FALSE(after) << "RemoveSelf with clean-up stops the rest of the sequence";
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(EngineTest, ActionsWaitWhileTheNodeIsOffStage) {
    Node* n = Node::create();
    // Nothing else owns the node while it is off stage, so without this reference it could be
    // freed during the steps.
    Ptr<Node> keep(n);
    n->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    step(10);
    EXPECT_EQ(n->getPositionX(), 0) << "a node off stage does not move";
    scene->addChild(n);
    step(15);
    EXPECT_NEAR(n->getPositionX(), 15, 1e-3);
    // Passing false keeps the move on the node, paused where it was. The 15 steps before and the
    // 15 after the gap make up its 0.5 s, while the 30 steps between count for nothing.
    n->removeFromParentAndCleanup(false);
    step(30);
    EXPECT_NEAR(n->getPositionX(), 15, 1e-3);
    scene->addChild(n);
    step(15);
    EXPECT_FLOAT_EQ(n->getPositionX(), 30);
}

TEST_F(EngineTest, PropertyActionsReachTheirTargets) {
    Node* n = Node::create();
    scene->addChild(n);
    n->setRotation(350);
    // In the Bezier settings the first point is the end of the path, as the position checks show;
    // the other two are control points.
    n->runAction(Spawn::create(RotateTo::create(0.1f, 10), TintTo::create(0.1f, 10, 20, 30),
                               ScaleBy::create(0.1f, 2, 3),
                               BezierTo::create(0.1f, BezierConfig{{50, 60}, {0, 100}, {50, 100}})));
    step(3);
    // From 350 to 10 the short way is 20 degrees, so half way is 360, which reads as 0.
    EXPECT_NEAR(n->getRotation(), 0, 1e-3) << "turns the short way, through 360 (not back through 180)";
    step(3);
    EXPECT_NEAR(n->getRotation(), 10, 1e-3);
    EXPECT_EQ(n->getColor(), Color3B(10, 20, 30));
    EXPECT_FLOAT_EQ(n->getScaleX(), 2);
    EXPECT_FLOAT_EQ(n->getScaleY(), 3);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 60, 1e-3);
}

}  // namespace
