// PropsSprite: building a booster button, paying for a use and the snowman meter.
//
// Read first: the table below is the whole difference between the four bought buttons.
// Counts and coins are read from the profile at every use (nothing is cached), so a
// count bought in a shop while the level runs is seen at the next drag. The snowman
// meter counts its steps and shows steps x 100/15 percent, so that the fifteenth chain
// fills it exactly (adding 6.666667 fifteen times in single precision stops just short).
#include "play/PropsSprite.h"

#include <string>

#include "board/BoardEffects.h"
#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressTo.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "host/OpJni.h"

using engine::Vec2;

namespace {

// One row per button type. The item id keys the owned count, price and gift marker in the profile;
// the number in an icon's file name need not match it, as the third row has id 3 with item_6.png.
// The snowman's id 0 belongs to no stock, and updatePropCnt turns it away by its range check.
struct PropsRow {
    int itemId;
    const char* icon;
    const char* useEvent;
    const char* buyEvent;
};

// Types 1 .. 5.
constexpr PropsRow kRows[5] = {
    {2, "UI/SpinLayer/item_2.png", "level_use_prop_1", "buy_prop_1"},
    {4, "UI/SpinLayer/item_4.png", "level_use_prop_2", "buy_prop_2"},
    {3, "UI/SpinLayer/item_6.png", "level_use_prop_3", "buy_prop_3"},
    {5, "UI/SpinLayer/item_5.png", "level_use_prop_4", "buy_prop_4"},
    {0, PropsSprite::kSnowmanPicture, "", ""},
};

// Rows are indexed by type minus one, so PROPS_KETTLE (4) reads index 3 and gets item id 5. A
// value outside the enum falls back to the knife's row, the same fallback Init applies to m_type.
// Reordering the enum or the table means changing both together.
const PropsRow& rowOf(PropsSpriteType type) {
    const int i = type >= PROPS_KNIFE && type <= PROPS_SNOWMAN ? type - 1 : 0;
    return kRows[i];
}

constexpr const char* kBasePicture = "UI/GameScene/di.png";
constexpr const char* kPriceTagPicture = "UI/GameScene/props_gold.png";
constexpr const char* kBadgePicture = "UI/GameScene/props_cnt.png";
constexpr const char* kLockPicture = "UI/GameScene/game_props_lock.png";
constexpr const char* kMeterPicture = "UI/GameScene/game_props_5_2.png";
constexpr const char* kLightPicture = "UI/GameScene/light.png";
constexpr const char* kFont = "UI/FontUI/font2.png";
constexpr const char* kFullBook = "EFF/skill5/animation3/animation3_%d.png";
constexpr const char* kFlashBook = "EFF/skill5/fx_light/fx_light_%d.png";
// Fifteen steps of 6.666667 would give 100.000005, so updatePropStrawMan sets the last one to
// exactly 100 instead of multiplying.
constexpr int kMeterSteps = 15;
constexpr double kMeterStep = 6.666667;

std::string numberText(int n) {
    return std::to_string(n);  // what "%d" writes, without the printf machinery in a frame
}

// A vertical bar of the picture that fills from the bottom, at 0.
engine::ProgressTimer* meterBar(const char* picture) {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create(picture));
    bar->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint on the bottom edge and a change rate with y alone make the bar keep its full
    // width and grow upwards.
    bar->setMidpoint(Vec2(0.5f, 0));
    bar->setBarChangeRate(Vec2(0, 1));
    bar->setAnchorPoint(Vec2(0.5f, 0.5f));
    bar->setPercentage(0);
    return bar;
}

}  // namespace

int PropsSprite::itemIdOf(PropsSpriteType type) { return rowOf(type).itemId; }
const char* PropsSprite::iconOf(PropsSpriteType type) { return rowOf(type).icon; }
const char* PropsSprite::useEventOf(PropsSpriteType type) { return rowOf(type).useEvent; }
const char* PropsSprite::buyEventOf(PropsSpriteType type) { return rowOf(type).buyEvent; }

// The snowman is answered first, so even a negative level leaves it open. The comparisons mix <
// and <=: the first open levels are 2 for the knife, 4 for the car, 12 for the juicer and 8 for
// the kettle.
bool PropsSprite::lockedAt(PropsSpriteType type, int unlockLevel) {
    if (type == PROPS_SNOWMAN) return false;
    if (unlockLevel < 0) return true;
    switch (type) {
    case PROPS_KNIFE: return unlockLevel < 2;
    case PROPS_CAR: return unlockLevel < 4;
    case PROPS_JUICER: return unlockLevel <= 11;
    case PROPS_KETTLE: return unlockLevel <= 7;
    default: return true;
    }
}

// The new button is autoreleased, so the caller has to add it to a parent, or retain it, to keep
// it.
PropsSprite* PropsSprite::create(PropsSpriteType type) {
    auto* button = new PropsSprite();
    button->autorelease();
    button->Init(type);
    return button;
}

// The order matters: the builders read m_type and m_itemId, and buildBought places the count badge
// from the content size, so all three are set before either builder runs.
bool PropsSprite::Init(PropsSpriteType type) {
    init();
    m_type = type >= PROPS_KNIFE && type <= PROPS_SNOWMAN ? type : PROPS_KNIFE;
    m_itemId = itemIdOf(m_type);
    setContentSize(engine::TextureCache::shared().addImage(kButtonPicture)->getContentSize());
    if (m_type == PROPS_SNOWMAN) buildSnowman();
    else buildBought();
    return true;
}

// The lock is decided here once and stays as it is for the life of the button; a level unlocked
// later shows only on a newly built one.
void PropsSprite::buildBought() {
    UserData* user = UserData::sharedUserData();
    const bool adFree = user->getIsAdFree();
    m_locked = lockedAt(m_type, user->GetUnlockLevel());

    // The starter gift: two of each bought booster, the first time its button is unlocked.
    if (!m_locked && user->GetIsGivedTool(m_itemId) < 2) {
        // The marker value 2 makes every later build skip the gift. The two items are added to
        // what is owned, so a player with 1 then has 3, and this happens before the closing
        // showCount so that the badge includes them.
        user->SetIsGivedTool(m_itemId, 2);
        user->SetPropCnt(m_itemId, user->GetPropCnt(m_itemId) + 2);
    }

    engine::Sprite* base = engine::Sprite::create(kBasePicture);
    base->setPosition(0, adFree ? -105 : -55);
    addChild(base);
    const engine::Size baseSize = base->getContentSize();
    m_icon = engine::Sprite::create(iconOf(m_type));
    m_icon->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The icon is a child of the base, so this is in the base's own space: centred across it and
    // 10 above its top edge.
    m_icon->setPosition(baseSize.width / 2, baseSize.height + 10);
    base->addChild(m_icon);

    const engine::Size iconSize = m_icon->getContentSize();
    m_priceTag = engine::Sprite::create(kPriceTagPicture);
    const engine::Size tagSize = m_priceTag->getContentSize();
    m_priceTag->setPosition(iconSize.width / 2, tagSize.height / 2);
    m_icon->addChild(m_priceTag);
    engine::LabelAtlas* price = engine::LabelAtlas::create(numberText(user->GetPropCost(m_itemId)), kFont, 22, 34, '0');
    price->setAnchorPoint(Vec2(0.5f, 0.5f));
    price->setScale(0.5f);
    price->setPosition(0.6f * tagSize.width, 0.53f * tagSize.height);
    m_priceTag->addChild(price);

    m_countBadge = engine::Sprite::create(kBadgePicture);
    const engine::Size badgeSize = m_countBadge->getContentSize();
    const engine::Size own = getContentSize();
    m_countBadge->setPosition(own.width / 2 - badgeSize.width / 2 - 5, -badgeSize.height / 2 - (adFree ? 80 : 20));
    addChild(m_countBadge, 1);
    // The "0" is a placeholder; showCount writes the real number at the end of the build.
    m_countLabel = engine::LabelAtlas::create("0", kFont, 22, 34, '0');
    m_countLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_countLabel->setScale(0.4f);
    m_countLabel->setPosition(badgeSize.width / 2, badgeSize.height / 2);
    m_countBadge->addChild(m_countLabel);

    m_lock = engine::Sprite::create(kLockPicture);
    m_lock->setScale(0.8f);
    m_lock->setPosition(m_countBadge->getPosition() + Vec2(-10, 10));
    addChild(m_lock, 2);
    m_lock->setVisible(m_locked);

    // This has to come last, since showCount uses the label, the badge and the price tag.
    showCount(user->GetPropCnt(m_itemId));
}

void PropsSprite::buildSnowman() {
    m_locked = false;
    m_percent = 0;
    buildSnowmanLook();
}

// Used at creation and by resetStrawMan. It overwrites the icon, overlay and bar pointers without
// removing what they held, so a caller rebuilding the look must take the old nodes out first. The
// meter goes behind the icon (-1) and the light in front (1).
void PropsSprite::buildSnowmanLook() {
    const bool adFree = UserData::sharedUserData()->getIsAdFree();
    m_icon = engine::Sprite::create(kSnowmanPicture);
    m_icon->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_icon->setPosition(-4, adFree ? -80 : -40);
    addChild(m_icon, 0);
    const engine::Size iconSize = m_icon->getContentSize();
    m_overlay = engine::Sprite::create(kSnowmanOverlayPicture);
    m_overlay->setPosition(iconSize.width / 2, iconSize.height / 2);
    m_icon->addChild(m_overlay);

    m_meterBar = meterBar(kMeterPicture);
    m_meterBar->setPosition(m_icon->getPosition());
    addChild(m_meterBar, -1);
    m_lightBar = meterBar(kLightPicture);
    m_lightBar->setPosition(m_icon->getPosition());
    addChild(m_lightBar, 1);
}

// The snowman has no count label, badge or price tag, so the null check makes this a no-op for
// him. A count of 0 swaps the badge for the price tag; a locked button hides both.
void PropsSprite::showCount(int count) {
    if (!m_countLabel) return;
    m_countLabel->setString(numberText(count));
    m_countBadge->setVisible(!m_locked && count >= 1);
    m_priceTag->setVisible(!m_locked && count < 1);
}

engine::Node* PropsSprite::getFullAnimation() const { return getChildByTag(kFullAnimationTag); }

// Only asks and charges nothing; updatePropCnt takes the payment. Coins equal to the price are
// enough. A locked button or an unfilled snowman is refused without the coin shop being asked for.
bool PropsSprite::canSelect() {
    if (m_locked) return false;
    if (m_type == PROPS_SNOWMAN) return m_percent >= 100;
    UserData* user = UserData::sharedUserData();
    if (user->GetPropCnt(m_itemId) != 0) return true;
    if (user->GetUserGold() >= user->GetPropCost(m_itemId)) return true;
    engine::NotificationCenter::shared().postNotification("GoldLayerOpen");
    return false;
}

void PropsSprite::SelectMe() {
    if (m_icon) m_icon->setOpacity(100);
}

void PropsSprite::UnSelectMe() {
    if (m_icon) m_icon->setOpacity(255);
}

// An owned item goes before coins. A bought item is used at once, so the count stays 0: with 500
// coins and a price of 300, 200 coins remain and the price tag still shows. With neither, nothing
// is charged and no event is sent, and the caller gets no result to tell these cases apart.
void PropsSprite::updatePropCnt() {
    if (m_itemId < 2 || m_itemId > 5) return;
    UserData* user = UserData::sharedUserData();
    int count = user->GetPropCnt(m_itemId);
    if (count > 0) {
        --count;
        user->SetPropCnt(m_itemId, count);
        OpJni::onEvent(useEventOf(m_type), useEventOf(m_type), UserData::currentLevel);
    } else {
        const int price = user->GetPropCost(m_itemId);
        const int coins = user->GetUserGold();
        if (coins >= price) {
            user->SetUserGold(coins - price);
            // Posted after the new balance is stored, so a listener that reads the profile sees
            // it; the value carried is the amount spent, not the balance.
            engine::NotificationCenter::shared().postNotification("GoldValueChanged", price);
            OpJni::onEvent(buyEventOf(m_type), buyEventOf(m_type), 1);
            OpJni::onEvent(useEventOf(m_type), useEventOf(m_type), UserData::currentLevel);
        }
    }
    showCount(count);
}

void PropsSprite::updatePropStrawMan() {
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(kSnowmanAtlas);
    if (m_type != PROPS_SNOWMAN || m_percent >= 100) return;
    // The step count is recovered from the percentage, and adding 0.5 before truncating absorbs
    // float error. From 46.666669 the division gives about 7, so this is step 8 and the meter goes
    // to 53.333336. After step 14 (about 93.33) the next one gives 100. A full meter returned
    // above, so extra chains are not carried over.
    const int steps = static_cast<int>(m_percent / kMeterStep + 0.5) + 1;
    m_percent = static_cast<float>(steps >= kMeterSteps ? 100.0 : steps * kMeterStep);
    // A fill still running from the previous step is stopped so that two actions never drive the
    // bar at once. m_percent already holds the new value, so canSelect answers true while the last
    // fill is still moving.
    m_meterBar->stopAllActions();
    m_meterBar->runAction(engine::ProgressTo::create(0.2f, m_percent));
    m_lightBar->setPercentage(m_percent);
    m_lightBar->setVisible(false);
    if (m_percent < 100) return;

    // Full: the snowman dances for ever, and a burst of light flashes behind him three times.
    const Vec2 at = m_icon->getPosition();
    engine::Sprite* dance = boardfx::effectSprite(kFullBook, 1);
    dance->setPosition(at);
    // The tag is how getFullAnimation and resetStrawMan find the dance, which repeats until the
    // reset removes it.
    addChild(dance, 4, kFullAnimationTag);
    dance->runAction(engine::RepeatForever::create(
        static_cast<engine::ActionInterval*>(boardfx::playFrames(kFullBook, 1, 16, 0.1f))));
    engine::Sprite* flash = boardfx::effectSprite(kFlashBook, 1);
    flash->setPosition(at);
    addChild(flash, 3);
    // The flash removes itself after its third run; resetStrawMan does not touch it.
    flash->runAction(engine::Sequence::create(engine::Repeat::create(boardfx::playFrames(kFlashBook, 1, 11, 0.1f), 3),
                                              engine::RemoveSelf::create()));
}

// Setting the percentage to 0 makes canSelect refuse until fifteen more steps have been made. The
// old icon and bars are removed before the rebuild; otherwise they would stay on screen as
// children that no field points to. The overlay goes with the icon, its parent.
void PropsSprite::resetStrawMan() {
    if (m_type != PROPS_SNOWMAN) return;
    m_percent = 0;
    if (m_icon) m_icon->stopAllActions();
    while (engine::Node* dance = getChildByTag(kFullAnimationTag)) removeChild(dance, true);
    // The look is built afresh: icon, overlay, an empty meter behind and a dim light in front.
    if (m_icon) m_icon->removeFromParent();
    if (m_meterBar) m_meterBar->removeFromParent();
    if (m_lightBar) m_lightBar->removeFromParent();
    buildSnowmanLook();
    // Set after the rebuild because buildSnowmanLook makes a new light bar at default opacity.
    m_lightBar->setOpacity(100);
}
