// GameScene: the score bar and its stars, the end-of-level decision, the win and the loss.
//
// Read first: the score is the number of target pieces collected (plus the bonus score sum
// once bonus score is on), against the target total T: 33.33 % at T, 66.66 % at 1.5 T,
// 100 % at 2 T. Only pieces that fly to their icons move the bar; booster catches never
// do. A bar at 100 ignores every later call. A star is lit when the bar's target lands in
// its band (33..66, 66..99, 100 and up), so a jump over a band lights only the band
// reached. IsGameOver is asked every frame the board is at rest: it plays on, starts the
// target-complete banner and bonus time, ends a won level with the coin collection, or
// ends a lost one with the out-of-moves dialog; once game over is set it answers true
// until a continue clears it. gameWin writes the profile in a fixed order, then opens the
// win dialog.
#include <algorithm>
#include <cstdio>

#include "board/GameLayer.h"
#include "data/GameConstants.h"
#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressTo.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "host/OpJni.h"
#include "play/GameScene.h"
#include "play/TargetFruit.h"
#include "ui/SoundController.h"

namespace {

// The last level of the map: winning it unlocks nothing.
constexpr int kLastLevel = kLevelCount;

}  // namespace

// ---- score and stars ----------------------------------------------------------------------

float GameScene::percentFor(int c, int t) {
    if (t <= 0) return 0;
    if (c <= t) return static_cast<float>(c) / static_cast<float>(t) * 33.33f;
    const double p = 33.33 + (c - t) / (t * 0.5) * 33.33;
    // The rounded thirds add up to 99.99 at 2 T; twice the targets is three stars.
    if (c >= 2 * static_cast<long long>(t)) return static_cast<float>(std::max(p, 100.0));
    return static_cast<float>(p);
}

bool GameScene::lightStar(int i, float delay) {
    engine::Sprite* mark = m_starMarks[i];
    if (!mark || mark->getChildByTag(kLitStarTag)) return false;
    const engine::Size size = mark->getContentSize();
    engine::Sprite* lit = engine::Sprite::create(kStarLitPicture);
    lit->setPosition(size.width / 2, size.height / 2);
    lit->setScale(0);
    mark->addChild(lit, 1, kLitStarTag);
    lit->runAction(engine::Sequence::create(engine::DelayTime::create(std::max(0.0f, delay)),
                                            engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.1f, 1.0f)));
    return true;
}

void GameScene::updateScoreProgress(float p) {
    if (!m_scoreBar || m_scoreBar->getPercentage() >= 100) return;
    m_scoreBar->stopAllActions();
    const float d = std::max(0.0f, (p - m_scoreBar->getPercentage()) * 0.01f);
    m_scoreBar->runAction(engine::ProgressTo::create(d, p));

    if (p >= 33 && p <= 66) {
        if (!lightStar(0, d - (p - 33) * 0.01f)) return;
        m_stars = 1;
        SoundController::shareSoundController()->effectSound("star_lighten");
    }
    if (p > 66 && p <= 99) {
        if (!lightStar(1, d - (p - 66) * 0.01f)) return;
        m_stars = 2;
        SoundController::shareSoundController()->effectSound("star_lighten");
    }
    if (p >= 100 && lightStar(2, d - (p - 99) * 0.01f)) {
        m_stars = 3;
        SoundController::shareSoundController()->effectSound("star_lighten");
    }
}

void GameScene::updateScoreProgress2() {
    m_lastBonusStep = m_targetTotal / 20;
    m_bonusScoreSum += m_lastBonusStep;
}

// ---- the end-of-level decision ------------------------------------------------------------

bool GameScene::IsGameOver() {
    if (m_gameOver) return true;
    // A level without a target is never won (least of all before its first move).
    const bool allMet = !m_targetList.empty() && std::all_of(m_targetList.begin(), m_targetList.end(),
                                                             [](TargetFruit* icon) { return icon->getIsfinish(); });
    if (allMet) {
        if (m_movesLeft >= 1 && !m_bonusStarted) {
            m_gameOver = false;
            if (!m_targetCompleteShown) {
                targetComplete();
                m_bonusStarted = true;
                scheduleOnce([this](float) { bonusTime(); }, 3.0f, "bonusTime");
                m_bonusPhase = true;
            } else {
                bonusTime();
            }
            return false;
        }
        if (m_movesLeft == 0 && !m_bonusStarted) {
            m_gameOver = true;
            dimForTheWin();
            if (m_gameLayer) m_gameLayer->lastCollectGold();
            return true;
        }
        return m_gameOver;
    }
    if (m_movesLeft == 0) {
        m_gameOver = true;
        gameLose();
        return true;
    }
    return false;
}

// ---- win and loss --------------------------------------------------------------------------

void GameScene::gameWin() {
    const int level = UserData::currentLevel;
    UserData* user = UserData::sharedUserData();
    engine::SettingsStore& store = engine::SettingsStore::shared();

    user->SetLevelUseCount(level);

    char key[48];
    std::snprintf(key, sizeof key, "DEBUG_LV%d_GOLD_CNT", level);
    if (store.getIntegerForKey(key, 0) < user->GetLevelGold()) { store.setIntegerForKey(key, user->GetLevelGold()); }

    if (user->GetLevelStarNum(level) < m_stars) user->SetLevelStarNum(level, m_stars);

    const int unlocked = user->GetUnlockLevel();
    if (level == unlocked && unlocked < kLastLevel) {
        user->SetUnlockLevel(unlocked + 1);
        OpJni::onEvent("max_unlock_level", "max_unlock_level", unlocked + 1);
        store.setBoolForKey(UserData::kUnlockNewLevelKey, true);
    }

    user->setLevelPlayTimes(level, user->getLevelPlayTimes(level) + 1);
    if (user->GetUserLives() < user->GetMaxLives()) user->reduceLives(-1);
    recordTargetFinishCnt();
    showWinLayer(m_stars);
}

void GameScene::gameLose() {
    // Game over is set already, so the dialog's summary shows every target's count.
    showPlayOnLayer();
}
