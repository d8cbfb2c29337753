// BoardRest: what a board at rest must look like, and the swaps a player could make.
//
// Read first: shared by the random-play soak, the scene tests and the board benchmark.
// quiet() says nothing moves, nothing waits to be removed or fed and touches are on;
// restProblems() lists every broken promise of a quiet board (a piece whose row and col
// disagree with its slot, a piece in a hole or gap, a piece off its cell's point, a line
// of three left standing). legalSwaps() lists the swaps of two neighbouring movable
// pieces, marking those that would line up three.
#pragma once

#include <string>
#include <vector>

class GameLayer;

namespace boardrest {

struct Swap {
    int row, col;    // the piece dragged
    int row2, col2;  // its neighbour
    bool makesLine;  // the swap lines up three of a kind
};

// Nothing moves on the board, no piece is marked or being removed, no cell can still be
// fed, and the board takes touches.
bool quiet(GameLayer* board);
// Why the board is not quiet ("" when it is), for failure messages.
std::string notQuietReason(GameLayer* board);
// The empty cells of the board that pieces may rest in, and whether the board thinks
// one of them can still be fed.
std::string emptyCells(GameLayer* board);
// One piece described: its cell, kind, key and what it runs.
std::string describePiece(GameLayer* board, int row, int col);
// True when some piece stands in a vertical or horizontal line of three or more.
bool lineStands(GameLayer* board);
// Empty when the quiet board keeps every rule; otherwise one line per fault.
std::vector<std::string> restProblems(GameLayer* board);
// Every swap of two orthogonal neighbours that may both move.
std::vector<Swap> legalSwaps(GameLayer* board);

}  // namespace boardrest
