// GameScene: bonus time and the coins of the level.
//
// Read first: bonusTime runs one bonus pass: "reward", the bonus score switch (the bonus
// score sum counts toward the stars only when bonus time began with two stars or fewer),
// then the board spends up to three of the moves left (GameLayerBonus.cpp) and, once
// they are gone, flies every coin left on it here and calls gameWin. A coin that leaves
// the board counts for the level at once and for the player when its flight lands; the
// coin label shows each arrival. goldModify shows coins just spent, in red.
#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Sprite.h"
#include "play/GameScene.h"
#include "ui/SoundController.h"

using engine::Vec2;

// ---- bonus time -------------------------------------------------------------------------

void GameScene::bonusTime() {
    SoundController::shareSoundController()->effectSound("reward");
    if (!m_bonusScoreOn && m_stars <= 2) m_bonusScoreOn = true;
    if (m_gameLayer) m_gameLayer->bonusTime();
}

engine::Vec2 GameScene::coinGoal() const {
    const Vec2 panel = m_coinPanel->getPosition();
    return Vec2(panel.x - 0.28f * m_coinPanel->getContentSize().width, panel.y);
}

void GameScene::showCoins() {
    if (m_coinLabel) m_coinLabel->setString(numberText(UserData::sharedUserData()->GetUserGold()));
}

void GameScene::collectGold(FruitSprite* piece) {
    UserData* user = UserData::sharedUserData();
    user->SetLevelGold(user->GetLevelGold() + 1);
    if (!piece || !m_coinPanel) return;

    const Vec2 start = convertToNodeSpace(
        piece->getParent() ? piece->getParent()->convertToWorldSpace(piece->getPosition()) : piece->getPosition());
    const Vec2 goal = coinGoal();
    // The curve bends towards the counter late, from whichever side the coin starts.
    const float k = start.x >= goal.x ? 0.8f : 0.2f;
    engine::BezierConfig curve;
    curve.controlPoint1 = start;
    curve.controlPoint2 = Vec2(start.x + (goal.x - start.x) * k, start.y + (goal.y - start.y) * 0.8f);
    curve.endPosition = goal;
    const float flight = (goal - start).length() / 600.0f;

    engine::Sprite* coin = engine::Sprite::create(kCoinPicture);
    coin->setPosition(start);
    coin->setScale(0.9f);
    addChild(coin, kCoinZ);
    const float s = m_panelScale;
    coin->runAction(engine::Sequence::create(
        engine::DelayTime::create(piece->getDelayIndex() * 0.05f), engine::BezierTo::create(flight, curve),
        engine::ScaleTo::create(0.2f, s + 0.1f), engine::ScaleTo::create(0.2f, s - 0.1f),
        engine::CallFunc::create([this] { collectGoldCallBack(); }), engine::RemoveSelf::create()));
}

void GameScene::collectGoldCallBack() {
    SoundController::shareSoundController()->effectSound("add_gold");
    UserData* user = UserData::sharedUserData();
    user->SetUserGold(user->GetUserGold() + 1);
    showCoins();
}

void GameScene::goldModify(intptr_t spent) {
    if (!m_coinLabel) return;
    const int amount = static_cast<int>(spent);
    const int coins = UserData::sharedUserData()->GetUserGold();

    // The old total squashes away while the new one grows in its place.
    engine::LabelAtlas* old = engine::LabelAtlas::create(numberText(coins + amount), kCoinFont, 22, 34, '0');
    old->setAnchorPoint(m_coinLabel->getAnchorPoint());
    old->setPosition(m_coinLabel->getPosition());
    old->setScale(0.6f);
    m_coinPanel->addChild(old, m_coinLabel->getZOrder() + 1);
    old->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.6f, 0.0f), engine::RemoveSelf::create()));

    m_coinLabel->stopAllActions();
    m_coinLabel->setScaleY(0);
    showCoins();
    m_coinLabel->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.2f), engine::ScaleTo::create(0.2f, 0.6f)));

    // The amount spent rises off the counter in red ('<' is the strip's minus sign).
    engine::LabelAtlas* cost = engine::LabelAtlas::create("<" + numberText(amount), kCoinFont, 22, 34, '0');
    cost->setAnchorPoint(Vec2(0.5f, 0.5f));
    cost->setColor(engine::Color3B(250, 0, 0));
    cost->setScale(0.6f);
    cost->setPosition(m_coinLabel->getPosition() + Vec2(0, 10));
    m_coinPanel->addChild(cost, m_coinLabel->getZOrder() + 2);
    cost->runAction(engine::Sequence::create(engine::MoveBy::create(0.4f, Vec2(0, 30)), engine::FadeOut::create(0.5f),
                                             engine::RemoveSelf::create()));
}
