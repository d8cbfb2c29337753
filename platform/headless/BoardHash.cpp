// Read first: FNV-1a over the board's cells (see BoardHash.h).
#include "BoardHash.h"

#include <cstdio>
#include <cstdlib>

#include "board/FruitBox.h"
#include "board/FruitSprite.h"
#include "board/GameLayer.h"

namespace replay {

namespace {

// Each value goes in as eight bytes, lowest first, taken by shifting, so the result does not
// depend on the machine's byte order.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void add(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint64_t>(v >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
};

}  // namespace

// seed48 returns the previous state only while setting a new one, so a probe goes in and the old
// state is put back. The three words must be copied before the second call, which overwrites the
// buffer that old points to. No draw may happen in between.
uint64_t randomState() {
    unsigned short probe[3] = {0, 0, 0};
    const unsigned short* old = seed48(probe);
    unsigned short saved[3] = {old[0], old[1], old[2]};
    seed48(saved);
    return static_cast<uint64_t>(saved[0]) | static_cast<uint64_t>(saved[1]) << 16 |
           static_cast<uint64_t>(saved[2]) << 32;
}

uint64_t boardHash(const GameLayer& board, int movesLeft) {
    Fnv f;
    for (int row = 0; row < board::kWidth; ++row)
        for (int col = 0; col < board::kHeight; ++col) {
            f.add(board.cellKind(row, col));
            if (const FruitBox* box = board.boxAt(row, col)) {
                f.add(box->gettype());
                f.add(box->getFruitBoxType());
                f.add(box->getState());
            } else {
                // The marker keeps an absent box from adding nothing, so the hash still notes the
                // gap.
                f.add(-1);
            }
            if (const FruitSprite* piece = board.fruitAt(row, col)) {
                f.add(piece->getFruitType());
                f.add(piece->getImgIndex());
                f.add(piece->getLevel());
                f.add(piece->getisSick());
                f.add(piece->getRecordNum());
            } else {
                f.add(-1);
            }
        }
    f.add(movesLeft);
    // With the generator's state included, two boards that look alike but would draw different
    // pieces next get different input.
    f.add(static_cast<int64_t>(randomState()));
    return f.h;
}

std::string hashText(uint64_t hash) {
    // Sixteen hex digits and the terminator fill the 17 characters; 255 becomes 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace replay
