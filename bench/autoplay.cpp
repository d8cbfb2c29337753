// Benchmarks of the level bot: how long one level's win rate takes to measure, and
// whether its memory stays flat over a long table.
//
// A win rate known to +-5 points at 95 % needs 385 plays when it lies near 50 % (the
// widest case of the Wilson interval). This plays that many greedy plays of one level in
// this process, on one core, through the real game scene, and reports the seconds, the
// plays per second and the half-width of the interval actually reached. The target is
// 5 s for the 385 plays. FF_BENCH_LEVEL=N picks another level (default 100).
//
// The second measures what a day's run costs: plays per second on one core over the
// whole table, ten greedy plays of every fifth level (460 plays, from the gentle first
// levels to the hardest), as `frostfruit-autoplay --jobs 1` plays them. The goal is 250.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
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

// The bot's memory over a long table: 20,000 short plays (one move each, so the table
// takes a minute) in one process. The resident memory after the first 1,000 plays and
// after all of them must be the same to within 2 MB: a play keeps nothing (today's
// sound record alone grew 5-7 KB a play).
long residentKiB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_BotMemoryOver20000Plays(benchmark::State& state) {
    constexpr int kLongTable = 20000, kWarm = 1000;
    autoplay::LevelBot bot;
    for (auto _ : state) {
        long warm = 0;
        for (int i = 0; i < kLongTable; ++i) {
            autoplay::PlaySpec request;
            request.level = 1 + i % 230;
            request.seed = autoplay::playSeed(2, request.level, i);
            request.movesOverride = 1;
            const autoplay::PlayResult r = bot.play(request);
            if (!r.ended) state.SkipWithError("a play never ended");
            if (i + 1 == kWarm) warm = residentKiB();
        }
        const long end = residentKiB();
        state.counters["rss_after_1000_kib"] = static_cast<double>(warm);
        state.counters["rss_after_20000_kib"] = static_cast<double>(end);
        state.counters["growth_per_play_b"] = 1024.0 * static_cast<double>(end - warm) / (kLongTable - kWarm);
        if (end - warm > 2048) state.SkipWithError("the bot's memory grew over the table");
    }
}
BENCHMARK(BM_BotMemoryOver20000Plays)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_TablePlaysPerCore(benchmark::State& state) {
    autoplay::LevelBot bot;
    int plays = 0;
    for (auto _ : state) {
        for (int level = 1; level <= 230; level += 5)
            for (int i = 0; i < 10; ++i) {
                autoplay::PlaySpec request;
                request.level = level;
                request.seed = autoplay::playSeed(1, level, i);
                const autoplay::PlayResult r = bot.play(request);
                if (!r.ended) state.SkipWithError("a play never ended");
                ++plays;
            }
    }
    state.counters["plays"] = plays;
    state.counters["plays_per_s"] = benchmark::Counter(plays, benchmark::Counter::kIsRate);
}
// CPU time, not wall time: the rate of one core even on a busy machine.
BENCHMARK(BM_TablePlaysPerCore)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
