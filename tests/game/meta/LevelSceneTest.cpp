// The level map: its pages and nodes, the marker, where it opens, the unlock animation
// and the rating prompt, taps on nodes, the Back key's order and scrolling.
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "engine/core/Log.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "meta/LevelMapLayout.h"
#include "meta/LevelSprite.h"
#include "meta/PlayLayer.h"
#include "store/BuyGoldLayer.h"
#include "store/BuyLivesLayer.h"
#include "ui/MenuEx.h"

using engine::Vec2;
using metatest::MetaTest;

namespace {

class MetaLevelScene : public MetaTest {
protected:
    // Where a level's node is on the screen now.
    Vec2 onScreen(LevelScene* map, int level) {
        LevelSprite* node = map->getLevelNode(level);
        return node->convertToWorldSpace(Vec2(0, 0));
    }
    PlayLayer* startDialog(LevelScene* map) {
        return dynamic_cast<PlayLayer*>(map->getChildByTag(LevelScene::kPlayLayerTag));
    }
};

}  // namespace

TEST_F(MetaLevelScene, EveryLevelHasItsNodeAtItsPositionRowOnItsPage) {
    user()->SetUnlockLevel(45);
    user()->SetLevelStarNum(3, 2);
    LevelScene* map = openMap();
    LevelData* data = LevelData::SharedLevelData();
    for (int level = 1; level <= 230; ++level) {
        LevelSprite* node = map->getLevelNode(level);
        ASSERT_NE(node, nullptr) << level;
        const int page = levelmap::pageOfLevel(level);
        EXPECT_EQ(node->getParent(), map->getPage(page)) << level;
        const UserLevelData at = data->GetUserLevelDataByID(levelmap::positionIdOfLevel(level));
        EXPECT_EQ(node->getPosition(), Vec2(at.x, at.y)) << level;
        EXPECT_EQ(node->isUnlocked(), level <= 45) << level;
        if (level <= 45) EXPECT_EQ(node->getItem()->getTag(), 6000 + level);
        if (level <= 45) EXPECT_EQ(node->getNumber()->getString(), std::to_string(level));
        EXPECT_EQ(node->getMenu()->isTouchEnabled(), level <= 45) << level;
    }
    EXPECT_EQ(map->getLevelNode(231), nullptr);
    // Levels 41 and 81 take the same row on the same picture.
    EXPECT_EQ(map->getLevelNode(41)->getPosition(), map->getLevelNode(81)->getPosition());
    // Only won levels show stars.
    EXPECT_NE(map->getLevelNode(3)->getStars(), nullptr);
    const engine::Rect strip = map->getLevelNode(3)->getStars()->getTextureRect();
    EXPECT_EQ(strip.origin, Vec2(0, 52));
    EXPECT_EQ(strip.size.width, 64);
    EXPECT_EQ(strip.size.height, 26);
    EXPECT_EQ(map->getLevelNode(4)->getStars(), nullptr);
    // Pages: 24 pictures one above the other; the last holds the more-levels sign only.
    for (int i = 0; i < 24; ++i) {
        ASSERT_NE(map->getPage(i), nullptr);
        EXPECT_FLOAT_EQ(map->getPage(i)->getPositionY(), map->getPageHeight() / 2 + i * map->getPageHeight());
    }
    ASSERT_EQ(map->getPage(23)->getChildrenCount(), 1);
    EXPECT_FLOAT_EQ(map->getScrollView()->getContentSize().height, 24 * map->getPageHeight());
}

TEST_F(MetaLevelScene, AFreshProfileHasTheMarkerOverLevelOneWhichGlows) {
    store().setBoolForKey(UserData::kUnlockNewLevelKey, true);  // level 1 never animates
    UserData::currentLevel = 0;
    LevelScene* map = openMap();
    LevelSprite* one = map->getLevelNode(1);
    EXPECT_NE(one->getGlow(), nullptr);
    EXPECT_EQ(map->getLevelNode(2)->getGlow(), nullptr);
    const Vec2 expected = one->getPosition() + Vec2(0, one->getContentSize().height);
    EXPECT_EQ(map->getMarker()->getPosition(), expected);
    EXPECT_EQ(map->getMarker()->getNumberOfRunningActions(), 0);
    EXPECT_EQ(map->getChildByTag(LevelScene::kFiveStarTag), nullptr);
    EXPECT_EQ(map->getScrollView()->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(map->getLevelNode(2)->isUnlocked());
}

TEST_F(MetaLevelScene, TheMapOpensAtThePlayersLevel) {
    struct Case {
        int unlocked, current, page, positionId;
    };
    const Case cases[] = {
        {1, 0, 0, 1},     {9, 0, 1, 9},     {45, 0, 4, 5},     // 45 is on row 45, scrolls by row 5
        {100, 0, 9, 20},  {230, 0, 22, 30}, {231, 0, 22, 30},  // past the last level: level 230
        {100, 50, 5, 10},                                      // after a replayed level the map stands at that level
    };
    for (const Case& c : cases) {
        start();
        user()->SetUnlockLevel(c.unlocked);
        UserData::currentLevel = c.current;
        LevelScene* map = openMap();
        EXPECT_EQ(map->getScrollPage(), c.page) << c.unlocked << "/" << c.current;
        EXPECT_EQ(map->getScrollPositionId(), c.positionId) << c.unlocked << "/" << c.current;
        const float y = LevelData::SharedLevelData()->GetUserLevelDataByID(c.positionId).y;
        EXPECT_FLOAT_EQ(map->getScrollView()->getContentOffset().y, levelmap::scrollOffsetFor(y, c.page, 1));
        // The target node is on the screen.
        const int level = c.current != 0 ? c.current : std::min(c.unlocked, 230);
        const Vec2 at = onScreen(map, level);
        EXPECT_GT(at.y, 0) << level;
        EXPECT_LT(at.y, 800) << level;
    }
}

// Back on the map after a win (the win dialog's main-menu button keeps the level just
// played as the current one): the map stands where the unlock plays, whatever the page.
TEST_F(MetaLevelScene, AfterAWinTheMapStandsAtTheLevelBeingUnlocked) {
    const int wins[] = {10, 40, 47, 80, 120, 229};
    for (int won : wins) {
        start();
        user()->SetUnlockLevel(won + 1);
        store().setBoolForKey(UserData::kUnlockNewLevelKey, true);
        UserData::currentLevel = won;
        LevelScene* map = openMap();
        EXPECT_EQ(map->getScrollPage(), levelmap::pageOfLevel(won + 1)) << won;
        EXPECT_EQ(map->getScrollPositionId(), levelmap::scrollPositionIdOfLevel(won + 1)) << won;
        const Vec2 at = onScreen(map, won + 1);
        EXPECT_GT(at.y, 0) << "level " << won + 1 << " unlocks on the screen";
        EXPECT_LT(at.y, 800) << "level " << won + 1 << " unlocks on the screen";
        const Vec2 marker = map->getMarkerPoint() + map->getScrollView()->getContentOffset();
        EXPECT_GT(marker.y, 0) << won;
        EXPECT_LT(marker.y, 800) << "the marker lands on the screen after " << won;
    }
}

TEST_F(MetaLevelScene, TheBackKeyClosesTheRatingPromptOnceAndItsStartDialogOpensOnce) {
    user()->SetUnlockLevel(11);
    store().setBoolForKey(UserData::kUnlockNewLevelKey, true);
    store().setIntegerForKey(UserData::kRateLevelKey, 11);
    UserData::currentLevel = 11;
    LevelScene* map = openMap();
    seconds(2);
    ASSERT_NE(map->getChildByTag(LevelScene::kFiveStarTag), nullptr);
    runner->pressBack();
    runner->step(6);
    runner->pressBack();  // while the prompt leaves
    seconds(1);
    ASSERT_EQ(running<LevelScene>(), map) << "the map stays";
    EXPECT_EQ(map->getChildByTag(LevelScene::kFiveStarTag), nullptr);
    int dialogs = 0;
    for (engine::Node* child : map->getChildren()) dialogs += child->getTag() == LevelScene::kPlayLayerTag;
    EXPECT_EQ(dialogs, 1) << "one start dialog, not one per press";
}

TEST_F(MetaLevelScene, AWonLevelPlaysTheUnlockAnimationOnceAndTheRatingPromptAtItsLevel) {
    user()->SetUnlockLevel(11);
    store().setBoolForKey(UserData::kUnlockNewLevelKey, true);
    store().setIntegerForKey(UserData::kRateLevelKey, 11);
    UserData::currentLevel = 10;
    LevelScene* map = openMap();
    EXPECT_FALSE(store().getBoolForKey(UserData::kUnlockNewLevelKey, true));
    ASSERT_NE(map->getChildByTag(LevelScene::kFiveStarTag), nullptr);
    EXPECT_TRUE(LevelScene::rateBool);
    // The marker starts at level 10 and glides to level 11.
    LevelSprite* ten = map->getLevelNode(10);
    // (level 10 is on page 1, whose bottom is one page height up the container)
    const Vec2 from = ten->getPosition() + Vec2(0, 0.9f * ten->getContentSize().height + map->getPageHeight());
    EXPECT_NEAR(map->getMarker()->getPositionX(), from.x, 1e-3);
    EXPECT_NEAR(map->getMarker()->getPositionY(), from.y, 1e-3);
    EXPECT_EQ(map->getScrollPositionId(), 11);
    seconds(2);
    EXPECT_EQ(map->getMarker()->getPosition(), map->getMarkerPoint());
    EXPECT_NE(map->getLevelNode(11)->getGlow(), nullptr);

    // The win dialog asks for the next start dialog: the prompt came first, so nothing opens.
    map->onPlay();
    EXPECT_FALSE(LevelScene::rateBool);
    EXPECT_FALSE(map->getBusy());
    seconds(2);
    EXPECT_EQ(startDialog(map), nullptr);
    // Closing the prompt opens the start dialog of the current level.
    UserData::currentLevel = 11;
    map->closeFiveStar(nullptr);
    seconds(1);
    EXPECT_EQ(map->getChildByTag(LevelScene::kFiveStarTag), nullptr);
    ASSERT_NE(startDialog(map), nullptr);
    EXPECT_EQ(startDialog(map)->getLevel(), 11);
    EXPECT_FALSE(store().getBoolForKey(UserData::kRatedKey, false));

    // Building the map again plays nothing: the flag was cleared.
    start();
    user()->SetUnlockLevel(11);
    LevelScene* again = openMap();
    EXPECT_EQ(again->getMarker()->getPosition(), again->getMarkerPoint());
    EXPECT_EQ(again->getChildByTag(LevelScene::kFiveStarTag), nullptr);
}

TEST_F(MetaLevelScene, UnlockingPastTheRatingLevelMovesItOnBySixAndRatingEndsThePrompts) {
    user()->SetUnlockLevel(12);
    store().setBoolForKey(UserData::kUnlockNewLevelKey, true);
    store().setIntegerForKey(UserData::kRateLevelKey, 11);
    LevelScene* map = openMap();
    EXPECT_EQ(map->getChildByTag(LevelScene::kFiveStarTag), nullptr);
    EXPECT_EQ(store().getIntegerForKey(UserData::kRateLevelKey, 0), 17);

    start();
    user()->SetUnlockLevel(17);
    store().setBoolForKey(UserData::kUnlockNewLevelKey, true);
    store().setIntegerForKey(UserData::kRateLevelKey, 17);
    map = openMap();
    ASSERT_NE(map->getChildByTag(LevelScene::kFiveStarTag), nullptr);
    map->RateFiveStar(nullptr);
    EXPECT_TRUE(store().getBoolForKey(UserData::kRatedKey, false));
    EXPECT_EQ(map->getChildByTag(LevelScene::kFiveStarTag), nullptr);
    EXPECT_EQ(pages(), (std::vector<std::string>{"viewInMarket"}));
    EXPECT_EQ(host->events().back(), "rate/rate/1");
    seconds(2);
    EXPECT_EQ(startDialog(map), nullptr) << "rating does not open the start dialog";

    start();
    user()->SetUnlockLevel(23);
    store().setBoolForKey(UserData::kUnlockNewLevelKey, true);
    store().setBoolForKey(UserData::kRatedKey, true);
    store().setIntegerForKey(UserData::kRateLevelKey, 23);
    map = openMap();
    EXPECT_EQ(map->getChildByTag(LevelScene::kFiveStarTag), nullptr);
}

TEST_F(MetaLevelScene, TapsOnNodesOpenTheStartDialogOnlyForUnlockedLevelsAndNotWhileBusy) {
    user()->SetUnlockLevel(3);
    UserData::currentLevel = 0;
    LevelScene* map = openMap();
    runner->tap(onScreen(map, 4));  // locked
    EXPECT_EQ(startDialog(map), nullptr);
    // A drag across an unlocked node scrolls and does not press it.
    runner->drag(onScreen(map, 2), onScreen(map, 2) + Vec2(0, 60), 6);
    EXPECT_EQ(startDialog(map), nullptr);
    runner->step(30);
    map->endGameToContinue();
    EXPECT_TRUE(map->getBusy());
    runner->tap(onScreen(map, 2));
    EXPECT_EQ(startDialog(map), nullptr) << "a tap while a dialog is about to open does nothing";
    UserData::currentLevel = 3;
    seconds(1);
    ASSERT_NE(startDialog(map), nullptr);
    EXPECT_EQ(startDialog(map)->getLevel(), 3);
    EXPECT_FALSE(map->getBusy());
    startDialog(map)->onClose(nullptr);
    seconds(1);
    ASSERT_EQ(startDialog(map), nullptr);

    runner->tap(onScreen(map, 2));
    ASSERT_NE(startDialog(map), nullptr);
    EXPECT_EQ(startDialog(map)->getLevel(), 2);
}

TEST_F(MetaLevelScene, OnPlayWaitsLongerForTheNewlyUnlockedLevel) {
    for (bool replay : {true, false}) {
        start();
        user()->SetUnlockLevel(6);
        UserData::currentLevel = replay ? 4 : 6;
        LevelScene* map = openMap();
        map->onPlay();
        runner->step(25);  // 0.42 s
        EXPECT_EQ(startDialog(map) != nullptr, replay) << replay;
        runner->step(70);  // 1.58 s
        ASSERT_NE(startDialog(map), nullptr) << replay;
        EXPECT_EQ(startDialog(map)->getLevel(), UserData::currentLevel);
    }
}

TEST_F(MetaLevelScene, TheBackKeyClosesTheStartDialogFirstThenGoesToTheMainMenu) {
    user()->SetUnlockLevel(3);
    LevelScene* map = openMap();
    runner->tap(onScreen(map, 2));
    ASSERT_NE(startDialog(map), nullptr);
    runner->step(60);
    runner->pressBack();
    seconds(1);
    EXPECT_EQ(startDialog(map), nullptr);
    EXPECT_EQ(running<LevelScene>(), map);
    runner->pressBack();
    runner->step(20);
    EXPECT_NE(running<MainScene>(), nullptr);
}

TEST_F(MetaLevelScene, TheShopsOpenOverADimmingLayerOneAtATimeAndCloseByNotification) {
    LevelScene* map = openMap();
    map->menuAddLives(nullptr);
    ASSERT_NE(map->getBuyLivesLayer(), nullptr);
    EXPECT_EQ(map->getChildByTag(LevelScene::kLivesShopTag), map->getBuyLivesLayer());
    ASSERT_NE(map->getChildByTag(LevelScene::kDimTag), nullptr);
    // The lives button does nothing while a shop is open.
    BuyLivesLayer* open = map->getBuyLivesLayer();
    map->menuAddLives(nullptr);
    EXPECT_EQ(map->getBuyLivesLayer(), open);
    // A lives shop closing for lack of coins is followed by the coin shop.
    user()->SetUserGold(0);
    open->onClose(nullptr);
    engine::NotificationCenter::shared().postNotification("GoldLayerOpen");
    ASSERT_NE(map->getBuyGoldLayer(), nullptr);
    EXPECT_EQ(map->getChildByTag(LevelScene::kGoldShopTag), map->getBuyGoldLayer());
    // The Back key closes the coin shop first.
    seconds(1);
    runner->pressBack();
    seconds(1);
    EXPECT_EQ(map->getBuyGoldLayer(), nullptr);
    EXPECT_EQ(map->getChildByTag(LevelScene::kGoldShopTag), nullptr);
    EXPECT_EQ(map->getChildByTag(LevelScene::kDimTag), nullptr) << "the close faded the dimming away";
}

TEST_F(MetaLevelScene, ALivesShopShortOfCoinsLeavesTheCoinShopItOpensOverTheDimming) {
    LevelScene* map = openMap();
    user()->SetUserGold(0);
    user()->SetUserLives(2);
    map->menuAddLives(nullptr);
    ASSERT_NE(map->getBuyLivesLayer(), nullptr);
    seconds(1);
    // Buying with too few coins closes the lives shop and opens the coin shop.
    map->getBuyLivesLayer()->onBuy(nullptr);
    ASSERT_NE(map->getBuyGoldLayer(), nullptr);
    seconds(2);  // the lives shop has left and said so
    EXPECT_EQ(map->getBuyLivesLayer(), nullptr);
    ASSERT_NE(map->getBuyGoldLayer(), nullptr);
    engine::Node* dim = map->getChildByTag(LevelScene::kDimTag);
    ASSERT_NE(dim, nullptr) << "the coin shop lost its dimming layer";
    EXPECT_GT(dim->getOpacity(), 150);
    // Closing the coin shop takes the dimming away.
    runner->pressBack();
    seconds(1);
    EXPECT_EQ(map->getBuyGoldLayer(), nullptr);
    EXPECT_EQ(map->getChildByTag(LevelScene::kDimTag), nullptr);
}

TEST_F(MetaLevelScene, GoldValueChangedRewritesTheCoinLabel) {
    user()->SetUserGold(120);
    LevelScene* map = openMap();
    EXPECT_EQ(map->getCoinLabel()->getString(), "120");
    user()->SetUserGold(75);
    engine::NotificationCenter::shared().postNotification("GoldValueChanged", 45);
    EXPECT_EQ(map->getCoinLabel()->getString(), "75");
}

TEST_F(MetaLevelScene, LeavingTheStageSavesTheOnlineTimeAndStopsObserving) {
    LevelScene* map = openMap();
    EXPECT_TRUE(engine::NotificationCenter::shared().hasObserver(map, "GoldValueChanged"));
    OnlineReward::times = 4321;
    engine::Director::shared().replaceScene(engine::Scene::create());
    runner->step();
    EXPECT_EQ(store().getIntegerForKey("ONLINE_TIMES", 0), 4321);
    EXPECT_EQ(engine::NotificationCenter::shared().observerCount(), 0);
}

TEST_F(MetaLevelScene, DraggingScrollsTheMapWithinItsPages) {
    user()->SetUnlockLevel(1);
    LevelScene* map = openMap();
    engine::ScrollView* view = map->getScrollView();
    ASSERT_EQ(view->getContentOffset().y, 0);
    runner->drag(Vec2(240, 600), Vec2(240, 300), 10);
    runner->step(120);
    EXPECT_LT(view->getContentOffset().y, -250);
    // Down past the first page it stops at 0 (no bounce).
    runner->drag(Vec2(240, 200), Vec2(240, 750), 10);
    runner->step(120);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);
}

TEST_F(MetaLevelScene, TheMouseWheelScrollsTheMapOverItAndStopsAtItsEnds) {
    user()->SetUnlockLevel(1);
    LevelScene* map = openMap();
    engine::ScrollView* view = map->getScrollView();
    // The wheel turned away from the user shows the levels above.
    runner->wheel(Vec2(240, 400), 1);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -engine::ScrollView::kWheelStep);
    runner->wheel(Vec2(240, 400), 2.5f);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -3.5f * engine::ScrollView::kWheelStep);
    runner->wheel(Vec2(240, 400), -10);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);
    for (int i = 0; i < 400; ++i) runner->wheel(Vec2(240, 400), 1);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, view->minContainerOffset().y);
    // Off the view nothing happens.
    const float at = view->getContentOffset().y;
    runner->wheel(Vec2(240, 900), -1);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, at);
    // Nor while a dialog lies over the map.
    map->GetOnlineReward(nullptr);
    runner->wheel(Vec2(240, 400), -1);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, at);
    map->closeReward(nullptr);
    runner->step(60);
    runner->wheel(Vec2(240, 400), -1);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, at + engine::ScrollView::kWheelStep);
}

// The online-reward chest stands at the left of the screen, just under the top bar, and
// the map opens with its target node and marker at about that height: the position
// rows keep every node clear of the chest there, for every level the map can open at.
TEST_F(MetaLevelScene, TheRewardChestCoversNoLevelTheMapOpensAt) {
    auto box = [](engine::Node* node) {
        const engine::Size s = node->getContentSize();
        const Vec2 a = node->convertToWorldSpace(Vec2(0, 0)), b = node->convertToWorldSpace(Vec2(s.width, s.height));
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    };
    std::vector<int> levels;
    for (int level = 1; level <= 48; ++level) levels.push_back(level);
    for (int level : {51, 86, 91, 131, 171, 211, 229, 230}) levels.push_back(level);
    for (int level : levels) {
        start();
        user()->SetUnlockLevel(level);
        UserData::currentLevel = 0;
        LevelScene* map = openMap();
        const engine::Rect chest = box(map->getRewardChestButton());
        const Vec2 at = onScreen(map, level);
        const engine::Rect node(at.x - 32, at.y - 32, 64, 64);
        EXPECT_FALSE(node.intersects(chest))
            << "the chest covers level " << level << "'s node at (" << at.x << ", " << at.y << ")";
        EXPECT_FALSE(box(map->getMarker()).intersects(chest)) << "the chest covers the marker over level " << level;
    }
}
