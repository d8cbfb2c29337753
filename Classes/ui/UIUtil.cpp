// Read first: the sprite-button helper (see UIUtil.h).
#include "ui/UIUtil.h"

#include "engine/core/Director.h"

using namespace engine;

UIUtil* UIUtil::sharedUIUtil() {
    static UIUtil* instance = new UIUtil();  // kept until the process ends
    return instance;
}

UIUtil::UIUtil() : m_visibleSize(Director::shared().getVisibleSize()) {}

// The pressed picture is 92% of the size, its corner moved in by 5% of the
// unscaled size on each axis (the item pins its pictures by the lower-left corner).
void UIUtil::shrinkPressedPicture(Node* selected) {
    if (!selected) return;
    Size s = selected->getContentSize();
    selected->setScale(kPressedScale);
    selected->setPosition(Vec2(s.width * 0.05f, s.height * 0.05f));
}

MenuItemSprite* UIUtil::createMenuItemSprite(Node* normal, Node* selected, MenuItem::Callback callback) {
    shrinkPressedPicture(selected);
    return MenuItemSprite::create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* UIUtil::createMenuItemSpriteBySprite(Node* normal, Node* selected, MenuItem::Callback callback) {
    return createMenuItemSprite(normal, selected, std::move(callback));
}

MenuItemSprite* UIUtil::createMenuItemSpriteBySprite(Node* normal, Node* selected, Node* disabled,
                                                     MenuItem::Callback callback) {
    shrinkPressedPicture(selected);
    return MenuItemSprite::create(normal, selected, disabled, std::move(callback));
}
