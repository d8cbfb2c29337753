// MoveSearch: the pattern search behind the stalemate check, the hint and the
// reshuffle's last resort. Works on keys only, so it is cheap enough to run every
// time the board comes to rest.
#include "board/MoveSearch.h"

namespace {

struct Cell {
    int row;
    int col;
};

// Tries the candidates in order; the first movable one with key k completes the move.
bool firstCandidate(const MoveGrid& g, const Cell (&cands)[3], int count, int k, Cell* found) {
    for (int i = 0; i < count; ++i) {
        if (g.movableSame(cands[i].row, cands[i].col, k)) {
            *found = cands[i];
            return true;
        }
    }
    return false;
}

bool neverMatches(int key) { return key == 8 || key == 9 || key == 500; }

}  // namespace

bool findFirstMove(const MoveGrid& g, MoveHint* hint) {
    auto report = [hint](int pattern, Cell a, Cell b, Cell c) {
        if (hint) {
            hint->pattern = pattern;
            hint->cells = {
                {MoveGrid::index(a.row, a.col), MoveGrid::index(b.row, b.col), MoveGrid::index(c.row, c.col)}};
        }
        return true;
    };

    for (int r = 0; r < MoveGrid::kSide; ++r) {
        for (int c = 0; c < MoveGrid::kSide; ++c) {
            const int k = g.key[MoveGrid::index(r, c)];
            if (k == MoveGrid::kEmpty) continue;
            const Cell a{r, c};
            Cell found{};

            // 1: A and the piece above it; slide one in under A.
            if (c >= 1 && g.movableSame(r, c + 1, k) && g.movableAt(r, c - 1)) {
                const Cell cands[3] = {{r - 1, c - 1}, {r + 1, c - 1}, {r, c - 2}};
                if (firstCandidate(g, cands, 3, k, &found)) return report(1, a, {r, c + 1}, found);
            }
            // 2: the piece below A and A; slide one in above A.
            if (g.movableSame(r, c - 1, k) && g.movableAt(r, c + 1)) {
                const Cell cands[3] = {{r - 1, c + 1}, {r + 1, c + 1}, {r, c + 2}};
                if (firstCandidate(g, cands, 3, k, &found)) return report(2, a, {r, c - 1}, found);
            }
            // 3: the piece left of A and A; slide one in right of A.
            if (g.movableSame(r - 1, c, k) && g.movableAt(r + 1, c)) {
                const Cell cands[3] = {{r + 1, c - 1}, {r + 1, c + 1}, {r + 2, c}};
                if (firstCandidate(g, cands, 3, k, &found)) return report(3, a, {r - 1, c}, found);
            }
            // 4: A and the piece right of it; slide one in left of A.
            if (r >= 1 && g.movableSame(r + 1, c, k) && g.movableAt(r - 1, c)) {
                const Cell cands[3] = {{r - 1, c - 1}, {r - 1, c + 1}, {r - 2, c}};
                if (firstCandidate(g, cands, 3, k, &found)) return report(4, a, {r + 1, c}, found);
            }
            if (!g.movable[MoveGrid::index(r, c)]) continue;
            // 5: a pair below and above A; a piece from the side takes A's place.
            if (g.present(r, c - 1) && g.present(r, c + 1) && g.keyAt(r, c - 1) == g.keyAt(r, c + 1)) {
                const int outer = g.keyAt(r, c - 1);
                const Cell cands[3] = {{r - 1, c}, {r + 1, c}, {0, 0}};
                if (firstCandidate(g, cands, 2, outer, &found)) return report(5, {r, c - 1}, {r, c + 1}, found);
            }
            // 6: a pair left and right of A; a piece from below or above takes A's place.
            if (g.present(r - 1, c) && g.present(r + 1, c) && g.keyAt(r - 1, c) == g.keyAt(r + 1, c)) {
                const int outer = g.keyAt(r - 1, c);
                const Cell cands[3] = {{r, c - 1}, {r, c + 1}, {0, 0}};
                if (firstCandidate(g, cands, 2, outer, &found)) return report(6, {r - 1, c}, {r + 1, c}, found);
            }
        }
    }
    return false;
}

bool hasReadyLine(const MoveGrid& g) {
    auto same3 = [&g](int r0, int c0, int dr, int dc) {
        const int k = g.keyAt(r0, c0);
        if (k == MoveGrid::kEmpty || neverMatches(k)) return false;
        return g.keyAt(r0 + dr, c0 + dc) == k && g.keyAt(r0 + 2 * dr, c0 + 2 * dc) == k;
    };
    for (int r = 0; r < MoveGrid::kSide; ++r)
        for (int c = 0; c < MoveGrid::kSide; ++c)
            if (same3(r, c, 0, 1) || same3(r, c, 1, 0)) return true;
    return false;
}

bool planForcedMove(const MoveGrid& grid, const std::array<bool, MoveGrid::kCells>& recolourable,
                    const std::vector<int>& palette, std::vector<std::pair<int, int>>* plan) {
    if (palette.size() < 2) return false;
    auto inPalette = [&palette](int k) {
        for (int p : palette)
            if (p == k) return true;
        return false;
    };
    auto canPaint = [&](int r, int c) { return MoveGrid::inside(r, c) && recolourable[MoveGrid::index(r, c)]; };

    // A line of three through the target cell T: the two other cells, as offsets along one axis.
    static const int kLineOffsets[3][2] = {{1, 2}, {-1, 1}, {-2, -1}};
    static const int kNeighbours[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

    bool haveFallback = false;
    std::vector<std::pair<int, int>> fallback;

    for (int tr = 0; tr < MoveGrid::kSide; ++tr) {
        for (int tc = 0; tc < MoveGrid::kSide; ++tc) {
            if (!grid.movableAt(tr, tc)) continue;
            for (int axis = 0; axis < 2; ++axis) {  // 0: along col (vertical line), 1: along row
                for (const auto& off : kLineOffsets) {
                    const Cell x = axis == 0 ? Cell{tr, tc + off[0]} : Cell{tr + off[0], tc};
                    const Cell y = axis == 0 ? Cell{tr, tc + off[1]} : Cell{tr + off[1], tc};
                    if (!canPaint(x.row, x.col) || !canPaint(y.row, y.col)) continue;
                    for (const auto& nb : kNeighbours) {
                        const Cell n{tr + nb[0], tc + nb[1]};
                        if ((n.row == x.row && n.col == x.col) || (n.row == y.row && n.col == y.col)) continue;
                        if (!canPaint(n.row, n.col)) continue;
                        // Colours to try: the one already in x first, so fewer fruits change.
                        const int first = grid.keyAt(x.row, x.col);
                        const int count = static_cast<int>(palette.size());
                        for (int i = -1; i < count; ++i) {
                            const int k = i < 0 ? first : palette[i];
                            if (!inPalette(k) || (i >= 0 && k == first)) continue;
                            MoveGrid g = grid;
                            g.key[MoveGrid::index(x.row, x.col)] = k;
                            g.key[MoveGrid::index(y.row, y.col)] = k;
                            g.key[MoveGrid::index(n.row, n.col)] = k;
                            const int ti = MoveGrid::index(tr, tc);
                            if (g.key[ti] == k) {
                                if (!recolourable[ti]) continue;
                                g.key[ti] = palette[0] == k ? palette[1] : palette[0];
                            }
                            if (!findFirstMove(g)) continue;
                            std::vector<std::pair<int, int>> changes;
                            for (int idx = 0; idx < MoveGrid::kCells; ++idx)
                                if (g.key[idx] != grid.key[idx]) changes.emplace_back(idx, g.key[idx]);
                            if (!hasReadyLine(g)) {
                                if (plan) *plan = std::move(changes);
                                return true;
                            }
                            if (!haveFallback) {
                                haveFallback = true;
                                fallback = std::move(changes);
                            }
                        }
                    }
                }
            }
        }
    }
    if (haveFallback && plan) *plan = std::move(fallback);
    return haveFallback;
}
