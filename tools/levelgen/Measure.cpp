// Read first: the greedy play stand-in; see Measure.h.
#include "Measure.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <vector>

#include "Rng.h"

namespace levelgen {
namespace {

constexpr int N = 8;

// A cell: kind 0 empty, 1 fruit (value = colour), 2 egg (value = stage), 3 plant (value = level).
struct Piece {
    int kind = 0, value = 0;
};
// Empty cells and plants never form a line, and eggs line up only with eggs of the same stage.
bool sameLine(const Piece& a, const Piece& b) {
    return (a.kind == 1 || a.kind == 2) && a.kind == b.kind && a.value == b.value;
}

// One simulated board. start() fills and settles it, then move() tries the swaps with score(),
// makes the best one and lets resolve() clear lines and refill through fall() until the board is
// quiet.
struct Game {
    std::array<std::array<Piece, N>, N> cell{};  // [y][x]
    int colours = 5;
    double eggShare = 0;
    Rng rng{1};
    // start() leaves these counters alone, so they add up over a redrawn board.
    int gathered = 0, plantsPicked = 0, butterflies = 0;
    // -1 fits no colour, which switches off both the colour bonus in score() and the gathered
    // count.
    int targetColour = 0;

    Piece draw() {
        if (eggShare > 0 && rng.chance(eggShare)) return {2, 1};
        return {1, rng.below(colours)};
    }

    // Finds the longest runs along rows first, then along columns. A cell where two runs cross
    // appears in both, so callers must allow for duplicates. Coordinates come out as (x, y), while
    // cell is indexed [y][x].
    std::vector<std::vector<std::pair<int, int>>> chains() const {
        std::vector<std::vector<std::pair<int, int>>> out;
        for (int dir = 0; dir < 2; ++dir)
            for (int a = 0; a < N; ++a) {
                int b = 0;
                while (b < N) {
                    auto at = [&](int i) -> const Piece& { return dir == 0 ? cell[a][i] : cell[i][a]; };
                    int e = b;
                    while (e + 1 < N && sameLine(at(b), at(e + 1))) ++e;
                    if (e - b + 1 >= 3 && (at(b).kind == 1 || at(b).kind == 2)) {
                        std::vector<std::pair<int, int>> c;
                        for (int i = b; i <= e; ++i) c.push_back(dir == 0 ? std::pair{i, a} : std::pair{a, i});
                        out.push_back(c);
                    }
                    b = e + 1;
                }
            }
        return out;
    }

    // Pulls pieces down into gaps column by column, from the bottom up. A plant stays put and
    // blocks what is above it, so a gap beneath one is not filled from higher up.
    void fall() {
        for (int x = 0; x < N; ++x) {
            for (int y = 0; y < N; ++y) {
                if (cell[y][x].kind != 0) continue;
                for (int k = y + 1; k < N; ++k) {
                    if (cell[k][x].kind == 3) break;
                    if (cell[k][x].kind == 0) continue;
                    std::swap(cell[y][x], cell[k][x]);
                    break;
                }
            }
            // New pieces enter from the top and stop at the highest plant; gaps below it stay
            // empty.
            for (int y = N - 1; y >= 0 && cell[y][x].kind != 3; --y)
                if (cell[y][x].kind == 0) cell[y][x] = draw();
        }
    }

    // Repeats clear, grow and fall until no line is left. keeperCell is where a swapped piece
    // landed: an egg line through it grows there, otherwise at its middle, which is index 2 in a
    // line of four.
    void resolve(std::pair<int, int> keeperCell, bool counting) {
        for (;;) {
            const auto found = chains();
            if (found.empty()) return;
            std::set<std::pair<int, int>> removed, grown;
            for (const auto& c : found) {
                const Piece& first = cell[c[0].second][c[0].first];
                if (first.kind == 2) {
                    const auto keeper =
                        std::find(c.begin(), c.end(), keeperCell) != c.end() ? keeperCell : c[c.size() / 2];
                    grown.insert(keeper);
                    for (auto p : c)
                        if (p != keeper) removed.insert(p);
                } else {
                    for (auto p : c) removed.insert(p);
                }
            }
            // An egg can be the keeper of one line and an ordinary member of a crossing one;
            // growing wins, so it stays on the board.
            for (auto p : grown) removed.erase(p);
            std::array<std::array<int, N>, N> hits{};
            for (auto [x, y] : removed) {
                const Piece p = cell[y][x];
                if (p.kind == 1) {
                    if (counting && p.value == targetColour) ++gathered;
                    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && nx < N && ny >= 0 && ny < N && cell[ny][nx].kind == 3) ++hits[ny][nx];
                    }
                }
                cell[y][x] = {};
            }
            // Hits are gathered first and applied together, so a plant beside two cleared fruits
            // gets both. A plant at level 1 needs three hits: two raise it to 3 and the third
            // picks it.
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x)
                    for (int h = 0; h < hits[y][x] && cell[y][x].kind == 3; ++h) {
                        if (cell[y][x].value >= 3) {
                            cell[y][x] = {};
                            if (counting) ++plantsPicked;
                        } else ++cell[y][x].value;
                    }
            for (auto [x, y] : grown) {
                // An egg starts at stage 1, so its first line takes it to 2 and its second hatches
                // it and empties the cell.
                if (++cell[y][x].value >= 3) {
                    cell[y][x] = {};
                    if (counting) ++butterflies;
                }
            }
            // Later rounds come from falling pieces, so the swapped cell no longer counts.
            keeperCell = {-1, -1};
            fall();
        }
    }

    // What a swap would do for the goal right now (0: it makes no line).
    int score(int x, int y, int x2, int y2) {
        // The swap is undone before returning, so the board is unchanged. Since chains() scans the
        // whole board, it must be settled beforehand, or old lines would add to the score. Three
        // fruits of the target colour away from plants score 3 + 30 = 33; three stage 2 eggs score
        // 203.
        std::swap(cell[y][x], cell[y2][x2]);
        int s = 0;
        for (const auto& c : chains()) {
            const Piece& first = cell[c[0].second][c[0].first];
            s += static_cast<int>(c.size());
            if (first.kind == 2) s += 100 * first.value;
            if (first.kind == 1 && first.value == targetColour) s += 10 * static_cast<int>(c.size());
            for (auto [px, py] : c)
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const int nx = px + dx, ny = py + dy;
                    if (nx >= 0 && nx < N && ny >= 0 && ny < N && cell[ny][nx].kind == 3) s += 10;
                }
        }
        std::swap(cell[y][x], cell[y2][x2]);
        return s;
    }

    // Plays one move; false when no swap makes a line (the board is then redrawn).
    bool move() {
        int best = 0, bx = 0, by = 0, bx2 = 0, by2 = 0;
        // Looking only right and up tries each neighbouring pair once. On equal scores the first
        // swap found stays, counting from the bottom left.
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x)
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    const int x2 = x + dx, y2 = y + dy;
                    if (x2 >= N || y2 >= N || cell[y][x].kind == 3 || cell[y2][x2].kind == 3) continue;
                    const int s = score(x, y, x2, y2);
                    if (s > best) {
                        best = s;
                        bx = x;
                        by = y;
                        bx2 = x2;
                        by2 = y2;
                    }
                }
        if (best == 0) return false;
        std::swap(cell[by][bx], cell[by2][bx2]);
        resolve({bx2, by2}, true);
        return true;
    }

    // Plants keep their place and level through a redraw. Lines in the fresh fill are cleared
    // without counting, so only real moves score.
    void start() {
        for (auto& row : cell)
            for (auto& p : row)
                if (p.kind != 3) p = {};
        fall();
        resolve({-1, -1}, false);
    }
};

// For an even number of values this takes the upper of the middle two: 2, 4, 6, 8 gives 6.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

// Plays three separate kinds of game for 5, 6 and 7 colours: one for fruit, one for plants and one
// for eggs. Expects at least one game, as the fruit sum is divided by that number.
Measurements measurePlay(int games) {
    Measurements m{};
    for (int i = 0; i < 3; ++i) {
        const int colours = 5 + i;
        double fruit = 0, butterflyMoves = 0, butterflies = 0;
        std::vector<double> plantGames;
        for (int g = 0; g < games; ++g) {
            Game a;
            a.colours = colours;
            a.rng = Rng::forLevel(1000 + colours, g);
            a.start();
            // A turn spent on a redraw still counts as one of the 25.
            for (int mv = 0; mv < 25; ++mv)
                if (!a.move()) a.start();
            fruit += a.gathered / 25.0;

            Game p;
            p.colours = colours;
            p.rng = Rng::forLevel(2000 + colours, g);
            p.targetColour = -1;
            // The plants must be set before start(), which fills the cells around them.
            for (int x = 1; x <= 6; ++x) p.cell[0][x] = {3, 1};
            p.start();
            int mv = 0;
            // A game that reaches 120 moves enters as 20 moves per plant; the median keeps a few
            // such games from pulling the figure up.
            while (p.plantsPicked < 6 && mv < 120) {
                if (!p.move()) break;
                ++mv;
            }
            plantGames.push_back(mv / 6.0);

            Game e;
            e.colours = colours;
            e.eggShare = 0.28;
            e.targetColour = -1;
            e.rng = Rng::forLevel(3000 + colours, g);
            e.start();
            for (int k = 0; k < 30; ++k)
                if (!e.move()) e.start();
            butterflyMoves += 30;
            butterflies += e.butterflies;
        }
        m.fruitPerMove[i] = fruit / games;
        m.movesPerPlant[i] = median(plantGames);
        // Dividing the totals, not averaging per game, lets games without a butterfly count. The
        // result is 0 if none hatched at all.
        m.movesPerButterfly[i] = butterflies > 0 ? butterflyMoves / butterflies : 0;
    }
    return m;
}

std::string describe(const Measurements& m) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "colours                 5      6      7\n"
                  "fruit of one colour  %5.2f  %5.2f  %5.2f  per move\n"
                  "moves per plant      %5.2f  %5.2f  %5.2f  (six on the bottom row, median game)\n"
                  "moves per butterfly  %5.1f  %5.1f  %5.1f  (28%% of new pieces are eggs)\n",
                  m.fruitPerMove[0], m.fruitPerMove[1], m.fruitPerMove[2], m.movesPerPlant[0], m.movesPerPlant[1],
                  m.movesPerPlant[2], m.movesPerButterfly[0], m.movesPerButterfly[1], m.movesPerButterfly[2]);
    return text;
}

}  // namespace levelgen
