// Read first: a menu whose item fires only when the finger lifts close to
// where it went down (less than 20 units on both axes), so that dragging the
// level map across a button does not press it.
#pragma once
#include "engine/nodes/Menu.h"

class MenuEx : public engine::Menu {
public:
    static MenuEx* create();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // How far the finger may travel (exclusive) and still press the item.
    static constexpr float kTapSlop = 20.0f;

private:
    MenuEx() = default;

    engine::Vec2 m_startPoint;  // where the current touch began (world coordinates)
};
