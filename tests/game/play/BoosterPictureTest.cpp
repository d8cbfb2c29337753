// The boosters drawn by the software renderer: a drag preview marks the pieces the car
// would hit, and each booster's effect shows on the board in the middle of its run. With
// FF_SHOT_DIR set the pictures are written there to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "host/HostServices.h"
#include "platform/headless/HeadlessRunner.h"
#include "play/GameScene.h"
#include "play/PropsSprite.h"
#include "support/BoardRest.h"
#include "support/GameReset.h"
#include "support/Pictures.h"
#include "ui/SoundController.h"

using engine::Director;
using engine::Vec2;

namespace {

class PlayBoosterPicture : public ::testing::Test {
protected:
    void TearDown() override {
        runner.reset();
        testsupport::resetGameSingletons();
    }

    // Level 13 (two fruit colours to collect) on the software renderer, every booster in stock
    // (unlockLevel 30, 5 owned each) unless said otherwise.
    GameScene* open(int unlockLevel = 30, int owned = 5) {
        engine::HeadlessRunner::Options options;
        options.software = true;
        runner.reset();  // one runner at a time
        testsupport::resetGameSingletons();
        runner = std::make_unique<engine::HeadlessRunner>(options);
        UserData* user = UserData::sharedUserData();
        user->SetUnlockLevel(unlockLevel);
        for (int item = 2; item <= 5; ++item) {
            user->SetPropCnt(item, owned);
            user->SetIsGivedTool(item, 2);
        }
        UserData::currentLevel = 13;
        srand48(21);
        Director::shared().runWithScene(GameScene::scene());
        runner->step();
        GameScene* scene = GameScene::runningGameScene();
        scene->setInputBlocked(false);
        GameLayer* board = scene->getGameLayer();
        EXPECT_TRUE(runner->stepUntil([&] { return board->getIdleFrames() >= 50 && boardrest::quiet(board); }, 3000));
        runner->step(200);  // the opening banner has gone
        return scene;
    }

    engine::Image shot(const std::string& name) { return testpictures::takePicture(*runner, name); }

    // Summed colour difference of two pictures over a design-space box (one pixel per unit).
    static long difference(const engine::Image& a, const engine::Image& b, Vec2 centre, int half) {
        long sum = 0;
        for (int y = static_cast<int>(centre.y) - half; y <= static_cast<int>(centre.y) + half; ++y)
            for (int x = static_cast<int>(centre.x) - half; x <= static_cast<int>(centre.x) + half; ++x) {
                if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
                const size_t i = (static_cast<size_t>(a.height - 1 - y) * a.width + x) * 4;
                for (int k = 0; k < 3; ++k) sum += std::abs(int(a.pixels[i + k]) - int(b.pixels[i + k]));
            }
        return sum;
    }

    Vec2 buttonPoint(GameScene* scene, PropsSprite* button) {
        for (float y = 0; y < 300; y += 2)
            for (float x = 0; x < 480; x += 2)
                if (scene->fruitOfPoint(Vec2(x, y)) == button) return Vec2(x, y);
        return Vec2(-1, -1);
    }

    // A fruit that counts toward a target, away from the edges (every booster takes it).
    std::pair<int, int> targetCell(GameScene* scene) {
        GameLayer* board = scene->getGameLayer();
        for (int row = 2; row < 6; ++row)
            for (int col = 2; col < 6; ++col)
                if (FruitSprite* p = board->fruitAt(row, col);
                    p && p->getFruitType() == FRUIT_NORMAL && board->isTarget(p))
                    return {row, col};
        ADD_FAILURE() << "no target fruit in the middle of the board";
        return {3, 3};
    }

    Vec2 world(GameScene* scene, int row, int col) {
        GameLayer* board = scene->getGameLayer();
        return board->convertToWorldSpace(board->positionOfItem(row, col));
    }

    std::unique_ptr<engine::HeadlessRunner> runner;
};

TEST_F(PlayBoosterPicture, TheCarsDragPreviewMarksItsRowUnderTheDragIcon) {
    GameScene* scene = open();
    const auto [row, col] = targetCell(scene);
    const engine::Image before = runner->capture();
    const Vec2 finger = world(scene, row, col) - Vec2(-30, 85);
    runner->touchDown(buttonPoint(scene, scene->getPropsButton(PROPS_CAR)));
    runner->touchMove(finger);
    runner->step();
    const engine::Image img = shot("booster-preview-car");
    ASSERT_FALSE(img.empty());
    // Every cell of the row carries the select mark; a cell of another row does not change.
    for (int r = 0; r < 8; ++r) {
        if (!scene->getGameLayer()->fruitAt(r, col)) continue;
        EXPECT_GT(difference(before, img, world(scene, r, col) + Vec2(0, 20), 4), 0) << "row cell " << r;
    }
    EXPECT_EQ(difference(before, img, world(scene, 0, col > 3 ? 0 : 7), 6), 0);
    EXPECT_GT(difference(before, img, finger + Vec2(0, 50), 10), 1000) << "the drag icon";
    runner->touchCancel(finger);
}

TEST_F(PlayBoosterPicture, TheBarShowsLocksPricesAndAHalfFullSnowman) {
    // Level 4 unlocked, nothing owned: the knife and the car show their prices, the kettle
    // and the juicer their locks; seven chains have half filled the snowman.
    GameScene* scene = open(4, 0);
    for (int i = 0; i < 7; ++i) scene->updateStrawMan();
    runner->step(30);
    const engine::Image locked = shot("booster-bar-locks-prices");
    GameScene* open30 = open(30, 3);
    runner->step(30);
    const engine::Image owned = shot("booster-bar-counts");
    ASSERT_FALSE(locked.empty());
    ASSERT_FALSE(owned.empty());
    for (int type : {1, 2, 3, 4}) {
        PropsSprite* b = open30->getPropsButton(type);
        const Vec2 badge = b->convertToWorldSpace(b->getCountBadge()->getPosition());
        EXPECT_GT(difference(locked, owned, badge, 8), 1000) << "type " << type << ": lock or price against count";
    }
    const Vec2 meter = open30->getPropsButton(PROPS_SNOWMAN)
                           ->convertToWorldSpace(open30->getPropsButton(PROPS_SNOWMAN)->getIcon()->getPosition());
    EXPECT_GT(difference(locked, owned, meter + Vec2(0, -20), 12), 1000) << "the half-full meter";
}

TEST_F(PlayBoosterPicture, EachBoosterShowsItsEffectMidway) {
    struct Case {
        int type;
        const char* name;
        int framesIn;  // when the effect is in full swing
    };
    for (Case c : {Case{1, "knife", 30}, Case{2, "car", 60}, Case{3, "juicer", 50}, Case{4, "kettle", 50},
                   Case{5, "snowman", 40}}) {
        GameScene* scene = open();
        for (int i = 0; i < 15; ++i) scene->updateStrawMan();
        runner->step(20);
        const auto [row, col] = targetCell(scene);
        const Vec2 aim = world(scene, row, col);
        const Vec2 finger = aim - (c.type == 5 ? Vec2(0, -20) : Vec2(-30, 85));
        runner->touchDown(buttonPoint(scene, scene->getPropsButton(c.type)));
        runner->touchMove(finger);
        runner->touchCancel(finger);  // the preview gone, nothing used
        runner->step();
        const engine::Image before = runner->capture();
        runner->touchDown(buttonPoint(scene, scene->getPropsButton(c.type)));
        runner->touchMove(finger);
        runner->touchUp(finger);
        runner->step(c.framesIn);
        const engine::Image img = shot(std::string("booster-") + c.name);
        ASSERT_FALSE(img.empty());
        // The effect is drawn over the board where it acts (the juicer's lid in the middle).
        const Vec2 where = c.type == 3 ? Vec2(240, 400 + 800.0f / 720 * 100) : aim;
        EXPECT_GT(difference(before, img, where, 30), 20000) << c.name;
    }
}

}  // namespace
