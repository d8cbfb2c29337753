// LevelSprite: one level's node on the map.
//
// Read first: a node the size of the frame "level_on.png" holding one button in a
// touch-priority menu (MenuEx, priority -340, so a drag across it does not press it).
// A locked level shows "level_off.png" with its menu's touch off; an unlocked one
// shows "level_on.png" (item tag 6000 + level), its number and, once won, its stars.
// doBreathFix starts the glow behind the node that marks the highest unlocked level.
#pragma once

#include "engine/core/Node.h"
#include "engine/nodes/MenuItem.h"

class MenuEx;
namespace engine {
class LabelAtlas;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class LevelSprite : public engine::Node {
public:
    static LevelSprite* create(int level, engine::MenuItem::Callback selector);

    // Starts the endless glow behind the node.
    void doBreathFix();

    int getLevel() const { return m_level; }
    bool isUnlocked() const { return m_unlocked; }
    engine::MenuItemSprite* getItem() const { return m_item; }
    MenuEx* getMenu() const { return m_menu; }
    engine::LabelAtlas* getNumber() const { return m_number; }
    engine::Sprite* getStars() const { return m_stars; }
    engine::Sprite* getGlow() const { return m_glow; }

    static constexpr int kMenuPriority = -340;
    static constexpr int kItemTagBase = 6000;

private:
    LevelSprite() = default;
    bool initWithLevel(int level, engine::MenuItem::Callback selector);

    int m_level = 0;
    bool m_unlocked = false;
    engine::MenuItemSprite* m_item = nullptr;
    MenuEx* m_menu = nullptr;
    engine::LabelAtlas* m_number = nullptr;
    engine::Sprite* m_stars = nullptr;
    engine::Sprite* m_glow = nullptr;
};
