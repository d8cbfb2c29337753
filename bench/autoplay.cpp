// Benchmark of the level bot: how long one level's win rate takes to measure.
//
// A win rate known to +-5 points at 95 % needs 385 plays when it lies near 50 % (the
// widest case of the Wilson interval). This plays that many greedy plays of one level in
// this process, on one core, through the real game scene, and reports the seconds, the
// plays per second and the half-width of the interval actually reached. The target is
// 5 s for the 385 plays. FF_BENCH_LEVEL=N picks another level (default 100).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "LevelBot.h"
#include "Report.h"

namespace {

constexpr int kPlays = 385;

int benchLevel() {
    const char* v = std::getenv("FF_BENCH_LEVEL");
    return v && std::atoi(v) > 0 ? std::atoi(v) : 100;
}

void BM_OneLevelWinRate(benchmark::State& state) {
    const int level = benchLevel();
    autoplay::LevelBot bot;
    for (auto _ : state) {
        int wins = 0;
        for (int i = 0; i < kPlays; ++i) {
            autoplay::PlaySpec request;
            request.level = level;
            request.seed = autoplay::playSeed(1, level, i);
            const autoplay::PlayResult r = bot.play(request);
            if (!r.ended) state.SkipWithError("a play never ended");
            wins += r.won;
        }
        double low = 0, high = 0;
        autoplay::wilson(wins, kPlays, &low, &high);
        state.counters["level"] = level;
        state.counters["win_rate_pct"] = 100.0 * wins / kPlays;
        state.counters["half_width_pts"] = 50.0 * (high - low);
    }
    state.counters["plays_per_s"] = benchmark::Counter(kPlays, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OneLevelWinRate)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
