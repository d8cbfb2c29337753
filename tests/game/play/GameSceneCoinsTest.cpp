// Coins in the game scene: a coin removed from the board counts for the level at once
// and for the player when its flight to the counter ends; "GoldValueChanged" shows the
// coins just spent leaving the counter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Sprite.h"
#include "platform/headless/HeadlessRunner.h"
#include "play/GameScene.h"
#include "support/GameReset.h"
#include "ui/SoundController.h"

using engine::Director;
using engine::Vec2;

namespace {

// Each test opens level 1 on a headless runner with 40 coins in the profile, hands board pieces to
// collectGold or posts "GoldValueChanged" itself, then steps frames and compares three things: the
// stored gold, the counter label and the sprites on the scene. The scene and board pointers are
// plain borrowed pointers that SetUp fetches after the first frame.
class PlayGameSceneCoins : public ::testing::Test {
protected:
    void SetUp() override {
        runner = std::make_unique<engine::HeadlessRunner>();
        // Gold and level are set before the scene is created, so the counter opens at "40", the
        // number the tests count from.
        UserData::sharedUserData()->SetUserGold(40);
        UserData::currentLevel = 1;
        Director::shared().runWithScene(GameScene::scene());
        runner->step();
        scene = GameScene::runningGameScene();
        ASSERT_NE(scene, nullptr);
        board = scene->getGameLayer();
    }
    void TearDown() override {
        runner.reset();
        testsupport::resetGameSingletons();
    }
    // Only occupied cells use up skip, because the decrement runs after the null check. On a full
    // board skip 9 passes the eight pieces of row 0 and the first of row 1, and gives row 1,
    // column 1. With too few pieces the result is null.
    FruitSprite* anyPiece(int skip = 0) {
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                if (FruitSprite* p = board->fruitAt(row, col); p && skip-- == 0) return p;
        return nullptr;
    }
    // The flying coins: sprites at z 200 on the scene (the banners share that z).
    std::vector<engine::Node*> flyingCoins() const {
        std::vector<engine::Node*> out;
        for (engine::Node* child : scene->getChildren())
            if (child->getZOrder() == GameScene::kCoinZ && dynamic_cast<engine::Sprite*>(child) &&
                child->getTag() != GameScene::kOpeningBannerTag && child->getTag() != GameScene::kCompleteBannerTag)
                out.push_back(child);
        return out;
    }
    // The landing sound serves as the sign that a coin has arrived; the tests step until this
    // count rises.
    int coinsHeard() { return runner->audio().count(engine::AudioEvent::Kind::PlayEffect, "sound/add_gold.mp3"); }

    std::unique_ptr<engine::HeadlessRunner> runner;
    GameScene* scene = nullptr;
    GameLayer* board = nullptr;
};

TEST_F(PlayGameSceneCoins, ACoinCountsForTheLevelAtOnceAndForThePlayerWhenItLands) {
    FruitSprite* piece = anyPiece();
    ASSERT_NE(piece, nullptr);
    // The start is converted to world space because the piece sits on the board while its coin is
    // a child of the scene.
    const Vec2 start = board->convertToWorldSpace(piece->getPosition());
    scene->collectGold(piece);

    // Collecting raises the level's count at once, while the player's gold stays at 40 until the
    // landing.
    EXPECT_EQ(UserData::sharedUserData()->GetLevelGold(), 1);
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 40);
    const std::vector<engine::Node*> coins = flyingCoins();
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_NEAR(coins[0]->getPositionX(), start.x, 1e-3);
    EXPECT_NEAR(coins[0]->getPositionY(), start.y, 1e-3);
    EXPECT_FLOAT_EQ(coins[0]->getScale(), 0.9f);

    // The flight takes distance / 600 s, then two 0.2 s pulses.
    const engine::Sprite* panel = scene->snapshot().coinPanel;
    const Vec2 goal(panel->getPositionX() - 0.28f * panel->getContentSize().width, panel->getPositionY());
    // At 60 frames a second the flight takes distance / 600 * 60 frames; the two pulses add 12
    // frames each, and 4 are spare. A 300 unit flight gives 30 + 24 + 4 = 58 frames.
    const int frames = static_cast<int>((goal - start).length() / 600 * 60) + 24 + 4;
    ASSERT_TRUE(runner->stepUntil([&] { return coinsHeard() == 1; }, frames));
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 41);
    EXPECT_EQ(scene->snapshot().coinLabel->getString(), "41");
    EXPECT_EQ(UserData::sharedUserData()->GetLevelGold(), 1);
    // The coin sprite gets two more frames after its sound to leave the scene.
    runner->step(2);
    EXPECT_TRUE(flyingCoins().empty());
}

TEST_F(PlayGameSceneCoins, ACoinLandsOnTheCounterAfterItsPiecesDelay) {
    FruitSprite* piece = anyPiece();
    piece->setDelayIndex(10);  // half a second on the board before it flies
    scene->collectGold(piece);
    // The Ptr holds a reference of its own, so the node can still be read once the scene has
    // dropped it.
    engine::Ptr<engine::Node> coin(flyingCoins().at(0));  // kept to look at after it lands
    const Vec2 start = coin->getPosition();
    // Half a second is 30 frames: after 29 the coin must not have moved, and after 32 it must
    // have.
    runner->step(29);
    EXPECT_EQ(coin->getPosition(), start);
    runner->step(3);
    EXPECT_NE(coin->getPosition(), start);
    ASSERT_TRUE(runner->stepUntil([&] { return coinsHeard() == 1; }, 300));
    const engine::Sprite* panel = scene->snapshot().coinPanel;
    EXPECT_NEAR(coin->getPositionX(), panel->getPositionX() - 0.28f * panel->getContentSize().width, 0.01);
    EXPECT_NEAR(coin->getPositionY(), panel->getPositionY(), 0.01);
}

TEST_F(PlayGameSceneCoins, EachOfSeveralCoinsAddsOneWhenItArrives) {
    for (int i = 0; i < 3; ++i) {
        // Skips of 0, 9 and 18 pick three different pieces, on a full board those along the
        // diagonal from row 0, column 0.
        FruitSprite* piece = anyPiece(i * 9);
        ASSERT_NE(piece, nullptr);
        piece->setDelayIndex(i * 8);  // 0.4 s apart
        scene->collectGold(piece);
    }
    EXPECT_EQ(UserData::sharedUserData()->GetLevelGold(), 3);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 400 && coinsHeard() < 3; ++frame) {
        runner->step();
        const std::string now = scene->snapshot().coinLabel->getString();
        // The text is stored only when it differs from the last one, so the list is the sequence
        // of totals shown. Two coins added in one step would leave out a number and fail the
        // comparison below.
        if (shown.empty() || shown.back() != now) shown.push_back(now);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"40", "41", "42", "43"}));
    EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), 43);
}

TEST_F(PlayGameSceneCoins, SpentCoinsLeaveTheCounterInRed) {
    // The notification carries the amount spent, and the gold already holds what is left. The old
    // total is therefore rebuilt as 70 + 30 = 100.
    UserData::sharedUserData()->SetUserGold(70);
    const engine::LabelAtlas* label = scene->snapshot().coinLabel;
    const int before = scene->snapshot().coinPanel->getChildrenCount();
    engine::NotificationCenter::shared().postNotification("GoldValueChanged", 30);

    EXPECT_EQ(label->getString(), "70");
    // The counter already holds the new total but is squashed to zero height, so the old total can
    // be seen leaving before it grows back.
    EXPECT_FLOAT_EQ(label->getScaleY(), 0);
    ASSERT_EQ(scene->snapshot().coinPanel->getChildrenCount(), before + 2);
    std::vector<std::string> texts;
    engine::LabelAtlas* cost = nullptr;
    // The counter's own label is skipped, which leaves the two temporary ones in child order: the
    // old total, then the cost.
    for (engine::Node* child : scene->snapshot().coinPanel->getChildren())
        if (auto* l = dynamic_cast<engine::LabelAtlas*>(child); l && l != label) {
            texts.push_back(l->getString());
            if (l->getString() == "<30") cost = l;
        }
    EXPECT_EQ(texts, (std::vector<std::string>{"100", "<30"}));
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->getColor(), engine::Color3B(250, 0, 0));
    const float startY = cost->getPositionY();
    EXPECT_FLOAT_EQ(startY, label->getPositionY() + 10);

    // After 26 frames the cost label has risen 30 units and is still there, so one extra child
    // remains of the two.
    runner->step(26);  // the old total is gone, the label grew back
    EXPECT_NEAR(label->getScaleY(), 0.6f, 1e-4);
    EXPECT_NEAR(label->getScaleX(), 0.6f, 1e-4);
    EXPECT_NEAR(cost->getPositionY(), startY + 30, 1e-3);
    EXPECT_EQ(scene->snapshot().coinPanel->getChildrenCount(), before + 1);
    runner->step(32);  // faded out and removed
    EXPECT_EQ(scene->snapshot().coinPanel->getChildrenCount(), before);
}

TEST_F(PlayGameSceneCoins, ANotificationWithoutAnAmountShowsNothingSpent) {
    // Posted without a value, the notification arrives as an amount of 0; a cost label still
    // appears, reading "<0", and the total stays at 40.
    engine::NotificationCenter::shared().postNotification("GoldValueChanged");
    bool found = false;
    for (engine::Node* child : scene->snapshot().coinPanel->getChildren())
        if (auto* l = dynamic_cast<engine::LabelAtlas*>(child); l && l->getString() == "<0") found = true;
    EXPECT_TRUE(found);
    EXPECT_EQ(scene->snapshot().coinLabel->getString(), "40");
}

TEST_F(PlayGameSceneCoins, AfterTheSceneLeftTheStageTheNotificationReachesNothing) {
    // The extra reference keeps the scene alive after it is replaced, so its panel can still be
    // counted. The release at the end balances it.
    scene->retain();
    Director::shared().replaceScene(engine::Scene::create());
    runner->step();
    const int before = scene->snapshot().coinPanel->getChildrenCount();
    engine::NotificationCenter::shared().postNotification("GoldValueChanged", 5);
    // A scene that still listened would have added its two labels here, as it does on stage.
    EXPECT_EQ(scene->snapshot().coinPanel->getChildrenCount(), before);
    scene->release();
}

}  // namespace
