// Read first: the landing shake every dialog's panel makes (the level's dialogs, the
// start dialog, the map's prompts and both shops), stepped frame by frame: the panel
// keeps still until its delay, dips 20 below its rest, rises 10 above it and ends
// exactly where it landed.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Constants.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "platform/headless/HeadlessRunner.h"
#include "ui/DialogMotion.h"

namespace {

constexpr float kRestY = 400;

struct Path {
    float lowest = kRestY, highest = kRestY;
    int firstMoved = -1;  // the first frame whose position differs from the rest
    float end = 0;
};

// Shakes a panel resting at (240, kRestY) after `delay` and follows it for one second.
Path shakeAndFollow(float delay) {
    engine::HeadlessRunner runner;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::shared().runWithScene(scene);
    runner.step();
    engine::Node* panel = engine::Node::create();
    panel->setPosition(240, kRestY);
    scene->addChild(panel);
    DialogMotion::shakePanel(panel, delay);
    Path path;
    for (int frame = 1; frame <= engine::kStepsPerSecond; ++frame) {
        runner.step();
        const float y = panel->getPositionY();
        path.lowest = std::min(path.lowest, y);
        path.highest = std::max(path.highest, y);
        if (path.firstMoved < 0 && y != kRestY) path.firstMoved = frame;
        EXPECT_EQ(panel->getPositionX(), 240) << "frame " << frame;
    }
    path.end = panel->getPositionY();
    return path;
}

TEST(UiDialogMotion, ThePanelShakesAfterItsDelayAndEndsWhereItLanded) {
    // The delays the dialogs use: the level's dialogs, the start dialog and the coin
    // shop land at 0.4 s, the map's prompts and the lives shop at 0.6 s.
    for (float delay : {0.4f, 0.6f}) {
        const Path path = shakeAndFollow(delay);
        const int delayFrames = static_cast<int>(delay * engine::kStepsPerSecond + 0.5f);
        EXPECT_GT(path.firstMoved, delayFrames) << "delay " << delay;
        EXPECT_LE(path.firstMoved, delayFrames + 3) << "delay " << delay;
        EXPECT_NEAR(path.lowest, kRestY - 20, 0.01f) << "delay " << delay;
        EXPECT_NEAR(path.highest, kRestY + 10, 0.01f) << "delay " << delay;
        EXPECT_FLOAT_EQ(path.end, kRestY) << "delay " << delay;
    }
}

}  // namespace
