// GameScene: the level's targets, pieces flying to them, the two banners and the summary.
//
// Read first: InitTarget makes one TargetFruit per kind the level asks for (kinds 100..109
// in order) in the target panel of the top bar; the panel's icons are also kept in the
// target list, which is what the end-of-level decision reads. A removed target piece is
// counted toward the score at once (collected, score bar) but reaches its icon only when
// its flying copy lands: the flight carries tag 103, and the board does not settle while
// one is in the air. A piece a booster took advances its icon at once and never the score.
#include <algorithm>
#include <cstdio>

#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/LevelData.h"
#include "data/TutorialData.h"
#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/core/Constants.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "play/GameScene.h"
#include "play/TargetFruit.h"
#include "play/TutorialLayer.h"
#include "ui/SoundController.h"

using engine::Vec2;

namespace {

// Icons of the target panel stand this far apart.
constexpr int kIconPitch = 85;

// The pulse of an icon that receives a piece; not restarted while it runs.
void pulse(TargetFruit* icon) {
    if (icon->getActionByTag(GameScene::kPulseTag)) return;
    auto* beat = engine::Sequence::create(engine::ScaleTo::create(0.08f, 1.0f), engine::ScaleTo::create(0.08f, 0.8f));
    beat->setTag(GameScene::kPulseTag);
    icon->runAction(beat);
}

// A banner panel that drops in from one screen up, stays 1 s and drops out below.
engine::Sprite* bannerPanel(engine::Node* scene, int tag) {
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    engine::Sprite* panel = engine::Sprite::create(GameScene::kBannerPanelPicture);
    panel->setPosition(visible.width / 2, visible.height / 2 + 300);
    panel->setScale(visible.width / engine::kDesignWidth);
    panel->setVisible(false);
    scene->addChild(panel, GameScene::kBannerZ, tag);
    return panel;
}

void dropThrough(engine::Sprite* panel) {
    panel->runAction(engine::Sequence::create(
        engine::Show::create(), engine::MoveBy::create(0.4f, Vec2(0, -300)), engine::DelayTime::create(1.0f),
        engine::MoveBy::create(0.3f, Vec2(0, -300)), engine::RemoveSelf::create()));
}

}  // namespace

TargetFruit* GameScene::getTargetIcon(TargetFruitType kind) const {
    for (TargetFruit* icon : m_targetList)
        if (icon->getTag() == kind) return icon;
    return nullptr;
}

void GameScene::InitTarget() {
    m_targetTotal = 0;
    m_collected = 0;
    m_targetList.clear();
    const int level = UserData::currentLevel;
    const ProbabilityAndTarget row = LevelData::SharedLevelData()->GetProbabilityDataByLevel(level);

    std::vector<TargetFruit*> icons;
    for (int i = 0; i < board::kTargetKinds; ++i) {
        const int required = row.targetCounts[i];
        if (required <= 0) continue;
        const auto kind = static_cast<TargetFruitType>(board::kTargetKindFirst + i);
        TargetFruit* icon = TargetFruit::create(kind, required);
        m_targetPanel->addChild(icon, 0, kind);
        m_targetTotal += required;
        icons.push_back(icon);
    }
    const engine::Size panel = m_targetPanel->getContentSize();
    const int k = static_cast<int>(icons.size());
    const int half = (kIconPitch * k - kIconPitch) / 2;
    for (int i = 0; i < k; ++i) {
        icons[i]->setPosition(panel.width / 2 - half + kIconPitch * i, 0.75f * panel.height);
        m_targetList.push_back(icons[i]);
    }
    setMovesLeft(row.moves + UserData::sharedUserData()->getAddMoves());
}

engine::Vec2 GameScene::targetIconGoal(const TargetFruit* icon) const {
    // The icon's place on the screen (the top bar is scaled on wide screens).
    return convertToNodeSpace(m_targetPanel->convertToWorldSpace(icon->getPosition()));
}

void GameScene::AddNum(TargetFruitType kind, FruitSprite* piece, int count) {
    TargetFruit* icon = getTargetIcon(kind);
    if (!icon || !piece) {
        engine::log("target report of kind %d that the level does not ask for", static_cast<int>(kind));
        return;
    }
    if (piece->getisSkillRemove()) {
        // A booster's catch: the icon counts it at once; collected and the bar stay.
        pulse(icon);
        icon->showhl();
        icon->AddNum(count);
        return;
    }

    const float t0 = std::max(0.1f, piece->getDelayIndex() * 0.1f);
    const Vec2 start = convertToNodeSpace(
        piece->getParent() ? piece->getParent()->convertToWorldSpace(piece->getPosition()) : piece->getPosition());
    engine::Sprite* copy = engine::Sprite::createWithSpriteFrameName(TargetFruit::iconFrame(icon->getKindIndex()));
    copy->setPosition(start);
    copy->setScale(1.2f);
    addChild(copy, kFlightZ, kind);

    m_collected += count;
    const int c = m_collected + (m_bonusScoreOn ? m_bonusScoreSum : 0);
    updateScoreProgress(percentFor(c, m_targetTotal));

    const Vec2 goal = targetIconGoal(icon);
    const float k = start.x >= goal.x ? 0.8f : 0.2f;
    engine::BezierConfig curve;
    curve.controlPoint1 = start;
    curve.controlPoint2 = Vec2(start.x + (goal.x - start.x) * k, start.y + (goal.y - start.y) * 0.8f);
    curve.endPosition = goal;
    const float flight = (goal - start).length() / 1200.0f + t0;
    auto* fly = engine::Sequence::create(
        engine::Spawn::create(engine::BezierTo::create(flight, curve), engine::ScaleTo::create(flight, 1.0f)),
        engine::CallFuncN::create([this, count](engine::Node* n) { moveCallback(n, count); }));
    fly->setTag(board::kTagFlyToTarget);
    copy->runAction(fly);
}

void GameScene::moveCallback(engine::Node* copy, int count) {
    if (TargetFruit* icon = getTargetIcon(static_cast<TargetFruitType>(copy->getTag()))) {
        pulse(icon);
        icon->showhl();
        icon->AddNum(count);
    }
    copy->removeFromParent();
}

void GameScene::initTargetPanel(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const float spacing = size.width / 4.5f;
    const int count = static_cast<int>(m_targetList.size());
    std::vector<engine::Sprite*> entries;
    bool lastModeA = false;
    char text[32];
    for (TargetFruit* icon : m_targetList) {
        engine::Sprite* entry = engine::Sprite::createWithSpriteFrameName(TargetFruit::iconFrame(icon->getKindIndex()));
        const engine::Size e = entry->getContentSize();
        lastModeA = icon->getCollected() > 0 || m_gameOver;
        if (lastModeA) std::snprintf(text, sizeof text, "%d:%d", icon->getCollected(), icon->getRequired());
        else std::snprintf(text, sizeof text, "%d", icon->getRequired());
        engine::LabelAtlas* label = engine::LabelAtlas::create(text, TargetFruit::kCountFont, 20, 28, '0');
        label->setScale(0.6f);
        label->setAnchorPoint(Vec2(0.5f, 0));
        if (lastModeA) {
            label->setPosition(e.width / 2, -30);
            engine::Sprite* mark = engine::Sprite::create(icon->getIsfinish() ? kSummaryYesPicture : kSummaryNoPicture);
            mark->setPosition(0.75f * e.width, 0.25f * e.height);
            entry->addChild(mark, 1);
        } else {
            label->setPosition(e.width + 5, 0);
        }
        entry->addChild(label, 1);
        node->addChild(entry);
        entries.push_back(entry);
    }
    const float y = (lastModeA ? 0.65f : 0.35f) * size.height;
    const int left = static_cast<int>(size.width / 2 - spacing * (count - 1) / 2);
    for (int i = 0; i < count; ++i) entries[i]->setPosition(left + spacing * i, y);
}

void GameScene::showTarget() {
    SoundController::shareSoundController()->effectSound("show_target");
    m_inputBlocked = true;
    const engine::Size visible = engine::Director::shared().getVisibleSize();

    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), visible.width, visible.height);
    addChild(dim, kBannerZ);
    dim->runAction(engine::Sequence::create(engine::FadeOut::create(0), engine::DelayTime::create(0.4f),
                                            engine::FadeTo::create(0.5f, 150), engine::DelayTime::create(1.0f),
                                            engine::RemoveSelf::create()));

    engine::Sprite* panel = bannerPanel(this, kOpeningBannerTag);
    initTargetPanel(panel);
    const engine::Size size = panel->getContentSize();
    engine::Sprite* title = engine::Sprite::create(kBannerTitlePicture);
    title->setPosition(size.width / 2, 0.7f * size.height);
    title->setScale(1.5f);
    panel->addChild(title);
    dropThrough(panel);

    scheduleOnce([this](float dt) { tutorial(dt); }, 2.0f, "tutorial");
}

void GameScene::targetComplete() {
    SoundController::shareSoundController()->effectSound("target_complete");
    m_targetCompleteShown = true;
    engine::Sprite* panel = bannerPanel(this, kCompleteBannerTag);
    const engine::Size size = panel->getContentSize();
    engine::Sprite* words = engine::Sprite::create(kTargetCompletePicture);
    words->setPosition(size.width / 2, size.height / 2);
    panel->addChild(words);
    dropThrough(panel);
    if (m_gameLayer) m_gameLayer->unScheduleTipsTimer();
}

void GameScene::recordTargetFinishCnt() {
    UserData* user = UserData::sharedUserData();
    for (TargetFruit* icon : m_targetList)
        user->SetLevelTargetFinishCnt(UserData::currentLevel, icon->getKindIndex(), icon->getCollected());
}

void GameScene::tutorial(float) {
    m_inputBlocked = false;
    // A level the tutorial script names opens its overlay, every time the level starts.
    const int level = UserData::currentLevel;
    if (!TutorialData::shareTutorialData()->isTutorial(level)) return;
    TutorialLayer* overlay = TutorialLayer::create();
    overlay->setTargetArea(targetArea());
    addChild(overlay, kTutorialZ);
    overlay->startTutorial(level);
}

engine::Rect GameScene::targetArea() const {
    // The screen rectangle round the target icons, with a little room for their counters.
    constexpr float kMargin = 8;
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (TargetFruit* icon : m_targetList) {
        const engine::Size size = icon->getContentSize();
        for (const engine::Vec2 corner : {engine::Vec2(0, 0), engine::Vec2(size.width, size.height)}) {
            const engine::Vec2 p = icon->convertToWorldSpace(corner);
            x0 = any ? std::min(x0, p.x) : p.x;
            y0 = any ? std::min(y0, p.y) : p.y;
            x1 = any ? std::max(x1, p.x) : p.x;
            y1 = any ? std::max(y1, p.y) : p.y;
            any = true;
        }
    }
    if (!any) return engine::Rect();
    return engine::Rect(x0 - kMargin, y0 - kMargin, x1 - x0 + 2 * kMargin, y1 - y0 + 2 * kMargin);
}
