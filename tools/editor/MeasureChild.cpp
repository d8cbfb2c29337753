// Read first: the child side of a measure run (see Measure.h): one bot, the staged
// tables searched first, one line a play on stdout.
#include <cstdio>

#include "LevelBot.h"
#include "Measure.h"
#include "Staging.h"
#include "data/LevelData.h"

namespace editor {

int runMeasureChild(int level, int plays, const std::string& tablesDir) {
    autoplay::LevelBot bot;
    TablesInUse use(tablesDir);
    const std::string why = LevelData::SharedLevelData()->whyUnplayable(level);
    if (!why.empty()) {
        std::fprintf(stderr, "level %d cannot be played: %s\n", level, why.c_str());
        return 1;
    }
    for (int i = 0; i < plays; ++i) {
        autoplay::PlaySpec request;
        request.level = level;
        request.seed = autoplay::playSeed(1, level, i);
        const autoplay::PlayResult r = bot.play(request);
        std::printf("play %d %s\n", i, r.won ? "won" : r.ended ? "lost" : "hung");
        std::fflush(stdout);
    }
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}

}  // namespace editor
