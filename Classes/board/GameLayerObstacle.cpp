// GameLayerObstacle: what a removal does to the obstacles and counters around it.
//
// Read first: plants and sunflowers grow when a fruit next to them is matched and
// leave at level 3; eggs in a matched chain leave, except the keeper, which grows a
// stage (and leaves 0.5 s after reaching stage 3); target fruits next to a removal
// raise their counters, and GameMove banks those counters when the next move starts.
// The piece's own look for each change lives in FruitSpriteObstacle.cpp.
#include "board/FruitBox.h"
#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

bool isGrower(const FruitSprite* piece) {
    return piece && (piece->getFruitType() == FRUIT_PLANT || piece->getFruitType() == FRUIT_SUNFLOWER);
}

}  // namespace

void GameLayer::changeFruitType(FruitSprite* piece, bool withNeighbours) {
    if (!piece) return;
    if (withNeighbours) {
        // A removed fruit hits the plants and sunflowers left, right, below and above it.
        static const int kAround[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        const int row = piece->getRow(), col = piece->getCol();
        for (const auto& d : kAround) {
            FruitSprite* next = fruitAt(row + d[0], col + d[1]);
            if (isGrower(next)) hitGrower(next, true);
        }
        return;
    }
    switch (piece->getFruitType()) {
    case FRUIT_PLANT:
    case FRUIT_SUNFLOWER: hitGrower(piece, false); break;
    case FRUIT_BUTTERFLY:
    case FRUIT_FROST_BUTTERFLY: hitEgg(piece); break;
    case FRUIT_GOLD: explodeFruit(piece, false); break;
    case FRUIT_FROST:
        // A frosted fruit that was marked (by a booster) thaws and stays: unmarked, so the
        // next pass does not take the fruit it has become.
        piece->setIsNeedRemove(false);
        piece->setIsRemove(false);
        piece->setisSick(false);
        piece->changeFruitType(FRUIT_NORMAL);
        piece->setIgnoreCheck(true);
        break;
    default: break;
    }
}

void GameLayer::hitGrower(FruitSprite* piece, bool fromNeighbour) {
    if (piece->getLevel() >= 3) {
        explodeFruit(piece, fromNeighbour);
        return;
    }
    piece->changeFruitType(piece->getFruitType());
}

void GameLayer::hitEgg(FruitSprite* piece) {
    if (!piece->getisCreateSkill()) {
        explodeFruit(piece, false);
        return;
    }
    const bool frosted = piece->getFruitType() == FRUIT_FROST_BUTTERFLY;
    if (frosted || piece->getLevel() == 1) {
        piece->changeFruitType(FRUIT_BUTTERFLY);
    } else if (piece->getLevel() == 2) {
        if (isMove(piece)) return;  // still moving: the next pass takes it
        piece->changeFruitType(FRUIT_BUTTERFLY);
        piece->runAction(
            Sequence::create(DelayTime::create(0.5f), CallFuncN::create([this](Node* n) { explodeButterfly(n); })));
    } else {
        explodeFruit(piece, true);
        return;
    }
    // The keeper stays on the board, unmarked, and is an ordinary egg again.
    piece->setIsNeedRemove(false);
    piece->setIsRemove(false);
    piece->setisCreateSkill(false);
}

void GameLayer::explodeButterfly(Node* node) {
    auto* egg = static_cast<FruitSprite*>(node);
    egg->setIsRemove(true);
    egg->setIsNeedRemove(true);
    explodeFruit(egg, true);
}

void GameLayer::AddNum(FruitSprite* piece) {
    if (!piece) return;
    static const int kAround[4][2] = {{0, -1}, {0, 1}, {1, 0}, {-1, 0}};  // below, above, right, left
    const int row = piece->getRow(), col = piece->getCol();
    for (const auto& d : kAround) {
        FruitSprite* next = fruitAt(row + d[0], col + d[1]);
        if (!next || next->getIgnoreCheck() || !isTarget(next)) continue;
        next->addNum();
        next->setisAddNum(true);
    }
}

void GameLayer::GameMove() {
    if (!m_touched) return;
    m_touched = false;
    FruitList vertical, horizontal;
    for (FruitSprite* piece : m_fruits) {
        if (!piece) continue;
        FruitBox* box = boxAt(piece->getRow(), piece->getCol());
        const bool lawn = box && box->gettype() == board::kBoxLawn;
        if (lawn && isTarget(piece)) {
            piece->setRecordNum(piece->getNum());
            getColChain(piece, vertical);
            getRowChain(piece, horizontal);
            if (vertical.size() < 3 && horizontal.size() < 3) {
                piece->setNum(2);
                piece->showNum();
            }
        } else if (piece->getisAddNum()) {
            piece->setRecordNum(piece->getNum());
            piece->setNum(2);
            piece->showNum();
        } else if (piece->getIsNeedRemove()) {
            piece->setRecordNum(piece->getNum());
        } else {
            piece->setRecordNum(piece->getNum());
            piece->deleteNum();
        }
    }
}
