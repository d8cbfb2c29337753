// Read first: the tutorial levels' boards and steps; see TutorialLevels.h.
#include "TutorialLevels.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "Playability.h"

namespace levelgen {
namespace {

using Lines = std::array<std::string, kBoardSize>;
// All the strings here are empty, and buildTutorialBoard tests for that before it looks up a lawn
// character, so a level using this gets no lawn cells.
const Lines kNoLawn{};

// Kinds are numbered from 100 and the slot is kind - 100, so {{102, 20}, {100, 10}} sets t[2] = 20
// and t[0] = 10. Only 100..109 fit the array and nothing checks this; a kind listed twice keeps
// its last count.
std::array<int, 10> targets(std::initializer_list<std::pair<int, int>> kinds) {
    std::array<int, 10> t{};
    for (auto [kind, count] : kinds) t[kind - 100] = count;
    return t;
}

using Show = TutorialStepSpec::Show;

// The entries are filled by position, so their values must stay in the order of TutorialLevel's
// fields. Each design is drawn top line first while swap cells count rows upward from the window's
// bottom; moving a piece in a drawing usually means changing swapFrom, swapTo or the window too.
std::vector<TutorialLevel> makeTutorials() {
    std::vector<TutorialLevel> list;
    const std::vector<int> five{0, 1, 2, 3, 4};

    // Window cell (3, 4) is board cell x 3, y 4, and (3, 3) is the 'b' below it. The swap puts 'a'
    // at x 1, 2 and 3 of row 3, a run of three, hence the marker '-'.
    list.push_back(
        {1,
         "swapping",
         {"........", "........", "........", "...a....", ".aab....", "........", "........", "........"},
         kNoLawn,
         1,
         1,
         {3, 4},
         {3, 3},
         '-',
         five,
         targets({{100, 12}}),
         20,
         0,
         {{Show::Board, "Swap two neighbouring fruits to line up three of a kind. Slide the fruit down as shown!"},
          {Show::PanelOnly, "Collect the fruits shown at the top before your moves run out.", true}}});

    // The 'a' dropped between x 2 and x 4 joins four in a row, which gives 'H'. Colour 1 comes
    // first in the list so that slot 'a' is the fruit target 101 counts.
    list.push_back({2,
                    "a line of four",
                    {"........", "........", "........", "...a....", ".aaba...", "........", "........", "........"},
                    kNoLawn,
                    1,
                    1,
                    {3, 4},
                    {3, 3},
                    'H',
                    {1, 0, 2, 3, 4},
                    targets({{101, 18}}),
                    20,
                    0,
                    {{Show::Board, "Line up four fruits in a row."},
                     {Show::BoardAfterSwap, "Four in a row leave a line blast where your fruit landed. The next fruit "
                                            "removed from that cell clears the whole row!"}}});

    // The swap goes sideways here, from x 4 to x 3 in row 3. The fruit then ends both a run across
    // (x 1..3) and a run down (y 3..1), and three each way gives 'X'.
    list.push_back(
        {3,
         "L and T shapes",
         {"........", "........", "........", "........", ".aaba...", "...a....", "...a....", "........"},
         kNoLawn,
         1,
         1,
         {4, 3},
         {3, 3},
         'X',
         {2, 0, 1, 3, 4},
         targets({{102, 20}, {100, 10}}),
         20,
         0,
         {{Show::Board, "Fruits in an L or a T shape match too."},
          {Show::BoardAfterSwap,
           "An L or a T leaves a cross blast where the two lines meet: it clears the row and the column at once."}}});

    list.push_back({4,
                    "a line of five",
                    {"........", "........", "........", "...a....", ".aabaa..", "........", "........", "........"},
                    kNoLawn,
                    1,
                    1,
                    {3, 4},
                    {3, 3},
                    'C',
                    {3, 0, 1, 2, 4},
                    targets({{103, 20}, {101, 12}}),
                    22,
                    0,
                    {{Show::Board, "Now line up five fruits in a row!"},
                     {Show::BoardAfterSwap,
                      "Five in a row leave a colour blast. It removes every fruit of the colour that sets it off."}}});

    // The window starts at row 0, not 1, so that the plants on the bottom row are in the picture;
    // the swap cells are counted from there, which makes (3, 3) board row 2.
    list.push_back({8,
                    "plants",
                    {"........", "........", "........", "........", "........", "...a....", ".aab....", ".******."},
                    kNoLawn,
                    1,
                    0,
                    {3, 3},
                    {3, 2},
                    '-',
                    five,
                    targets({{108, 6}}),
                    22,
                    0,
                    {{Show::Board, "Plants grow when you match fruits right next to them."},
                     {Show::BoardAfterSwap, "Each match beside a plant makes it grow. A fully grown plant is picked by "
                                            "the next match: collect them all!"}}});

    // The frosted 'A' stands between the two 'a' fruits once the swap is made. The line counts
    // only because a frosted fruit has the same match key as a free one of its colour.
    list.push_back(
        {14,
         "frost",
         {"........", "..C..C..", ".B....B.", "....a...", "..aAb...", ".B....B.", "..C..C..", "........"},
         kNoLawn,
         1,
         1,
         {4, 4},
         {4, 3},
         '-',
         {4, 1, 2, 0, 3},
         targets({{104, 25}, {101, 15}}),
         25,
         0,
         {{Show::Board, "Frosted fruits cannot be moved. Match one with two fruits of its colour to break the frost."},
          {Show::BoardAfterSwap, "The frost is gone and the fruit is free to move and match again."}}});

    list.push_back({20,
                    "butterfly eggs",
                    {"........", "o......o", "........", "...o....", ".oob....", "........", ".o....o.", "........"},
                    kNoLawn,
                    1,
                    1,
                    {3, 4},
                    {3, 3},
                    '-',
                    five,
                    targets({{107, 2}}),
                    28,
                    300,
                    {{Show::Board, "Line up three butterfly eggs."},
                     {Show::BoardAfterSwap, "Three eggs make one of them grow. Line up three grown eggs and a "
                                            "butterfly hatches and flies to your target."}}});

    list.push_back(
        {27,
         "sunflowers",
         {"........", "........", "@......@", "...a....", ".aab....", ".@@..@@.", "........", "........"},
         kNoLawn,
         1,
         1,
         {3, 4},
         {3, 3},
         '-',
         {1, 0, 2, 3, 4},
         targets({{109, 6}}),
         24,
         0,
         {{Show::Board, "Sunflowers grow when you match fruits next to them."},
          {Show::PanelOnly, "A sunflower grows twice, and the third match beside it picks it. Pick them all to win!",
           true}}});

    list.push_back(
        {34,
         "frosted eggs",
         {"........", "..0..0..", "........", "...o....", ".o0b....", "........", ".o....o.", "........"},
         kNoLawn,
         1,
         1,
         {3, 4},
         {3, 3},
         '-',
         five,
         targets({{107, 2}}),
         30,
         300,
         {{Show::Board, "A frosted egg cannot be moved, but it matches with butterfly eggs."},
          {Show::PanelOnly, "A line blast breaks the frost off an egg too. Free the eggs and hatch the butterflies!",
           true}}});

    // The lawn covers x 1..6 and y 1..5, so all 25 window cells are lawn, and slot 'a' is colour
    // 0, the target: this is what makes tokenFor write the x2 badge.
    list.push_back({40,
                    "lawn",
                    {"........", "........", "........", "...a....", ".aab....", "........", "........", "........"},
                    {"........", "........", ".gggggg.", ".gggggg.", ".gggggg.", ".gggggg.", ".gggggg.", "........"},
                    1,
                    1,
                    {3, 4},
                    {3, 3},
                    '-',
                    five,
                    targets({{100, 40}}),
                    24,
                    0,
                    {{Show::Board, "Fruits on the lawn count twice toward your target."},
                     {Show::PanelOnly, "Look for the x2 badge: match those fruits first!"}}});
    return list;
}

// Takes lowercase slots only; the caller turns 'A'..'E' into lowercase first. With colours {2, 0,
// 1, 3, 4}, slot 'c' is colour 1. A letter beyond the list throws, so a typing slip in a design
// stops the tool.
int slotColour(const TutorialLevel& t, char slot) {
    const int s = slot - 'a';
    if (s < 0 || s >= static_cast<int>(t.colours.size())) throw std::runtime_error("unknown colour slot");
    return t.colours[s];
}

// Frosted fruits, frosted eggs, plants and sunflowers are left out: they can be matched or grown,
// but a swap that moves one is refused by markerOfSwap.
bool swappable(int code) { return code == kRandomPiece || isFixedFruit(code) || code == kEgg; }

// Counts the cell itself plus its equal neighbours on both sides along one axis, so any cell of a
// run gives the same length. A cell with a negative match key gives 0 and so never makes a line.
int runThrough(const BoardLayout& b, int x, int y, int dx, int dy) {
    const int key = b.fixedMatchKey(x, y);
    if (key < 0) return 0;
    int n = 1;
    for (int s : {-1, 1}) {
        int cx = x + s * dx, cy = y + s * dy;
        while (BoardLayout::inside(cx, cy) && b.fixedMatchKey(cx, cy) == key) {
            ++n;
            cx += s * dx;
            cy += s * dy;
        }
    }
    return n;
}

// The order of the tests is the ranking: 5 across with 3 down is 'C', not 'X', and 4 across with 3
// down is 'X', not 'H'. Runs below three also end at '-', so the caller has to make sure there is
// a line first.
char markerFromRuns(int h, int v) {
    if (h > 4 || v > 4) return 'C';
    if (h >= 3 && v >= 3) return 'X';
    if (v == 4) return 'V';
    if (h == 4) return 'H';
    return '-';
}

// A board as the tutorial draws it: the piece code and, for plants, sunflowers and
// eggs, their growth stage; code -1 is an empty cell.
struct DemoBoard {
    // Both arrays are indexed [y][x], with y counted from the bottom. Every cell gets a stage, but
    // tokenFor reads it only for eggs, plants and sunflowers.
    std::array<std::array<int, kBoardSize>, kBoardSize> code{}, stage{};
};

// Plays the swap once for the picture: swap, mark the lines, clear or change their pieces, then
// let the rest fall. Lines formed by the fall are not resolved and no new pieces drop in. It
// doesn't check that the swap is legal, and it leaves blasts to demoWindow, which draws them as
// box letters.
void resolveSwap(const TutorialLevel& t, const BoardLayout& start, DemoBoard& out) {
    BoardLayout b = start;
    const int fx = boardX(t, t.swapFrom), fy = boardY(t, t.swapFrom);
    const int tx = boardX(t, t.swapTo), ty = boardY(t, t.swapTo);
    std::swap(b.pieceAt(fx, fy), b.pieceAt(tx, ty));
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x) {
            out.code[y][x] = b.pieceAt(x, y);
            out.stage[y][x] = 1;
        }

    // Lines are read from b, which stays as it was right after the swap, while the changes go to
    // out. Clearing a cell therefore can't shorten a run that is still to be measured.
    std::array<std::array<bool, kBoardSize>, kBoardSize> inLine{};
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x)
            if (runThrough(b, x, y, 1, 0) >= 3 || runThrough(b, x, y, 0, 1) >= 3) inLine[y][x] = true;

    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x) {
            if (!inLine[y][x]) continue;
            int& code = out.code[y][x];
            // The swapped piece's landing cell. In a line of three eggs this one stays and goes to
            // stage 2, while the other two are cleared below.
            const bool keeper = x == tx && y == ty;
            if (isFrostedFruit(code)) {
                // Frosted codes start at 201 and free ones at 301 in the same colour order, so 205
                // becomes 305. Skipping the rest keeps the fruit on the board.
                code = code + 100;
                continue;
            }  // the frost breaks, the fruit stays
            if (code == kEgg && keeper) {
                out.stage[y][x] = 2;
                continue;
            }  // the keeper egg grows
            // Must be read before the next line, because code is a reference into out and is about
            // to become -1. Only cleared fruits make neighbours grow; cleared eggs don't.
            const bool fruit = isFixedFruit(code);
            code = -1;
            if (!fruit) continue;
            // In level 8 the fruits cleared at x 1..3 of row 1 each touch the plant below, taking
            // it from stage 1 to 2. Stage 3 is the cap, since picking is not drawn.
            for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
                const int nx = x + dx, ny = y + dy;
                if (!BoardLayout::inside(nx, ny) || inLine[ny][nx]) continue;
                const int n = out.code[ny][nx];
                if (n == kPlant || n == kSunflower) out.stage[ny][nx] = std::min(3, out.stage[ny][nx] + 1);
            }
        }

    // Pieces fall straight down into the emptied cells; holes and fixed pieces hold.
    for (int x = 0; x < kBoardSize; ++x) {
        // Going from the bottom up, each empty cell takes the nearest piece above and leaves its
        // place empty for a later step to fill. If y 1..3 are cleared in a plain column of eight,
        // they take the pieces of y 4..6, y 4 takes that of y 7, and y 5..7 stay empty.
        for (int y = 0; y < kBoardSize; ++y) {
            if (!start.isResting(x, y) || out.code[y][x] != -1) continue;
            for (int k = y + 1; k < kBoardSize; ++k) {
                // Tested before the blocking check, so a piece can fall past a gap instead of
                // being stopped by it.
                if (start.kindAt(x, k) == kGap) continue;
                if (!start.isResting(x, k) || isFixedObstacle(out.code[k][x])) break;
                if (out.code[k][x] == -1) continue;
                out.code[y][x] = out.code[k][x];
                out.stage[y][x] = out.stage[k][x];
                out.code[k][x] = -1;
                break;
            }
        }
    }
}

// Colours are written from 1, so colour 0 is "f1" free and "ff1" frosted. "0" stands for an
// emptied cell and also for any code not handled here.
std::string tokenFor(const TutorialLevel& t, const BoardLayout& b, int code, int stage, int x, int y) {
    if (!b.isResting(x, y)) return "N";
    if (code == -1) return "0";
    if (isFixedFruit(code)) {
        const int c = colourOf(code);
        // The colour limit keeps c on the fruit entries of target. On level 40 colour 0 on the
        // lawn becomes "+2x1", while colour 1, which is no target there, stays "f2".
        if (b.kindAt(x, y) == kLawn && c < kFruitColours && t.target[c] > 0) return "+2x" + std::to_string(c + 1);
        return "f" + std::to_string(c + 1);
    }
    if (isFrostedFruit(code)) return "ff" + std::to_string(colourOf(code) + 1);
    if (code == kEgg) return "e" + std::to_string(stage);
    if (code == kFrostedEgg) return "fe";
    if (code == kPlant) return "t" + std::to_string(stage);
    if (code == kSunflower) return "T" + std::to_string(stage);
    return "0";
}

}  // namespace

// Built on the first call and kept until the program ends, so the references and the pointers from
// tutorialFor stay valid.
const std::vector<TutorialLevel>& tutorialLevels() {
    static const std::vector<TutorialLevel> list = makeTutorials();
    return list;
}

const TutorialLevel* tutorialFor(int level) {
    for (const TutorialLevel& t : tutorialLevels())
        if (t.level == level) return &t;
    return nullptr;
}

char markerOfSwap(const BoardLayout& board, int fromX, int fromY, int toX, int toY) {
    if (!board.isResting(fromX, fromY) || !board.isResting(toX, toY)) return '?';
    if (std::abs(fromX - toX) + std::abs(fromY - toY) != 1) return '?';
    if (!swappable(board.pieceAt(fromX, fromY)) || !swappable(board.pieceAt(toX, toY))) return '?';
    BoardLayout b = board;
    std::swap(b.pieceAt(fromX, fromY), b.pieceAt(toX, toY));
    // The landing cell is asked first and decides the marker if it has a line; the cell the piece
    // left counts only when the landing cell has none.
    for (auto [x, y] : {std::pair{toX, toY}, std::pair{fromX, fromY}}) {
        const int h = runThrough(b, x, y, 1, 0), v = runThrough(b, x, y, 0, 1);
        if (h >= 3 || v >= 3) return markerFromRuns(h, v);
    }
    return '?';
}

// Paints the drawn pieces once, then tries random fillings until one passes every test. The result
// depends on the state of rng, which moves on by a varying amount.
BoardLayout buildTutorialBoard(const TutorialLevel& t, Rng& rng) {
    BoardLayout base;
    std::vector<std::pair<int, int>> filler;
    for (int line = 0; line < kBoardSize; ++line) {
        // The drawing's top line is the board's highest row, so the index is turned over.
        const int y = kBoardSize - 1 - line;
        for (int x = 0; x < kBoardSize; ++x) {
            const char c = t.design[line][x];
            base.kindAt(x, y) = c == '#' ? kHole : (!t.lawn[line].empty() && t.lawn[line][x] == 'g') ? kLawn : kNormal;
            int& code = base.pieceAt(x, y);
            if (c >= 'a' && c <= 'e') code = 301 + slotColour(t, c);
            else if (c >= 'A' && c <= 'E') code = 201 + slotColour(t, static_cast<char>(c - 'A' + 'a'));
            else if (c == '*') code = kPlant;
            else if (c == '@') code = kSunflower;
            else if (c == 'o') code = kEgg;
            else if (c == '0') code = kFrostedEgg;
            else if (c == '.') filler.push_back({x, y});
        }
    }
    // Each attempt starts from a clean copy of base, so fruits from a failed one can't linger. The
    // limit turns a design that can't be filled into an error instead of an endless loop.
    for (int attempt = 0; attempt < 2000; ++attempt) {
        BoardLayout b = base;
        for (int i = static_cast<int>(filler.size()) - 1; i > 0; --i) std::swap(filler[i], filler[rng.below(i + 1)]);
        bool stuck = false;
        for (auto [x, y] : filler) {
            std::vector<int> options = t.colours;
            for (int i = static_cast<int>(options.size()) - 1; i > 0; --i)
                std::swap(options[i], options[rng.below(i + 1)]);
            bool placed = false;
            // The colours come in random order and the first that completes no line stays. If none
            // fits, the whole attempt is dropped; earlier cells are not revisited.
            for (int c : options) {
                b.pieceAt(x, y) = 301 + c;
                if (fixedLineThrough(b, x, y) < 3) {
                    placed = true;
                    break;
                }
            }
            if (!placed) {
                stuck = true;
                break;
            }
        }
        if (stuck) continue;
        const char marker =
            markerOfSwap(b, boardX(t, t.swapFrom), boardY(t, t.swapFrom), boardX(t, t.swapTo), boardY(t, t.swapTo));
        // An exact match is needed because filler can lengthen the line. On level 1 an 'a' colour
        // at x 4 of row 3 makes no line at first, but the swap would then join four and give 'H'
        // where '-' is expected.
        if (marker == t.expectedMarker && boardProblems(b).empty()) return b;
    }
    throw std::runtime_error("no board fits the tutorial of level " + std::to_string(t.level));
}

// Gives 25 piece tokens, all joined by commas, and five groups of five box letters split by ';'.
// The window must lie wholly on the board, as its cells are looked up unchecked.
DemoWindow demoWindow(const TutorialLevel& t, const BoardLayout& board, bool afterSwap) {
    DemoBoard demo;
    if (afterSwap) {
        resolveSwap(t, board, demo);
    } else {
        for (int y = 0; y < kBoardSize; ++y)
            for (int x = 0; x < kBoardSize; ++x) {
                demo.code[y][x] = board.pieceAt(x, y);
                demo.stage[y][x] = 1;
            }
    }
    const char marker = afterSwap ? markerOfSwap(board, boardX(t, t.swapFrom), boardY(t, t.swapFrom),
                                                 boardX(t, t.swapTo), boardY(t, t.swapTo))
                                  : '-';
    DemoWindow w;
    for (int r = 1; r <= 5; ++r) {
        if (r > 1) w.box += ';';
        for (int c = 1; c <= 5; ++c) {
            const int x = boardX(t, {c, r}), y = boardY(t, {c, r});
            if (!w.grid.empty()) w.grid += ',';
            w.grid += tokenFor(t, board, demo.code[y][x], demo.stage[y][x], x, y);
            char box = board.kindAt(x, y) == kLawn ? 'G' : '0';
            // The blast's letter replaces the lawn or plain letter of the landing cell; '-' and
            // '?' leave the background as it is.
            if (afterSwap && c == t.swapTo.column && r == t.swapTo.row && marker != '-' && marker != '?') box = marker;
            w.box += box;
        }
    }
    return w;
}

// The butterfly weight and the fruit weights add up to 1000. The level must have at least one
// colour, or the division below fails.
ProbabilityRow tutorialProbabilityRow(const TutorialLevel& t) {
    ProbabilityRow row;
    row.level = t.level;
    row.target = t.target;
    row.moves = t.moves;
    row.butterflyWeight = t.butterflyWeight;
    const int k = static_cast<int>(t.colours.size());
    const int left = 1000 - t.butterflyWeight;
    // Rounds each share down to a multiple of 5. Five colours with butterfly weight 300 get 140
    // each and nothing is left; six colours with weight 0 would get 165 each, and the first would
    // take the remaining 10.
    const int each = left / k / 5 * 5;
    for (int c : t.colours) row.fruitWeight[c] = each;
    row.fruitWeight[t.colours[0]] += left - each * k;  // the taught colour gets the remainder
    return row;
}

}  // namespace levelgen
