// Read first: the tap-only menu (see MenuEx.h).
#include "ui/MenuEx.h"

#include <cmath>

#include "engine/core/Log.h"

using namespace engine;

MenuEx* MenuEx::create() {
    auto* m = new MenuEx();
    m->initWithItems({});
    m->autorelease();
    return m;
}

bool MenuEx::onTouchBegan(Touch* touch) {
    m_startPoint = touch->getLocation();
    return Menu::onTouchBegan(touch);
}

void MenuEx::onTouchEnded(Touch* touch) {
    Vec2 offset = touch->getLocation() - m_startPoint;
    if (_state != TrackingTouch) log("[Assert] MenuEx::onTouchEnded -- invalid state");
    _state = Waiting;
    MenuItem* item = _selectedItem;
    _selectedItem = nullptr;
    if (!item) return;
    Ptr<MenuEx> keep(this);  // the item may close the screen that holds this menu
    item->unselected();
    if (std::fabs(offset.x) < kTapSlop && std::fabs(offset.y) < kTapSlop) item->activate();
}
