// GameLayer: the per-frame loop, drops inside columns, new pieces from the top, diagonal
// slides, filling below obstacles and landing.
//
// Read first: a column is the cells of one row value; down is a smaller col. Plants,
// sunflowers and frosted pieces are fixed; everything else falls. Holes (kind 0) block,
// gaps (kind 2) are passed but never rested in. Every fall or slide lasts dy / 650 s. A
// piece is moved in the matrix at once and only then animated, so a piece still dropping
// (tag 101) already counts in its new cell. The loop runs its stages in a fixed order and
// stops at the first one that leaves pieces moving; at rest it does a few quick passes
// over the 64 cells and allocates nothing. What keeps the board busy comes from counts
// first (the action slots by tag, the pieces flagged moving): only what they say may be
// there is looked for on the pieces, once a frame, and again after the refill only when
// the refill moved a piece. The same goes for the refill's own looks: no egg, no sick
// piece, no empty cell under a blocker means the loop that would find one is not run.
#include <array>
#include <cmath>

#include "board/FruitBox.h"
#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/GameConstants.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "ui/SoundController.h"

namespace {

// A landed piece looks again this often whether the board is full.
constexpr float kRepairInterval = 0.05f;
// Landing callbacks run this long after a piece arrives.
constexpr float kLandingDelay = 0.001f;

bool isResting(int kind) { return kind == board::kCellNormal || kind == board::kCellLawn; }

// Left-first or right-first, with even odds.
bool rightFirst() { return board::boardDrawBelow(1000) >= 500; }

}  // namespace

// ---- the per-frame loop ---------------------------------------------------------------------

void GameLayer::update(float dt) {
    // The scene's opening banner gets the first frames to itself.
    if (m_idleFrames < board::kIdleFrames) {
        ++m_idleFrames;
        return;
    }
    Busy busy = busyState();
    if (m_checkMoving) m_checkMoving = busy.move;
    m_touchEnabled = !m_checkMoving;
    if (boosterCarDriving()) return;
    if (m_reshuffling) {
        m_touchEnabled = false;
        return;
    }
    if (!busy.moiving && !busy.scripted) {
        // The refill moves and places pieces only through runTagged: when it started
        // nothing, the board is as busy as it was, and the pieces need no second look.
        const uint64_t runs = taggedRuns();
        fillVacancies();
        if (taggedRuns() != runs) busy = busyState();
    }
    if (busy.scripted || busy.move || busy.moiving) return;
    checkAndRemoveChain();
    if (!hasNeedMove()) {
        if (!m_quietScan) checkGameOver();
        else if (!anyRunning(board::kTagMove)) gameOverWithRuns(0);
    }
    if (anyRunning(board::kTagBusy)) return;
    CheckStalemate();
}

GameLayer::Busy GameLayer::busyState() const {
    // What no node runs and no piece is flagged with needs no look; the rest is looked
    // for until found.
    bool findMove = engine::ActionManager::slotsWithTag(board::kTagMove) > 0;
    bool findScripted = engine::ActionManager::slotsWithTag(board::kTagBusy) > 0;
    bool findMoving = FruitSprite::flaggedMoving() > 0;
    Busy busy;
    for (FruitSprite* piece : m_fruits) {
        if (!findMove && !findScripted && !findMoving) break;
        if (!piece) continue;
        if (findMoving && piece->getisMoiving()) busy.moiving = true, findMoving = false;
        if (findMove && piece->runsActionWithTag(board::kTagMove)) busy.move = true, findMove = false;
        if (findScripted && piece->runsActionWithTag(board::kTagBusy)) busy.scripted = true, findScripted = false;
    }
    return busy;
}

bool GameLayer::anyRunning(int tag) const {
    if (engine::ActionManager::slotsWithTag(tag) == 0) return false;
    for (FruitSprite* piece : m_fruits)
        if (piece && runsTag(piece, tag)) return true;
    return false;
}

bool GameLayer::hasEmptyRestingCell() const {
    for (int i = 0; i < board::kCells; ++i)
        if (!m_fruits[i] && isResting(m_kinds[i])) return true;
    return false;
}

bool GameLayer::anyIsMoiving() const {
    if (FruitSprite::flaggedMoving() == 0) return false;
    for (FruitSprite* piece : m_fruits)
        if (piece && piece->getisMoiving()) return true;
    return false;
}

bool GameLayer::hasNeedMove() {
    for (FruitSprite* piece : m_fruits)
        if (piece && piece->getIsNeedRemove()) return true;
    return false;
}

bool GameLayer::isMove(FruitSprite* piece) {
    return piece && (runsTag(piece, board::kTagMove) || runsTag(piece, board::kTagDrop));
}

bool GameLayer::boosterCarDriving() {
    if (!m_boosterCar) return false;
    if (m_boosterCar->getTag() == kCarTag && m_boosterCar->getActionByTag(kCarDriveTag)) return true;
    m_boosterCar = nullptr;  // its drive is over
    return false;
}

// ---- can a cell still be fed ------------------------------------------------------------------

bool GameLayer::isMoveDown(int row, int col) {
    if (cellKind(row, col) == board::kCellHole) return false;
    FruitSprite* here = fruitAt(row, col);
    if (here && here->isFixed()) return false;
    for (int k = col; k < board::kHeight; ++k) {
        FruitSprite* piece = fruitAt(row, k);
        if (piece) {
            if (!piece->isFixed()) return true;
            // A fixed piece blocks; a falling neighbour at its height can still slide in.
            FruitSprite* left = fruitAt(row - 1, k);
            FruitSprite* right = fruitAt(row + 1, k);
            return (left && !left->isFixed()) || (right && !right->isFixed());
        }
        if (cellKind(row, k) == board::kCellHole) {
            FruitSprite* left = fruitAt(row - 1, k);
            FruitSprite* right = fruitAt(row + 1, k);
            return (left && left->isCanMove()) || (right && right->isCanMove());
        }
    }
    return true;  // the top edge feeds new pieces
}

bool GameLayer::isMoveDown2(int row, int col) {
    if (cellKind(row, col) == board::kCellHole) return false;
    FruitSprite* piece = fruitAt(row, col);
    return !piece || (!piece->isFixed() && !runsTag(piece, board::kTagMove));
}

bool GameLayer::isMoveOn() {
    if (!hasEmptyRestingCell()) return false;
    for (int row = 0; row < board::kWidth; ++row) {
        for (int col = 0; col < board::kHeight; ++col) {
            if (!isResting(cellKind(row, col)) || fruitAt(row, col)) continue;
            if (isMoveDown(row, col)) return true;
            if (row > 0 && row < board::kWidth - 1 && col < board::kHeight - 1 && isMoveDown(row, col + 1)) return true;
        }
    }
    return false;
}

// ---- refill -----------------------------------------------------------------------------------

void GameLayer::fillVacancies() {
    // A line of eggs goes first: the scan takes it before anything falls.
    if (FruitSprite::eggCount() > 0) {
        for (FruitSprite* piece : m_fruits) {
            if (!piece || piece->getFruitType() != FRUIT_BUTTERFLY) continue;
            if (longestChain(piece) >= 3) return;
        }
    }
    m_checkMoving = true;
    // With every resting cell taken nothing can drop and no new piece has a cell to land in.
    if (hasEmptyRestingCell()) fillVacanciesExisting();
    for (int row = 0; row < board::kWidth; ++row) fillVacanciesByRow(row);
    if (FruitSprite::sickCount() > 0 && !isMoveOn() && !anyRunning(board::kTagMove)) {
        for (FruitSprite* piece : m_fruits) {
            if (piece && piece->getisSick() && cellKind(piece->getRow(), piece->getCol()) == board::kCellLawn)
                piece->cureFruit();
        }
    }
    checkNearby();
}

void GameLayer::dropInColumn(FruitSprite* piece, int row, int toCol) {
    slot(row, piece->getCol()) = nullptr;
    putFruit(row, toCol, piece);
    const engine::Vec2 to = positionOfItem(row, toCol);
    const float dy = std::abs(piece->getPositionY() - to.y);
    runTagged(piece,
              engine::Sequence::create(engine::MoveTo::create(fallTime(dy), to),
                                       engine::DelayTime::create(kLandingDelay),
                                       engine::CallFuncN::create([this](engine::Node* n) { moveEnd(n); })),
              board::kTagDrop);
}

void GameLayer::fillVacanciesExistingByRow(int row) {
    // A piece drops only into an empty resting cell at or above `start` (gaps count only
    // after one): past the highest such cell no start can drop anything. A drop moves the
    // column, so the highest is found again after each.
    auto highestEmptyResting = [this, row] {
        for (int k = board::kHeight - 1; k >= 0; --k)
            if (!fruitAt(row, k) && isResting(cellKind(row, k))) return k;
        return -1;
    };
    int highest = highestEmptyResting();
    for (int start = 0; start <= highest; ++start) {
        int gaps = 0;
        for (int k = start; k < board::kHeight; ++k) {
            FruitSprite* piece = fruitAt(row, k);
            if (piece && isMove(piece)) break;
            if (!isMoveDown(row, k)) gaps = 0;
            const int kind = cellKind(row, k);
            if (kind == board::kCellGap && gaps > 0) ++gaps;
            if (kind == board::kCellHole) break;
            if (!piece && isResting(kind)) ++gaps;
            if (piece && gaps > 0) {
                dropInColumn(piece, row, k - gaps);
                highest = highestEmptyResting();
                break;
            }
        }
    }
}

void GameLayer::fillVacanciesExisting() {
    for (int row = 0; row < board::kWidth; ++row) fillVacanciesExistingByRow(row);
    for (int row = 0; row < board::kWidth; ++row) {
        int dropped = 0;
        const bool gapTop = cellKind(row, board::kHeight - 1) == board::kCellGap;
        for (int j = 0; j < board::kHeight; ++j) {
            int landing = -1;
            bool reachedTop = true;
            for (int k = j; k < board::kHeight; ++k) {
                FruitSprite* piece = fruitAt(row, k);
                if (piece && isMove(piece)) continue;
                if (!isMoveDown(row, k) || piece || (cellKind(row, k) == board::kCellGap && landing < 0)) {
                    reachedTop = false;
                    break;
                }
                if (landing < 0) {
                    landing = k;
                    ++dropped;
                }
            }
            if (!reachedTop || landing < 0) continue;
            int startCol;
            if (gapTop) {
                // New pieces come out of the gap, and only while nothing normal waits below.
                bool emptyBelow = false;
                for (int k = 0; k < landing; ++k)
                    if (cellKind(row, k) == board::kCellNormal && !fruitAt(row, k)) emptyBelow = true;
                if (emptyBelow) continue;
                startCol = 6 + dropped;
            } else {
                bool clear = true;
                for (int k = landing; k < board::kHeight && clear; ++k)
                    clear = !fruitAt(row, k) && isMoveDown(row, k) && cellKind(row, k) != board::kCellGap;
                if (!clear) continue;
                startCol = 7 + dropped;
            }
            createAndDropFruitByPoint(row, startCol, row, landing);
        }
    }
}

void GameLayer::createAndDropFruitByPoint(int startRow, int startCol, int row, int col) {
    FruitSprite* piece = FruitSprite::create(row, col, this);
    slot(row, col) = piece;
    const engine::Vec2 from = positionOfItem(startRow, startCol);
    const engine::Vec2 to = positionOfItem(row, col);
    piece->setPosition(from);
    addChild(piece, 200);
    runTagged(piece,
              engine::Sequence::create(engine::MoveTo::create(fallTime(std::abs(from.y - to.y)), to),
                                       engine::DelayTime::create(kLandingDelay),
                                       engine::CallFuncN::create([this](engine::Node* n) { moveEnd(n); })),
              board::kTagMove);
}

// ---- diagonal slides ----------------------------------------------------------------------------

void GameLayer::fillVacanciesByRow(int row) {
    // A slide here only fills cells of this column (its piece comes from the next one, and
    // the column it left closes up there), so a cell taken at the start stays taken: only
    // the cells empty at the start are looked at, in order.
    const FruitSprite* const* column = &m_fruits[board::cellIndex(row, 0)];
    unsigned empty = 0;
    for (int h = 0; h < board::kHeight; ++h) empty |= static_cast<unsigned>(column[h] == nullptr) << h;
    for (; empty; empty &= empty - 1) {
        const int h = __builtin_ctz(empty);
        if (fruitAt(row, h) || !isMoveDown(row, h)) continue;
        if (rightFirst()) {
            moveDownR(row, h);
            moveDownL(row, h);
        } else {
            moveDownL(row, h);
            moveDownR(row, h);
        }
    }
}

void GameLayer::slideInto(FruitSprite* piece, int row, int col, bool landing) {
    const int fromRow = piece->getRow();
    slot(fromRow, piece->getCol()) = nullptr;
    putFruit(row, col, piece);
    const engine::Vec2 to = positionOfItem(row, col);
    const float dy = std::abs(piece->getPositionY() - to.y);
    auto after = landing ? engine::CallFuncN::create([this](engine::Node* n) { moveEndFillVacancies(n); })
                         : engine::CallFuncN::create([this, row](engine::Node*) { fillVacanciesExistingByRow(row); });
    runTagged(piece,
              engine::Sequence::create(engine::MoveTo::create(fallTime(dy), to),
                                       engine::DelayTime::create(kLandingDelay), after),
              board::kTagMove);
    // The column the piece left closes up behind it at once.
    fillVacanciesExistingByRow(fromRow);
}

bool GameLayer::aboveFeedsStraightDown(int row, int col) {
    // Pieces never rest in a gap, so a gap above only passes on what the first cell over
    // it can get. Asking the gap itself would count a piece that can only slide in beside
    // a fixed piece further up, and the cell under the gap would wait for it for ever.
    int k = col + 1;
    while (k < board::kHeight && cellKind(row, k) == board::kCellGap) ++k;
    if (k == col + 1) return isMoveDown(row, k);
    return k >= board::kHeight || isMoveDown(row, k);
}

void GameLayer::moveDownR(int row, int col) { slideDiagonally(row, col, row + 1, false); }
void GameLayer::moveDownL(int row, int col) { slideDiagonally(row, col, row - 1, false); }
void GameLayer::moveDownR2(int row, int col) { slideDiagonally(row, col, row + 1, true); }
void GameLayer::moveDownL2(int row, int col) { slideDiagonally(row, col, row - 1, true); }

// A piece one column over and one cell up slides into (row, col). In the normal pass it lands
// with a squash and only a gap refuses it; below obstacles only resting cells take it.
void GameLayer::slideDiagonally(int row, int col, int fromRow, bool belowObstacle) {
    const int fromCol = col + 1;
    if (fruitAt(row, col) || !board::inside(fromRow, fromCol)) return;
    if (aboveFeedsStraightDown(row, col) || !isMoveDown(fromRow, fromCol)) return;
    const int kind = cellKind(row, col);
    if (belowObstacle ? !isResting(kind) : kind == board::kCellGap) return;
    FruitSprite* source = fruitAt(fromRow, fromCol);
    if (!source || isMove(source)) return;
    slideInto(source, row, col, !belowObstacle);
}

// ---- filling below obstacles ---------------------------------------------------------------------

void GameLayer::checkNearby() {
    auto noFallingNeighbour = [this](int row, int k) {
        FruitSprite* left = fruitAt(row - 1, k);
        FruitSprite* right = fruitAt(row + 1, k);
        return !(left && !left->isFixed()) && !(right && !right->isFixed());
    };
    auto fixedBlocker = [&](int row, int k) {
        FruitSprite* piece = fruitAt(row, k);
        return piece && piece->isFixed() && noFallingNeighbour(row, k);
    };
    auto holeBlocker = [&](int row, int k) {
        return cellKind(row, k) == board::kCellHole && noFallingNeighbour(row, k);
    };
    for (int row = 0; row < board::kWidth; ++row) {
        // fillVacanciesByNearby does nothing for a blocker whose cell below holds a piece,
        // so only the cells over an empty one are asked (the bits of `overEmpty`, read as
        // the column is reached: the columns before may have moved pieces); a column
        // without such a blocker is passed over (the usual board at rest).
        const FruitSprite* const* column = &m_fruits[board::cellIndex(row, 0)];
        unsigned overEmpty = 0;
        for (int k = 1; k < board::kHeight; ++k) overEmpty |= static_cast<unsigned>(column[k - 1] == nullptr) << k;
        bool work = false;
        for (unsigned cells = overEmpty; cells && !work; cells &= cells - 1) {
            const int k = __builtin_ctz(cells);
            work = fixedBlocker(row, k) || holeBlocker(row, k);
        }
        if (!work) continue;
        // The column's blockers, read again only after a fill moved a piece (every move
        // goes through runTagged): the same answers the lambdas would give at each call.
        std::array<bool, board::kHeight> fixedAt{}, holeAt{};
        auto readBlockers = [&] {
            for (int k = 1; k < board::kHeight; ++k) {
                fixedAt[k] = fixedBlocker(row, k);
                holeAt[k] = holeBlocker(row, k);
            }
        };
        readBlockers();
        uint64_t runs = taggedRuns();
        auto fill = [&](int k) {
            fillVacanciesByNearby(row, k);
            if (taggedRuns() == runs) return;
            runs = taggedRuns();
            readBlockers();
        };
        for (int j = 0; j < board::kHeight; ++j) {
            for (int k = j + 1; k < board::kHeight; ++k)
                if (fixedAt[k]) fill(k);
            if (cellKind(row, j) != board::kCellNormal) continue;
            for (int k = j + 1; k < board::kHeight; ++k)
                if (holeAt[k]) fill(k);
        }
    }
}

void GameLayer::fillVacanciesByNearby(int row, int col) {
    const int below = col - 1;
    if (below < 0 || fruitAt(row, below)) return;
    int i = below;
    for (; i >= 0; --i) {
        FruitSprite* left = fruitAt(row - 1, i + 1);
        FruitSprite* right = fruitAt(row + 1, i + 1);
        if ((left && isMoveDown2(row - 1, i + 1)) || (right && isMoveDown2(row + 1, i + 1))) break;
    }
    if (i < 0) i = 0;
    if (i == board::kHeight - 1) return;
    if (rightFirst()) {
        moveDownR2(row, i);
        moveDownL2(row, i);
    } else {
        moveDownL2(row, i);
        moveDownR2(row, i);
    }
}

// ---- landing ----------------------------------------------------------------------------------------

void GameLayer::moveEnd(engine::Node* node) {
    auto* piece = static_cast<FruitSprite*>(node);
    piece->moveEnd();
    SoundController::shareSoundController()->effectSound("drop");
    piece->runAction(
        engine::Sequence::create(engine::DelayTime::create(kRepairInterval),
                                 engine::CallFuncN::create([this](engine::Node* n) { moveEndRepair(n); })));
}

void GameLayer::moveEndRepair(engine::Node* node) {
    if (isMoveOn()) {
        node->runAction(
            engine::Sequence::create(engine::DelayTime::create(kRepairInterval),
                                     engine::CallFuncN::create([this](engine::Node* n) { moveEndRepair(n); })));
        return;
    }
    applyLawnRules(static_cast<FruitSprite*>(node));
}

void GameLayer::moveEndFillVacancies(engine::Node* node) {
    auto* piece = static_cast<FruitSprite*>(node);
    fillVacanciesExistingByRow(piece->getRow());
    moveEnd(piece);
}

void GameLayer::applyLawnRules(FruitSprite* piece) {
    if (!piece || cellKind(piece->getRow(), piece->getCol()) != board::kCellLawn) return;
    if (piece->getisSick()) piece->cureFruit();
    if (isTarget(piece)) {
        piece->setNum(1);
        piece->addNum();
        piece->setRecordNum(piece->getNum());
    }
}
