// BoardHash: one number for what a board holds, for replays and the determinism test.
//
// Read first: the hash covers every cell in matrix order (cell kind, box type and marker,
// the piece's kind, matching key, growth level, rot and target count), the moves left and
// the state of the random generator, so two runs that drew differently differ here even
// when their boards happen to look alike. Positions on screen and running animations are
// left out: the hash is taken when the board is at rest.
#pragma once

#include <cstdint>
#include <string>

class GameLayer;

namespace replay {

uint64_t boardHash(const GameLayer& board, int movesLeft);
// 16 lower-case hex digits.
std::string hashText(uint64_t hash);
// The generator's 48-bit state, read without changing it.
uint64_t randomState();

}  // namespace replay
