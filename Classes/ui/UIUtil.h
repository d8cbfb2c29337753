// Read first: builds the game's sprite buttons. One picture is enough per
// button: the pressed picture is a second sprite of the same picture, shrunk
// a little and nudged so it stays roughly centred.
#pragma once
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/nodes/MenuItem.h"

class UIUtil : public engine::Ref {
public:
    // Made on first use and kept until the program ends.
    static UIUtil* sharedUIUtil();

    // `normal` and `selected` are two separately created sprites of one picture;
    // `callback` runs when the button is activated.
    engine::MenuItemSprite* createMenuItemSprite(engine::Node* normal, engine::Node* selected,
                                                 engine::MenuItem::Callback callback);
    engine::MenuItemSprite* createMenuItemSpriteBySprite(engine::Node* normal, engine::Node* selected,
                                                         engine::MenuItem::Callback callback);
    engine::MenuItemSprite* createMenuItemSpriteBySprite(engine::Node* normal, engine::Node* selected,
                                                         engine::Node* disabled, engine::MenuItem::Callback callback);

    // The visible size when the helper was made.
    engine::Size getVisibleSize() const { return m_visibleSize; }

    static constexpr float kPressedScale = 0.92f;

private:
    UIUtil();
    static void shrinkPressedPicture(engine::Node* selected);

    engine::Size m_visibleSize;
};
