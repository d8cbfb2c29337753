// The level start dialog: what it shows and its ways out, with and without lives.
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "engine/core/Log.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Sprite.h"
#include "meta/PlayLayer.h"
#include "play/GameScene.h"
#include "store/BuyLivesLayer.h"

using engine::Vec2;
using metatest::MetaTest;

// Checks the level start dialog by bringing it up on a real level map and reading its nodes,
// textures and position. Each test writes the player's profile first, then opens the map, then has
// openDialog() raise the dialog for one level, so the dialog is built from the values under test.
// The two tests without lives call onPlay() directly and differ only in the unlimited window: one
// must stay on the map, the other must reach the game scene.
class MetaPlayLayer : public MetaTest {
protected:
    // The level is set before the map is told to continue, and one second is stepped so the dialog
    // can finish appearing. The result is null when no PlayLayer carries the tag, so callers
    // assert on it before use.
    PlayLayer* openDialog(LevelScene* map, int level) {
        UserData::currentLevel = level;
        map->endGameToContinue();
        seconds(1);
        return dynamic_cast<PlayLayer*>(map->getChildByTag(LevelScene::kPlayLayerTag));
    }
    // The texts under a row's icons, in order.
    static std::vector<std::string> labels(engine::Node* row) {
        std::vector<std::string> out;
        for (engine::Node* icon : row->getChildren())
            for (engine::Node* child : icon->getChildren())
                if (auto* l = dynamic_cast<engine::LabelAtlas*>(child)) out.push_back(l->getString());
        return out;
    }
};

TEST_F(MetaPlayLayer, ItShowsTheLevelsTargetsAndWhatTheLastWinCollected) {
    user()->SetUnlockLevel(5);
    const ProbabilityAndTarget row = LevelData::SharedLevelData()->GetProbabilityDataByLevel(5);
    std::vector<std::string> goals, records, none;
    int kinds = 0;
    for (int k = 0; k < 10; ++k)
        if (row.targetCounts[k] > 0) {
            goals.push_back("0:" + std::to_string(row.targetCounts[k]));
            // Only the first target kind gets a stored count, so three kinds give the records "7",
            // "0", "0".
            records.push_back(std::to_string(kinds == 0 ? 7 : 0));
            if (kinds == 0) user()->SetLevelTargetFinishCnt(5, k, 7);
            ++kinds;
        }
    // Without a target both rows would compare as empty and front() below would have no icon to
    // read.
    ASSERT_GT(kinds, 0);
    LevelScene* map = openMap();
    PlayLayer* dialog = openDialog(map, 5);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(labels(dialog->getGoalRow()), goals);
    EXPECT_EQ(labels(dialog->getRecordRow()), records);
    // k icons 90 apart round the row's centre.
    const auto& icons = dialog->getGoalRow()->getChildren();
    // One icon sits at 180, two at 135 and 225, three at 90, 180 and 270.
    EXPECT_FLOAT_EQ(icons.front()->getPositionX(), 180 - (90 * kinds - 90) / 2);
    if (kinds > 1) EXPECT_FLOAT_EQ(icons[1]->getPositionX() - icons[0]->getPositionX(), 90);
    EXPECT_EQ(dialog->getPosition(), Vec2(0, 0)) << "slid in";
    EXPECT_EQ(dialog->getTouchPriority(), -400);
    EXPECT_EQ(runner->audio().count(engine::AudioEvent::Kind::PlayEffect, "sound/level_play.mp3"), 1);
}

TEST_F(MetaPlayLayer, OnlyTheFirstStarMarkEverShowsEarned) {
    for (int stars : {0, 1, 2, 3}) {
        start();
        user()->SetUnlockLevel(3);
        user()->SetLevelStarNum(2, stars);
        LevelScene* map = openMap();
        PlayLayer* dialog = openDialog(map, 2);
        ASSERT_NE(dialog, nullptr);
        // The checks compare texture pointers, so they rely on sprites of one picture sharing a
        // texture.
        const engine::Texture* lit = engine::Sprite::create("UI/PlayLayer/win_star0.png")->getTexture();
        const engine::Texture* unlit = engine::Sprite::create("UI/PlayLayer/win_stars0.png")->getTexture();
        EXPECT_EQ(dialog->getStarMark(0)->getTexture(), stars >= 1 ? lit : unlit) << stars;
        EXPECT_NE(dialog->getStarMark(1)->getTexture(), lit);
        EXPECT_NE(dialog->getStarMark(2)->getTexture(), lit);
    }
}

TEST_F(MetaPlayLayer, WithoutLivesPlayAsksForTheLivesShopAndTheDialogGoesAtOnce) {
    user()->SetUnlockLevel(25);
    user()->SetUserLives(0);
    // Starting the lives clock now keeps the map from crediting a life for earlier time, which
    // would hide the empty case.
    user()->SetLastUseLifeTime(now());
    LevelScene* map = openMap();
    PlayLayer* dialog = openDialog(map, 24);
    ASSERT_NE(dialog, nullptr);
    dialog->onPlay(nullptr);
    // No frame is stepped since onPlay(), so the dialog must be removed within that call.
    EXPECT_EQ(map->getChildByTag(LevelScene::kPlayLayerTag), nullptr);
    EXPECT_NE(map->getBuyLivesLayer(), nullptr) << "the map opened the lives shop";
    seconds(1);
    EXPECT_EQ(running<LevelScene>(), map) << "the level does not start";
    EXPECT_EQ(UserData::currentLevel, 24);
}

TEST_F(MetaPlayLayer, WithoutLivesButInTheUnlimitedWindowTheLevelStarts) {
    user()->SetUnlockLevel(25);
    user()->SetUserLives(0);
    user()->SetLastUseLifeTime(now());
    // These two values open the unlimited window while the life count stays at 0.
    user()->SetLimitUseLifeNum(1);
    user()->SetLimitUseLifeTime(now());
    LevelScene* map = openMap();
    PlayLayer* dialog = openDialog(map, 24);
    ASSERT_NE(dialog, nullptr);
    dialog->onPlay(nullptr);
    seconds(1);
    GameScene* game = GameScene::runningGameScene();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(UserData::currentLevel, 24);
    EXPECT_EQ(game->snapshot().levelLabel->getString(), "24");
    bool started = false;
    // Accumulating with |= finds the event wherever it falls among the recorded calls, but its
    // arguments must match exactly.
    for (const RecordingHostServices::Call& c : host->calls())
        started |= c.what == "analyticsLevel" && c.args == std::vector<std::string>{"startLevel", "24"};
    EXPECT_TRUE(started);
    EXPECT_EQ(user()->GetUserLives(), 0) << "no life is spent before the first swap";
}
