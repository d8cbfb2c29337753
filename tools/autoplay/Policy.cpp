// Read first: legal swaps and their greedy scores on a SwapGrid (see Policy.h).
#include "Policy.h"

#include <algorithm>

#include "board/FruitBox.h"
#include "board/FruitSprite.h"
#include "board/GameLayer.h"

namespace autoplay {

// The match is exact and case-sensitive; an unknown name returns false and leaves *kind as the
// caller set it.
bool parsePolicy(const std::string& name, PolicyKind* kind) {
    if (name == "greedy") *kind = PolicyKind::Greedy;
    else if (name == "random") *kind = PolicyKind::Random;
    else return false;
    return true;
}

// These words have to stay the ones parsePolicy accepts, so that a printed name can be parsed
// back.
const char* policyName(PolicyKind kind) { return kind == PolicyKind::Greedy ? "greedy" : "random"; }

namespace {

// Worth of the special a line leaves behind, small beside a target piece.
constexpr double kLineOfFour = 0.6;
constexpr double kLineOfFive = 1.2;
constexpr double kCross = 0.9;
constexpr double kFrostBroken = 0.5;

// Open or met is all that counts: a target lacking 30 weighs the same 1.0 as one lacking 1. The
// index is unchecked, so kind must lie in 100..109.
double need(const TargetNeed& n, int kind) { return n[kind - 100] > 0 ? 1.0 : 0.0; }

}  // namespace

// An empty cell keeps the defaults: no key, so it ends any run, and not swappable.
SwapGrid readBoard(GameLayer& board, const TargetNeed& n) {
    SwapGrid grid;
    for (int row = 0; row < SwapGrid::kSide; ++row)
        for (int col = 0; col < SwapGrid::kSide; ++col) {
            SwapGrid::Cell& cell = grid.at(row, col);
            FruitSprite* piece = board.fruitAt(row, col);
            if (!piece) continue;
            const FruitType type = piece->getFruitType();
            // Growers keep kNone and stay unswappable, so they earn points only through
            // growerWorth when a removed piece lies beside them.
            if (type == FRUIT_PLANT || type == FRUIT_SUNFLOWER) {
                cell.grower = true;
                cell.growerWorth = need(n, type == FRUIT_PLANT ? 108 : 109);
                continue;
            }
            cell.swappable = piece->isCanMove() && board.canMove(row, col);
            cell.alone = piece->getIgnoreCheck();
            // Swappable is already set here, so a coin may still take part in a swap; with no key,
            // only the other piece's line can make that swap legal.
            if (type == FRUIT_GOLD) continue;  // coins never line up
            cell.key = piece->getImgIndex();
            if (type == FRUIT_NORMAL) {
                const int colour = piece->getImgIndex();
                // The range check keeps 100 + colour within 100..106. A sick fruit already has its
                // key and still lines up, but is worth 0.
                if (colour >= 0 && colour < 7 && !piece->getisSick())
                    cell.worth = need(n, 100 + colour) * std::max(1, piece->getRecordNum());
            } else if (type == FRUIT_BUTTERFLY || type == FRUIT_FROST_BUTTERFLY) {
                cell.worth = need(n, 107) * (type == FRUIT_BUTTERFLY ? piece->getLevel() : 0.5);
            } else if (type == FRUIT_FROST) {
                const int colour = piece->getImgIndex();
                // A frosted piece of an open colour gives 0.5 + 0.5 = 1.0, and 0.5 when its colour
                // is met or out of range.
                cell.worth = kFrostBroken + (colour >= 0 && colour < 7 ? 0.5 * need(n, 100 + colour) : 0);
            }
        }
    return grid;
}

namespace {

// Reading kNone off the board lets run() walk past an edge without bounds checks of its own.
int keyAt(const SwapGrid& g, int row, int col) {
    return SwapGrid::inside(row, col) ? g.at(row, col).key : SwapGrid::kNone;
}

// Length of the run through (row, col) along (dr, dc), and its cells appended to out.
int run(const SwapGrid& g, int row, int col, int dr, int dc, std::vector<int>* out) {
    const int key = keyAt(g, row, col);
    // Without this return a kNone cell would equal everything off the board and the loops below
    // would not stop.
    if (key == SwapGrid::kNone) return 0;
    int lo = 0, hi = 0;
    while (keyAt(g, row - dr * (lo + 1), col - dc * (lo + 1)) == key) ++lo;
    while (keyAt(g, row + dr * (hi + 1), col + dc * (hi + 1)) == key) ++hi;
    const int n = lo + hi + 1;
    // Runs shorter than three remove nothing, so their cells are held back. For equal keys at
    // columns 2 to 5, started from 4, lo is 2, hi is 1 and n is 4.
    if (n >= 3 && out)
        for (int k = -lo; k <= hi; ++k) out->push_back(SwapGrid::index(row + dr * k, col + dc * k));
    return n;
}

// Score of the lines through one swapped cell, on the grid after the swap.
double lineScore(const SwapGrid& g, int row, int col, bool* legal, std::vector<int>* removed) {
    std::vector<int> cells;
    // The step (1, 0) changes the row index and (0, 1) the column index, which is how the two
    // names below are to be read.
    const int across = run(g, row, col, 1, 0, &cells);
    // The board reads the column chain of a piece whose shell just broke as that piece alone.
    const int up = g.at(row, col).alone ? 1 : run(g, row, col, 0, 1, &cells);
    if (across < 3 && up < 3) return 0;
    *legal = true;
    double score = 0;
    const int longest = std::max(across, up);
    // The order decides mixed shapes: 5 with 3 takes 1.2, 4 with 3 takes the cross's 0.9, a lone 4
    // takes 0.6 and a plain 3 adds nothing.
    if (longest >= 5) score += kLineOfFive;
    else if (across >= 3 && up >= 3) score += kCross;
    else if (longest == 4) score += kLineOfFour;
    // In a cross both runs list the swapped cell, so removed may hold duplicates until legalSwaps
    // drops them.
    for (int c : cells) removed->push_back(c);
    return score;
}

}  // namespace

std::vector<Swap> legalSwaps(const SwapGrid& grid) {
    std::vector<Swap> out;
    SwapGrid g = grid;
    std::vector<int> removed;
    for (int row = 0; row < SwapGrid::kSide; ++row)
        for (int col = 0; col < SwapGrid::kSide; ++col) {
            if (!g.at(row, col).swappable) continue;
            // Looking only at the next row and the next column visits each neighbour pair once.
            const int nb[2][2] = {{row + 1, col}, {row, col + 1}};
            for (const auto& b : nb) {
                if (!SwapGrid::inside(b[0], b[1]) || !g.at(b[0], b[1]).swappable) continue;
                // The whole Cell moves, so worth and alone travel with the key.
                std::swap(g.at(row, col), g.at(b[0], b[1]));
                bool legal = false;
                removed.clear();
                // One end with a line is enough. The two calls may run in either order, since
                // legal is only ever set and removed is sorted afterwards.
                double score = lineScore(g, row, col, &legal, &removed) + lineScore(g, b[0], b[1], &legal, &removed);
                if (legal) {
                    std::sort(removed.begin(), removed.end());
                    removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
                    // A grower beside several removed cells pays once per swap. Four pieces worth
                    // 1 in a line beside one needed plant score 0.6 + 4 + 1 = 5.6.
                    std::array<bool, SwapGrid::kSide * SwapGrid::kSide> hit{};
                    for (int c : removed) {
                        score += g.cells[c].worth;
                        // Plain pieces hit the plants and sunflowers beside them.
                        const int r = c / SwapGrid::kSide, k = c % SwapGrid::kSide;
                        const int around[4][2] = {{r + 1, k}, {r - 1, k}, {r, k + 1}, {r, k - 1}};
                        for (const auto& a : around)
                            if (SwapGrid::inside(a[0], a[1])) {
                                const int i = SwapGrid::index(a[0], a[1]);
                                if (g.cells[i].grower && !hit[i]) {
                                    hit[i] = true;
                                    score += g.cells[i].growerWorth;
                                }
                            }
                    }
                    out.push_back(Swap{row, col, b[0], b[1], score});
                }
                // The swap is undone even when illegal, or the next pair would be judged on a
                // changed board.
                std::swap(g.at(row, col), g.at(b[0], b[1]));
            }
        }
    return out;
}

namespace {

unsigned long long nextRandom(unsigned long long* s) {
    // splitmix64: the bot's own draws, so that the game's generator sees only the game.
    unsigned long long z = (*s += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

// With no swaps it returns before drawing, leaving *rng and *out alone. Otherwise either policy
// draws exactly one number, even when a single swap is on top.
bool chooseSwap(PolicyKind kind, const std::vector<Swap>& swaps, unsigned long long* rng, Swap* out) {
    if (swaps.empty()) return false;
    if (kind == PolicyKind::Random) {
        *out = swaps[nextRandom(rng) % swaps.size()];
        return true;
    }
    double best = -1;
    for (const Swap& s : swaps) best = std::max(best, s.score);
    // The small tolerance keeps equal scores tied when their fractions were summed in a different
    // order.
    std::vector<const Swap*> top;
    for (const Swap& s : swaps)
        if (s.score >= best - 1e-9) top.push_back(&s);
    *out = *top[nextRandom(rng) % top.size()];
    return true;
}

}  // namespace autoplay
