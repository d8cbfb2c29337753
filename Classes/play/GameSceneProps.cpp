// GameScene: the booster bar, the snowman meter and dragging a booster onto the board.
//
// Read first: InitMenu builds five PropsSprite buttons on the booster bar (types 1, 2, 4,
// 3 from the left, the snowman at the right) and decodes every effect picture the
// boosters and blasts play, so the first use of an effect decodes nothing. A touch that
// does not begin over the board may start a drag: the button under it (its own enlarged
// rectangle, fruitOfPoint) must agree (canSelect). While the finger moves, a drag icon
// follows 50 above it and the board previews the pieces the booster would hit at the
// aim point (30 left of and 85 above the finger; 20 below it for the snowman). Lifting
// the finger uses the booster there; the board has the selected button pay while it
// acts (updatePropCnt). Only the finger that started a drag moves or ends it; a touch
// the system cancels drops the drag without using the booster.
#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/UserData.h"
#include "engine/core/Constants.h"
#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "play/GameScene.h"
#include "play/PropsSprite.h"
#include "ui/SoundController.h"

using engine::Vec2;

namespace {

constexpr int kDragIconZ = 100;
constexpr int kSnowmanDragTag = 500;
constexpr const char* kFingerPicture = "UI/GameScene/props_finger.png";
// The drag icon floats above the finger; the aim point sits where the icon's tip points.
const Vec2 kIconOffset(0, 50);
const Vec2 kAimOffset(-30, 85);
const Vec2 kSnowmanAimOffset(0, -20);

}  // namespace

void GameScene::initProps() {
    // The effects are decoded now, with the scene, never on first use.
    GameLayer::preloadEffectPictures();
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(PropsSprite::kSnowmanAtlas);

    const float barWidth = m_bottomBar->getContentSize().width;
    const float barHeight = m_bottomBar->getContentSize().height;
    const float buttonHeight =
        engine::TextureCache::shared().addImage(PropsSprite::kButtonPicture)->getContentSize().height * m_panelScale;
    const float m = barWidth / 11;
    const float y0 = barHeight + buttonHeight / 2 - 20;
    // Types 1 .. 5 from the left: 1, 2, 4, 3, then the snowman a little higher.
    const Vec2 places[5] = {Vec2(m, y0), Vec2(3 * m, y0), Vec2(7 * m, y0), Vec2(5 * m, y0), Vec2(9.5f * m, y0 + 20)};
    for (int i = 0; i < 5; ++i) {
        PropsSprite* button = PropsSprite::create(static_cast<PropsSpriteType>(i + 1));
        button->setScale(m_panelScale);
        button->setPosition(places[i]);
        m_boosterBar->addChild(button);
        m_props[i] = button;
    }
}

PropsSprite* GameScene::getPropsButton(int type) const { return type >= 1 && type <= 5 ? m_props[type - 1] : nullptr; }

PropsSprite* GameScene::fruitOfPoint(const Vec2& point) {
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    const float W = visible.width, H = visible.height;
    float c = H / W > 1.5f ? 20.0f : 60.0f;
    if (UserData::sharedUserData()->getIsAdFree()) c += 50;
    for (PropsSprite* button : m_props) {
        if (!button) continue;
        const Vec2 at = button->getPosition();
        const engine::Size size = button->getContentSize();
        engine::Rect hit((at.x - size.width / 2) * W / engine::kDesignWidth, at.y - size.height / 2 + 20 - c,
                         size.width, size.height + 30);
        if (button->getType() == PROPS_SNOWMAN) hit = engine::Rect(hit.origin.x - 15, hit.origin.y - 60, 130, 150);
        if (hit.containsPoint(point)) return button;
    }
    return nullptr;
}

void GameScene::moveSkill(const Vec2& point, bool apply) {
    if (!m_gameLayer || !m_selectedProp) return;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            if (FruitSprite* piece = m_gameLayer->fruitAt(row, col)) piece->SkillUnSelect();
    const Vec2 at = m_gameLayer->convertToNodeSpace(convertToWorldSpace(point));
    switch (m_selectedProp->getType()) {
    case PROPS_KNIFE: m_gameLayer->removeOneFruit(at, apply); break;
    case PROPS_CAR: m_gameLayer->removeHFruit(at, apply); break;
    case PROPS_JUICER: m_gameLayer->removeBombFruit(at, apply); break;
    case PROPS_KETTLE: m_gameLayer->removeAddNumFruit(at, apply); break;
    case PROPS_SNOWMAN: m_gameLayer->removeCrossFruit(at, apply); break;
    }
}

void GameScene::updateStrawMan() {
    if (PropsSprite* snowman = getStrawManButton()) snowman->updatePropStrawMan();
}

void GameScene::resetStrawMan() {
    if (PropsSprite* snowman = getStrawManButton()) snowman->resetStrawMan();
}

void GameScene::updatePropCnt() {
    if (m_selectedProp) m_selectedProp->updatePropCnt();
}

// ---- dragging --------------------------------------------------------------------------------

void GameScene::propsTouchBegan(engine::Touch* touch) {
    if (m_selectedProp || m_dragIcon) return;  // one drag at a time
    const Vec2 at = touch->getLocation();
    PropsSprite* button = fruitOfPoint(at);
    if (!button || !button->canSelect()) return;
    button->SelectMe();
    m_selectedProp = button;
    m_dragTouchId = touch->getId();

    const bool snowman = button->getType() == PROPS_SNOWMAN;
    m_dragIcon =
        engine::Sprite::create(snowman ? PropsSprite::kSnowmanOverlayPicture : PropsSprite::iconOf(button->getType()));
    m_dragIcon->setScale(1.0f);
    m_dragIcon->setPosition(at + kIconOffset);
    if (snowman) {
        m_dragIcon->setTag(kSnowmanDragTag);
    } else {
        const engine::Size icon = m_dragIcon->getContentSize();
        engine::Sprite* finger = engine::Sprite::create(kFingerPicture);
        finger->setScale(0.5f);
        finger->setPosition(icon.width / 2 - 15, icon.height / 2 + 25);
        m_dragIcon->addChild(finger);
    }
    addChild(m_dragIcon, kDragIconZ);
}

namespace {

Vec2 aimOf(engine::Sprite* dragIcon, const Vec2& finger) {
    return finger + (dragIcon->getTag() == kSnowmanDragTag ? kSnowmanAimOffset : kAimOffset);
}

}  // namespace

void GameScene::propsTouchMoved(engine::Touch* touch) {
    if (!m_dragIcon || !m_selectedProp || touch->getId() != m_dragTouchId) return;
    const Vec2 at = touch->getLocation();
    m_dragIcon->setPosition(at + kIconOffset);
    moveSkill(aimOf(m_dragIcon, at), false);
}

void GameScene::propsTouchEnded(engine::Touch* touch) {
    if (!m_dragIcon || !m_selectedProp || touch->getId() != m_dragTouchId) return;
    const Vec2 at = touch->getLocation();
    m_dragIcon->setPosition(at + kIconOffset);
    moveSkill(aimOf(m_dragIcon, at), true);
    m_selectedProp->UnSelectMe();
    m_selectedProp = nullptr;
    m_dragIcon->removeFromParent();
    m_dragIcon = nullptr;
}

void GameScene::propsTouchCancelled(engine::Touch* touch) {
    if (!m_dragIcon || !m_selectedProp || touch->getId() != m_dragTouchId) return;
    // The system took the finger away: the preview goes and nothing is used or paid.
    if (m_gameLayer)
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                if (FruitSprite* piece = m_gameLayer->fruitAt(row, col)) piece->SkillUnSelect();
    m_selectedProp->UnSelectMe();
    m_selectedProp = nullptr;
    m_dragIcon->removeFromParent();
    m_dragIcon = nullptr;
}
