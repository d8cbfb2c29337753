// BuyLivesLayer: the lives shop, one offer that fills the lives for 10000 coins.
//
// Read first: the offer button is live only when the lives clock said lives were
// missing ("BUY_LIVES_BTN"); otherwise a disabled full-lives button is shown. Buying
// with enough coins takes 10000, fills the lives to the maximum, posts
// "GoldValueChanged" (10000 spent) and "LivesValueChanged" and closes; with too few
// coins nothing is taken, the shop closes and posts "GoldLayerOpen" so the opener
// shows the coin shop. The shop swallows every touch at -501 (its menu at -510 unless
// the opener sets another); once closing it ignores further taps. Closing slides the
// panel up, removes the shop and posts "LivesLayerClose".
#pragma once

#include "engine/nodes/Layer.h"

namespace engine {
class Menu;
class MenuItem;
class Ref;
class Sprite;
}  // namespace engine

class BuyLivesLayer : public engine::Layer {
public:
    // A new shop (autoreleased), or null when building fails.
    static BuyLivesLayer* create();

    void setMenuTouchPriority(int priority);
    void onClose(engine::Ref* sender);
    void onBuy(engine::Ref* sender);

    bool onTouchBegan(engine::Touch* touch) override { return true; }

    engine::Menu* getMenu() const { return m_menu; }
    engine::Sprite* getPanel() const;
    engine::MenuItem* getOfferButton() const { return m_offer; }
    engine::MenuItem* getCloseButton() const { return m_close; }
    bool isClosing() const { return m_closing; }

    static constexpr int kPrice = 10000;
    static constexpr int kPanelTag = 8888;
    static constexpr int kTouchPriority = -501;
    static constexpr int kDefaultMenuPriority = -510;
    static constexpr const char* kPanelPicture = "UI/BuyUI/buy_lives_panel.png";
    static constexpr const char* kClosePicture = "UI/BuyUI/buy_close.png";
    static constexpr const char* kOfferPicture = "UI/BuyUI/buy_btn_7.png";
    static constexpr const char* kFullPicture = "UI/BuyUI/buy_btn_7_1.png";
    static constexpr const char* kShowOfferKey = "BUY_LIVES_BTN";

protected:
    BuyLivesLayer() = default;
    bool init() override;

private:
    engine::Menu* m_menu = nullptr;
    engine::MenuItem* m_offer = nullptr;
    engine::MenuItem* m_close = nullptr;
    bool m_closing = false;
};
