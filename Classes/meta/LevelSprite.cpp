// LevelSprite: building a level node and its glow.
//
// Read first: the node's frames live in "UI/LevelUI/level_ui.plist", which the map loads
// before it makes any node. The star strip "UI/LevelUI/level_star.png" holds one row of
// 26 units per star count (0 at the top).
#include "meta/LevelSprite.h"

#include <string>
#include <vector>

#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "ui/MenuEx.h"

using engine::Vec2;

// The node is autoreleased, so the caller has to add it to a parent to keep it.
LevelSprite* LevelSprite::create(int level, engine::MenuItem::Callback selector) {
    auto* node = new LevelSprite();
    node->autorelease();
    node->initWithLevel(level, std::move(selector));
    return node;
}

// The unlocked state is read once here; a level unlocked later needs a new node to show it.
// Button, number and stars are placed around the node's origin, not around the middle of its
// content size.
bool LevelSprite::initWithLevel(int level, engine::MenuItem::Callback selector) {
    m_level = level;
    m_unlocked = level <= UserData::sharedUserData()->GetUnlockLevel();
    const char* frame = m_unlocked ? "level_on.png" : "level_off.png";
    // This sprite is only measured, never added, so locked and unlocked nodes report the same
    // size.
    engine::Sprite* on = engine::Sprite::createWithSpriteFrameName("level_on.png");
    setContentSize(on->getContentSize());

    m_item = engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(frame),
                                            engine::Sprite::createWithSpriteFrameName(frame),
                                            m_unlocked ? std::move(selector) : nullptr);
    m_menu = MenuEx::create();
    m_menu->setPosition(0, 0);
    m_menu->setHandlerPriority(kMenuPriority);
    m_menu->addChild(m_item);
    m_item->setPosition(0, 0);
    addChild(m_menu);
    // A locked node ends here: its number and stars stay null and its item gets no level tag, so
    // users of those getters must allow for null.
    if (!m_unlocked) {
        m_menu->setTouchEnabled(false);
        return true;
    }
    // Level 12 gets tag 6012.
    m_item->setTag(kItemTagBase + level);

    m_number = engine::LabelAtlas::create(std::to_string(level), "UI/FontUI/font2.png", 22, 34, '0');
    m_number->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_number->setPosition(-2, 3);
    m_number->setScale(0.5f);
    addChild(m_number, 1);

    const int stars = UserData::sharedUserData()->GetLevelStarNum(level);
    if (stars >= 1) {
        // Picks the strip's row by star count: 3 stars cut the band from y 78 to 104. The row for
        // 0 is not used, because a level without stars gets no sprite.
        m_stars = engine::Sprite::create("UI/LevelUI/level_star.png",
                                         engine::Rect(0, 26.0f * static_cast<float>(stars), 64, 26));
        m_stars->setPosition(0, -m_item->getContentSize().height / 2);
        m_stars->setScale(0.7f);
        addChild(m_stars, 2);
    }
    return true;
}

// Calling this again does nothing, because m_glow is set on the first call and never reset. It
// does not check m_unlocked, so choosing the right node is up to the caller.
void LevelSprite::doBreathFix() {
    if (m_glow) return;
    m_glow = engine::Sprite::create("EFF/eff3/1.png");
    m_glow->setPosition(0, -9);
    m_glow->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(m_glow, -1);

    std::vector<engine::SpriteFrame*> frames;
    for (int i = 1; i <= 16; ++i) {
        engine::Texture* texture = engine::TextureCache::shared().addImage("EFF/eff3/" + std::to_string(i) + ".png");
        frames.push_back(engine::SpriteFrame::create(texture, engine::Rect(0, 0, 127, 80)));
    }
    engine::Animation* animation = engine::Animation::create(frames, 0.05f);
    animation->setRestoreOriginalFrame(true);
    // One round takes 16 x 0.05 = 0.8 s.
    m_glow->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
}
