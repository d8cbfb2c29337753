// The online reward: the row arithmetic, the map's tick that makes rewards due, and the
// dialog's collection.
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "engine/core/Assets.h"
#include "engine/core/Director.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "meta/RewardRows.h"
#include "support/TempDir.h"

using metatest::MetaTest;

namespace {

// Builds small reward tables for the row arithmetic, then follows the same rules through the map
// and its dialog. Two stored counters carry the state: CAN_REWARD_TIMES holds the rewards that
// wait, HAS_REWARD_TIMES those collected. The map's tick raises the first when OnlineReward::times
// reaches a due time, and GetReward() moves one reward from the first to the second. Tests
// therefore set the online time, and the counters where they need them, before openMap(), then
// step seconds to let ticks and slides run.
std::vector<OnlineRewardsData> table(std::initializer_list<int> times, std::initializer_list<int> types = {}) {
    std::vector<OnlineRewardsData> rows;
    auto type = types.begin();
    for (int t : times) {
        OnlineRewardsData r;
        r.time = t;
        r.amount = 10;
        r.type = type != types.end() ? *type++ : 0;
        rows.push_back(r);
    }
    return rows;
}

}  // namespace

// After the last row the table starts again on top of that row's time. With four rows, index 4 is
// 14400 + 3600 = 18000 and index 8 is 2 * 14400 + 3600 = 32400. An empty table has no due time and
// answers -1.
TEST(MetaRewardRowsMath, DueTimesRepeatInCyclesOfTheLastRow) {
    const auto rows = table({3600, 7200, 10800, 14400});
    const long expected[] = {3600, 7200, 10800, 14400, 18000, 21600, 25200, 28800, 32400};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(rewardrows::dueTime(rows, k), expected[k]) << k;
    EXPECT_EQ(rewardrows::dueTime({}, 0), -1);
}

// The second argument of hourLabel() is the number collected so far. Counts 0 to 3 stay in the
// first group and show hours 1 to 4; the fourth collection moves on to 5 to 8, and the eighth to 9
// to 12.
TEST(MetaRewardRowsMath, HourLabelsOfTheGroupAndTheGroupAfterItsLastCollection) {
    const auto rows = table({3600, 7200, 10800, 14400});
    for (int h = 0; h < 4; ++h)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(rewardrows::hourLabel(rows, h, i), i + 1) << h << " " << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rewardrows::hourLabel(rows, 4, i), 5 + i);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rewardrows::hourLabel(rows, 8, i), 9 + i);
    // Eight rows: the second group reads rows 4 to 7 in the first cycle.
    const auto eight = table({600, 1200, 1800, 2400, 3600, 7200, 10800, 14400});
    EXPECT_EQ(rewardrows::groupOf(8, 4).first, 4);
    // Nine collected out of eight rows wrap round to one, so the group starts at row 0 again with
    // one of its rewards taken.
    EXPECT_EQ(rewardrows::groupOf(8, 9).first, 0);
    EXPECT_EQ(rewardrows::groupOf(8, 9).collected, 1);
}

// The bar measures from the end of the previous group to the end of the present one, not from
// zero. With four collected at 18000 seconds it stands at 3600 of 14400, or 25 percent.
TEST(MetaRewardRowsMath, ProgressThroughTheGroup) {
    const auto rows = table({3600, 7200, 10800, 14400});
    EXPECT_FLOAT_EQ(rewardrows::groupProgress(rows, 0, 3700), 100.0f * 3700 / 14400);
    EXPECT_FLOAT_EQ(rewardrows::groupProgress(rows, 4, 18000), 100.0f * (18000 - 14400) / 14400);
    const auto eight = table({600, 1200, 1800, 2400, 3600, 7200, 10800, 14400});
    // Row 3 ends the first group at 2400 and row 7 ends the second at 14400, so 9000 seconds are
    // 6600 of 12000, or 55 percent.
    EXPECT_FLOAT_EQ(rewardrows::groupProgress(eight, 4, 9000), 100.0f * (9000 - 2400) / (14400 - 2400));
}

// The three fields change their meaning at one day. Below it they are hours, minutes and seconds;
// from then on the first two are still hours and minutes, but the third holds the days and the
// seconds are dropped.
TEST(MetaRewardRowsMath, OnlineTimeLabelsSwitchToDaysFromOneDayOn) {
    const rewardrows::TimeLabels below = rewardrows::timeLabels(2 * 3600 + 35 * 60 + 8);
    EXPECT_FALSE(below.days);
    EXPECT_EQ(below.first, "02");
    EXPECT_EQ(below.second, "35");
    EXPECT_EQ(below.third, "08");
    const rewardrows::TimeLabels day = rewardrows::timeLabels(86400 + 2 * 3600 + 5 * 60 + 42);
    EXPECT_TRUE(day.days);
    EXPECT_EQ(day.first, "02");
    EXPECT_EQ(day.second, "05");
    EXPECT_EQ(day.third, "01");
    EXPECT_EQ(rewardrows::timeLabels(12 * 86400).third, "12");
}

// The type in the table is not the booster's own number: type 1 gives booster 2 and type 4 gives
// booster 3. Type 0 is valid without being a booster, as it stands for coins, so the known types
// run from 0 to 4.
TEST(MetaRewardRowsMath, TypesAndTheBoostersTheyGive) {
    EXPECT_EQ(rewardrows::boosterOfType(1), 2);
    EXPECT_EQ(rewardrows::boosterOfType(2), 4);
    EXPECT_EQ(rewardrows::boosterOfType(3), 5);
    EXPECT_EQ(rewardrows::boosterOfType(4), 3);
    EXPECT_TRUE(rewardrows::knownType(0));
    EXPECT_FALSE(rewardrows::knownType(5));
    EXPECT_FALSE(rewardrows::knownType(-1));
}

class MetaOnlineRewardMap : public MetaTest {};

TEST_F(MetaOnlineRewardMap, TheFirstDueRewardShowsTheGlowAndIsCollectedFromTheDialog) {
    // The shipped table: 3600, 7200, 10800 and 14400 s, the first row 50 coins.
    const auto& rows = LevelData::SharedLevelData()->GetOnlineRewardsData();
    ASSERT_EQ(rows.size(), 4u);
    ASSERT_EQ(rows[0].time, 3600);
    ASSERT_EQ(rows[0].type, 0);
    OnlineReward::times = 3700;
    user()->SetUserGold(100);
    LevelScene* map = openMap();
    // Counted before the first tick, so the burst shows up as exactly one more child and its
    // removal as a return to this number.
    const int children = map->getChildrenCount();
    EXPECT_FALSE(map->getRewardGlowTop()->isVisible());
    seconds(1);
    EXPECT_EQ(store().getIntegerForKey("CAN_REWARD_TIMES", 0), 1);
    EXPECT_EQ(map->getChildrenCount(), children + 1) << "the burst of light plays on the chest";
    EXPECT_FALSE(map->getRewardGlowTop()->isVisible()) << "the glow shows from the next tick";
    seconds(1);
    EXPECT_TRUE(map->getRewardGlowTop()->isVisible());
    EXPECT_EQ(store().getIntegerForKey("CAN_REWARD_TIMES", 0), 1) << "the second reward is not due yet";
    seconds(1);
    EXPECT_EQ(map->getChildrenCount(), children) << "the burst removed itself";

    map->GetOnlineReward(nullptr);
    ASSERT_NE(map->getChildByTag(LevelScene::kRewardDialogTag), nullptr);
    engine::Sprite* panel = map->getRewardPanel();
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_NE(panel->getChildByTag(LevelScene::kRewardSlotTag + i), nullptr) << i;
    EXPECT_TRUE(map->getCollectButton()->isVisible());
    EXPECT_FALSE(map->getCollectButtonOff()->isVisible());
    seconds(1);  // the dialog slides in

    // Row 0 pays 50 coins on top of the 100 set above. The reward moves from the waiting counter
    // to the collected one, its slot leaves the panel, and with nothing left waiting the buttons
    // change over.
    map->GetReward(nullptr);
    EXPECT_EQ(user()->GetUserGold(), 150);
    EXPECT_EQ(store().getIntegerForKey("HAS_REWARD_TIMES", 0), 1);
    EXPECT_EQ(store().getIntegerForKey("CAN_REWARD_TIMES", 0), 0);
    EXPECT_EQ(panel->getChildByTag(LevelScene::kRewardSlotTag + 0), nullptr);
    for (int i = 1; i < 4; ++i) EXPECT_NE(panel->getChildByTag(LevelScene::kRewardSlotTag + i), nullptr) << i;
    EXPECT_FALSE(map->getCollectButton()->isVisible());
    EXPECT_TRUE(map->getCollectButtonOff()->isVisible());
    EXPECT_NE(map->getChildByTag(LevelScene::kRewardAnimationTag), nullptr);
    EXPECT_EQ(host->events().back(), "reward_time/reward_time/1");
    EXPECT_EQ(runner->audio().count(engine::AudioEvent::Kind::PlayEffect, "sound/reward_time.mp3"), 1);
    // Collecting with nothing waiting does nothing.
    map->GetReward(nullptr);
    EXPECT_EQ(user()->GetUserGold(), 150);
    EXPECT_EQ(store().getIntegerForKey("HAS_REWARD_TIMES", 0), 1);

    // A tap takes the reward panel away; the close button takes the dialog away.
    runner->tap(engine::Vec2(240, 400));
    EXPECT_EQ(map->getChildByTag(LevelScene::kRewardAnimationTag), nullptr);
    map->closeReward(nullptr);
    seconds(1);
    EXPECT_EQ(map->getChildByTag(LevelScene::kRewardDialogTag), nullptr);
    // The map forgets the panel together with the dialog, so the local panel pointer must not be
    // used after this point.
    EXPECT_EQ(map->getRewardPanel(), nullptr);
}

// The player's way: the dialog is open while the reward falls due, and a tap on the
// collect button that then appears takes the reward.
TEST_F(MetaOnlineRewardMap, ARewardThatFallsDueWithTheDialogOpenIsCollectedByATapOnTheButton) {
    OnlineReward::times = 3590;  // the first reward falls due at 3600 s
    user()->SetUserGold(100);
    LevelScene* map = openMap();
    runner->tap(map->getRewardChest()->convertToWorldSpaceAR(engine::Vec2(0, 0)));
    ASSERT_NE(map->getChildByTag(LevelScene::kRewardDialogTag), nullptr) << "the chest opens the dialog";
    seconds(1);  // the dialog slides in
    EXPECT_FALSE(map->getCollectButton()->isVisible());
    // The online time jumps only after the dialog stands open with its button hidden. Set earlier,
    // the reward could already be waiting when the dialog is built, and the change of buttons in
    // an open dialog would go untested.
    OnlineReward::times = 3700;
    seconds(2);  // one tick makes it due, the next shows the button
    ASSERT_EQ(store().getIntegerForKey("CAN_REWARD_TIMES", 0), 1);
    engine::MenuItemSprite* collect = map->getCollectButton();
    ASSERT_TRUE(collect->isVisible());
    EXPECT_FALSE(map->getCollectButtonOff()->isVisible());
    EXPECT_TRUE(collect->isEnabled()) << "the button that shows takes taps";

    const engine::Size size = collect->getContentSize();
    // The tap goes to the middle of the button in world coordinates, so it passes through the real
    // touch handling instead of calling GetReward() directly.
    runner->tap(collect->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    EXPECT_EQ(user()->GetUserGold(), 150) << "the tap collected the first row's 50 coins";
    EXPECT_EQ(store().getIntegerForKey("HAS_REWARD_TIMES", 0), 1);
    EXPECT_EQ(store().getIntegerForKey("CAN_REWARD_TIMES", 0), 0);
    EXPECT_NE(map->getChildByTag(LevelScene::kRewardAnimationTag), nullptr);
}

TEST_F(MetaOnlineRewardMap, TheBackKeyClosesWhatLiesOnTopOfTheMapFirst) {
    OnlineReward::times = 3700;
    // One reward waits from the start, which fits the 3700 seconds online, so the dialog can be
    // opened and collected from without waiting for a tick.
    store().setIntegerForKey("CAN_REWARD_TIMES", 1);
    LevelScene* map = openMap();
    map->GetOnlineReward(nullptr);
    seconds(1);
    map->GetReward(nullptr);
    ASSERT_NE(map->getChildByTag(LevelScene::kRewardAnimationTag), nullptr);
    runner->pressBack();  // what was collected goes first
    runner->step();
    ASSERT_EQ(running<LevelScene>(), map) << "still on the map";
    EXPECT_EQ(map->getChildByTag(LevelScene::kRewardAnimationTag), nullptr);
    EXPECT_NE(map->getChildByTag(LevelScene::kRewardDialogTag), nullptr);
    runner->pressBack();  // then the dialog; a second press while it leaves changes nothing
    // Six frames are a tenth of a second, so the next press arrives while the dialog is still on
    // its way out. It must neither close anything else nor leave the map.
    runner->step(6);
    runner->pressBack();
    seconds(1);
    ASSERT_EQ(running<LevelScene>(), map) << "still on the map";
    EXPECT_EQ(map->getChildByTag(LevelScene::kRewardDialogTag), nullptr);
    runner->pressBack();  // and only then the main menu
    seconds(1);
    EXPECT_NE(running<MainScene>(), nullptr);
}

TEST_F(MetaOnlineRewardMap, CollectingTheLastOfAGroupRebuildsTheHourLabelsForTheNextCycle) {
    OnlineReward::times = 15000;
    // Three collected and one waiting fit 15000 seconds: the fourth reward fell due at 14400 and
    // the fifth comes only at 18000. The next collection therefore completes the group.
    store().setIntegerForKey("HAS_REWARD_TIMES", 3);
    store().setIntegerForKey("CAN_REWARD_TIMES", 1);
    LevelScene* map = openMap();
    map->GetOnlineReward(nullptr);
    engine::Node* bg = map->getRewardPanel()->getChildByTag(LevelScene::kRewardProgressTag);
    ASSERT_NE(bg, nullptr);
    // Looks the label up by its tag on each call, because collecting the last reward rebuilds the
    // labels and a pointer kept from before could be stale. A missing label reads as "none", which
    // no expected hour matches.
    auto hour = [&](int i) {
        auto* label = dynamic_cast<engine::LabelAtlas*>(bg->getChildByTag(LevelScene::kRewardHourLabelTag + i));
        return label ? label->getString() : std::string("none");
    };
    EXPECT_EQ(hour(0), "1");
    EXPECT_EQ(hour(3), "4");
    EXPECT_EQ(map->getRewardPanel()->getChildByTag(LevelScene::kRewardSlotTag + 0), nullptr);
    EXPECT_NE(map->getRewardPanel()->getChildByTag(LevelScene::kRewardSlotTag + 3), nullptr);
    const int gold = user()->GetUserGold();
    map->GetReward(nullptr);  // row 3: 150 coins
    EXPECT_EQ(user()->GetUserGold(), gold + 150);
    runner->step();
    EXPECT_EQ(hour(0), "5");
    EXPECT_EQ(hour(1), "6");
    EXPECT_EQ(hour(2), "7");
    EXPECT_EQ(hour(3), "8");
    // The new group starts with nothing collected, so all four slots are back, including the three
    // that were empty before.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(map->getRewardPanel()->getChildByTag(LevelScene::kRewardSlotTag + i), nullptr) << i;
}

// The index of a time label follows its unit, not its place: 0 is hours, 1 is minutes and 2 is
// days. The position checks make sure that label 2 moves to the far left once a day has passed.
TEST_F(MetaOnlineRewardMap, ALongOnlineTimeShowsDaysHoursAndMinutes) {
    OnlineReward::times = 86400 + 2 * 3600 + 5 * 60 + 42;
    LevelScene* map = openMap();
    map->GetOnlineReward(nullptr);
    EXPECT_EQ(map->getTimeLabel(2)->getString(), "01");  // days
    EXPECT_EQ(map->getTimeLabel(0)->getString(), "02");  // hours
    EXPECT_EQ(map->getTimeLabel(1)->getString(), "05");  // minutes
    // The days picture takes the left place; the labels stand at their own units.
    engine::Sprite* left = map->getUnitPicture(0);
    engine::Sprite* middle = map->getUnitPicture(1);
    EXPECT_LT(left->getPositionX(), middle->getPositionX());
    EXPECT_EQ(map->getTimeLabel(2)->getPosition(), left->getPosition() + engine::Vec2(-15, 22));
    EXPECT_EQ(map->getTimeLabel(0)->getPosition(), middle->getPosition() + engine::Vec2(-17, 20));
    EXPECT_LT(map->getTimeLabel(2)->getPositionX(), map->getTimeLabel(0)->getPositionX());
    EXPECT_LT(map->getTimeLabel(0)->getPositionX(), map->getTimeLabel(1)->getPositionX());
}

// A table with a row of an unknown type, written into the content search path.
class MetaBadRewardType : public MetaTest {
protected:
    // The base set-up comes first, since it creates the engine and resets the singletons. The
    // temporary folder then heads the search paths so that its table is found ahead of the shipped
    // one, while everything else still comes from the usual folders. LevelData is dropped last, so
    // its next use reads the table through the new paths.
    void SetUp() override {
        MetaTest::SetUp();
        dir.write("CSV/reward.csv", "time,amount,icon,type,picture\n"
                                    "60,50,UI/OnlineReward/reward_icon_gold.png,9,UI/OnlineReward/reward_gold.png\n"
                                    "120,1,UI/OnlineReward/reward_icon_prop2.png,1,UI/OnlineReward/reward_prop2.png\n"
                                    "180,1,UI/OnlineReward/reward_icon_prop4.png,2,UI/OnlineReward/reward_prop4.png\n"
                                    "240,150,UI/OnlineReward/reward_icon_gold.png,0,UI/OnlineReward/reward_gold.png\n");
        engine::Assets::shared().clearSearchPaths();
        engine::Assets::shared().addSearchPath(dir.path());
        engine::Assets::shared().addSearchPath(FF_ASSET_DIR);
        engine::Assets::shared().addSearchPath(FF_CONTENT_DIR);
        LevelData::destroyInstance();
    }
    // A member of the fixture, so the folder object outlives the whole test body, in which the
    // table is loaded.
    testsupport::TempDir dir;
};

TEST_F(MetaBadRewardType, ARowOfAnUnknownTypeCountsAsCollectedButGivesNothing) {
    OnlineReward::times = 130;
    // Two waiting rewards fit 130 seconds: the rows at 60 and 120 are due, the one at 180 is not.
    store().setIntegerForKey("CAN_REWARD_TIMES", 2);
    user()->SetUserGold(10);
    LevelScene* map = openMap();
    ASSERT_EQ(LevelData::SharedLevelData()->GetOnlineRewardsData()[0].type, 9);
    map->GetOnlineReward(nullptr);
    // The counts of boosters 2 to 5 in that order, so props[0] belongs to booster 2. They are kept
    // to show that the unknown row leaves every one of them unchanged.
    const int props[] = {user()->GetPropCnt(2), user()->GetPropCnt(3), user()->GetPropCnt(4), user()->GetPropCnt(5)};
    map->GetReward(nullptr);
    // The unknown row still uses up its turn: it moves from waiting to collected and its slot
    // disappears. If it stayed in place, it would block the rewards behind it for good.
    EXPECT_EQ(store().getIntegerForKey("HAS_REWARD_TIMES", 0), 1);
    EXPECT_EQ(store().getIntegerForKey("CAN_REWARD_TIMES", 0), 1);
    EXPECT_EQ(user()->GetUserGold(), 10);
    EXPECT_EQ(user()->GetPropCnt(2), props[0]);
    EXPECT_EQ(user()->GetPropCnt(3), props[1]);
    EXPECT_EQ(user()->GetPropCnt(4), props[2]);
    EXPECT_EQ(user()->GetPropCnt(5), props[3]);
    EXPECT_EQ(map->getChildByTag(LevelScene::kRewardAnimationTag), nullptr) << "nothing is shown";
    EXPECT_EQ(map->getRewardPanel()->getChildByTag(LevelScene::kRewardSlotTag + 0), nullptr);
    // The next one is booster 2.
    map->GetReward(nullptr);
    // Row 1 has type 1 and amount 1, so booster 2 grows by one and this time the reward panel
    // appears.
    EXPECT_EQ(user()->GetPropCnt(2), props[0] + 1);
    EXPECT_NE(map->getChildByTag(LevelScene::kRewardAnimationTag), nullptr);
}
