// Read first: a seeded storm of tree changes made from inside actions, timers
// and callbacks (removals, re-parenting, new actions, stops) must neither
// crash nor leak: every node is freed once the director is ended.
#include <algorithm>
#include <random>

#include "EngineFixture.h"

using namespace engine;

namespace {

class Chaos {
public:
    explicit Chaos(Scene* root, unsigned seed) : _root(root), _rng(seed) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_rng); }

    // Any node currently on the stage (the scene included), found by a walk.
    Node* anyNode() {
        Node* n = _root;
        for (int depth = pick(4); depth > 0 && n->getChildrenCount() > 0; --depth)
            n = n->getChildren()[static_cast<size_t>(pick(n->getChildrenCount()))];
        return n;
    }

    FiniteTimeAction* randomPart() {
        switch (pick(6)) {
        case 0: return MoveBy::create(0.05f * pick(4), Vec2(1, 1));
        case 1: return DelayTime::create(0.05f * pick(3));
        case 2: return CallFuncN::create([this](Node* self) { mutate(self); });
        case 3: return FadeTo::create(0.1f, static_cast<uint8_t>(pick(255)));
        case 4: return RemoveSelf::create();
        default: return CallFunc::create([this] { mutate(anyNode()); });
        }
    }

    void mutate(Node* n) {
        if (!n) return;
        int kind = pick(13);
        if (kind < 4) kind = 0;  // growth outweighs the removals, so the tree gets big
        else kind -= 3;
        switch (kind) {
        case 0: {  // a new child with a sequence
            CountedNode* c = CountedNode::create();
            n->addChild(c, pick(3) - 1);
            c->runAction(Sequence::create(randomPart(), randomPart(), randomPart()));
            break;
        }
        case 1:
            if (n != _root) n->removeFromParent();
            break;
        case 2: {  // move under another node that is not inside it
            Node* to = anyNode();
            bool inside = false;
            for (Node* p = to; p; p = p->getParent()) inside |= (p == n);
            if (n != _root && !inside) to->addChild(n);
            break;
        }
        case 3: n->stopAllActions(); break;
        case 4: n->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.05f), randomPart()))); break;
        case 5:
            n->scheduleOnce([this, n](float) { mutate(n); }, 0.05f * pick(3), "chaos" + std::to_string(pick(3)));
            break;
        case 6:
            if (n != _root) n->removeAllChildren();
            break;
        case 7: n->runAction(Spawn::create(randomPart(), randomPart())); break;
        default: n->setZOrder(pick(5) - 2); break;
        }
    }

private:
    Scene* _root;
    std::mt19937 _rng;
};

TEST_F(EngineTest, StormOfChangesNeitherCrashesNorLeaks) {
    int peak = 0;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        CountedNode::alive = 0;
        Scene* root = Scene::create();
        Director::shared().replaceScene(root);
        step();
        Chaos chaos(root, seed);
        for (int i = 0; i < 60; ++i) chaos.mutate(root);
        for (int f = 0; f < 240; ++f) {
            for (int k = 0; k < 3; ++k) chaos.mutate(chaos.anyNode());
            step();
            peak = std::max(peak, CountedNode::alive);
        }
        Director::shared().end();
        AutoreleasePool::shared().drain();
        EXPECT_EQ(CountedNode::alive, 0) << "seed " << seed;
        // Back to a running director for the next seed.
        Director::shared().runWithScene(Scene::create());
    }
    EXPECT_GT(peak, 20) << "the storm should build a real tree";
}

}  // namespace
