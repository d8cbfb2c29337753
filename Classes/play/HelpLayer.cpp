// HelpLayer: building the help sheet and closing it.
//
// Read first: the sheet appears at once (no slide-in); only closing moves it.
#include "play/HelpLayer.h"

#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "ui/DialogMotion.h"
#include "ui/SoundController.h"
#include "ui/UIUtil.h"

namespace {

constexpr uint8_t kDimOpacity = 150;
constexpr int kMenuZ = 100;

}  // namespace

HelpLayer* HelpLayer::create() {
    auto* layer = new HelpLayer();
    layer->autorelease();
    layer->init();
    return layer;
}

bool HelpLayer::init() {
    Layer::init();
    const engine::Size visible = engine::Director::shared().getVisibleSize();

    // The dim goes in before the panel at the same z, so the panel is drawn over it.
    m_dim = DialogMotion::makeDim(kDimOpacity);
    addChild(m_dim);

    m_panel = engine::Sprite::create(kSheetPicture);
    m_panel->setPosition(visible.width / 2, visible.height / 2);
    addChild(m_panel);
    const engine::Size size = m_panel->getContentSize();

    // The button hangs on the panel through a menu at (0, 0), so its place is in the panel's units
    // and it moves along with the panel: a sheet 600 wide puts it at x = 570.
    engine::MenuItemSprite* close = UIUtil::sharedUIUtil()->createMenuItemSprite(
        engine::Sprite::create(kClosePicture), engine::Sprite::create(kClosePicture),
        [this](engine::Ref* sender) { onClose(sender); });
    close->setTag(kCloseTag);
    close->setPosition(0.95f * size.width, 0.95f * size.height);
    m_menu = engine::Menu::create(close);
    m_menu->setPosition(0, 0);
    // The layer swallows each touch it claims, so the menu must be asked first or the button would
    // not hear a press.
    m_menu->setHandlerPriority(kMenuPriority);
    m_panel->addChild(m_menu, kMenuZ);

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void HelpLayer::onEnter() {
    Layer::onEnter();
    SoundController::shareSoundController()->effectSound("level_play");
}

// Only the first press gets past m_closing. The layer stays in the tree while the move runs, and
// is removed by the callback handed to it.
void HelpLayer::onClose(engine::Ref*) {
    if (m_closing) return;
    m_closing = true;
    m_menu->setEnabled(false);
    SoundController::shareSoundController()->effectSound("btn_click");
    DialogMotion::close(this, m_panel, m_dim, [this] { menuCloseCallback(); });
}

void HelpLayer::menuCloseCallback() { removeFromParent(); }
