// GameLayerStalemate: the board's search for a move, the reshuffle when none is left,
// and the hint that pulses a possible move while the player hesitates.
//
// Read first: CheckGameStalemate copies the pieces into a MoveGrid (board/MoveSearch.h)
// and asks for the first move. CheckStalemate runs at rest: with no move it shrinks the
// movable pieces, and StalemateMove deals them out again until a move exists. The deal
// is tried a fixed number of times; after that a few plain fruits change colour so that
// a move is certain, and a board where even that is impossible is left as it stands
// (logged) until something on it changes.
#include <array>
#include <utility>

#include "board/FruitBox.h"
#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "board/MoveSearch.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "ui/SoundController.h"

using namespace engine;

namespace {

const char* const kTipsTimer = "tipsTimer";

// Deals tried before the reshuffle stops dealing and recolours instead.
constexpr int kMaxReshuffleDeals = 30;

}  // namespace

bool GameLayer::CheckGameStalemate() {
    // Asked every frame at rest, mostly about the board of the frame before: the answer
    // for the last grid is kept (the search is a function of the grid alone).
    static MoveGrid last;
    static bool lastHasMove = false, known = false;
    MoveGrid grid;
    fillMoveGrid(grid);
    if (known && grid.key == last.key && grid.movable == last.movable) return lastHasMove;
    last = grid;
    lastHasMove = findFirstMove(grid);
    known = true;
    return lastHasMove;
}

void GameLayer::fillMoveGrid(MoveGrid& grid) const {
    for (int i = 0; i < 64; ++i) {
        FruitSprite* piece = m_fruits[i];
        if (!piece) {
            grid.key[i] = MoveGrid::kEmpty;
            grid.movable[i] = false;
            continue;
        }
        grid.key[i] = piece->getImgIndex();
        grid.movable[i] = piece->isCanMove();
    }
}

void GameLayer::CheckStalemate() {
    if (m_reshuffling) return;
    // No node runs a move or a drop: no piece does either.
    if (ActionManager::slotsWithTag(board::kTagMove) > 0 || ActionManager::slotsWithTag(board::kTagDrop) > 0) {
        for (int i = 0; i < 64; ++i) {
            FruitSprite* piece = m_fruits[i];
            if (piece && (runsTag(piece, board::kTagMove) || runsTag(piece, board::kTagDrop))) return;
        }
    }
    if (CheckGameStalemate()) return;
    if (!scene().isCheckStalemate()) return;
    // A board the reshuffle already gave up on stays as it is until something changes.
    if (m_stalemateGaveUp && boardSignature() == m_stalemateGaveUpSignature) return;

    m_reshuffling = true;
    m_reshufflePool.clear();
    for (int i = 0; i < 64; ++i) {
        FruitSprite* piece = m_fruits[i];
        if (!piece || !piece->isCanMove()) continue;
        m_reshufflePool.push_back(piece);
        auto* shrink = Sequence::create(DelayTime::create(0.5f),
                                        Spawn::create(ScaleTo::create(0.5f, 0.0f), RotateTo::create(0.5f, 720.0f)));
        shrink->setTag(board::kTagMove);
        piece->runAction(shrink);
    }
    scheduleOnce([this](float) { StalemateMove(); }, 1.0f, "StalemateMove");
}

// Deals the pool out over the cells whose piece is movable, in matrix order.
void GameLayer::dealReshufflePool() {
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            FruitSprite* current = m_fruits[board::cellIndex(row, col)];
            if (!current || !current->isCanMove() || m_reshufflePool.empty()) continue;
            const int size = static_cast<int>(m_reshufflePool.size());
            int k = static_cast<int>(board::boardDrawUnit() * static_cast<float>(size));
            if (k >= size) k = 0;
            FruitSprite* piece = m_reshufflePool[k];
            m_reshufflePool.erase(m_reshufflePool.begin() + k);
            m_fruits[board::cellIndex(row, col)] = piece;
            piece->setRow(row);
            piece->setCol(col);
            piece->setPosition(positionOfItem(row, col));
        }
    }
}

void GameLayer::collectMovablePieces() {
    m_reshufflePool.clear();
    for (int i = 0; i < 64; ++i) {
        FruitSprite* piece = m_fruits[i];
        if (piece && piece->isCanMove()) m_reshufflePool.push_back(piece);
    }
}

// The last resort once dealing has failed kMaxReshuffleDeals times: a few plain fruits
// take new colours so that one swap makes a line. False when no such recolouring exists.
bool GameLayer::forceMoveByRecolouring() {
    MoveGrid grid;
    fillMoveGrid(grid);
    std::array<bool, MoveGrid::kCells> paintable{};
    for (int i = 0; i < 64; ++i) {
        FruitSprite* piece = m_fruits[i];
        paintable[i] = piece && piece->getFruitType() == 0 && piece->getImgIndex() < 7;
    }
    // New colours come from those the level spawns, so no stranger turns up.
    std::vector<int> palette;
    for (int c = 0; c < 7; ++c)
        if (m_levelParams.fruitWeights[c] > 0) palette.push_back(c);
    if (palette.size() < 2) palette = {0, 1, 2, 3, 4};
    std::vector<std::pair<int, int>> plan;
    if (!planForcedMove(grid, paintable, palette, &plan)) return false;
    for (auto [cell, colour] : plan) {
        m_fruits[cell]->setImgIndex(colour);
        m_fruits[cell]->showKindFrame();
    }
    log("reshuffle: no move after %d deals, recoloured %d fruit(s) to make one", kMaxReshuffleDeals,
        static_cast<int>(plan.size()));
    return true;
}

void GameLayer::StalemateMove() {
    for (int deal = 1;; ++deal) {
        dealReshufflePool();
        if (CheckGameStalemate()) break;
        if (deal >= kMaxReshuffleDeals) {
            if (!forceMoveByRecolouring()) {
                log("reshuffle: no move can be made on this board, leaving it as it is");
                m_stalemateGaveUp = true;
                m_stalemateGaveUpSignature = boardSignature();
            }
            break;
        }
        collectMovablePieces();
    }
    m_reshufflePool.clear();
    for (int i = 0; i < 64; ++i) {
        FruitSprite* piece = m_fruits[i];
        if (!piece || !piece->isCanMove()) continue;
        auto* grow = Spawn::create(ScaleTo::create(0.5f, piece->getFruitScale()), RotateTo::create(0.5f, 720.0f));
        grow->setTag(board::kTagMove);
        piece->runAction(grow);
    }
    m_reshuffling = false;
    for (int i = 0; i < 64; ++i) {
        if (FruitSprite* piece = m_fruits[i]) applyLawnRules(piece);
    }
}

// Keys and kinds of every cell: tells whether the board changed since the reshuffle gave up.
uint64_t GameLayer::boardSignature() const {
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < 64; ++i) {
        FruitSprite* piece = m_fruits[i];
        const uint64_t v =
            piece ? (static_cast<uint64_t>(piece->getImgIndex()) << 20) ^ static_cast<uint64_t>(piece->getFruitType())
                  : 0xffffull;
        h = (h ^ v) * 1099511628211ull;
    }
    return h;
}

void GameLayer::scheduleTipsTimer() {
    schedule([this](float dt) { tipsTimer(dt); }, kTipsTimer, 5.0f);
}

void GameLayer::unScheduleTipsTimer() { unschedule(kTipsTimer); }

void GameLayer::tipsTimer(float) {
    if (m_touchEnabled) autoTips();
}

void GameLayer::autoTips() {
    MoveGrid grid;
    fillMoveGrid(grid);
    MoveHint hint;
    if (!findFirstMove(grid, &hint)) return;
    FruitList pieces;
    for (int cell : hint.cells) pieces.push_back(m_fruits[cell]);
    playTipsAnim(pieces);
}

void GameLayer::playTipsAnim(const FruitList& pieces) {
    SoundController::shareSoundController()->effectSound("auto_tips");
    for (FruitSprite* piece : pieces) {
        if (!piece) continue;
        const float s = piece->getFruitScale();
        piece->runAction(Sequence::create(ScaleTo::create(0.2f, 1.3f * s), ScaleTo::create(0.2f, s)));
    }
}
