// Read first: a fresh director for every test: a 480x800 frame, a running
// empty scene, and a full reset (scenes, timers, actions, handlers) afterwards.
#pragma once
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& d = engine::Director::shared();
        d.end();
        d.setFrameSize(480, 800);
        d.setDesignResolutionSize(480, 800, engine::Director::ResolutionPolicy::FixedWidth);
        scene = engine::Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::shared().end();
        engine::AutoreleasePool::shared().drain();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::shared().stepFrame();
    }
    uint64_t frame() const { return engine::Director::shared().getTotalFrames(); }

    engine::Scene* scene = nullptr;
};

// A node that counts how many of its kind are alive (to prove lifetimes).
class CountedNode : public engine::Node {
public:
    static int alive;
    static CountedNode* create() {
        auto* n = new CountedNode();
        n->autorelease();
        return n;
    }
    CountedNode() { ++alive; }
    ~CountedNode() override { --alive; }
};
