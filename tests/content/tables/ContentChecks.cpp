// Read first: see ContentChecks.h.
#include "ContentChecks.h"

#include <algorithm>
#include <cstdlib>

namespace content {
namespace {

std::string cellName(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// True for a cell a falling piece can come to rest in. The bounds check inside resting() runs
// first, so callers may pass neighbours that lie off the board.
bool open(const Board& b, int x, int y) { return b.resting(x, y) && !fixedObstacle(b.piece[y][x]); }

// Counts the line through (x, y) by walking both ways until the key changes. The start cell is
// counted without being looked at, so the caller must pass that cell's own key, and never -1:
// random pieces also give -1 and would count as a line.
int run(const Board& b, int x, int y, int dx, int dy, int key) {
    int n = 1;
    for (int s : {-1, 1}) {
        int cx = x + s * dx, cy = y + s * dy;
        while (Board::inside(cx, cy) && fixedKey(b, cx, cy) == key) {
            ++n;
            cx += s * dx;
            cy += s * dy;
        }
    }
    return n;
}

// The same walk for cells that can hold a piece at all, whatever stands in them. A hole, a gap or
// the edge ends it. The start cell is counted unchecked, so call it on a resting cell only.
int restingRun(const Board& b, int x, int y, int dx, int dy) {
    int n = 1;
    for (int s : {-1, 1}) {
        int cx = x + s * dx, cy = y + s * dy;
        while (b.resting(cx, cy)) {
            ++n;
            cx += s * dx;
            cy += s * dy;
        }
    }
    return n;
}

}  // namespace

Board boardFromText(const std::array<const char*, kSize>& lines) {
    Board b;
    for (int line = 0; line < kSize; ++line) {
        const int y = kSize - 1 - line;
        for (int x = 0; x < kSize; ++x) {
            const char c = lines[line][x];
            int& kind = b.kind[y][x];
            int& piece = b.piece[y][x];
            // A letter that names a piece leaves the cell normal, and a letter that names only a
            // kind leaves the piece at 0, which means random. 'C' gives kind 1 and piece 203. A
            // lawn with a fixed piece therefore has to be set on the returned board by hand.
            kind = c == '#' ? 0 : c == '~' ? 2 : c == 'g' ? 3 : 1;
            if (c >= '1' && c <= '8') piece = 301 + (c - '1');
            else if (c >= 'A' && c <= 'H') piece = 201 + (c - 'A');
            else if (c == '*') piece = 100;
            else if (c == '@') piece = 101;
            else if (c == 'e') piece = 310;
            else if (c == '0') piece = 210;
        }
    }
    return b;
}

// The ranges stop at colour eight, so 209 and 309 are unknown although they lie next to valid
// codes.
bool knownPieceCode(int code) {
    return code == 0 || code == 100 || code == 101 || code == 210 || code == 310 || (code >= 201 && code <= 208) ||
           (code >= 301 && code <= 308);
}

bool fixedObstacle(int code) { return code == 100 || code == 101 || code == 210 || (code >= 201 && code <= 208); }

// Among the known codes this is exactly the complement of fixedObstacle(), so a new piece code has
// to be added to knownPieceCode() and to one of these two.
bool swappable(int code) { return code == 0 || code == 310 || (code >= 301 && code <= 308); }

// Frosted and plain fruit of one colour share a key, 203 and 303 both giving 2, because they line
// up with each other. The eggs' 10 lies outside the colours 0 to 7. Random pieces, plants,
// sunflowers, holes and gaps give -1 and match nothing.
int fixedKey(const Board& b, int x, int y) {
    if (!b.resting(x, y)) return -1;
    const int code = b.piece[y][x];
    if (code >= 301 && code <= 308) return code - 301;
    if (code >= 201 && code <= 208) return code - 201;
    if (code == 310 || code == 210) return 10;
    return -1;
}

std::vector<std::string> unfedCells(const Board& b) {
    std::array<std::array<bool, kSize>, kSize> fed{};
    std::vector<std::string> unfed;
    // Top row first, because each cell takes its answer from cells above it, which must be settled
    // already.
    for (int y = kSize - 1; y >= 0; --y) {
        for (int x = 0; x < kSize; ++x) {
            if (!open(b, x, y)) continue;
            int k = y + 1;
            while (k < kSize && b.kind[k][x] == 2) ++k;  // pieces fall through gaps
            // Reaching kSize means nothing but gaps up to the top edge, where new pieces enter;
            // the top row itself starts there. Testing it first also keeps fed[k] from being read
            // with k = 8.
            bool reached = k == kSize || (open(b, x, k) && fed[k][x]);
            // A slide comes only from the row directly above, never across a gap. open() refuses
            // cells off the board before fed is indexed.
            for (int dx : {-1, 1})
                if (open(b, x + dx, y + 1) && fed[y + 1][x + dx]) reached = true;
            fed[y][x] = reached;
        }
    }
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (open(b, x, y) && !fed[y][x]) unfed.push_back(cellName(x, y));
    return unfed;
}

// Collects everything instead of stopping at the first problem, and reports by cell, so three
// fixed fruits in a row give three messages.
std::vector<std::string> boardProblems(const Board& b) {
    std::vector<std::string> problems;
    int resting = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int kind = b.kind[y][x], code = b.piece[y][x];
            const std::string at = " at " + cellName(x, y);
            if (kind < 0 || kind > 3) problems.push_back("unknown cell kind " + std::to_string(kind) + at);
            if (!knownPieceCode(code)) problems.push_back("unknown piece code " + std::to_string(code) + at);
            if (!b.resting(x, y) && code != 0) problems.push_back("a piece where no piece can stand" + at);
            if (b.resting(x, y)) {
                ++resting;
                if (restingRun(b, x, y, 1, 0) < 3 && restingRun(b, x, y, 0, 1) < 3)
                    problems.push_back("a cell that is never part of a line of three" + at);
            }
            if (kind == 2) {
                // Gaps may be stacked: the walk passes all of them, and the first other cell below
                // must be able to hold a piece. A stack that reaches the bottom row ends with k =
                // -1.
                int k = y - 1;
                while (k >= 0 && b.kind[k][x] == 2) --k;
                if (y == kSize - 1) problems.push_back("a gap in the top row" + at);
                if (k < 0 || !b.resting(x, k)) problems.push_back("a gap with no cell under it" + at);
            }
            const int key = fixedKey(b, x, y);
            // The key test must come first, since run() with -1 would take three random pieces for
            // a fixed line.
            if (key >= 0 && (run(b, x, y, 1, 0, key) >= 3 || run(b, x, y, 0, 1, key) >= 3))
                problems.push_back("a line of fixed pieces that stands at the start" + at);
        }
    }
    if (resting < 30) problems.push_back("only " + std::to_string(resting) + " cells hold pieces");
    for (const std::string& cell : unfedCells(b)) problems.push_back("a cell that is never refilled at " + cell);
    return problems;
}

int lineMadeBySwap(const Board& b, int fromX, int fromY, int toX, int toY) {
    // The distance is 1 only for direct neighbours; a diagonal gives 2 and a cell with itself 0.
    if (std::abs(fromX - toX) + std::abs(fromY - toY) != 1) return 0;
    if (!b.resting(fromX, fromY) || !b.resting(toX, toY)) return 0;
    if (!swappable(b.piece[fromY][fromX]) || !swappable(b.piece[toY][toX])) return 0;
    Board after = b;
    std::swap(after.piece[fromY][fromX], after.piece[toY][toX]);
    int longest = 0;
    // Either of the two moved pieces can complete a line, so both ends are measured, and the
    // swap's direction makes no difference.
    for (auto [x, y] : {std::pair{fromX, fromY}, std::pair{toX, toY}}) {
        const int key = fixedKey(after, x, y);
        if (key < 0) continue;
        longest = std::max({longest, run(after, x, y, 1, 0, key), run(after, x, y, 0, 1, key)});
    }
    return longest >= 3 ? longest : 0;
}

namespace {

// Whether a piece token of the tutorial board stands for the board cell's piece.
bool tokenShows(const Board& b, int x, int y, const std::string& token, char box) {
    const int code = b.piece[y][x];
    if (token == "N") return !b.resting(x, y);
    if (!b.resting(x, y)) return false;
    // Must agree both ways: a lawn not drawn fails, and so does a 'G' over a normal cell. "N" has
    // already returned by now, so its letter is ignored.
    if ((box == 'G') != (b.kind[y][x] == 3)) return false;
    // Any other character gives -1, so a token such as "f9" compares with 299, which no known
    // piece has.
    auto digit = [](char c) { return c >= '1' && c <= '8' ? c - '0' : -1; };
    if (token == "e1") return code == 310;
    if (token == "fe") return code == 210;
    if (token == "t1") return code == 100;
    if (token == "T1") return code == 101;
    if (token.size() == 2 && token[0] == 'f') return code == 300 + digit(token[1]);
    if (token.size() == 4 && token[0] == '+') return code == 300 + digit(token[3]);
    if (token.size() == 3 && token[0] == 'f' && token[1] == 'f') return code == 200 + digit(token[2]);
    // No token stands for code 0, so a window over a random piece never matches.
    return false;
}

}  // namespace

bool windowShows(const Board& b, int left, int bottom, const std::vector<std::string>& tokens,
                 const std::string& boxes) {
    if (tokens.size() != 25) return false;
    for (int k = 0; k < 25; ++k) {
        const int x = left + k % 5, y = bottom + k / 5;
        if (!Board::inside(x, y)) return false;
        // Letters missing at the end count as cells without lawn.
        const char box = k < static_cast<int>(boxes.size()) ? boxes[k] : '0';
        if (!tokenShows(b, x, y, tokens[k], box)) return false;
    }
    return true;
}

std::vector<std::string> gridTokens(const std::string& text) {
    std::vector<std::string> tokens;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            // Only an empty piece after the last comma is dropped; empty tokens in between are
            // kept, so the ones after them hold their places.
            if (start < text.size()) tokens.push_back(text.substr(start));
            break;
        }
        tokens.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return tokens;
}

std::string boxLetters(const std::string& text) {
    std::string letters;
    // Separators vanish without leaving an empty place, unlike in gridTokens(): "0;;G" becomes
    // "0G".
    for (char c : text)
        if (c != ';' && c != ',') letters += c;
    return letters;
}

}  // namespace content
