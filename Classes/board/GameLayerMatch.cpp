// GameLayer: chain finders, the match scan, the removal pass and the target reports.
//
// Read first: the scan visits the cells in matrix order (col 0..7 of row 0 first) and
// takes, for each unmarked piece, the longer of its two chains (the horizontal one on a
// tie). Each member of that chain is then tried as the arm of an L or T; the largest
// shape found wins, and its crossing piece is the keeper. Marked pieces leave through the
// removal pass: a swell and shrink under tag 100, then removeThis clears the cell.
// Chains are kept in member lists that are reused, so a scan allocates nothing once the
// lists have grown.
#include <algorithm>

#include "board/FruitBox.h"
#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "engine/actions/Actions.h"
#include "ui/SoundController.h"

namespace {

// Plants, sunflowers and coins never take part in a chain.
bool neverMatches(const FruitSprite* piece) {
    const FruitType t = piece->getFruitType();
    return t == FRUIT_PLANT || t == FRUIT_SUNFLOWER || t == FRUIT_GOLD;
}

bool anySick(const FruitList& chain) {
    for (FruitSprite* p : chain)
        if (p->getisSick()) return true;
    return false;
}

// The target kind a piece reports: 100..106 for fruit colours, 107 eggs, 108 plants,
// 109 sunflowers. With grownOnly, eggs, plants and sunflowers count only at level 3.
int targetKindOf(const FruitSprite* piece, bool grownOnly) {
    // Zero means no target kind, and both callers then count nothing. A plain fruit with image
    // index 3 reports 103; frosted fruits, frosted eggs and coins fall to the default.
    switch (piece->getFruitType()) {
    case FRUIT_NORMAL: {
        const int c = piece->getImgIndex();
        return (c >= 0 && c <= 6) ? 100 + c : 0;
    }
    case FRUIT_BUTTERFLY: return (!grownOnly || piece->getLevel() == 3) ? 107 : 0;
    case FRUIT_PLANT: return (!grownOnly || piece->getLevel() == 3) ? 108 : 0;
    case FRUIT_SUNFLOWER: return (!grownOnly || piece->getLevel() == 3) ? 109 : 0;
    default: return 0;
    }
}

}  // namespace

// The row is held and col varies, so this is the vertical chain. The piece itself comes first,
// then its matches downwards, then upwards: from col 4 with matches at 2, 3 and 5 the list holds
// cols 4, 3, 2, 5. getColAndRowChain relies on the piece being at the front.
void GameLayer::getColChain(FruitSprite* piece, FruitList& list) {
    list.clear();
    if (!piece || neverMatches(piece)) return;
    list.push_back(piece);
    // A piece whose shell just broke stands alone in its column this scan.
    if (piece->getIgnoreCheck()) return;
    const int key = piece->getImgIndex();
    const int row = piece->getRow();
    for (int col = piece->getCol() - 1; col >= 0; --col) {
        FruitSprite* next = fruitAt(row, col);
        // Only the image key is compared, so a frosted fruit or an egg with the same key joins. A
        // marked piece ends the run, which keeps pieces claimed by an earlier chain out of this
        // one.
        if (!next || next->getImgIndex() != key || next->getIsNeedRemove()) break;
        list.push_back(next);
    }
    for (int col = piece->getCol() + 1; col < board::kHeight; ++col) {
        FruitSprite* next = fruitAt(row, col);
        if (!next || next->getImgIndex() != key || next->getIsNeedRemove()) break;
        list.push_back(next);
    }
}

// The horizontal counterpart of getColChain, with the same list order. IgnoreCheck is not
// consulted here, so a piece carrying that flag still gets its full horizontal chain.
void GameLayer::getRowChain(FruitSprite* piece, FruitList& list) {
    list.clear();
    if (!piece || neverMatches(piece)) return;
    list.push_back(piece);
    const int key = piece->getImgIndex();
    const int col = piece->getCol();
    for (int row = piece->getRow() - 1; row >= 0; --row) {
        FruitSprite* next = fruitAt(row, col);
        if (!next || next->getImgIndex() != key || next->getIsNeedRemove()) break;
        list.push_back(next);
    }
    for (int row = piece->getRow() + 1; row < board::kWidth; ++row) {
        FruitSprite* next = fruitAt(row, col);
        if (!next || next->getImgIndex() != key || next->getIsNeedRemove()) break;
        list.push_back(next);
    }
}

// Gives the length of the longer chain the two finders would collect, without filling a list. Its
// stop conditions and its IgnoreCheck rule must stay in step with theirs, because
// checkAndRemoveChain drops a piece on this count alone.
int GameLayer::longestChain(FruitSprite* piece) const {
    if (!piece || neverMatches(piece)) return 0;
    const int key = piece->getImgIndex();
    const int row = piece->getRow();
    const int col = piece->getCol();
    auto same = [this, key](int r, int c) {
        FruitSprite* next = fruitAt(r, c);
        return next && next->getImgIndex() == key && !next->getIsNeedRemove();
    };
    int vertical = 1;
    if (!piece->getIgnoreCheck()) {
        for (int c = col - 1; c >= 0 && same(row, c); --c) ++vertical;
        for (int c = col + 1; c < board::kHeight && same(row, c); ++c) ++vertical;
    }
    int horizontal = 1;
    for (int r = row - 1; r >= 0 && same(r, col); --r) ++horizontal;
    for (int r = row + 1; r < board::kWidth && same(r, col); ++r) ++horizontal;
    return std::max(vertical, horizontal);
}

// Bit i of the result is set when cell i lies in a run of three or more equal keys, vertical or
// horizontal.
uint64_t GameLayer::runCells() const {
    // One mask of cells per key; a column is 8 consecutive bits (index col + row * 8).
    std::array<uint64_t, 16> byKey{};
    for (int i = 0; i < board::kCells; ++i) {
        const FruitSprite* p = m_fruits[i];
        if (!p || neverMatches(p) || p->getIsNeedRemove()) continue;
        const int key = p->getImgIndex();
        // A key outside 0..15 has no mask, so the whole board is then worked out by the slower
        // routine, which accepts any key.
        if (key < 0 || key >= static_cast<int>(byKey.size())) return runCellsOneByOne();
        byKey[key] |= uint64_t{1} << i;
    }
    // Three in a column start at cols 0..5 of a row's byte; three across, 8 and 16 bits on.
    constexpr uint64_t kColsUpTo5 = 0x3f3f3f3f3f3f3f3fULL;
    uint64_t cells = 0;
    for (uint64_t m : byKey) {
        // A bit survives when it and the two above it are set, so it marks the start of a run.
        // Cols 2..5 of row 0 give m = 0x3c and starts 0x0c; spreading those by 0, 1 and 2 restores
        // 0x3c. Without the column mask, cols 6 and 7 of one row and col 0 of the next would pass
        // as a run.
        const uint64_t up = m & (m >> 1) & (m >> 2) & kColsUpTo5;
        // No mask is needed here: the shifts bring in zeros at the top, so bits 48 and up cannot
        // start a run.
        const uint64_t across = m & (m >> 8) & (m >> 16);
        cells |= up | up << 1 | up << 2 | across | across << 8 | across << 16;
    }
    return cells;
}

uint64_t GameLayer::runCellsOneByOne() const {
    // Any key, cell by cell; an empty or unmatchable cell has a key of its own.
    std::array<int, board::kCells> key;
    for (int i = 0; i < board::kCells; ++i) {
        FruitSprite* p = m_fruits[i];
        // The filler keys differ from cell to cell (cell 5 gets -6), so neighbouring empty cells
        // do not form a run.
        key[i] = (p && !neverMatches(p) && !p->getIsNeedRemove()) ? p->getImgIndex() : -1 - i;
    }
    uint64_t cells = 0;
    // Runs up each column ...
    for (int row = 0; row < board::kWidth; ++row) {
        int start = 0;
        // The loop goes one step past the last col to close a run that touches the edge: equal
        // keys at cols 5, 6 and 7 are recorded when col reaches 8.
        for (int col = 1; col <= board::kHeight; ++col) {
            const int i = board::cellIndex(row, col);
            // The bound is tested first because at col == kHeight the index already belongs to the
            // next row, or lies past the array for the last row.
            if (col < board::kHeight && key[i] == key[i - 1]) continue;
            if (col - start >= 3)
                for (int c = start; c < col; ++c) cells |= uint64_t{1} << board::cellIndex(row, c);
            start = col;
        }
    }
    // ... and across each board row.
    for (int col = 0; col < board::kHeight; ++col) {
        int start = 0;
        for (int row = 1; row <= board::kWidth; ++row) {
            if (row < board::kWidth && key[board::cellIndex(row, col)] == key[board::cellIndex(row - 1, col)]) continue;
            if (row - start >= 3)
                for (int r = start; r < row; ++r) cells |= uint64_t{1} << board::cellIndex(r, col);
            start = row;
        }
    }
    return cells;
}

// Starts from the horizontal chain of the piece and adds the vertical chain of the first member
// that has one of three or more. The list stays empty if the horizontal chain is shorter than
// three, and cross keeps its old value if no crossing is found. m_tmp and m_tmp2 are overwritten,
// so list must be neither.
void GameLayer::getColAndRowChain(FruitSprite* piece, FruitList& list, FruitSprite*& cross) {
    list.clear();
    getRowChain(piece, m_tmp);
    if (m_tmp.size() < 3) return;
    bool crossed = false;
    for (FruitSprite* x : m_tmp) {
        list.push_back(x);
        if (crossed) continue;
        getColChain(x, m_tmp2);
        if (m_tmp2.size() >= 3) {
            // The first entry is x itself, already in the list. Three across and four down through
            // x make 3 + 4 - 1 = 6 members.
            list.insert(list.end(), m_tmp2.begin() + 1, m_tmp2.end());
            cross = x;
            crossed = true;
        }
    }
}

void GameLayer::checkAndRemoveChain() {
    for (FruitSprite* piece : m_fruits)
        if (piece) piece->setIgnoreCheck(false);

    // Marks only ever shorten runs during the scan, so cells outside every run at its
    // start never hold a chain.
    const uint64_t runs = runCells();
    // Clearing the lowest set bit each round visits the cells in rising index order: 0x1c gives
    // cells 2, 3 and 4.
    for (uint64_t inRun = runs; inRun; inRun &= inRun - 1) {
        FruitSprite* piece = m_fruits[__builtin_ctzll(inRun)];
        // The mask is a snapshot from before any marking, so a piece may have been claimed or
        // thawed by an earlier chain of this same scan.
        if (!piece || piece->getIsNeedRemove() || piece->getIgnoreCheck()) continue;
        if (longestChain(piece) < 3) continue;
        getColChain(piece, m_scanV);
        getRowChain(piece, m_scanH);
        // This is a reference and the loop below walks it, so m_scanV and m_scanH must not be
        // refilled there; shapes go to m_scanU and the arms to m_keepV and m_keepH.
        const FruitList& longer = m_scanV.size() > m_scanH.size() ? m_scanV : m_scanH;
        if (longer.size() < 3) continue;
        scene().updateStrawMan();

        m_scanD = longer;
        m_keepV = m_scanV;
        m_keepH = m_scanH;
        FruitSprite* keeper = nullptr;
        FruitSprite* cross = nullptr;  // carries over from one member to the next
        for (FruitSprite* member : longer) {
            getColAndRowChain(member, m_scanU, cross);
            // An equal size also replaces the current shape, so a straight horizontal run is taken
            // again for each member. A straight vertical run gives empty shapes here, and its
            // keeper stays null for chooseKeeper to fill.
            if (m_scanU.size() >= m_scanD.size()) {
                m_scanD = m_scanU;
                keeper = cross;
                FruitSprite* through = cross ? cross : member;
                // Both arms are measured through the crossing piece, since CreateSkill picks the
                // marker from their lengths. This has to happen before the chain is marked,
                // because marked pieces cut chains short.
                getColChain(through, m_keepV);
                getRowChain(through, m_keepH);
            }
        }

        const FruitList& chain = m_scanD;
        if (anySick(chain)) chain.front()->setIsContainsSick(true);
        bool eggs = chain.front()->getFruitType() == FRUIT_FROST_BUTTERFLY;
        bool frost = false;
        for (FruitSprite* p : chain) {
            eggs = eggs || p->getFruitType() == FRUIT_BUTTERFLY;
            frost = frost || p->getFruitType() == FRUIT_FROST;
        }
        // Eggs go before frost. A frosted fruit in an egg chain is therefore marked like the rest,
        // and changeFruitType thaws it in the removal pass.
        if (eggs) RemoveButterfly(chain, m_keepV, m_keepH, keeper);
        else if (frost) RemoveFrost(chain, m_keepV, m_keepH, keeper);
        else RemoveFruit(chain, m_keepV, m_keepH, keeper);
    }

    // Copied before the flag is cleared, because the quiet-scan test at the end still needs it.
    const bool swapped = m_swapMatched;
    if (m_swapMatched) {
        m_swapMatched = false;
        m_afterSwap = true;
        // GameMove reads the removal marks, so it follows the scan; it banks the counters before
        // removeFruit can raise them through AddNum.
        GameMove();
    }
    const bool removed = removeFruit();
    for (FruitSprite* piece : m_fruits)
        if (piece) piece->setisAddNum(false);
    // No run, no swap to settle, nothing leaving: the keys stand as the scan found them.
    m_quietScan = runs == 0 && !swapped && !removed;
}

// A crossing piece passed in is kept; otherwise the swapped piece found in the chain is taken, and
// failing that the first member. The flag set at the end is what lets hitEgg spare a keeper egg.
void GameLayer::chooseKeeper(const FruitList& chain, FruitSprite*& keeper) {
    if (!keeper && m_selected && m_swapTarget) {
        for (FruitSprite* p : chain) {
            if (p == m_selected || p == m_swapTarget) {
                keeper = p;
                break;
            }
        }
    }
    if (!keeper && !chain.empty()) keeper = chain.front();
    if (keeper) keeper->setisCreateSkill(true);
}

void GameLayer::RemoveFruit(const FruitList& chain, const FruitList& vertical, const FruitList& horizontal,
                            FruitSprite* keeper) {
    if (anySick(chain)) {
        // One sick member infects the whole chain, and explodeFruit then removes these pieces
        // without reporting them to the targets.
        for (FruitSprite* p : chain) {
            p->setIsContainsSick(true);
            p->frutiRot();
        }
        SoundController::shareSoundController()->effectSound("infect");
    }
    chooseKeeper(chain, keeper);
    const int n = static_cast<int>(chain.size());
    for (int k = 0; k < n; ++k) {
        // The delays fall along the chain: with four members they are 4, 3, 2, 1, which
        // explodeFruit turns into waits of 0.20 down to 0.05 s for plain fruits that do not swell.
        chain[k]->setDelayIndex(n - k);
        markRemove(chain[k], n - k);
    }
    if (n >= 4) {
        for (FruitSprite* p : chain) p->setisScale(false);
        CreateSkill(chain, vertical, horizontal, keeper);
    }
}

void GameLayer::RemoveFrost(const FruitList& chain, const FruitList& vertical, const FruitList& horizontal,
                            FruitSprite* keeper) {
    if (anySick(chain))
        for (FruitSprite* p : chain) p->setIsContainsSick(true);
    chooseKeeper(chain, keeper);
    for (FruitSprite* p : chain) {
        // Frosted members lose their shell and stay on the board. IgnoreCheck keeps them from
        // being marked by another chain later in this scan.
        if (p->getFruitType() == FRUIT_FROST) {
            p->changeFruitType(FRUIT_NORMAL);
            p->setIgnoreCheck(true);
        } else {
            markRemove(p, 0);
        }
    }
}

void GameLayer::RemoveButterfly(const FruitList& chain, const FruitList& vertical, const FruitList& horizontal,
                                FruitSprite* keeper) {
    chooseKeeper(chain, keeper);
    for (FruitSprite* p : chain) markRemove(p, 0);
    // Clearing sickness keeps explodeFruit from taking its sick branch for these pieces.
    for (FruitSprite* p : chain) {
        p->setIsContainsSick(false);
        p->setisScale(false);
        p->setisSick(false);
    }
    CreateSkill(chain, vertical, horizontal, keeper);
}

void GameLayer::markRemove(FruitSprite* piece, int index) {
    // A second mark is ignored, so the index from the first one stands.
    if (!piece || piece->getIsNeedRemove() || piece->getIgnoreCheck()) return;
    piece->setIsRemove(true);
    piece->setIsNeedRemove(true);
    piece->setIndex(index);
}

bool GameLayer::removeFruit() {
    m_checkMoving = true;
    bool any = false;
    for (int i = 0; i < board::kCells; ++i) {
        FruitSprite* piece = m_fruits[i];
        // Only a marked piece leaves (RemoveNeedRemove passes over the rest): asked first.
        if (!piece || !piece->getIsNeedRemove()) continue;
        // A piece still moving or folding keeps its mark and is left for a later pass, such as the
        // one FoldFruit schedules just after its 0.2 s move.
        if (runsTag(piece, board::kTagMove) || runsTag(piece, board::kTagBusy)) continue;
        RemoveNeedRemove(piece, true);
        any = true;
    }
    return any;
}

void GameLayer::RemoveNeedRemove(FruitSprite* piece, bool withNeighbours) {
    if (!piece || !piece->getIsNeedRemove()) return;
    // Other kinds decide for themselves in changeFruitType whether they leave, grow or thaw.
    if (piece->getFruitType() != FRUIT_NORMAL) {
        changeFruitType(piece, false);
        return;
    }
    FruitBox* box = boxAt(piece->getRow(), piece->getCol());
    // The armed marker fires now, while a marker this piece has earned is planted only in
    // removeThis; the new one is therefore not set off by its own keeper.
    if (box && box->getState() == 2) fireMarker(piece);
    piece->setisMoiving(false);
    if (withNeighbours) changeFruitType(piece, true);
    explodeFruit(piece, withNeighbours);
}

void GameLayer::explodeFruit(FruitSprite* piece, bool withNeighbours) {
    // A match and a blast can reach the same piece; the flag lets only the first start a removal.
    if (!piece || piece->getisRemoiving()) return;
    piece->setisRemoiving(true);
    if (withNeighbours) AddNum(piece);
    if (piece->getisColorRemove()) runTagged(piece, engine::DelayTime::create(1.0f), board::kTagBusy);

    std::vector<engine::FiniteTimeAction*> steps;
    const bool swell = piece->getisScale();
    auto removeSelf = engine::CallFuncN::create([this](engine::Node* n) { removeThis(n); });
    // Sickness is tested before the target case, so a sick target fruit leaves uncounted. Without
    // the swell it has no steps of its own and goes at once.
    if (piece->getisSick() || piece->getIsContainsSick()) {
        if (swell) {
            steps.push_back(engine::ScaleTo::create(0.05f, 1.2f));
            steps.push_back(engine::ScaleTo::create(0.15f, 0.0f));
        }
    } else if (isTarget(piece)) {
        if (swell) steps.push_back(engine::ScaleTo::create(0.1f, 1.2f));
        steps.push_back(engine::CallFuncN::create([this](engine::Node* n) { addTargetNum(n); }));
    } else if (piece->getFruitType() == FRUIT_GOLD) {
        steps.push_back(engine::ScaleTo::create(0.2f, 0.0f));
        steps.push_back(engine::CallFuncN::create([this](engine::Node* n) { collectGold(n); }));
    } else if (swell) {
        steps.push_back(engine::ScaleTo::create(0.2f, 1.2f));
        steps.push_back(engine::ScaleTo::create(0.2f, 0.0f));
    } else {
        steps.push_back(engine::DelayTime::create(piece->getDelayIndex() * 0.05f));
        steps.push_back(engine::ScaleTo::create(0.1f, 0.0f));
    }
    // The removal comes last because addTargetNum and collectGold still need the piece.
    steps.push_back(removeSelf);
    piece->setisMoiving(true);
    // checkGameOver gives no verdict while an action with this tag is running.
    runTagged(piece, engine::Sequence::create(steps), board::kTagMove);
}

void GameLayer::removeThis(engine::Node* node) {
    auto* piece = static_cast<FruitSprite*>(node);
    SoundController::shareSoundController()->effectSound("normal_eliminate");
    const int row = piece->getRow();
    const int col = piece->getCol();
    auto sameCell = [row, col](const FruitSprite* p) { return p && p->getRow() == row && p->getCol() == col; };
    // The selection is dropped before the piece goes, so neither pointer is left on a removed
    // piece.
    if (sameCell(m_selected)) m_selected = nullptr;
    if (sameCell(m_swapTarget)) m_swapTarget = nullptr;
    RemoveCreateBox(piece);
    // The cell is emptied only if it still holds this piece, so another piece standing there is
    // not lost.
    if (fruitAt(row, col) == piece) slot(row, col) = nullptr;
    piece->removeFromParent();
}

int GameLayer::getTargetByFruit(FruitSprite* piece) {
    if (!piece) return 0;
    const int kind = targetKindOf(piece, true);
    return kind ? m_levelParams.targetCount(kind) : 0;
}

void GameLayer::addTargetNum(engine::Node* node) {
    auto* piece = static_cast<FruitSprite*>(node);
    const int kind = targetKindOf(piece, false);
    if (!kind || m_levelParams.targetCount(kind) < 1) return;
    // A plain fruit adds the counter banked in its record, not the live one; a banked 4 adds 4.
    // Other kinds add one each.
    const int count = piece->getFruitType() == FRUIT_NORMAL ? piece->getRecordNum() : 1;
    scene().AddNum(static_cast<TargetFruitType>(kind), piece, count);
}

bool GameLayer::checkGameOver() {
    if (anyRunning(board::kTagMove)) return false;
    return gameOverWithRuns(runCells());
}

bool GameLayer::gameOverWithRuns(uint64_t runs) {
    for (uint64_t inRun = runs; inRun; inRun &= inRun - 1) {
        FruitSprite* piece = m_fruits[__builtin_ctzll(inRun)];
        // Marked pieces are already on their way out and do not count as a line still to be
        // resolved.
        if (!piece || piece->getIsNeedRemove() || piece->getIgnoreCheck()) continue;
        if (makesLine(piece)) return false;
    }
    // A target still in flight holds back the verdict.
    if (scene().hasFlyingTarget()) return false;
    return scene().IsGameOver();
}

void GameLayer::collectGold(engine::Node* node) {
    // The coin flies to the scene's coin counter; a bare board simply lets it go.
    scene().collectGold(static_cast<FruitSprite*>(node));
}
