// TargetFruit: the target icon, its counter, its tick and its highlight flash.
//
// Read first: AddNum is the only way an icon counts: every call at or past the required
// count shows the tick, marks the icon finished and counts one completion (only the very
// first completion of the program's run is heard). The icon is drawn at 0.8; the label
// and the tick are its children in its own (unscaled) space.
#include "play/TargetFruit.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/render/SpriteFrameCache.h"
#include "ui/SoundController.h"

namespace {

const char* const kIconFrames[board::kTargetKinds] = {
    "fruit_1.png", "fruit_2.png", "fruit_3.png",          "fruit_4.png",      "fruit_5.png",
    "fruit_6.png", "fruit_7.png", "game_butterfly_3.png", "game_plant_3.png", "game_sunflower_3.png",
};
const char* const kHighlightFrames[board::kTargetKinds] = {
    "fruit_1_hl.png", "fruit_2_hl.png", "fruit_3_hl.png",          "fruit_4_hl.png",      "fruit_5_hl.png",
    "fruit_6_hl.png", "fruit_7_hl.png", "game_butterfly_3_hl.png", "game_plant_3_hl.png", "game_sunflower_3_hl.png",
};

int clampKindIndex(int index) { return index < 0 || index >= board::kTargetKinds ? 0 : index; }

}  // namespace

const char* TargetFruit::iconFrame(int kindIndex) { return kIconFrames[clampKindIndex(kindIndex)]; }

const char* TargetFruit::highlightFrame(int kindIndex) { return kHighlightFrames[clampKindIndex(kindIndex)]; }

int& TargetFruit::completionCount() {
    static int completions = 0;
    return completions;
}

TargetFruit* TargetFruit::create(TargetFruitType kind, int required) {
    auto* icon = new TargetFruit();
    icon->autorelease();
    icon->initWithKind(kind, required);
    return icon;
}

bool TargetFruit::initWithKind(TargetFruitType kind, int required) {
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(kPieceAtlas);
    m_kindIndex = clampKindIndex(kind - board::kTargetKindFirst);
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(iconFrame(m_kindIndex)))
        initWithSpriteFrame(frame);
    m_required = required;
    m_collected = 0;
    m_isfinish = false;
    setScale(0.8f);
    const engine::Size size = getContentSize();

    m_countLabel = engine::LabelAtlas::create("0:0", kCountFont, 20, 28, '0');
    m_countLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_countLabel->setScale(0.6f);
    m_countLabel->setPosition(size.width / 2, -0.3f * m_countLabel->getContentSize().height);
    addChild(m_countLabel);
    showCount();

    m_tick = engine::Sprite::create(kTickPicture);
    m_tick->setPosition(0.75f * size.width, size.height / 2);
    m_tick->setVisible(false);
    addChild(m_tick);
    return true;
}

void TargetFruit::showCount() {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%d", m_collected, m_required);
    m_countLabel->setString(text);
}

void TargetFruit::AddNum(int n) {
    m_collected += n;
    SoundController::shareSoundController()->effectSound("collect");
    showCount();
    if (m_collected < m_required) return;
    if (completionCount() == 0) SoundController::shareSoundController()->effectSound("collect_complete");
    ++completionCount();
    m_tick->setVisible(true);
    m_isfinish = true;
}

void TargetFruit::showhl() {
    engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName(highlightFrame(m_kindIndex));
    const engine::Size size = getContentSize();
    glow->setPosition(size.width / 2, size.height / 2);
    glow->setOpacity(0);
    addChild(glow);
    glow->runAction(engine::Sequence::create(engine::FadeTo::create(0.15f, 200), engine::DelayTime::create(0.1f),
                                             engine::FadeTo::create(0.25f, 0), engine::RemoveSelf::create()));
}
