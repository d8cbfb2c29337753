// BuyGoldLayer: building the panel, the buy and close taps, the wait for the store's
// answer, and the purchase display.
#include "store/BuyGoldLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "host/OpJni.h"
#include "store/BuyGoldData.h"
#include "ui/DialogMotion.h"
#include "ui/SoundController.h"
#include "ui/UIUtil.h"

using engine::Vec2;

namespace {

// Button pictures and places, as fractions of the panel size.
struct PackButton {
    const char* picture;
    // Measured from the panel's lower left corner, as y grows upwards here.
    float fx, fy;
};
// Listed in pack order, which runs from the bottom row up: the first pack sits at 0.13 of the
// panel height and the fifth at 0.75. The index also picks the button's tag and its product id, so
// rows must not be reordered without skuIdArr.
constexpr PackButton kButtons[BuyGoldLayer::kPackButtons] = {
    {"UI/BuyUI/buy_btn_1.png", 0.79f, 0.13f}, {"UI/BuyUI/buy_btn_2.png", 0.79f, 0.28f},
    {"UI/BuyUI/buy_btn_3.png", 0.79f, 0.44f}, {"UI/BuyUI/buy_btn_4.png", 0.79f, 0.59f},
    {"UI/BuyUI/buy_btn_5.png", 0.79f, 0.75f},
};

// The text is cut at 31 characters. The longest use is the item picture's path, which comes to 23
// characters with the single digit it is called with; a longer pattern needs a bigger buffer.
std::string format(const char* pattern, int n) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

const engine::Color3B kAmountTint(230, 40, 70);
// The packs while a purchase waits for the store.
const engine::Color3B kWaitingTint(150, 150, 150);

// The balance chip and the rising "+N" share the gap between the title ribbon and the
// top row, so neither covers an amount painted on the rows.
constexpr float kGapY = 0.865f;
// The two x values are distances from the panel's left edge in points, not fractions like kGapY.
constexpr float kBalanceX = 150;
constexpr float kRisingX = 310;
// The rising amount starts this far below the gap line and moves up by 30, so it ends 16 above the
// line.
constexpr float kRisingDrop = 14;

// How long the tick stays on a bought pack.
constexpr float kBoughtSeconds = 2.5f;

// Long enough to read the note's two lines.
constexpr float kNoteSeconds = 2.6f;

}  // namespace

// The position in this array is the link between the parts: button tag 101 + i buys entry i, and
// "PurchaseFail" carries i + 1. The ids must also be ones BuyGoldData::packFor knows, or a bought
// pack gets no tick.
const std::string BuyGoldLayer::skuIdArr[6] = {"com.dorvel.coins1", "com.dorvel.coins2", "com.dorvel.coins3",
                                               "com.dorvel.coins4", "com.dorvel.coins5", "com.dorvel.coins6"};

// The caller gets a layer it does not own: it must be added to a parent or retained before the
// autorelease pool is emptied.
BuyGoldLayer* BuyGoldLayer::create() {
    auto* layer = new BuyGoldLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool BuyGoldLayer::init() {
    if (!Layer::init()) return false;
    // Registered here because purchaseSucc later builds the coin animation by name alone and
    // relies on its data being loaded.
    engine::ArmatureDataManager::shared().addArmatureFileInfo(kAnimationFile);
    m_ready = true;
    buildPanel();
    if (!m_panel || !m_menu) return false;
    buildBalance();
    engine::NotificationCenter::shared().addObserver(this, "notify_limit_update", [this](intptr_t o) { reFlush(o); });
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void BuyGoldLayer::buildPanel() {
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    m_panel = engine::Sprite::create(kPanelPicture);
    const engine::Size size = m_panel->getContentSize();
    // Starts a full panel height above the top edge, so nothing of the panel shows before the
    // slide begins.
    m_panel->setPosition(visible.width / 2, visible.height + size.height);
    addChild(m_panel);
    m_panel->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.1f), engine::MoveTo::create(0.2f, Vec2(visible.width / 2, visible.height / 2))));
    DialogMotion::shakePanel(m_panel, 0.4f);

    UIUtil* ui = UIUtil::sharedUIUtil();
    m_menu = engine::Menu::create();
    // With the menu at the panel's origin, a button's position is also a position on the panel.
    // startWaiting and showBought rely on this when they place the ring and the tick, which are
    // children of the panel and not of the menu.
    m_menu->setPosition(0, 0);
    m_menu->setTouchPriority(kDefaultMenuPriority);
    // Only a tap buys: a finger dragged or scrolled across the packs buys none of them.
    m_menu->setTapSlop(kTapSlop);
    for (int i = 0; i < kPackButtons; ++i) {
        // Two sprites are made from the same picture because the normal and the pressed image are
        // separate nodes, and a node can have one parent at most.
        engine::MenuItem* button = ui->createMenuItemSpriteBySprite(engine::Sprite::create(kButtons[i].picture),
                                                                    engine::Sprite::create(kButtons[i].picture),
                                                                    [this](engine::Ref* sender) { onBuy(sender); });
        // The tag is how purchase, startWaiting and showBought find the pack again: tags 101 to
        // 105 stand for packs 0 to 4.
        button->setTag(kFirstButtonTag + i);
        button->setPosition(size.width * kButtons[i].fx, size.height * kButtons[i].fy);
        m_menu->addChild(button);
    }
    engine::MenuItem* close =
        ui->createMenuItemSpriteBySprite(engine::Sprite::create(kClosePicture), engine::Sprite::create(kClosePicture),
                                         [this](engine::Ref* sender) { onClose(sender); });
    const engine::Size closeSize = close->getContentSize();
    close->setPosition(size.width - closeSize.width / 2, size.height - closeSize.height * 2 / 3);
    m_menu->addChild(close);
    m_panel->addChild(m_menu);
}

// Needs m_panel, so it runs after buildPanel. The target, the shown amount and the start of the
// count all begin at the profile's gold, so the chip opens on the right number without counting.
void BuyGoldLayer::buildBalance() {
    const engine::Size size = m_panel->getContentSize();
    m_balanceChip = engine::Sprite::create(kBalancePicture);
    m_balanceChip->setPosition(kBalanceX, size.height * kGapY);
    m_panel->addChild(m_balanceChip, 5, kBalanceTag);
    const engine::Size chip = m_balanceChip->getContentSize();
    m_targetBalance = UserData::sharedUserData()->GetUserGold();
    m_shownBalance = m_countFrom = static_cast<double>(m_targetBalance);
    engine::LabelAtlas* label =
        engine::LabelAtlas::create(format("%d", static_cast<int>(m_targetBalance)), kBalanceFont, 24, 36, '0');
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setScale(0.7f);
    label->setPosition(chip.width / 2 + 12, chip.height * 0.5f);
    m_balanceChip->addChild(label, 1, kBalanceLabelTag);
}

// Starts a count from the amount on show, not from the old target, so a change in the middle of a
// count does not make the number jump. An unchanged target leaves a running count alone. Example:
// with 500 coins and a pack of 2000, purchaseSucc sets the target to 2500; the "GoldValueChanged"
// that follows the crediting reads 2500 as well and returns here.
void BuyGoldLayer::countTo(long balance) {
    if (balance == m_targetBalance) return;
    m_countFrom = m_shownBalance;
    m_targetBalance = balance;
    m_countTime = 0;
    schedule([this](float dt) { stepBalance(dt); }, "balance");
}

// Runs each frame while a count is on. Counting from 500 to 2500, after half of kCountSeconds t is
// 0.5, eased is 0.75 and the chip shows 2000.
void BuyGoldLayer::stepBalance(float dt) {
    m_countTime += dt;
    // Capped at 1 so that a long frame cannot carry the amount past its target.
    const double t = std::min(1.0, static_cast<double>(m_countTime / kCountSeconds));
    // Fast at first, settling on the new amount.
    const double eased = 1 - (1 - t) * (1 - t);
    m_shownBalance = m_countFrom + (static_cast<double>(m_targetBalance) - m_countFrom) * eased;
    // The last step sets the exact target instead of the computed double, and stops the timer.
    if (t >= 1) {
        m_shownBalance = static_cast<double>(m_targetBalance);
        unschedule("balance");
    }
    auto* label = static_cast<engine::LabelAtlas*>(m_balanceChip->getChildByTag(kBalanceLabelTag));
    label->setString(format("%d", static_cast<int>(std::lround(m_shownBalance))));
}

// For an opener that stacks the shop over other layers. The value should stay below
// kTouchPriority: lower numbers are served first, and the layer itself swallows the touches that
// reach it.
void BuyGoldLayer::setMenuTouchPriority(int priority) {
    if (m_menu) m_menu->setTouchPriority(priority);
}

void BuyGoldLayer::onEnter() {
    Layer::onEnter();
    engine::NotificationCenter::shared().addObserver(this, "PurchaseSucc",
                                                     [this](intptr_t amount) { purchaseSucc(amount); });
    engine::NotificationCenter::shared().addObserver(this, "PurchaseFail",
                                                     [this](intptr_t pack) { purchaseFail(pack); });
    // Coins spent or won while the shop is open show on its balance too.
    engine::NotificationCenter::shared().addObserver(
        this, "GoldValueChanged", [this](intptr_t) { countTo(UserData::sharedUserData()->GetUserGold()); });
    // Observers go when the node leaves the stage; a shop put back on it reads again.
    engine::NotificationCenter::shared().addObserver(this, "notify_limit_update", [this](intptr_t o) { reFlush(o); });
}

// The observers hold a bare pointer to this layer, so they must be gone before it can be freed.
void BuyGoldLayer::onExit() {
    engine::NotificationCenter::shared().removeObserver(this, "notify_limit_update");
    engine::NotificationCenter::shared().removeObserver(this, "PurchaseSucc");
    engine::NotificationCenter::shared().removeObserver(this, "PurchaseFail");
    engine::NotificationCenter::shared().removeObserver(this, "GoldValueChanged");
    Layer::onExit();
}

// Two guards cover one purchase: m_ready blocks taps for the 0.05 s until purchase runs, and
// m_pendingPack blocks them from there until the answer or the timeout.
void BuyGoldLayer::onBuy(engine::Ref* sender) {
    // One purchase at a time: until the store answers, a tap starts nothing.
    if (!m_ready || m_pendingPack >= 0) return;
    m_ready = false;
    SoundController::shareSoundController()->effectSound("btn_click");
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) {
        // Without this the early return would leave the shop deaf to further taps.
        m_ready = true;
        return;
    }
    // The short delay runs as an action of the button itself, so the pointer captured for purchase
    // belongs to the node that is running it.
    button->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f),
                                               engine::CallFunc::create([this, button] { purchase(button); })));
}

// Reopens m_ready first, so the paths that start no purchase leave the packs usable. On the path
// that does, startWaiting closes the other guard within the same call, and no tap can slip in
// between.
void BuyGoldLayer::purchase(engine::Ref* sender) {
    m_ready = true;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    // Tag 103 gives index 2, the third product id. The range check keeps a sender with some other
    // tag from reading outside skuIdArr.
    const int index = button->getTag() - kFirstButtonTag;
    if (index < 0 || index >= 6) return;
    if (!OpJni::hasStore()) {
        engine::log("store: no store here; %s is not bought", skuIdArr[index].c_str());
        showNote(kNoStorePicture, kNoStoreTag);
        return;
    }
    // Waiting before the host is asked: a store may answer inside the call.
    startWaiting(index);
    OpJni::callLaunchPurchaseFlow(skuIdArr[index].c_str());
}

// Expects an index valid for skuIdArr, since the timeout's log line reads it back. An index
// without a button gets no ring, but the wait and its timer still run.
void BuyGoldLayer::startWaiting(int pack) {
    m_pendingPack = pack;
    for (int i = 0; i < kPackButtons; ++i) {
        // The tint goes on the item's normal image, so endWaiting has to reset the same image.
        auto* item = dynamic_cast<engine::MenuItemSprite*>(m_menu->getChildByTag(kFirstButtonTag + i));
        if (item && item->getNormalImage()) item->getNormalImage()->setColor(kWaitingTint);
    }
    if (engine::Node* button = m_menu->getChildByTag(kFirstButtonTag + pack)) {
        // Where the tick of a bought pack comes: the left end of its price button.
        engine::Sprite* ring = engine::Sprite::create(kWaitPicture);
        ring->setPosition(button->getPosition() - Vec2(button->getContentSize().width / 2, 0));
        m_panel->addChild(ring, 12, kWaitTag);
        ring->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360)));
    }
    scheduleOnce(
        [this](float) {
            // Logged before endWaiting, which sets m_pendingPack to -1 and would leave no valid
            // index for the product id.
            engine::log("store: no answer for %s after %.0f s; the packs take taps again",
                        skuIdArr[m_pendingPack].c_str(), kWaitSeconds);
            endWaiting();
        },
        kWaitSeconds, "purchase_wait");
}

// Can be called at any time: with no purchase waiting it does nothing. That happens when the store
// answers after the timeout has already given the packs back; the callers still show the result.
void BuyGoldLayer::endWaiting() {
    if (m_pendingPack < 0) return;
    m_pendingPack = -1;
    // Stops the timeout, which would otherwise go off during a later purchase and end that wait
    // too early.
    unschedule("purchase_wait");
    for (int i = 0; i < kPackButtons; ++i) {
        auto* item = dynamic_cast<engine::MenuItemSprite*>(m_menu->getChildByTag(kFirstButtonTag + i));
        if (item && item->getNormalImage()) item->getNormalImage()->setColor(engine::Color3B::white());
    }
    if (engine::Node* ring = m_panel->getChildByTag(kWaitTag)) ring->removeFromParent();
}

// The pack counts from 1, so 3 names the third product id, while 0 becomes -1 and is logged as "a
// pack".
void BuyGoldLayer::purchaseFail(intptr_t pack) {
    endWaiting();
    const int index = static_cast<int>(pack) - 1;
    engine::log("store: %s was not bought", index >= 0 && index < 6 ? skuIdArr[index].c_str() : "a pack");
    SoundController::shareSoundController()->effectSound("btn_click");
    showNote(kDeclinedPicture, kDeclinedTag);
}

// "PurchaseSucc" carries nothing but the coins, so the pack is found by its amount and not by
// m_pendingPack, which endWaiting has cleared by now. The first button with that amount gets the
// tick; an amount no button sells shows none.
void BuyGoldLayer::showBought(int amount) {
    for (int i = 0; i < kPackButtons; ++i) {
        const BuyGoldData::Pack* pack = BuyGoldData::packFor(skuIdArr[i]);
        engine::Node* button = m_menu->getChildByTag(kFirstButtonTag + i);
        if (!pack || pack->coins != amount || !button) continue;
        // Takes away a tick still on show from an earlier purchase, so there is one at most and
        // the tag stays unambiguous.
        if (engine::Node* old = m_panel->getChildByTag(kBoughtTag)) old->removeFromParent();
        // On the left end of the pack's price button, clear of the amount.
        engine::Sprite* tick = engine::Sprite::create(kBoughtPicture);
        tick->setPosition(button->getPosition() - Vec2(button->getContentSize().width / 2, 0));
        // Grows from nothing. With the pop, the hold and the fade, the tick lasts 0.15 + 0.1 + 2.5
        // + 0.4 = 3.15 s and then removes itself.
        tick->setScale(0);
        m_panel->addChild(tick, 12, kBoughtTag);
        tick->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.15f, 1.2f), engine::ScaleTo::create(0.1f, 1.0f),
            engine::DelayTime::create(kBoughtSeconds), engine::FadeOut::create(0.4f), engine::RemoveSelf::create()));
        return;
    }
}

// The tag must be one of the two in the loop below; a note under another tag would not be cleared
// by the next one.
void BuyGoldLayer::showNote(const char* picture, int tag) {
    // One note at a time: a new one shows afresh for its full time.
    for (int old : {kNoStoreTag, kDeclinedTag})
        if (engine::Node* node = m_panel->getChildByTag(old)) node->removeFromParent();
    engine::Sprite* note = engine::Sprite::create(picture);
    const engine::Size size = m_panel->getContentSize();
    note->setPosition(size.width / 2, size.height * 0.5f);
    note->setScale(0.6f);
    m_panel->addChild(note, 13, tag);
    note->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.12f, 1.05f), engine::ScaleTo::create(0.08f, 1.0f),
        engine::DelayTime::create(kNoteSeconds), engine::FadeOut::create(0.4f), engine::RemoveSelf::create()));
}

void BuyGoldLayer::purchaseSucc(intptr_t object) {
    const int amount = static_cast<int>(object);
    const engine::Size size = m_panel->getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    SoundController* sound = SoundController::shareSoundController();
    // The store has answered. "PurchaseSucc" comes just before the coins are added.
    endWaiting();
    showBought(amount);
    // The amount is added by hand because the profile does not hold these coins yet. Reading the
    // gold alone would leave the chip on the old balance until "GoldValueChanged".
    countTo(UserData::sharedUserData()->GetUserGold() + amount);
    // A second success can arrive during the first one's pulse. Stopping that pulse and resetting
    // the scale keeps the two from working against each other or leaving the chip enlarged.
    m_balanceChip->stopAllActions();
    m_balanceChip->setScale(1);
    m_balanceChip->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.15f), engine::ScaleTo::create(0.25f, 1.0f)));
    // An amount of 1 shows an item picture and its count in place of the rising number and the
    // falling coins. The tick and the balance count above have already started for it.
    if (amount == 1) {
        engine::Sprite* item = engine::Sprite::create(format("UI/SpinLayer/item_%d.png", amount));
        item->setPosition(centre);
        item->setScale(0.8f);
        m_panel->addChild(item, 10, kItemPictureTag);
        item->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.2f),
                                                 engine::ScaleTo::create(0.2f, 1.0f), engine::DelayTime::create(0.5f),
                                                 engine::RemoveSelf::create()));
        engine::LabelAtlas* label = engine::LabelAtlas::create(format("=%d", amount), kAmountFont, 20, 28, '0');
        label->setColor(kAmountTint);
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(centre + Vec2(40, -70));
        label->setScale(0);
        m_panel->addChild(label, 11, kAmountLabelTag);
        label->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.8f),
                                                  engine::ScaleTo::create(0.2f, 0.6f), engine::DelayTime::create(0.5f),
                                                  engine::RemoveSelf::create()));
        sound->effectSound("reward");
        return;
    }
    // The strip's glyphs are picked by their distance from '0', so ';' selects the twelfth one,
    // which is drawn as the plus sign in front of the amount.
    engine::LabelAtlas* label = engine::LabelAtlas::create(format(";%d", amount), kAmountFont, 20, 28, '0');
    // The strip's pale glyphs are made for the dark top bar; red reads on the light panel
    // and stands apart from the gold amounts painted on its rows.
    label->setColor(kAmountTint);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(kRisingX, size.height * kGapY - kRisingDrop);
    label->setScale(0.8f);
    // Invisible at first, because the fade-in below starts from nothing.
    label->setOpacity(0);
    m_panel->addChild(label, 11, kAmountLabelTag);
    // The steps add up to 1.0 + 0.2 + 0.5 + 0.3 = 2 s, the same time after which the coin
    // animation removes itself, so both leave together.
    label->runAction(engine::Sequence::create(engine::FadeIn::create(1.0f), engine::DelayTime::create(0.2f),
                                              engine::MoveBy::create(0.5f, Vec2(0, 30)),
                                              engine::DelayTime::create(0.3f), engine::RemoveSelf::create()));
    engine::Armature* coins = engine::Armature::create(kAnimationName);
    coins->setPosition(centre);
    m_panel->addChild(coins, 10, kAnimationTag);
    coins->playByIndex(0);
    coins->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f), engine::RemoveSelf::create()));
    sound->effectSound("diaoluo_da");
}

// Writes today's date to the profile and ignores the notification's value; nothing on the panel
// changes.
void BuyGoldLayer::reFlush(intptr_t) { UserData::sharedUserData()->SetNowDate(BuyGoldData::todayText()); }

void BuyGoldLayer::onClose(engine::Ref* sender) {
    if (m_closing) return;
    m_closing = true;
    SoundController::shareSoundController()->effectSound("btn_click");
    m_panel->runAction(engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(0, -40)),
                                                engine::MoveBy::create(0.1f, Vec2(0, 20))));
    const float height = engine::Director::shared().getVisibleSize().height;
    runAction(engine::Sequence::create(engine::DelayTime::create(0.22f), engine::MoveTo::create(0.3f, Vec2(0, height)),
                                       engine::CallFunc::create([this] {
                                           // Leaving the parent may drop the last reference while
                                           // this callback is still running. The extra one keeps
                                           // the layer alive through the post, and autorelease
                                           // gives it back later. Posting after the removal means
                                           // the opener is told once the shop is off the stage.
                                           retain();
                                           removeFromParent();
                                           engine::NotificationCenter::shared().postNotification("GoldLayerClose");
                                           autorelease();
                                       })));
}
