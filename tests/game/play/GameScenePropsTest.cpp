// The booster bar of a shipped level: what each button shows, the starter gift, the
// snowman meter, dragging with its aim offsets, and paying with items or coins.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "host/HostServices.h"
#include "platform/headless/HeadlessRunner.h"
#include "play/GameScene.h"
#include "play/PropsSprite.h"
#include "play/TargetFruit.h"
#include "support/BoardRest.h"
#include "support/GameReset.h"
#include "support/RecordingHostServices.h"
#include "ui/SoundController.h"

using engine::Director;
using engine::Vec2;

namespace {

// How the profile stands before the level opens.
struct Profile {
    // The default of 20 lies above the highest lock, which holds up to level 11, so all four
    // bought boosters are open unless a test says otherwise.
    int unlockLevel = 20;
    int coins = 0;
    int owned = 0;  // of every bought booster, with the gift already taken
    bool giftTaken = true;
};

// Tests call open with a Profile, get a level at rest, and then play through real touches:
// buttonPoint finds where to press, cellPoint and plainFruitCell find where to aim, and settle
// waits for the board to calm down again. Results are read from the stored counts and coins, from
// the buttons and from the events the recording host collected. The seed, the profile and the host
// must be in place before the scene is created, which is why open does all of it in one go.
class PlayGameSceneProps : public ::testing::Test {
protected:
    void TearDown() override {
        runner.reset();
        testsupport::resetGameSingletons();
        HostServices::setShared(nullptr);
        // Observers are registered with the fixture as their owner, so this one call takes out
        // whatever a test has added.
        engine::NotificationCenter::shared().removeAllObservers(this);
    }

    // Opens `level` with the profile, and steps until its board is at rest and takes touches.
    GameScene* open(const Profile& p, int level = 1) {
        // Some tests call open once per case, so the previous run is taken down here first, in the
        // same order as in TearDown.
        runner.reset();
        testsupport::resetGameSingletons();
        runner = std::make_unique<engine::HeadlessRunner>();
        host = std::make_shared<RecordingHostServices>();
        HostServices::setShared(host);
        UserData* user = UserData::sharedUserData();
        user->SetUnlockLevel(p.unlockLevel);
        user->SetUserGold(p.coins);
        // Items 2 to 5 are the stored counts behind the four bought boosters, and the numbers do
        // not follow the button types: type 1 uses item 2, type 2 item 4, type 3 item 3 and type 4
        // item 5.
        for (int item = 2; item <= 5; ++item) {
            user->SetPropCnt(item, p.owned);
            // The value 2 marks the gift as already granted, which keeps it from changing the
            // owned count; with 0 an unlocked button still hands it out.
            user->SetIsGivedTool(item, p.giftTaken ? 2 : 0);
        }
        UserData::currentLevel = level;
        // The generator is seeded before the scene is built, so what is drawn from it repeats from
        // one run to the next.
        srand48(5);
        Director::shared().runWithScene(GameScene::scene());
        runner->step();
        GameScene* scene = GameScene::runningGameScene();
        // This has to be an EXPECT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_NE(scene, nullptr);
        scene->setInputBlocked(false);
        settle(scene);
        // Events recorded while the level opened are dropped, so that tests can compare the whole
        // event list with what they did themselves.
        host->clear();
        return scene;
    }

    // At rest means both 50 idle frames in a row and a quiet board, waited for up to 3000 frames.
    // On a timeout the test is marked failed with the reason and still goes on.
    void settle(GameScene* scene) {
        GameLayer* board = scene->getGameLayer();
        EXPECT_TRUE(runner->stepUntil([&] { return board->getIdleFrames() >= 50 && boardrest::quiet(board); }, 3000))
            << boardrest::notQuietReason(board);
        runner->step(2);
    }

    // A screen point inside the button's touch rectangle (the first found on a 2-unit grid).
    Vec2 buttonPoint(GameScene* scene, PropsSprite* button) {
        // The search asks the scene's own hit test, so the tests need no knowledge of the bar's
        // layout. If no point matches, a failure is recorded and the origin is returned.
        for (float y = 0; y < 260; y += 2)
            for (float x = 0; x < 480; x += 2)
                if (scene->fruitOfPoint(Vec2(x, y)) == button) return Vec2(x, y);
        ADD_FAILURE() << "no point reaches button " << button->getType();
        return Vec2();
    }

    Vec2 cellPoint(GameScene* scene, int row, int col) {
        GameLayer* board = scene->getGameLayer();
        // Cell positions are relative to the board, while touches are given in screen coordinates.
        return board->convertToWorldSpace(board->positionOfItem(row, col));
    }

    // The first cell (row, col) from (fromRow, fromCol) on that holds a plain fruit (one
    // that counts toward a target of the level, with targetOnly).
    std::pair<int, int> plainFruitCell(GameScene* scene, int fromRow = 2, int fromCol = 2, bool targetOnly = false) {
        GameLayer* board = scene->getGameLayer();
        // The column loop starts again at fromCol in each row, so this searches a rectangle and
        // not the rest of the board in reading order. From (3, 3) only rows and columns 3 to 7 are
        // looked at, which keeps the aim away from the low edges.
        for (int row = fromRow; row < 8; ++row)
            for (int col = fromCol; col < 8; ++col)
                if (FruitSprite* p = board->fruitAt(row, col);
                    p && p->getFruitType() == FRUIT_NORMAL && (!targetOnly || board->isTarget(p)))
                    return {row, col};
        ADD_FAILURE() << "no plain fruit on the board";
        return {0, 0};
    }

    // Counts the pieces that carry a preview mark, which shows how many a dragged booster would
    // currently claim.
    int marks(GameScene* scene) {
        int n = 0;
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                if (FruitSprite* p = scene->getGameLayer()->fruitAt(row, col); p && p->getSelectMark()) ++n;
        return n;
    }

    int propCount(int item) { return UserData::sharedUserData()->GetPropCnt(item); }
    int coins() { return UserData::sharedUserData()->GetUserGold(); }

    std::unique_ptr<engine::HeadlessRunner> runner;
    std::shared_ptr<RecordingHostServices> host;
};

// A node that was never created counts as hidden, so callers can pass optional parts of a button
// directly.
bool shown(engine::Node* node) { return node && node->isVisible(); }

// ---- what a button shows ------------------------------------------------------------------

TEST_F(PlayGameSceneProps, ALockedButtonShowsOnlyItsLockAndAnOpenOneTheBadgeOrThePriceNeverBoth) {
    struct Case {
        int unlockLevel, owned;
    };
    // Unlock levels around each button's rule (1 < 2, 2 < 4, 3 <= 11, 4 <= 7), and a negative one.
    for (Case c : {Case{-1, 3}, Case{1, 0}, Case{2, 0}, Case{3, 4}, Case{4, 0}, Case{7, 2}, Case{8, 0}, Case{11, 1},
                   Case{12, 0}, Case{12, 6}}) {
        // The gift is marked as taken so that the owned count stays as the case gives it. At
        // unlock level 3 with 4 owned, type 1 is open and shows its badge, while type 2 is still
        // locked and shows neither badge nor price.
        GameScene* scene = open(Profile{c.unlockLevel, 0, c.owned, true});
        for (int type = 1; type <= 4; ++type) {
            PropsSprite* b = scene->getPropsButton(type);
            ASSERT_NE(b, nullptr);
            const bool locked = PropsSprite::lockedAt(static_cast<PropsSpriteType>(type), c.unlockLevel);
            const std::string where = "type " + std::to_string(type) + ", unlock " + std::to_string(c.unlockLevel) +
                                      ", owned " + std::to_string(c.owned);
            EXPECT_EQ(b->isLocked(), locked) << where;
            EXPECT_EQ(shown(b->getLock()), locked) << where;
            EXPECT_FALSE(shown(b->getCountBadge()) && shown(b->getPriceTag())) << where;
            EXPECT_EQ(shown(b->getCountBadge()), !locked && c.owned > 0) << where;
            EXPECT_EQ(shown(b->getPriceTag()), !locked && c.owned <= 0) << where;
            // The label holds the owned count in every case, even while its badge is hidden.
            EXPECT_EQ(b->getCountLabel()->getString(), std::to_string(c.owned)) << where;
        }
        EXPECT_FALSE(scene->getPropsButton(PROPS_SNOWMAN)->isLocked());
    }
}

TEST_F(PlayGameSceneProps, TheUnlockRuleOfEachButton) {
    struct Case {
        int type, lockedUpTo;  // locked at every unlock level up to this one, open above
    };
    // Each rule is tried well below, exactly on and one above its limit: type 3 is locked at 11
    // and open at 12.
    for (Case c : {Case{1, 1}, Case{2, 3}, Case{3, 11}, Case{4, 7}}) {
        const auto t = static_cast<PropsSpriteType>(c.type);
        EXPECT_TRUE(PropsSprite::lockedAt(t, -5)) << c.type;
        EXPECT_TRUE(PropsSprite::lockedAt(t, c.lockedUpTo)) << c.type;
        EXPECT_FALSE(PropsSprite::lockedAt(t, c.lockedUpTo + 1)) << c.type;
    }
    // The snowman has no unlock level; its meter alone decides whether it can be used.
    EXPECT_FALSE(PropsSprite::lockedAt(PROPS_SNOWMAN, -5));
}

TEST_F(PlayGameSceneProps, TheStarterGiftIsGrantedOnceAndOnlyToUnlockedButtons) {
    // Level 4 unlocked: the knife and the car are open, the juicer and the kettle locked.
    open(Profile{4, 0, 0, false});
    EXPECT_EQ(propCount(2), 2);  // knife
    EXPECT_EQ(propCount(4), 2);  // car
    EXPECT_EQ(propCount(3), 0);  // juicer, locked
    EXPECT_EQ(propCount(5), 0);  // kettle, locked
    // Granting sets the flag to 2. A locked button leaves it at 0, which is what lets the gift
    // arrive later.
    EXPECT_EQ(UserData::sharedUserData()->GetIsGivedTool(2), 2);
    EXPECT_EQ(UserData::sharedUserData()->GetIsGivedTool(3), 0);

    // The next level build grants nothing again, even after the gift was spent.
    UserData::sharedUserData()->SetPropCnt(2, 0);
    // A new scene builds the buttons again. The flag decides and not the count, so the spent knife
    // stays at 0 and the car stays at 2 instead of going to 4.
    Director::shared().replaceScene(GameScene::scene());
    runner->step(2);
    EXPECT_EQ(propCount(2), 0);
    EXPECT_EQ(propCount(4), 2);

    // Once the juicer unlocks, it gets its gift the first time its button is built.
    UserData::sharedUserData()->SetUnlockLevel(12);
    // Level 12 is the first that opens the juicer, and it is also past the kettle's limit of 7, so
    // both get their gift in this build.
    Director::shared().replaceScene(GameScene::scene());
    runner->step(2);
    EXPECT_EQ(propCount(3), 2);
    EXPECT_EQ(propCount(5), 2);
    EXPECT_EQ(propCount(2), 0);
}

// ---- the snowman meter --------------------------------------------------------------------

TEST_F(PlayGameSceneProps, TheSnowmanMeterFillsOnTheFifteenthChainAndThenIgnoresChains) {
    GameScene* scene = open(Profile{});
    PropsSprite* snowman = scene->getPropsButton(PROPS_SNOWMAN);
    ASSERT_NE(snowman, nullptr);
    EXPECT_FALSE(snowman->canSelect());
    // One chain adds 100 / 15, about 6.67 percent, so after 14 chains the meter stands near 93.33
    // and the button still cannot be picked.
    for (int chain = 1; chain <= 14; ++chain) {
        scene->updateStrawMan();
        EXPECT_LT(snowman->getStrawManPercent(), 100) << chain;
        EXPECT_NEAR(snowman->getStrawManPercent(), chain * 100.0 / 15, 1e-3) << chain;
        EXPECT_FALSE(snowman->canSelect()) << chain;
        EXPECT_EQ(snowman->getFullAnimation(), nullptr) << chain;
    }
    scene->updateStrawMan();
    // The fifteenth step is tested with "at least", since a sum of fifteen rounded fractions need
    // not be exactly 100.
    EXPECT_GE(snowman->getStrawManPercent(), 100);
    EXPECT_TRUE(snowman->canSelect());
    ASSERT_NE(snowman->getFullAnimation(), nullptr);
    runner->step(15);  // the meter bar's 0.2 s rise
    EXPECT_GE(snowman->getMeterBar()->getPercentage(), 99.99f);

    // The child count shows whether a further chain would put a second full animation on the
    // button.
    const size_t children = snowman->getChildrenCount();
    scene->updateStrawMan();
    EXPECT_GE(snowman->getStrawManPercent(), 100);
    EXPECT_EQ(snowman->getChildrenCount(), children) << "a full meter ignores chains";

    // A reset has to undo everything the filling did: percent, animation, selectability and both
    // bars. Otherwise the button would look ready with an empty meter.
    scene->resetStrawMan();
    EXPECT_EQ(snowman->getStrawManPercent(), 0);
    EXPECT_EQ(snowman->getFullAnimation(), nullptr);
    EXPECT_FALSE(snowman->canSelect());
    EXPECT_EQ(snowman->getMeterBar()->getPercentage(), 0);
    EXPECT_EQ(snowman->getLightBar()->getOpacity(), 100);
}

TEST_F(PlayGameSceneProps, AChainTheBoardFindsFillsTheSnowmanMeter) {
    GameScene* scene = open(Profile{});
    GameLayer* board = scene->getGameLayer();
    PropsSprite* snowman = scene->getPropsButton(PROPS_SNOWMAN);
    ASSERT_EQ(snowman->getStrawManPercent(), 0);
    // Only swaps that make a line are kept, because other legal swaps need not produce the chain
    // this test is about.
    std::vector<boardrest::Swap> lines;
    for (const boardrest::Swap& s : boardrest::legalSwaps(board))
        if (s.makesLine) lines.push_back(s);
    ASSERT_FALSE(lines.empty());
    runner->drag(cellPoint(scene, lines[0].row, lines[0].col), cellPoint(scene, lines[0].row2, lines[0].col2), 3);
    settle(scene);
    // At least the swapped line; a cascade adds one step per chain.
    EXPECT_GE(snowman->getStrawManPercent(), 100.0f / 15 - 1e-3);
    // Converts the percentage back to chains, for example 13.33 * 15 / 100 = 2. A whole number
    // shows that the meter moved only in full steps.
    const float steps = snowman->getStrawManPercent() * 15 / 100;
    EXPECT_NEAR(steps, std::round(steps), 1e-3);
}

// ---- dragging -------------------------------------------------------------------------------

TEST_F(PlayGameSceneProps, DraggingAimsThirtyLeftAndEightyFiveAboveTheFingerAndTheSnowmanTwentyBelow) {
    struct Case {
        int type;
        Vec2 aim;
    };
    for (Case c : {Case{1, Vec2(-30, 85)}, Case{2, Vec2(-30, 85)}, Case{3, Vec2(-30, 85)}, Case{4, Vec2(-30, 85)},
                   Case{5, Vec2(0, -20)}}) {
        GameScene* scene = open(Profile{20, 0, 3, true});
        // Fifteen chains fill the meter, without which the snowman of the last case could not be
        // picked up.
        for (int i = 0; i < 15; ++i) scene->updateStrawMan();
        PropsSprite* button = scene->getPropsButton(c.type);
        // The juicer and the kettle only take a fruit that counts toward a target.
        const auto [row, col] = plainFruitCell(scene, 3, 3, true);
        const Vec2 target = cellPoint(scene, row, col);
        // The aim point is the finger plus the offset, so the finger goes to the target minus the
        // offset. For a cell at (200, 400) that is (230, 315) for the bought boosters and (200,
        // 420) for the snowman.
        const Vec2 finger = target - c.aim;

        runner->touchDown(buttonPoint(scene, button));
        ASSERT_EQ(scene->getSelectedProp(), button) << c.type;
        ASSERT_NE(scene->getDragIcon(), nullptr);
        EXPECT_EQ(button->getIcon()->getOpacity(), 100);
        // Tag 500 belongs to the snowman's drag icon alone among the five types.
        EXPECT_EQ(scene->getDragIcon()->getTag() == 500, c.type == 5);
        runner->touchMove(finger);
        // The icon is drawn 50 above the finger for each type, independent of the point the
        // booster aims at.
        EXPECT_EQ(scene->getDragIcon()->getPosition(), finger + Vec2(0, 50)) << c.type;
        FruitSprite* aimed = scene->getGameLayer()->fruitAt(row, col);
        EXPECT_NE(aimed->getSelectMark(), nullptr) << "type " << c.type << ": the piece at the aim point is previewed";

        // A move a little aside previews afresh: the old marks go first.
        runner->touchMove(finger + Vec2(0, scene->getGameLayer()->getCellSize() * 3));
        // After a move of three cells the knife must have let go of the first piece. The other
        // types are only held to the limit of eight marks below, which old marks left standing
        // could exceed.
        if (c.type == 1) { EXPECT_EQ(aimed->getSelectMark(), nullptr); }
        EXPECT_LE(marks(scene), 8);
        // A cancelled touch must clear the icon, the selection and the marks and give the button
        // its full opacity back, or the next drag would start from leftovers.
        runner->touchCancel(finger);
        EXPECT_EQ(scene->getDragIcon(), nullptr);
        EXPECT_EQ(scene->getSelectedProp(), nullptr);
        EXPECT_EQ(marks(scene), 0);
        EXPECT_EQ(button->getIcon()->getOpacity(), 255);
    }
}

TEST_F(PlayGameSceneProps, ADragCutShortByThePauseScreenIsDroppedAndPlayGoesOnAfterIt) {
    GameScene* scene = open(Profile{20, 0, 3, true});
    const auto [row, col] = plainFruitCell(scene);
    const Vec2 finger = cellPoint(scene, row, col) - Vec2(-30, 85);
    runner->touchDown(buttonPoint(scene, scene->getPropsButton(PROPS_KNIFE)));
    runner->touchMove(finger);
    ASSERT_NE(scene->getDragIcon(), nullptr);
    runner->pressBack();  // the pause screen covers the level
    runner->step(30);
    // The level is a child of the scene the director runs, so the parent is compared to make sure
    // the pause screen has really taken over.
    ASSERT_NE(Director::shared().getRunningScene(), scene->getParent());
    // The level is covered when the finger lifts, so it cannot count on this touch to end the
    // drag.
    runner->touchUp(finger);  // lifted on the pause screen
    runner->pressBack();      // and back to the level
    runner->step(30);
    ASSERT_EQ(GameScene::runningGameScene(), scene);
    EXPECT_EQ(scene->getDragIcon(), nullptr);
    EXPECT_EQ(scene->getSelectedProp(), nullptr);
    EXPECT_EQ(marks(scene), 0);
    // All three knives are still owned, so the interrupted drag was not treated as a drop.
    EXPECT_EQ(propCount(2), 3) << "nothing was used";
    // The board takes touches again.
    runner->touchDown(cellPoint(scene, row, col));
    EXPECT_TRUE(scene->snapshot().forwardingToBoard);
    runner->touchUp(cellPoint(scene, row, col));
}

TEST_F(PlayGameSceneProps, ALockedButtonOrAnEmptyMeterStartsNoDrag) {
    // Unlock level 1 locks all four bought boosters and a fresh meter is empty. With 5000 coins
    // and 3 of each item on hand, lack of payment cannot be what stops the drag.
    GameScene* scene = open(Profile{1, 5000, 3, true});
    for (int type : {1, 2, 3, 4, 5}) {
        runner->touchDown(buttonPoint(scene, scene->getPropsButton(type)));
        EXPECT_EQ(scene->getDragIcon(), nullptr) << type;
        runner->touchUp(Vec2(240, 400));
    }
    EXPECT_EQ(coins(), 5000);
}

// ---- paying ---------------------------------------------------------------------------------

TEST_F(PlayGameSceneProps, AnOwnedItemPaysFirstAndTheUseIsReported) {
    GameScene* scene = open(Profile{20, 5000, 2, true});
    const auto [row, col] = plainFruitCell(scene);
    runner->touchDown(buttonPoint(scene, scene->getPropsButton(1)));
    runner->touchMove(cellPoint(scene, row, col) - Vec2(-30, 85));
    runner->touchUp(cellPoint(scene, row, col) - Vec2(-30, 85));
    // Owning two, the player pays with one item, although 5000 coins would also cover the knife's
    // price of 1000.
    EXPECT_EQ(propCount(2), 1);
    EXPECT_EQ(coins(), 5000);
    // Two events are sent: the use itself, then one whose last part is the level number, 1 here
    // and 13 in the test that plays level 13. No purchase is reported, because an owned item paid.
    EXPECT_EQ(host->events(),
              (std::vector<std::string>{"use_prop1/use_prop1/1", "level_use_prop_1/level_use_prop_1/1"}));
    EXPECT_EQ(scene->getPropsButton(1)->getCountLabel()->getString(), "1");
    settle(scene);
}

TEST_F(PlayGameSceneProps, ExactlyThePriceInCoinsBuysTheUseAndLeavesNone) {
    struct Case {
        int type, item, price;
        const char* boardEvent;
        const char* buy;
        const char* use;
    };
    // The numbers in the board events cross over for the last two buttons: type 3 sends
    // "use_prop4" and type 4 sends "use_prop3", while the buy and level events follow the button
    // type.
    for (Case c : {Case{1, 2, 1000, "use_prop1", "buy_prop_1", "level_use_prop_1"},
                   Case{2, 4, 2000, "use_prop2", "buy_prop_2", "level_use_prop_2"},
                   Case{3, 3, 3000, "use_prop4", "buy_prop_3", "level_use_prop_3"},
                   Case{4, 5, 2000, "use_prop3", "buy_prop_4", "level_use_prop_4"}}) {
        // The coins equal the price and nothing is owned, so the purchase sits right on the limit
        // and must leave exactly 0.
        GameScene* scene = open(Profile{20, c.price, 0, true}, 13);
        std::vector<intptr_t> spent;
        engine::NotificationCenter::shared().addObserver(this, "GoldValueChanged",
                                                         [&](intptr_t n) { spent.push_back(n); });
        // The juicer and the kettle need a fruit that counts toward a target.
        GameLayer* board = scene->getGameLayer();
        int row = -1, col = -1;
        // Both loops also test row, so the search stops at the first fitting piece instead of
        // running on to a later one.
        for (int r = 0; r < 8 && row < 0; ++r)
            for (int k = 0; k < 8 && row < 0; ++k)
                if (FruitSprite* p = board->fruitAt(r, k);
                    p && p->getFruitType() == FRUIT_NORMAL && board->isTarget(p)) {
                    row = r;
                    col = k;
                }
        ASSERT_GE(row, 0) << "level 13 needs a fruit target";
        const Vec2 finger = cellPoint(scene, row, col) - Vec2(-30, 85);
        runner->touchDown(buttonPoint(scene, scene->getPropsButton(c.type)));
        ASSERT_NE(scene->getDragIcon(), nullptr) << c.type;
        runner->touchMove(finger);
        runner->touchUp(finger);
        EXPECT_EQ(coins(), 0) << c.type;
        EXPECT_EQ(propCount(c.item), 0) << c.type;
        // One notification with the full price is expected; a second one would show the cost
        // leaving the counter twice.
        EXPECT_EQ(spent, std::vector<intptr_t>{c.price}) << c.type;
        // The order matters as well: the use on the board, then the purchase, then the use in this
        // level.
        EXPECT_EQ(host->events(), (std::vector<std::string>{std::string(c.boardEvent) + "/" + c.boardEvent + "/1",
                                                            std::string(c.buy) + "/" + c.buy + "/1",
                                                            std::string(c.use) + "/" + c.use + "/13"}))
            << c.type;
        // The bought booster was used at once, so the owned count is still 0 and the button goes
        // on showing its price.
        EXPECT_TRUE(shown(scene->getPropsButton(c.type)->getPriceTag()));
        EXPECT_FALSE(shown(scene->getPropsButton(c.type)->getCountBadge()));
        // The observer writes to a list that belongs to this pass of the loop, so it has to go
        // before the pass ends.
        engine::NotificationCenter::shared().removeAllObservers(this);
        settle(scene);
    }
}

TEST_F(PlayGameSceneProps, OneCoinShortOpensTheCoinShopAndStartsNoDrag) {
    // The knife costs 1000, so 999 coins with none owned is the closest case that must be refused.
    GameScene* scene = open(Profile{20, 999, 0, true});
    int opened = 0;
    engine::NotificationCenter::shared().addObserver(this, "GoldLayerOpen", [&](intptr_t) { ++opened; });
    runner->touchDown(buttonPoint(scene, scene->getPropsButton(1)));
    // The shop is asked for on touch down, before any drag exists, which is why no icon or
    // selection is left to clean up.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(scene->getDragIcon(), nullptr);
    EXPECT_EQ(scene->getSelectedProp(), nullptr);
    runner->touchUp(Vec2(240, 400));
    EXPECT_EQ(coins(), 999);
}

TEST_F(PlayGameSceneProps, TheKnifeDroppedOverNoPieceSendsItsEventAndTakesNothing) {
    GameScene* scene = open(Profile{20, 5000, 1, true});
    // Aimed left of the board, where no piece stands.
    const Vec2 finger = Vec2(10, cellPoint(scene, 0, 4).y) - Vec2(-30, 85);
    runner->touchDown(buttonPoint(scene, scene->getPropsButton(1)));
    runner->touchMove(finger);
    // With no piece under the aim point there is nothing to preview, and so nothing to pay for on
    // release.
    EXPECT_EQ(marks(scene), 0);
    runner->touchUp(finger);
    // The board event goes out even for a miss, but the level event is missing: that one belongs
    // to a use that was paid for.
    EXPECT_EQ(host->events(), (std::vector<std::string>{"use_prop1/use_prop1/1"}));
    EXPECT_EQ(propCount(2), 1);
    EXPECT_EQ(coins(), 5000);
    EXPECT_EQ(scene->getDragIcon(), nullptr);
}

TEST_F(PlayGameSceneProps, EveryBoosterAdvancesTheTargetIconButNeverTheScoreBar) {
    // Level 13 asks for red (100) and white (106) fruit.
    for (int type : {1, 2, 3, 5}) {
        GameScene* scene = open(Profile{20, 0, 3, true}, 13);
        for (int i = 0; i < 15; ++i) scene->updateStrawMan();
        GameLayer* board = scene->getGameLayer();
        const auto [row, col] = plainFruitCell(scene, 2, 2, true);
        // Target kinds are 100 plus the piece's image index, so a red fruit with index 0 gives 100
        // and a white one with index 6 gives 106.
        const auto kind = static_cast<TargetFruitType>(100 + board->fruitAt(row, col)->getImgIndex());
        TargetFruit* icon = nullptr;
        // The first target of that kind is taken; the check on icon keeps a later match from
        // replacing it.
        for (TargetFruit* t : scene->getTargetList())
            if (!icon && t->getTag() == kind) icon = t;
        ASSERT_NE(icon, nullptr);
        const Vec2 finger = cellPoint(scene, row, col) - (type == 5 ? Vec2(0, -20) : Vec2(-30, 85));
        // The references keep the starting pieces alive after the board lets go of them, so their
        // removal flags can still be read in later frames.
        std::vector<engine::Ptr<FruitSprite>> held;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (FruitSprite* p = board->fruitAt(r, c)) held.emplace_back(p);
        runner->touchDown(buttonPoint(scene, scene->getPropsButton(type)));
        runner->touchMove(finger);
        runner->touchUp(finger);
        // Until the first piece leaves that the booster did not take (a match of the refill
        // or a blast, which count as usual), every piece that left was the booster's.
        auto otherRemoval = [&] {
            // The held list covers the pieces that stood at the start, including those already off
            // the board. The loop after it covers pieces that came in with the refill.
            for (const auto& p : held)
                if (p->getisRemoiving() && !p->getisSkillRemove()) return true;
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c)
                    if (FruitSprite* p = board->fruitAt(r, c); p && p->getisRemoiving() && !p->getisSkillRemove())
                        return true;
            return false;
        };
        // (A match that starts and reports within one frame is caught by checking the frame
        // before it.)
        int collected = 0, iconCollected = 0;
        float bar = 0;
        for (int frame = 0; frame < 240; ++frame) {
            runner->step();
            // Leaving before the readings are taken keeps the values of the last frame in which
            // only the booster had removed pieces.
            if (otherRemoval()) break;
            collected = scene->snapshot().collected;
            iconCollected = icon->getCollected();
            bar = scene->snapshot().scoreBar->getPercentage();
        }
        // The target icon has advanced, while the scene's own collected count and the score bar
        // are still at zero: pieces taken by a booster count for the target only.
        EXPECT_GE(iconCollected, 1) << "type " << type;
        EXPECT_EQ(collected, 0) << "type " << type;
        EXPECT_EQ(bar, 0) << "type " << type;
        settle(scene);
    }
}

TEST_F(PlayGameSceneProps, TheSnowmanCostsNothingAndEmptiesItsMeter) {
    GameScene* scene = open(Profile{20, 5000, 1, true});
    for (int i = 0; i < 15; ++i) scene->updateStrawMan();
    const auto [row, col] = plainFruitCell(scene, 3, 3);
    const Vec2 finger = cellPoint(scene, row, col) - Vec2(0, -20);
    runner->touchDown(buttonPoint(scene, scene->getPropsButton(PROPS_SNOWMAN)));
    runner->touchMove(finger);
    runner->touchUp(finger);
    // Use empties the meter, so another fifteen chains are needed before the snowman can be picked
    // again.
    EXPECT_EQ(scene->getPropsButton(PROPS_SNOWMAN)->getStrawManPercent(), 0);
    // The snowman sends a single skill event, with no purchase and no level event, and the coins
    // and all four item counts stay as they were.
    EXPECT_EQ(host->events(), (std::vector<std::string>{"use_skill/use_skill/1"}));
    EXPECT_EQ(coins(), 5000);
    for (int item = 2; item <= 5; ++item) EXPECT_EQ(propCount(item), 1);
    settle(scene);
    // These checks need the settled board, since right after the drop the cleared cells may still
    // be waiting for their refill.
    EXPECT_TRUE(boardrest::restProblems(scene->getGameLayer()).empty());
    EXPECT_NE(scene->getGameLayer()->fruitAt(row, col), nullptr) << "the board refilled the snowman's cell";
}

}  // namespace
