// LevelScene: the online-reward chest on the map, its tick once a second and its dialog.
//
// Read first: "HAS_REWARD_TIMES" (H) counts the rewards collected over all cycles and
// "CAN_REWARD_TIMES" (C) those that fell due and wait. The tick makes the next reward
// (number H + C) due once the online seconds reach its time, at most one a tick, with a
// burst of light on the chest; the chest's glow shows while one waits. The dialog shows
// the online time, the hours of the current group of four rewards and a progress bar
// through it, the slots of the group not yet collected, and a collect button that takes
// one waiting reward at a time (rewardrows holds the arithmetic).
#include <cstdio>
#include <string>
#include <vector>

#include "data/LevelData.h"
#include "data/OnlineReward.h"
#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/core/Constants.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/store/SettingsStore.h"
#include "host/OpJni.h"
#include "meta/LevelScene.h"
#include "meta/RewardRows.h"
#include "ui/DialogMotion.h"
#include "ui/MenuEx.h"
#include "ui/SoundController.h"
#include "ui/UIUtil.h"

using engine::Vec2;

// Seconds online as last copied from OnlineReward::times, by the tick and again when the dialog
// opens. The progress bar and the time labels are both worked out from this copy, so they agree
// with each other within one refresh.
int LevelScene::levelTimes = 0;

namespace {

// A smaller number gets a touch earlier. The collected-prize panel (-1280) comes before the
// dialog's buttons (-1279), and those come before the dialog's full-screen blocker (-1260) and the
// map's own buttons. Keep that order when changing a value, or taps land on the layer underneath.
constexpr int kChestPriority = LevelScene::kButtonPriority;
constexpr int kDialogPriority = -1279;
constexpr int kAnimationPriority = -1280;

const std::vector<OnlineRewardsData>& rows() { return LevelData::SharedLevelData()->GetOnlineRewardsData(); }

// A key that was never stored reads as 0, so a new player starts with nothing collected and
// nothing waiting.
int storedInt(const char* key) { return engine::SettingsStore::shared().getIntegerForKey(key, 0); }

// The normal and the pressed state use the same picture but need a sprite each, because a node can
// have one parent at a time.
engine::MenuItemSprite* pictureButton(const char* file, engine::MenuItem::Callback cb) {
    return UIUtil::sharedUIUtil()->createMenuItemSpriteBySprite(engine::Sprite::create(file),
                                                                engine::Sprite::create(file), std::move(cb));
}

// Anchored at the top right corner, so the text grows to the left and its right edge stays beside
// the unit picture when the number of digits changes.
engine::LabelAtlas* timeLabel(const std::string& text) {
    engine::LabelAtlas* label = engine::LabelAtlas::create(text, "UI/OnlineReward/font.png", 27, 36, '0');
    label->setAnchorPoint(Vec2(1, 1));
    return label;
}

}  // namespace

// Builds the chest as one node with the size of the light picture, its left edge on the screen's
// left edge. The tick uses m_rewardGlowTop and the node's position without a null check, so this
// has to run before updateOnlineTime is first called.
void LevelScene::buildRewardChest() {
    engine::Sprite* light = engine::Sprite::create("UI/OnlineReward/reward_box_light.png");
    const engine::Size glow = light->getContentSize();
    m_rewardChest = engine::Node::create();
    m_rewardChest->setContentSize(glow);
    m_rewardChest->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_rewardChest->setPosition(glow.width / 2, 0.8f * m_pageHeight);
    addChild(m_rewardChest, 41, kRewardChestTag);

    m_rewardGlowTop = light;
    light->setPosition(glow.width / 2, glow.height / 2);
    light->setBlendAdditive(true);
    // Taken from the stored count, so a reward left waiting earlier lights the chest at once and
    // not only after the first tick.
    light->setVisible(storedInt(UserData::kCanRewardKey) > 0);
    m_rewardChest->addChild(light, 0);

    m_rewardChestButton =
        pictureButton("UI/OnlineReward/reward_box.png", [this](engine::Ref* s) { GetOnlineReward(s); });
    m_rewardChestButton->setPosition(glow.width / 2, glow.height / 2);
    MenuEx* menu = MenuEx::create();
    menu->setPosition(0, 0);
    menu->setHandlerPriority(kChestPriority);
    menu->addChild(m_rewardChestButton);
    m_rewardChest->addChild(menu, 1);
}

// Reads both counters afresh from the store on each call, so a collection made between two ticks
// is seen here without any message. With H = 5 and C = 1, rewards 0 to 4 are collected and 5
// waits, so the time asked for is that of number 6.
void LevelScene::updateOnlineTime(float) {
    levelTimes = OnlineReward::times;
    const int has = storedInt(UserData::kHasRewardKey);
    const int can = storedInt(UserData::kCanRewardKey);
    const long due = rewardrows::dueTime(rows(), has + can);
    // A negative due time means there is no reward to wait for. Raising C moves H + C on by one,
    // so the same reward cannot fall due again at the next tick.
    if (due >= 0 && levelTimes >= due) {
        engine::SettingsStore& store = engine::SettingsStore::shared();
        store.setIntegerForKey(UserData::kCanRewardKey, can + 1);
        std::vector<engine::SpriteFrame*> frames;
        for (int i = 1; i <= 11; ++i) {
            engine::Texture* t =
                engine::TextureCache::shared().addImage("EFF/skill5/fx_light/fx_light_" + std::to_string(i) + ".png");
            frames.push_back(engine::SpriteFrame::create(t, engine::Rect(0, 0, 232, 232)));
        }
        engine::Sprite* burst = engine::Sprite::create("EFF/skill5/fx_light/fx_light_1.png");
        // The burst and the chest are both children of the scene, so the position can be copied as
        // it is. Its z-order of 40 puts it behind the chest, which has 41.
        burst->setPosition(m_rewardChest->getPosition());
        addChild(burst, 40);
        // Eleven frames of 0.1 s play for 1.1 s, then the sprite removes itself, so no pointer to
        // it is kept.
        burst->runAction(engine::Sequence::create(engine::Animate::create(engine::Animation::create(frames, 0.1f)),
                                                  engine::RemoveSelf::create()));
    }
    // This is the count read before the increment above. When a reward falls due with C = 0, the
    // store holds 1 at once, but the glow and an open dialog follow at the next tick.
    m_rewardGlowTop->setVisible(can > 0);
    if (getChildByTag(kRewardDialogTag)) refreshRewardDialog(can);
}

// Brings an open dialog up to date from the tick. The collected count is read from the store
// because GetReward may have changed it since the last tick, and with it the group that the bar
// shows.
void LevelScene::refreshRewardDialog(int can) {
    if (!m_rewardPanel) return;
    // A reward that fell due while the dialog stood open is collected by the button
    // that now shows, so it takes taps as well.
    m_collectButton->setVisible(can >= 1);
    m_collectButton->setEnabled(can >= 1);
    m_collectButtonOff->setVisible(can < 1);
    m_rewardProgress->setPercentage(rewardrows::groupProgress(rows(), storedInt(UserData::kHasRewardKey), levelTimes));
    const rewardrows::TimeLabels t = rewardrows::timeLabels(levelTimes);
    m_timeLabels[0]->setString(t.first);
    m_timeLabels[1]->setString(t.second);
    m_timeLabels[2]->setString(t.third);
}

// The dialog's tag stays on the scene until closeReward1 removes it, so a tap on the chest is also
// ignored while an old dialog is still leaving. Otherwise the member pointers would be overwritten
// while the old panel still uses them.
void LevelScene::GetOnlineReward(engine::Ref*) {
    if (getChildByTag(kRewardDialogTag)) return;
    SoundController::shareSoundController()->effectSound("btn_click");
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    const int has = storedInt(UserData::kHasRewardKey);
    const int can = storedInt(UserData::kCanRewardKey);
    // Copied again here because the value from the last tick can be up to a second old.
    levelTimes = OnlineReward::times;

    // 1. The dimming layer, which is also the dialog's root.
    engine::LayerColor* back = engine::LayerColor::create(engine::Color4B(0, 0, 0, 50));
    back->runAction(engine::FadeTo::create(0.5f, 200));
    addChild(back, 200, kRewardDialogTag);

    // 2. The panel drops in.
    m_rewardPanel = engine::Sprite::create("UI/OnlineReward/panel.png");
    m_rewardPanel->setAnchorPoint(Vec2(0.5f, 0.5f));
    const engine::Size panel = m_rewardPanel->getContentSize();
    // Starts with its lower edge on the top of the screen, fully out of sight, and then moves to
    // the centre.
    m_rewardPanel->setPosition(visible.width / 2, visible.height + panel.height / 2);
    back->addChild(m_rewardPanel, 1, kRewardPanelTag);
    m_rewardPanel->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.2f), engine::MoveTo::create(0.4f, Vec2(visible.width / 2, visible.height / 2))));
    // The 0.6 s equals the drop above, 0.2 s of delay plus 0.4 s of movement. Change them
    // together.
    DialogMotion::shakePanel(m_rewardPanel, 0.6f);

    // 3. The progress through the group.
    m_progressBg = engine::Sprite::create("UI/OnlineReward/reward_progress_bg.png");
    m_progressBg->setPosition(panel.width / 2, panel.height / 2);
    m_rewardPanel->addChild(m_progressBg, 40, kRewardProgressTag);
    const engine::Size bg = m_progressBg->getContentSize();
    m_rewardProgress =
        engine::ProgressTimer::create(engine::Sprite::create("UI/OnlineReward/reward_progress_value.png"));
    m_rewardProgress->setType(engine::ProgressTimer::Type::Bar);
    // A midpoint at x = 0 with a change rate in x alone makes the bar fill from left to right at
    // full height.
    m_rewardProgress->setMidpoint(Vec2(0, 0.5f));
    m_rewardProgress->setBarChangeRate(Vec2(1, 0));
    m_rewardProgress->setPosition(bg.width / 2, bg.height / 2);
    m_rewardProgress->setPercentage(rewardrows::groupProgress(rows(), has, levelTimes));
    m_progressBg->addChild(m_rewardProgress, 1);
    for (int k = 1; k <= 3; ++k) {
        engine::Sprite* divider = engine::Sprite::create("UI/OnlineReward/progress.png");
        divider->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Dividers at 1/4, 2/4 and 3/4 of the width cut the bar into four equal parts, one for
        // each reward of the group.
        divider->setPosition(bg.width * k / 4, bg.height / 2 + 2);
        m_progressBg->addChild(divider, 10);
    }

    // 4 and 5. Hour labels and the slots not yet collected.
    showHourLabels();
    // Needs both m_rewardPanel, which the slots are added to, and m_progressBg, whose width sets
    // their spacing, so it cannot move above step 3.
    showRewardSlots();

    // 6. Buttons.
    engine::MenuItemSprite* close =
        pictureButton("UI/OnlineReward/close.png", [this](engine::Ref* s) { closeReward(s); });
    const engine::Size closeSize = close->getContentSize();
    close->setPosition(panel.width - closeSize.width / 2, panel.height - closeSize.height);
    m_collectButton = pictureButton("UI/OnlineReward/RewardBtn.png", [this](engine::Ref* s) { GetReward(s); });
    const float collectY = panel.height / 8 + m_collectButton->getContentSize().height / 4;
    m_collectButton->setPosition(panel.width / 2, collectY);
    // The greyed button lies exactly over the collect button, has no callback and is disabled. One
    // of the two shows at a time: the choice made here is changed later by GetReward and by
    // refreshRewardDialog.
    m_collectButtonOff = pictureButton("UI/OnlineReward/RewardBtn1.png", nullptr);
    m_collectButtonOff->setPosition(panel.width / 2, collectY);
    m_collectButtonOff->setEnabled(false);
    m_collectButton->setEnabled(can > 0);
    m_collectButton->setVisible(can > 0);
    m_collectButtonOff->setVisible(can <= 0);
    engine::Menu* menu = engine::Menu::create(close, m_collectButton, m_collectButtonOff);
    menu->setPosition(0, 0);
    menu->setHandlerPriority(kDialogPriority);
    m_rewardPanel->addChild(menu, 50);

    // 7. The online time.
    const rewardrows::TimeLabels t = rewardrows::timeLabels(levelTimes);
    const float y0 = 0.75f * panel.height;
    // From one day on, the units read days, hours, minutes from left to right; below that, hours,
    // minutes, seconds.
    const char* left = t.days ? "UI/OnlineReward/d.png" : "UI/OnlineReward/h.png";
    const char* middle = t.days ? "UI/OnlineReward/h.png" : "UI/OnlineReward/m.png";
    const char* right = t.days ? "UI/OnlineReward/m.png" : "UI/OnlineReward/s.png";
    engine::Sprite* mid = engine::Sprite::create(middle);
    // The middle picture is placed first because the other two are set 90 to either side of its x.
    mid->setPosition(panel.width / 2 + mid->getContentSize().width / 2 + 8, y0 - mid->getContentSize().height - 11);
    engine::Sprite* lft = engine::Sprite::create(left);
    lft->setPosition(mid->getPositionX() - 90, y0 - lft->getContentSize().height);
    engine::Sprite* rgt = engine::Sprite::create(right);
    rgt->setPosition(mid->getPositionX() + 90, y0 - rgt->getContentSize().height - 11);
    m_unitPictures[0] = lft;
    m_unitPictures[1] = mid;
    m_unitPictures[2] = rgt;
    for (engine::Sprite* unit : m_unitPictures) m_rewardPanel->addChild(unit, 20);
    // Hours, minutes and the third value (days or seconds) at their own unit pictures.
    engine::Sprite* hourUnit = t.days ? mid : lft;
    // The labels keep the order hours, minutes, third value, whatever their place on screen. For 1
    // day, 2 hours and 5 minutes the hours go to the middle picture, the minutes to the right one
    // and the days to the left one. refreshRewardDialog fills the array in the same order.
    engine::Sprite* minuteUnit = t.days ? rgt : mid;
    engine::Sprite* thirdUnit = t.days ? lft : rgt;
    m_timeLabels[0] = timeLabel(t.first);
    m_timeLabels[0]->setPosition(hourUnit->getPosition() + Vec2(-17, 20));
    m_timeLabels[1] = timeLabel(t.second);
    m_timeLabels[1]->setPosition(minuteUnit->getPosition() + Vec2(-20, 22));
    m_timeLabels[2] = timeLabel(t.third);
    m_timeLabels[2]->setPosition(thirdUnit->getPosition() + Vec2(-15, 22));
    for (engine::LabelAtlas* label : m_timeLabels) m_rewardPanel->addChild(label, 21);

    // Nothing behind the dialog can be touched.
    engine::MenuItem* blocker = engine::MenuItem::create([](engine::Ref*) {});
    // The item covers the whole screen and does nothing when tapped. Its priority of -1260 comes
    // after the dialog's buttons, so they still get their taps first, but ahead of the map's
    // buttons.
    blocker->setContentSize(visible);
    blocker->setPosition(visible.width / 2, visible.height / 2);
    engine::Menu* block = engine::Menu::create(blocker);
    block->setPosition(0, 0);
    block->setHandlerPriority(-1260);
    back->addChild(block, 0);
}

// Reads the collected count itself, so RefreshReward can call it again after a collection and get
// the hours of the next group.
void LevelScene::showHourLabels() {
    const engine::Size bg = m_progressBg->getContentSize();
    const int has = storedInt(UserData::kHasRewardKey);
    for (int i = 0; i < 4; ++i) {
        engine::Sprite* marker = engine::Sprite::create("UI/OnlineReward/R_h.png");
        const engine::Size m = marker->getContentSize();
        // The first three markers stand just right of the dividers; the last is pulled in from the
        // bar's end. With a bar 400 wide and a marker 20 wide, the centres are at 110, 210, 310
        // and 380, where the general formula would put the last at 410, outside the bar.
        const Vec2 at = i == 3 ? Vec2(bg.width - m.width, bg.height + 6)
                               : Vec2(bg.width * (i + 1) / 4 + m.width / 2, bg.height + 6);
        marker->setPosition(at);
        m_progressBg->addChild(marker, 20);
        engine::LabelAtlas* hours = engine::LabelAtlas::create(std::to_string(rewardrows::hourLabel(rows(), has, i)),
                                                               "UI/OnlineReward/R_number.png", 16, 18, '0');
        hours->setAnchorPoint(Vec2(1, 1));
        hours->setPosition(at + Vec2(-5, 9));
        // The tag holds the place in the group, so RefreshReward can find the four numbers and
        // remove them.
        m_progressBg->addChild(hours, 21, kRewardHourLabelTag + i);
    }
}

// Starts at the first place not yet collected, so an opened dialog shows what is left of the
// group. If the group starts at row 4 and two are collected, slots 2 and 3 are made for rows 6 and
// 7.
void LevelScene::showRewardSlots() {
    const std::vector<OnlineRewardsData>& table = rows();
    const engine::Size panel = m_rewardPanel->getContentSize();
    const float bgWidth = m_progressBg->getContentSize().width;
    const int has = storedInt(UserData::kHasRewardKey);
    const rewardrows::Group g = rewardrows::groupOf(static_cast<int>(table.size()), has);
    for (int i = g.collected; i < 4; ++i) {
        const int row = g.first + i;
        engine::Sprite* slot = engine::Sprite::create("UI/OnlineReward/reward_panel.png");
        const engine::Size s = slot->getContentSize();
        // A row outside the table still gets its empty slot, so the layout and the tags stay
        // regular; only the icon is left out.
        if (row >= 0 && row < static_cast<int>(table.size())) {
            engine::Sprite* icon = engine::Sprite::create(table[row].icon);
            icon->setPosition(s.width / 2, s.height / 2 - 3);
            slot->addChild(icon);
        } else {
            engine::log("online reward: the table has no row %d (it should hold whole groups of four)", row);
        }
        slot->setPosition(panel.width / 4 + s.width / 8 - 8 - s.width / 3 + i * bgWidth / 4,
                          panel.height / 3 + s.height / 3);
        // The tag is the place in the group from 0 to 3, and GetReward computes the same number as
        // index % 4 to remove the slot.
        m_rewardPanel->addChild(slot, 30, kRewardSlotTag + i);
    }
}

// Moves one reward from waiting to collected, then pays it out. H + C stays the same, for example
// 3 + 2 becomes 4 + 1, so collecting does not shift which reward the tick waits for next.
void LevelScene::GetReward(engine::Ref*) {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    const int can = storedInt(UserData::kCanRewardKey);
    // The stored count decides, not the button's state, so a further tap with nothing waiting
    // gives nothing.
    if (can <= 0) return;
    const int has = storedInt(UserData::kHasRewardKey) + 1;
    store.setIntegerForKey(UserData::kHasRewardKey, has);
    store.setIntegerForKey(UserData::kCanRewardKey, can - 1);
    if (can - 1 < 1 && m_collectButton) {
        m_collectButton->setVisible(false);
        m_collectButtonOff->setVisible(true);
    }
    SoundController::shareSoundController()->effectSound("reward_time");

    const std::vector<OnlineRewardsData>& table = rows();
    const int n = static_cast<int>(table.size());
    // An empty table would make the modulo below divide by zero.
    if (n == 0) return;
    // The count already includes this reward, hence the minus one, and the modulo starts the table
    // again after its last row. With 8 rows, the 8th reward is row 7 and the 9th is row 0.
    const int index = (has - 1) % n;
    const OnlineRewardsData& row = table[index];
    UserData* user = UserData::sharedUserData();
    if (row.type == rewardrows::Coins) {
        user->SetUserGold(user->GetUserGold() + row.amount);
        // Posted after the new sum is set, so a listener that reads the gold gets the new value.
        engine::NotificationCenter::shared().postNotification("GoldValueChanged");
        RewardAnimation(index);
    } else if (rewardrows::knownType(row.type)) {
        const int booster = rewardrows::boosterOfType(row.type);
        user->SetPropCnt(booster, user->GetPropCnt(booster) + row.amount);
        RewardAnimation(index);
    } else {
        engine::log("online reward: row %d has the unknown type %d; it gives nothing", index, row.type);
    }

    if (m_rewardPanel) {
        // Row 6 removes slot 2 and leaves slot 3 standing. Row 7 removes slot 3, the last of its
        // group, and the dialog moves on to the next four.
        m_rewardPanel->removeChildByTag(kRewardSlotTag + index % 4);
        if (index % 4 == 3) RefreshReward();
    }
}

// Runs after the collected count has gone up, so both calls below already show the next group.
// Slots need no clearing here, since each one was removed when its reward was collected.
void LevelScene::RefreshReward() {
    if (!m_progressBg || !m_rewardPanel) return;
    for (int i = 0; i < 4; ++i) m_progressBg->removeChildByTag(kRewardHourLabelTag + i);
    showHourLabels();
    showRewardSlots();
}

// Shows the picture and amount of the table row just paid out; the payment itself is already done
// in GetReward, so leaving early here costs the player nothing.
void LevelScene::RewardAnimation(int index) {
    OpJni::onEvent("reward_time", "reward_time", 1);
    const std::vector<OnlineRewardsData>& table = rows();
    if (index < 0 || index >= static_cast<int>(table.size())) return;
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    // Collecting again while a panel is still up replaces it, so there is one panel under this tag
    // and rewardRemove clears it completely.
    removeChildByTag(kRewardAnimationTag);
    engine::Sprite* panel = engine::Sprite::create("UI/OnlineReward/reward_action_panel.png");
    panel->setPosition(visible.width / 2, visible.height / 2);
    panel->setScale(visible.width / engine::kDesignWidth);
    addChild(panel, 300, kRewardAnimationTag);
    const engine::Size p = panel->getContentSize();

    char text[24];
    // The label picks pictures by distance from '0'. The character ';' is 11 places after it, so
    // picture 11 of the strip is drawn in front of the digits.
    std::snprintf(text, sizeof text, ";%d", table[index].amount);
    engine::LabelAtlas* amount = engine::LabelAtlas::create(text, "UI/FontUI/font2.png", 22, 34, '0');
    engine::Sprite* picture = engine::Sprite::create(table[index].picture);
    const float labelWidth = amount->getContentSize().width;
    // The amount hangs on the right edge of the picture, so the picture is moved left by half the
    // label's width to keep the pair about centred.
    picture->setPosition(p.width / 2 - labelWidth / 2 - 3, p.height / 3 + 5);
    panel->addChild(picture, 1);
    amount->setAnchorPoint(Vec2(0, 0));
    amount->setPosition(picture->getContentSize().width, picture->getContentSize().height / 2 - 14);
    picture->addChild(amount, 1);

    // A tap anywhere takes the panel away.
    engine::MenuItem* cover = engine::MenuItem::create([this](engine::Ref* s) { rewardRemove(s); });
    // The cover is a child of the scaled panel, so the screen size is divided by that scale. At a
    // scale of 0.75, a screen 480 wide needs a cover 640 wide.
    cover->setContentSize(engine::Size(visible.width / panel->getScale(), visible.height / panel->getScale()));
    cover->setPosition(p.width / 2, p.height / 2);
    engine::Menu* menu = engine::Menu::create(cover);
    menu->setPosition(0, 0);
    menu->setHandlerPriority(kAnimationPriority);
    panel->addChild(menu, 10);
}

void LevelScene::rewardRemove(engine::Ref*) { removeChildByTag(kRewardAnimationTag); }

// Starts the leaving animation; the nodes and the member pointers stay valid until closeReward1
// runs at its end, about half a second later.
void LevelScene::closeReward(engine::Ref*) {
    SoundController::shareSoundController()->effectSound("btn_click");
    engine::Node* back = getChildByTag(kRewardDialogTag);
    // A second close (a double tap, or Back while it leaves) changes nothing.
    if (!back || !m_rewardPanel || m_rewardPanel->getActionByTag(kClosingActionTag)) return;
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    back->runAction(engine::FadeTo::create(0.2f, 0));
    // The small dip takes 0.2 s and the exit waits 0.22 s, so the two sequences do not move the
    // panel at the same time.
    m_rewardPanel->runAction(engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(0, -40)),
                                                      engine::MoveBy::create(0.1f, Vec2(0, 20))));
    engine::Action* leave = engine::Sequence::create(
        engine::DelayTime::create(0.22f), engine::MoveTo::create(0.3f, Vec2(visible.width / 2, visible.height)),
        engine::CallFunc::create([this] { closeReward1(); }));
    // This tag is what the check at the top looks for, so it must be set before the action runs.
    leave->setTag(kClosingActionTag);
    m_rewardPanel->runAction(leave);
}

// The nodes go with the dialog, so every pointer to them is cleared here. refreshRewardDialog,
// GetReward and RefreshReward test these members for null to tell whether a dialog is open; a new
// member that points into the dialog has to be cleared here too.
void LevelScene::closeReward1() {
    m_rewardPanel = nullptr;
    m_progressBg = nullptr;
    m_rewardProgress = nullptr;
    m_collectButton = nullptr;
    m_collectButtonOff = nullptr;
    for (auto& l : m_timeLabels) l = nullptr;
    for (auto& u : m_unitPictures) u = nullptr;
    removeChildByTag(kRewardDialogTag);
}
