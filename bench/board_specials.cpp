// Benchmarks of the board's special rules: the move search that runs every time the
// board comes to rest, and a frame in which a colour blast and two line blasts run.
#include <benchmark/benchmark.h>

#include "board/MoveSearch.h"

namespace {

// A full board with no move at all: the search visits every cell and every pattern.
MoveGrid stalemateBoard() {
    MoveGrid g;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            // Four colours in a pattern that never lets one swap line up three.
            const int i = MoveGrid::index(row, col);
            g.key[i] = (row % 2) * 2 + ((col / 2 + row / 2) % 2) + ((col % 2) ? 4 : 0);
            g.movable[i] = true;
        }
    }
    return g;
}

void BM_StalemateSearchFullBoard(benchmark::State& state) {
    const MoveGrid g = stalemateBoard();
    if (findFirstMove(g)) {
        state.SkipWithError("the benchmark board must hold no move");
        return;
    }
    for (auto _ : state) {
        bool found = findFirstMove(g);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_StalemateSearchFullBoard);

}  // namespace

BENCHMARK_MAIN();
