// BoardRest: the checks of a board at rest and the list of legal swaps.
#include "support/BoardRest.h"

#include <cmath>
#include <cstdio>
#include <typeinfo>

#include "engine/actions/Action.h"
#include <utility>

#include "board/BoardTypes.h"
#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "board/MoveSearch.h"

namespace boardrest {

namespace {

// Two ints take at most 11 characters each; with the three signs and the terminator that is 26
// bytes, so 32 leaves room and nothing is cut.
std::string cellText(int row, int col) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d,%d)", row, col);
    return text;
}

}  // namespace

// Quiet means exactly that no reason was found, so each failing check in notQuietReason must
// return a non-empty text.
bool quiet(GameLayer* board) { return notQuietReason(board).empty(); }

// The checks run in order and the first that fails gives the reason, so later ones may also hold.
// The null test has to stay first because the rest call into the board.
std::string notQuietReason(GameLayer* board) {
    if (!board) return "no board";
    if (!board->GetIsTouchEnable()) return "touches are off";
    if (board->isReshuffling()) return "a reshuffle runs";
    for (engine::Node* child : board->getChildren())
        if (child->getNumberOfRunningActions() > 0) {
            // The child is known only as a node, so its pointer is looked up among the slots. A
            // match can be described as a piece with its cell; anything else is named by tag and z
            // order.
            for (int row = 0; row < board::kWidth; ++row)
                for (int col = 0; col < board::kHeight; ++col)
                    if (board->fruitAt(row, col) == child) return "actions run on " + describePiece(board, row, col);
            char text[96];
            std::snprintf(text, sizeof text, "actions run on a child (tag %d, z %d) outside the matrix",
                          child->getTag(), child->getZOrder());
            return text;
        }
    if (board->hasNeedMove()) return "a piece is marked for removal";
    if (board->isMoveOn()) return "a cell can still be fed";
    // The flags are read as well as the actions, because a piece can be flagged as moving or being
    // removed while it runs no action, and the loop over children would miss it.
    for (int row = 0; row < board::kWidth; ++row)
        for (int col = 0; col < board::kHeight; ++col)
            if (FruitSprite* p = board->fruitAt(row, col); p && (p->getisMoiving() || p->getisRemoiving()))
                return "moving or removing: " + describePiece(board, row, col);
    return "";
}

// Only normal and lawn cells count, since holes, gaps and missing cells are meant to stay empty.
// With (0,3) and (2,5) empty the text is "empty cells (0,3) (2,5)". The note about feeding is
// added on its own test, so it can follow "no empty cells" too.
std::string emptyCells(GameLayer* board) {
    std::string out;
    for (int row = 0; row < board::kWidth; ++row)
        for (int col = 0; col < board::kHeight; ++col) {
            const int kind = board->cellKind(row, col);
            if (!board->fruitAt(row, col) && (kind == board::kCellNormal || kind == board::kCellLawn))
                out += (out.empty() ? "" : " ") + cellText(row, col);
        }
    return (out.empty() ? std::string("no empty cells") : "empty cells " + out) +
           (board->isMoveOn() ? "; the board expects one to be fed" : "");
}

std::string describePiece(GameLayer* board, int row, int col) {
    FruitSprite* p = board->fruitAt(row, col);
    if (!p) return cellText(row, col) + " empty, cell kind " + std::to_string(board->cellKind(row, col));
    char text[200];
    std::snprintf(text, sizeof text,
                  "%s kind %d key %d level %d cell kind %d, at (%.1f,%.1f), actions %d (tags 100:%d 101:%d 600:%d)",
                  cellText(row, col).c_str(), static_cast<int>(p->getFruitType()), p->getImgIndex(), p->getLevel(),
                  board->cellKind(row, col), p->getPosition().x, p->getPosition().y, p->getNumberOfRunningActions(),
                  p->getNumberOfRunningActionsByTag(board::kTagMove),
                  p->getNumberOfRunningActionsByTag(board::kTagDrop),
                  p->getNumberOfRunningActionsByTag(board::kTagBusy));
    std::string out = text;
    // typeid on the dereferenced pointer gives the concrete action class rather than the base,
    // spelled in the compiler's own way.
    if (engine::Action* a = p->getActionByTag(-1)) out += std::string(" untagged ") + typeid(*a).name();
    if (board->getSelected() == p) out += " (selected)";
    return out;
}

// Stops at the first piece whose column or row chain reaches three; a chain of two does not count.
bool lineStands(GameLayer* board) {
    FruitList v, h;
    for (int row = 0; row < board::kWidth; ++row)
        for (int col = 0; col < board::kHeight; ++col) {
            FruitSprite* p = board->fruitAt(row, col);
            if (!p) continue;
            board->getColChain(p, v);
            board->getRowChain(p, h);
            if (v.size() >= 3 || h.size() >= 3) return true;
        }
    return false;
}

// Collects problems instead of stopping at the first. It does not wait for rest itself, so call it
// once the board is quiet: a piece still falling would be listed as off its cell.
std::vector<std::string> restProblems(GameLayer* board) {
    std::vector<std::string> problems;
    FruitList v, h;
    std::vector<FruitSprite*> seen;
    for (int row = 0; row < board::kWidth; ++row) {
        for (int col = 0; col < board::kHeight; ++col) {
            FruitSprite* p = board->fruitAt(row, col);
            if (!p) continue;
            const std::string at = cellText(row, col);
            if (p->getRow() != row || p->getCol() != col)
                problems.push_back("slot " + at + " holds a piece that thinks it is at " +
                                   cellText(p->getRow(), p->getCol()));
            const int kind = board->cellKind(row, col);
            if (kind == board::kCellHole || kind == board::kCellGap)
                problems.push_back("a piece rests in " + std::string(kind == board::kCellHole ? "a hole" : "a gap") +
                                   " at " + at);
            if (p->getParent() != board) problems.push_back("the piece at " + at + " is not on the board");
            // The piece is compared with those of earlier slots before it joins the list, so it
            // never matches itself. A piece found in three slots gives one entry at the second and
            // two at the third.
            for (FruitSprite* other : seen)
                if (other == p) problems.push_back("the piece at " + at + " also fills another slot");
            seen.push_back(p);
            const engine::Vec2 want = board->positionOfItem(row, col);
            const engine::Vec2 is = p->getPosition();
            // Half a unit of drift on either axis is tolerated: 0.5 passes, 0.6 is reported.
            if (std::fabs(want.x - is.x) > 0.5f || std::fabs(want.y - is.y) > 0.5f) {
                char text[96];
                std::snprintf(text, sizeof text, "(%.1f,%.1f)", want.x, want.y);
                problems.push_back(describePiece(board, row, col) + ": off its cell, which is at " + text);
            }
            board->getColChain(p, v);
            board->getRowChain(p, h);
            // Reported per piece, so one line of three normally gives three entries, while a piece
            // in both a column and a row line gives one.
            if (v.size() >= 3 || h.size() >= 3) problems.push_back("a line of three stands at " + at);
        }
    }
    if (!board->GetIsTouchEnable()) problems.push_back("touches are still off");
    return problems;
}

// Works on a grid filled from the board, so trying swaps moves no real piece.
std::vector<Swap> legalSwaps(GameLayer* board) {
    MoveGrid grid;
    board->fillMoveGrid(grid);
    std::vector<Swap> swaps;
    // Stepping only to the next row and the next column visits each neighbouring pair once. A grid
    // of side 8 gives at most 2 * 8 * 7 = 112 swaps.
    const int steps[2][2] = {{1, 0}, {0, 1}};
    for (int row = 0; row < MoveGrid::kSide; ++row) {
        for (int col = 0; col < MoveGrid::kSide; ++col) {
            if (!grid.movableAt(row, col)) continue;
            for (const auto& step : steps) {
                const int row2 = row + step[0], col2 = col + step[1];
                // On the last row or column the neighbour's index equals kSide, so this relies on
                // movableAt refusing places outside the grid. Keep it ahead of the index calls
                // below.
                if (!grid.movableAt(row2, col2)) continue;
                // A fresh copy for each pair, so that one trial swap does not carry into the next.
                MoveGrid swapped = grid;
                const int a = MoveGrid::index(row, col), b = MoveGrid::index(row2, col2);
                std::swap(swapped.key[a], swapped.key[b]);
                // The whole swapped grid is searched, not just the two cells, so a line that
                // already stood elsewhere would set the flag too. The flag is meaningful on a
                // board with no line standing.
                swaps.push_back(Swap{row, col, row2, col2, hasReadyLine(swapped)});
            }
        }
    }
    return swaps;
}

}  // namespace boardrest
