// Read first: the action manager counts its slots by tag, and the count always equals
// what a walk over every node would find, however actions end: finished in a step,
// stopped by tag or all at once, stopped from their own callback, retagged while they
// run, left on a node that leaves the scene, or dropped when the director ends.
#include <functional>

#include "EngineFixture.h"
#include "engine/actions/ActionManager.h"

using namespace engine;

namespace {

constexpr int kTag = 4242, kOther = 4343;

int walked(Node* root, int tag) {
    int n = root->getNumberOfRunningActionsByTag(tag);
    for (Node* child : root->getChildren()) n += walked(child, tag);
    return n;
}

class EngineActionTagCount : public EngineTest {
protected:
    Action* tagged(FiniteTimeAction* action, int tag = kTag) {
        action->setTag(tag);
        return action;
    }
    void expectCounts(const char* when) {
        EXPECT_EQ(ActionManager::slotsWithTag(kTag), walked(scene, kTag)) << when;
        EXPECT_EQ(ActionManager::slotsWithTag(kOther), walked(scene, kOther)) << when;
    }
};

TEST_F(EngineActionTagCount, FollowsEveryWayAnActionEnds) {
    const int before = ActionManager::slotsWithTag(kTag);
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    a->runAction(tagged(MoveBy::create(0.1f, Vec2(10, 0))));
    a->runAction(tagged(DelayTime::create(1.0f)));
    b->runAction(tagged(DelayTime::create(1.0f)));
    EXPECT_EQ(ActionManager::slotsWithTag(kTag), before + 3);
    expectCounts("three started");
    step(7);
    EXPECT_EQ(ActionManager::slotsWithTag(kTag), before + 2) << "the move finished";
    expectCounts("after the move");

    Action* retagged = b->getActionByTag(kTag);
    retagged->setTag(kOther);
    EXPECT_EQ(ActionManager::slotsWithTag(kOther), 1);
    expectCounts("retagged while running");

    a->stopActionByTag(kTag);
    expectCounts("stopped by tag");
    // A callback that stops its own node's actions in the middle of a step.
    b->runAction(
        tagged(Sequence::create(DelayTime::create(0.05f), CallFuncN::create([](Node* n) { n->stopAllActions(); }))));
    expectCounts("a sequence that stops everything");
    step(4);
    EXPECT_EQ(ActionManager::slotsWithTag(kOther), 0);
    expectCounts("stopped from a callback");
    EXPECT_EQ(ActionManager::slotsWithTag(kTag), before);

    a->runAction(tagged(DelayTime::create(5.0f)));
    a->removeFromParent();
    step();
    EXPECT_EQ(ActionManager::slotsWithTag(kTag), before) << "a node that left the scene stops its actions";
    b->runAction(tagged(DelayTime::create(5.0f)));
    EXPECT_EQ(ActionManager::slotsWithTag(kTag), before + 1);
    Director::shared().end();
    EXPECT_EQ(ActionManager::slotsWithTag(kTag), 0) << "the director's end drops every action";
}

TEST_F(EngineActionTagCount, UntaggedActionsAreNotCounted) {
    Node* a = Node::create();
    scene->addChild(a);
    a->runAction(DelayTime::create(1.0f));
    EXPECT_EQ(ActionManager::slotsWithTag(Action::kInvalidTag), 0);
    EXPECT_EQ(ActionManager::slotsWithTag(kTag), 0);
}

}  // namespace
