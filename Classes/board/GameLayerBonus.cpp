// GameLayer: bonus time and the final coin collection.
//
// Read first: once every target is met with moves to spare, the scene runs bonus passes.
// A pass turns up to three of the moves left into cross blasts at cells drawn from the
// normal cells without a marker (lawn cells never), reseeding the generator with the
// shared reseed counter before each draw; from the first pass on, refilled pieces may be
// coins. Each spent move goes to the scene (Move, updateScoreProgress2) and marks bonus
// time as running; 3 s after a pass the mark is cleared, so the scene's next check runs
// another pass or ends the level. The final collection hands every coin still on the
// board to the scene, 0.05 s apart, and tells the scene the level is won 0.2 s per coin
// later.
#include <algorithm>

#include "board/FruitBox.h"
#include "board/FruitSprite.h"
#include "board/GameLayer.h"

namespace {

constexpr float kPassInterval = 3.0f;
constexpr float kCoinInterval = 0.2f;
constexpr int kMovesPerPass = 3;

}  // namespace

void GameLayer::bonusTime() {
    m_goldEnabled = true;
    const int passes = std::min(scene().getMovesLeft(), kMovesPerPass);
    for (int i = 0; i < passes; ++i) {
        (void)lrand48();  // one draw that decides nothing
        m_bonusCells.clear();
        for (FruitBox* box : m_boxes)
            if (box && box->getFruitBoxType() == BOX_SKILL_NONE && box->gettype() == board::kBoxNormal)
                m_bonusCells.push_back(box);
        if (!m_bonusCells.empty()) {
            int& n = reseedCounter();
            ++n;
            srand48(n % 1000);
            FruitBox* chosen = m_bonusCells[lrand48() % static_cast<long>(m_bonusCells.size())];
            triggerSkill(chosen->getRow(), chosen->getCol(), nullptr, 0);
        }
        scene().Move();
        scene().updateScoreProgress2();
        scene().setBonusStarted(true);
    }
    scheduleOnce([this](float dt) { setBonusStarting(dt); }, kPassInterval, "setBonusStarting");
}

void GameLayer::setBonusStarting(float) { scene().setBonusStarted(false); }

void GameLayer::lastCollectGold() {
    int coins = 0;
    for (FruitSprite* piece : m_fruits) {
        if (!piece || piece->getFruitType() != FRUIT_GOLD) continue;
        piece->setDelayIndex(coins++);
        piece->setVisible(false);
        scene().collectGold(piece);
    }
    if (coins == 0) {
        lastCollectGoldFinish(0);
        return;
    }
    scheduleOnce([this](float dt) { lastCollectGoldFinish(dt); }, coins * kCoinInterval, "lastCollectGoldFinish");
}

void GameLayer::lastCollectGoldFinish(float) { scene().gameWin(); }
