// Read first: a fresh engine for every test, started through the bootstrap
// (platform/boot/Bootstrap.h) with no renderer: a design-size frame, a running
// empty scene, and a full reset (scenes, timers, actions, handlers, the shared
// clock, audio and store) afterwards.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "platform/boot/Bootstrap.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::BootOptions options;
        options.renderer = engine::BootOptions::Screen::None;
        options.gameAssets = options.gameContent = false;
        boot = std::make_unique<engine::Bootstrap>(options);
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::shared().end();
        engine::AutoreleasePool::shared().drain();
        boot.reset();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::shared().stepFrame();
    }
    uint64_t frame() const { return engine::Director::shared().getTotalFrames(); }

    std::unique_ptr<engine::Bootstrap> boot;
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

// A renderer that remembers what it was asked to draw (filled quads, clips).
struct RecordingRenderer : engine::Renderer {
    struct Fill {
        engine::Vec2 corners[4];
        engine::Color4B color;
    };
    std::vector<Fill> fills;
    std::vector<engine::Rect> clips;  // every clip set, in order
    int clearsOfClip = 0;
    void reset() {
        fills.clear();
        clips.clear();
        clearsOfClip = 0;
    }

    void setViewport(const engine::Rect&, int, int) override {}
    engine::TextureHandle createTexture(const engine::Image&) override { return 1; }
    void destroyTexture(engine::TextureHandle) override {}
    void beginFrame(engine::Color4B) override {}
    void drawQuads(engine::TextureHandle, const engine::Quad*, int, engine::BlendMode) override {}
    void fillQuad(const engine::Vec2 c[4], engine::Color4B color) override {
        fills.push_back(Fill{{c[0], c[1], c[2], c[3]}, color});
    }
    void setClip(const engine::Rect* r) override {
        if (r) clips.push_back(*r);
        else ++clearsOfClip;
    }
    void endFrame() override {}
    engine::TextureHandle createTarget(int, int) override { return 0; }
    void beginTarget(engine::TextureHandle, const engine::Rect&, engine::Color4B) override {}
    void endTarget() override {}
    engine::Image readPixels() override { return {}; }
    engine::Image readTexture(engine::TextureHandle) override { return {}; }
    int quadsThisFrame() const override { return 0; }
};
