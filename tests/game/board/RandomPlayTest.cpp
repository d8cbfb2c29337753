// Random play on a board with every obstacle: every move comes to rest, and the board
// stays consistent (each piece stands in the cell it believes it is in).
#include <random>

#include "SpecialsFixture.h"
#include "board/MoveSearch.h"

using namespace specials;

namespace {

// The swap that the first move found would make: the candidate moves into the target.
bool firstMoveSwap(BoardHarness& h, int* row, int* col, int* dRow, int* dCol) {
    // The search works on a copy of the board in a MoveGrid. When it finds nothing, the four
    // out-parameters stay untouched and the caller goes on with its random drag.
    MoveGrid grid;
    h.board()->fillMoveGrid(grid);
    MoveHint hint;
    if (!findFirstMove(grid, &hint)) return false;
    // A cell number is row * 8 + col, so 26 is row 3, col 2. cells[0] and cells[1] are the pieces
    // that stay, cells[2] the one that moves.
    const int ar = hint.cells[0] / 8, ac = hint.cells[0] % 8;
    const int br = hint.cells[1] / 8, bc = hint.cells[1] % 8;
    int tr = 0, tc = 0;
    // Patterns 1 to 4 put the target next to cells[0]. With pattern 1 and cells[0] = 26 it is (3,
    // 1); if cells[2] is 17, that is (2, 1), the drag is (1, 0). Otherwise the target is the
    // midpoint: (2, 4) and (4, 4) give (3, 4).
    switch (hint.pattern) {
    case 1: tr = ar, tc = ac - 1; break;
    case 2: tr = ar, tc = ac + 1; break;
    case 3: tr = ar + 1, tc = ac; break;
    case 4: tr = ar - 1, tc = ac; break;
    default: tr = (ar + br) / 2, tc = (ac + bc) / 2; break;  // between the outer pair
    }
    *row = hint.cells[2] / 8;
    *col = hint.cells[2] % 8;
    *dRow = tr - *row;
    *dCol = tc - *col;
    return true;
}

// Plays random drags and hinted moves; returns how many blasts and moves it saw.
void playRandomly(long seed, int* blasts, int* accepted) {
    // Results go out through pointers because the ASSERT macros need a function that returns void.
    BoardHarness h;
    BoardSpec setup = specOf([](int row, int col) -> std::string {
        static const char* kTokens[8][8] = {
            {"FR", "", "e", "", "P", "", "S2", ""}, {"", "#", "", "E", "", "~*", "", "P3"},
            {"E2", "", "", "", "R!", "", "#", ""},  {"", "S", "", ".", "", "", "FO", ""},
            {"", "", "~R", "", "", "P2", "", "E"},  {"S3", "", "", "", "#", "", "", ""},
            {"", "FY", "", "e", "", "", "~*", ""},  {"", "", "P", "", "", "$", "", ""}};
        // The table is written as the board is seen, top line first, so col 7 is kTokens[0].
        return kTokens[7 - col][row];
    });
    setup.fruitWeights = {{200, 200, 200, 200, 200, 0, 0}};
    setup.butterflyWeight = 60;
    setup.targets = {{10, 10, 10, 0, 0, 0, 0, 5, 3, 3}};
    setup.seed = seed;
    h.build(setup);
    ASSERT_TRUE(h.stepUntilStill()) << h.text();

    // Drags come from a generator of their own, so the choice does not shift with the number of
    // draws the board makes.
    std::mt19937 rng(static_cast<unsigned>(seed));
    for (int move = 0; move < 80; ++move) {
        int row = static_cast<int>(rng() % 8), col = static_cast<int>(rng() % 8);
        const int dir = static_cast<int>(rng() % 4);
        const int dr[4] = {1, -1, 0, 0}, dc[4] = {0, 0, 1, -1};
        int dRow = dr[dir], dCol = dc[dir];
        // Even moves try a hint so that enough drags make lines; odd moves stay random and also
        // cover drags that make none.
        if (move % 2 == 0) firstMoveSwap(h, &row, &col, &dRow, &dCol);
        // Skips holes, empty cells and drags that would end outside the 8 by 8 board.
        if (!h.at(row, col) || !board::inside(row + dRow, col + dCol)) continue;
        const int before = h.movesSpent();
        h.drag(row, col, dRow, dCol);
        ASSERT_TRUE(h.stepUntilStill(4000)) << "move " << move << "\n" << h.text();
        *accepted += h.movesSpent() - before;
        // Each piece stores its own row and col beside the board's grid. A swap or fall that
        // updated only one of the two shows up here, right after the move that caused it.
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                FruitSprite* p = h.at(r, c);
                if (!p) continue;
                ASSERT_EQ(p->getRow(), r);
                ASSERT_EQ(p->getCol(), c);
                ASSERT_EQ(p->getParent(), h.board());
            }
        }
    }
    *blasts += h.effectCount("line_crush") + h.effectCount("color_eliminate");
}

}  // namespace

TEST(BoardRandomPlay, EveryMoveOnABoardWithEveryObstacleComesToRest) {
    int blasts = 0, accepted = 0;
    for (long seed : {20261222L, 7L, 99L, 31337L, 5L}) {
        SCOPED_TRACE(seed);
        playRandomly(seed, &blasts, &accepted);
        // A failed ASSERT leaves only playRandomly; without this check the remaining seeds would
        // still run.
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(accepted, 20) << "some random swaps must have made lines";
    EXPECT_GT(blasts, 0) << "and some of them must have set off a special";
}
