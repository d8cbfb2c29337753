// PropsSprite: one button of the booster bar below the board.
//
// Read first: types 1 to 4 are bought boosters. Each keeps nothing of its own but its
// look: the owned count, the price and the gift marker live in the profile under the
// type's item id (2, 4, 3, 5 for types 1, 2, 3, 4), and are read again whenever they
// matter. A bought button shows exactly one of: the lock (not unlocked yet on the map),
// the count badge (some owned) or the price tag (none owned). The first time a button is
// built unlocked it grants two items, once for ever (the gift marker). Type 5 is the
// snowman: no stock, no price; its meter fills by one fifteenth a chain and the button
// can be dragged only when the meter is full. The button is a plain node whose content
// size is that of "UI/GameScene/game_props.png"; its origin is its centre line.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Node.h"

namespace engine {
class LabelAtlas;
class ProgressTimer;
class Sprite;
}  // namespace engine

enum PropsSpriteType : int32_t {
    PROPS_KNIFE = 1,
    PROPS_CAR = 2,
    PROPS_JUICER = 3,
    PROPS_KETTLE = 4,
    PROPS_SNOWMAN = 5,
};

class PropsSprite : public engine::Node {
public:
    static PropsSprite* create(PropsSpriteType type);
    bool Init(PropsSpriteType type);

    // Whether a drag may start; a bought booster the player can neither own nor afford
    // posts "GoldLayerOpen" and answers false.
    bool canSelect();
    // The icon dims while the booster is dragged.
    void SelectMe();
    void UnSelectMe();
    // Pays for one use: an owned item, else the price in coins, else nothing.
    void updatePropCnt();
    // One step of the snowman meter; and the meter emptied.
    void updatePropStrawMan();
    void resetStrawMan();

    // ---- the button's table row ----------------------------------------------------------
    // Profile item id of a type (0 for the snowman), its icon and analytics events.
    static int itemIdOf(PropsSpriteType type);
    static const char* iconOf(PropsSpriteType type);
    static const char* useEventOf(PropsSpriteType type);
    static const char* buyEventOf(PropsSpriteType type);
    // Locked while the highest unlocked level is `unlockLevel` (a negative one is locked).
    static bool lockedAt(PropsSpriteType type, int unlockLevel);

    // ---- read access for the scene, tools and tests ----------------------------------------
    PropsSpriteType getType() const { return m_type; }
    int getItemId() const { return m_itemId; }
    float getStrawManPercent() const { return m_percent; }
    bool isLocked() const { return m_locked; }
    engine::Sprite* getIcon() const { return m_icon; }
    engine::Sprite* getPriceTag() const { return m_priceTag; }
    engine::Sprite* getCountBadge() const { return m_countBadge; }
    engine::Sprite* getLock() const { return m_lock; }
    engine::LabelAtlas* getCountLabel() const { return m_countLabel; }
    engine::ProgressTimer* getMeterBar() const { return m_meterBar; }
    engine::ProgressTimer* getLightBar() const { return m_lightBar; }
    // The full meter's animation (tag 3333), or null.
    engine::Node* getFullAnimation() const;

    static constexpr int kFullAnimationTag = 3333;
    static constexpr const char* kButtonPicture = "UI/GameScene/game_props.png";
    static constexpr const char* kSnowmanPicture = "UI/GameScene/game_props51.png";
    static constexpr const char* kSnowmanOverlayPicture = "UI/GameScene/game_props52.png";
    static constexpr const char* kSnowmanAtlas = "UI/GameScene/snow_man.plist";

protected:
    PropsSprite() = default;

private:
    void buildBought();
    void buildSnowman();
    // The snowman's icon, overlay and bars, as at creation.
    void buildSnowmanLook();
    // Shows count c: the badge when c >= 1, the price tag when below (neither when locked).
    void showCount(int count);

    // ---- state, in declaration order ------------------------------------------------------
    PropsSpriteType m_type = PROPS_KNIFE;
    int m_itemId = 0;
    float m_percent = 0;
    engine::Sprite* m_icon = nullptr;
    engine::Sprite* m_overlay = nullptr;
    engine::ProgressTimer* m_meterBar = nullptr;
    engine::ProgressTimer* m_lightBar = nullptr;
    engine::LabelAtlas* m_countLabel = nullptr;
    engine::Sprite* m_priceTag = nullptr;
    engine::Sprite* m_countBadge = nullptr;
    engine::Sprite* m_lock = nullptr;
    bool m_locked = false;
};
