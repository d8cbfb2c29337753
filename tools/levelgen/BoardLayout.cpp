// Read first: helpers of the board layout record.
#include "BoardLayout.h"

namespace levelgen {

int BoardLayout::restingCount() const {
    int n = 0;
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x)
            if (isResting(x, y)) ++n;
    return n;
}

// isResting also checks the bounds, so a cell off the board gives -1 before the piece table is
// read. Frosted 203 and plain 303 both give key 2.
int BoardLayout::fixedMatchKey(int x, int y) const {
    if (!isResting(x, y)) return -1;
    const int code = piece[y][x];
    if (isFixedFruit(code) || isFrostedFruit(code)) return colourOf(code);
    if (code == kEgg || code == kFrostedEgg) return 10;
    return -1;
}

BoardLayout BoardLayout::fromShape(const std::array<std::string, kBoardSize>& lines) {
    BoardLayout b;
    for (int line = 0; line < kBoardSize; ++line) {
        const int y = kBoardSize - 1 - line;
        for (int x = 0; x < kBoardSize; ++x) {
            // A short line is filled up with normal cells.
            const char c = x < static_cast<int>(lines[line].size()) ? lines[line][x] : '.';
            b.kind[y][x] = c == '#' ? kHole : c == '~' ? kGap : c == 'g' ? kLawn : kNormal;
        }
    }
    return b;
}

}  // namespace levelgen
