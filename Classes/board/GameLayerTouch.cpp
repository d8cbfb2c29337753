// GameLayer: touches, the selection and the swap.
//
// Read first: a tap selects a piece, a tap on an orthogonal neighbour swaps the two, and
// a drag from a piece swaps it with the neighbour the finger enters. A swap that lines up
// three stands and spends a move; one that does not moves out and back and costs nothing,
// though the level's life is taken at the first swap either way. Touches stay off from a
// swap until the per-frame loop finds no piece moving. Every touch that begins restarts
// the hint timer.
#include "board/FruitBox.h"
#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "ui/SoundController.h"

namespace {

bool orthogonalNeighbours(const FruitSprite* a, const FruitSprite* b) {
    const int dr = a->getRow() - b->getRow();
    const int dc = a->getCol() - b->getCol();
    return (dc == 0 && (dr == 1 || dr == -1)) || (dr == 0 && (dc == 1 || dc == -1));
}

}  // namespace

bool GameLayer::onTouchBegan(engine::Touch* touch) {
    // Only the first finger plays.
    if (touch->getId() > 0) return false;
    m_touched = true;
    // Every touch that begins on the board puts the next hint 5 s away, also a tap that
    // swaps or drops the selection below.
    unScheduleTipsTimer();
    scheduleTipsTimer();
    if (m_swapFailed) {
        m_swapFailed = false;
        m_selected = nullptr;
    }
    m_swapTarget = nullptr;
    const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    if (m_touchEnabled && m_selected) {
        FruitSprite* hit = fruitOfPoint(point);
        if (hit == m_selected) {
            m_selected->SkillUnSelect();
            m_selected = nullptr;
            return true;
        }
        if (hit && orthogonalNeighbours(hit, m_selected)) {
            m_swapTarget = hit;
            m_selected->SkillUnSelect();
            swapFruit();
            return true;
        }
        m_selected->SkillUnSelect();
    }
    if (m_touchEnabled) m_selected = fruitOfPoint(point);
    return m_touchEnabled;
}

void GameLayer::onTouchMoved(engine::Touch* touch) {
    if (!m_touchEnabled) return;
    const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    if (!m_selected) {
        m_selected = fruitOfPoint(point);
        if (!m_selected) return;
    }
    const engine::Vec2 p = m_selected->getPosition();
    const engine::Size size = m_selected->getContentSize();
    const float w = size.width;
    const float h = size.height;
    struct Side {
        engine::Rect rect;
        int dRow, dCol;
    };
    const Side sides[4] = {
        {engine::Rect(p.x - w / 2, p.y + h / 2, w, h), 0, 1},       // above
        {engine::Rect(p.x - w / 2, p.y - 3 * h / 2, w, h), 0, -1},  // below
        {engine::Rect(p.x - 3 * w / 2, p.y - h / 2, w, h), -1, 0},  // left
        {engine::Rect(p.x + w / 2, p.y - h / 2, w, h), 1, 0},       // right
    };
    for (const Side& side : sides) {
        if (!side.rect.containsPoint(point)) continue;
        const int row = m_selected->getRow() + side.dRow;
        const int col = m_selected->getCol() + side.dCol;
        if (board::inside(row, col)) m_swapTarget = fruitAt(row, col);
        swapFruit();
        return;
    }
}

void GameLayer::onTouchEnded(engine::Touch* touch) {
    if (m_selected && !m_swapTarget) {
        m_selected->SkillSelect();
        SoundController::shareSoundController()->effectSound("select");
    }
}

FruitSprite* GameLayer::fruitOfPoint(const engine::Vec2& point) {
    for (FruitSprite* piece : m_fruits) {
        if (!piece) continue;
        const engine::Vec2 p = piece->getPosition();
        const engine::Size size = piece->getContentSize();
        const engine::Rect rect(p.x - size.width / 2, p.y - size.height / 2, size.width, size.height);
        if (rect.containsPoint(point)) return piece;
    }
    return nullptr;
}

bool GameLayer::canMove(int row, int col) {
    FruitSprite* piece = fruitAt(row, col);
    return piece && piece->isCanMove();
}

void GameLayer::swapFruit() {
    m_checkMoving = true;
    m_touchEnabled = false;
    if (!m_selected || !m_swapTarget) return;
    FruitSprite* a = m_selected;
    FruitSprite* b = m_swapTarget;
    const int rowA = a->getRow(), colA = a->getCol();
    const int rowB = b->getRow(), colB = b->getCol();
    if (!canMove(rowA, colA) || !canMove(rowB, colB)) return;
    if (a->getActionByTag(board::kTagBusy) || b->getActionByTag(board::kTagBusy)) return;
    if (anyRunning(board::kTagMove)) return;

    // The level's life goes at its first swap, whether the swap stands or not.
    if (!m_lifeSpent) {
        UserData::sharedUserData()->reduceLives(1);
        m_lifeSpent = true;
    }

    putFruit(rowB, colB, a);
    putFruit(rowA, colA, b);
    const engine::Vec2 posA = positionOfItem(rowA, colA);
    const engine::Vec2 posB = positionOfItem(rowB, colB);

    bool stands = false;
    for (FruitSprite* piece : {a, b}) {
        getColChain(piece, m_tmp);
        getRowChain(piece, m_tmp2);
        if (m_tmp.size() >= 3 || m_tmp2.size() >= 3) stands = true;
    }
    if (stands) {
        runTagged(a, engine::MoveTo::create(0.2f, posB), board::kTagMove);
        runTagged(b, engine::MoveTo::create(0.2f, posA), board::kTagMove);
        scene().Move();
        m_swapMatched = true;
        return;
    }

    putFruit(rowA, colA, a);
    putFruit(rowB, colB, b);
    runTagged(a, engine::Sequence::create(engine::MoveTo::create(0.2f, posB), engine::MoveTo::create(0.2f, posA)),
              board::kTagMove);
    runTagged(b, engine::Sequence::create(engine::MoveTo::create(0.2f, posA), engine::MoveTo::create(0.2f, posB)),
              board::kTagMove);
    SoundController::shareSoundController()->effectSound("swap_fail");
    m_swapFailed = true;
}
