// BuyGoldLayer: the coin shop, five coin packs and a close button on a panel.
//
// Read first: the shop never credits anything. A tap on a pack asks the host to start
// the store's purchase flow for its product id (one flow per tap: a second tap within
// 0.05 s is ignored); BuyGoldData credits a purchase the host reports and posts
// "PurchaseSucc", on which an open shop shows the amount and the coin animation
// "Gold3". A host with no store (the desktop) gets no purchase flow: the tap shows a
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

protected:
    BuyGoldLayer() = default;
    bool init() override;

private:
    void buildPanel();
    void showNoStore();

    engine::Menu* m_menu = nullptr;
    bool m_ready = false;
    bool m_closing = false;
    engine::Sprite* m_panel = nullptr;
};
