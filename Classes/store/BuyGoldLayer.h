// BuyGoldLayer: the coin shop, five coin packs and a close button on a panel.
//
// Read first: the shop never credits anything. A tap on a pack asks the host to start
// the store's purchase flow for its product id. Only a tap buys: the shop's menu takes
// taps only, so a drag or a scroll across the packs buys nothing. One purchase waits for
// the store at a time: from the tap until the store answers, every pack is greyed, the
// tapped one shows a turning ring, and taps start nothing. The answer is "PurchaseSucc"
// (BuyGoldData credited the purchase: the tapped pack gets a tick, the rising "+N" and the
// coin animation "Gold3" play, and the balance chip under the title counts up to the
// new balance) or "PurchaseFail" (the host says the purchase did not go through: a note
// says it was not bought). A host that never reports a failure gets the packs back after
// kWaitSeconds. A host with no store (the desktop) gets no purchase flow: the tap shows a
// note on the panel saying there is no store and where coins come from instead, and
// nothing is credited. The shop swallows every touch at priority -501 (its menu is served first,
// at -510 unless the opener sets another), slides in from the top, and on close slides
// away, removes itself and posts "GoldLayerClose" so the opener takes its dimming away.
#pragma once

#include <cstdint>
#include <string>

#include "engine/nodes/Layer.h"

namespace engine {
class Menu;
class MenuItem;
class Ref;
class Sprite;
}  // namespace engine

class BuyGoldLayer : public engine::Layer {
public:
    // A new shop (autoreleased), or null when building fails.
    static BuyGoldLayer* create();

    // The store's product ids, in pack order; the buttons use the first five.
    static const std::string skuIdArr[6];

    void setMenuTouchPriority(int priority);
    void onClose(engine::Ref* sender);
    void onBuy(engine::Ref* sender);
    void purchase(engine::Ref* sender);
    // "PurchaseSucc": the credited amount.
    void purchaseSucc(intptr_t amount);
    // "PurchaseFail": the pack (1 to 6) of a purchase that did not go through, 0 unknown.
    void purchaseFail(intptr_t pack);
    // "notify_limit_update".
    void reFlush(intptr_t);

    bool onTouchBegan(engine::Touch* touch) override { return true; }
    void onEnter() override;
    void onExit() override;

    engine::Menu* getMenu() const { return m_menu; }
    engine::Sprite* getPanel() const { return m_panel; }
    bool isReady() const { return m_ready; }
    bool isClosing() const { return m_closing; }

    static constexpr int kTouchPriority = -501;
    static constexpr int kDefaultMenuPriority = -510;
    static constexpr int kFirstButtonTag = 101;
    static constexpr int kPackButtons = 5;
    static constexpr const char* kPanelPicture = "UI/BuyUI/buy_gold_panel.png";
    static constexpr const char* kClosePicture = "UI/BuyUI/buy_close.png";
    static constexpr const char* kAnimationFile = "EFF/eff5/Gold3.ExportJson";
    static constexpr const char* kAnimationName = "Gold3";
    static constexpr const char* kAmountFont = "UI/GameScene/game_target_num.png";
    // Tags of the purchase display on the panel (tests look for them).
    static constexpr int kAmountLabelTag = 601;
    static constexpr int kItemPictureTag = 602;
    static constexpr int kAnimationTag = 603;
    // The note a store-less host gets instead of a purchase flow.
    static constexpr int kNoStoreTag = 604;
    static constexpr const char* kNoStorePicture = "UI/BuyUI/buy_no_store.png";
    static constexpr int kBalanceTag = 605;
    static constexpr int kBalanceLabelTag = 606;
    static constexpr int kBoughtTag = 607;
    static constexpr int kDeclinedTag = 608;
    static constexpr int kWaitTag = 609;
    static constexpr float kWaitSeconds = 15.0f;

    static constexpr const char* kBalancePicture = "UI/BuyUI/buy_balance.png";
    static constexpr const char* kBalanceFont = "UI/GameScene/game_move_num.png";
    static constexpr const char* kWaitPicture = "UI/BuyUI/buy_wait.png";
    static constexpr const char* kBoughtPicture = "UI/BuyUI/buy_tick.png";
    static constexpr const char* kDeclinedPicture = "UI/BuyUI/buy_declined.png";
    // A touch that travels further than this from where it began is no tap.
    static constexpr float kTapSlop = 12.0f;
    // How long the balance takes to count up to a new amount.
    static constexpr float kCountSeconds = 1.0f;

    // The pack (0 to 4) whose purchase waits for the store's answer, or -1.
    int pendingPack() const { return m_pendingPack; }
    // The balance the chip shows now (it counts towards the profile's).
    int shownBalance() const { return static_cast<int>(m_shownBalance); }

protected:
    BuyGoldLayer() = default;
    bool init() override;

private:
    void buildPanel();
    void buildBalance();
    void showNote(const char* picture, int tag);
    void startWaiting(int pack);
    void endWaiting();
    void countTo(long balance);
    void stepBalance(float dt);
    void showBought(int amount);

    engine::Menu* m_menu = nullptr;
    bool m_ready = false;
    bool m_closing = false;
    int m_pendingPack = -1;
    engine::Sprite* m_balanceChip = nullptr;
    double m_shownBalance = 0;
    double m_countFrom = 0;
    long m_targetBalance = 0;
    float m_countTime = 0;
    engine::Sprite* m_panel = nullptr;
};
