// Read first: what the player's profile and the tables cost. A profile setter
// on a store file changes memory and marks the key for the after-frame commit;
// BM_ProfileSetterAndCommitOnFile adds that commit, one durable transaction
// (WAL, synchronous=FULL). A getter is one look-up in memory. The table benchmark parses a level file of
// 230 blocks the size the game ships.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/HCSVFile.h"
#include "data/UserData.h"
#include "engine/store/SettingsStore.h"

namespace {

std::string tempStorePath() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ff-bench-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return std::string(made ? made : ".") + "/profile.db";
}

struct ProfileOnFile {
    std::string path = tempStorePath();
    ProfileOnFile() {
        engine::SettingsStore::setShared(engine::SettingsStore::openFile(path));
        UserData::sharedUserData();
    }
    ~ProfileOnFile() {
        UserData::destroyInstance();
        engine::SettingsStore::setShared(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ec);
    }
};

void BM_ProfileSetterOnFile(benchmark::State& state) {
    ProfileOnFile profile;
    int gold = 0;
    for (auto _ : state) UserData::sharedUserData()->SetUserGold(++gold);
}
BENCHMARK(BM_ProfileSetterOnFile)->Unit(benchmark::kMicrosecond);

void BM_ProfileSetterAndCommitOnFile(benchmark::State& state) {
    ProfileOnFile profile;
    int gold = 0;
    for (auto _ : state) {
        UserData::sharedUserData()->SetUserGold(++gold);
        engine::SettingsStore::shared().commitFrame();
    }
}
BENCHMARK(BM_ProfileSetterAndCommitOnFile)->Unit(benchmark::kMicrosecond);

void BM_ProfileGetterOnFile(benchmark::State& state) {
    ProfileOnFile profile;
    UserData::sharedUserData()->SetUserGold(12345);
    for (auto _ : state) benchmark::DoNotOptimize(UserData::sharedUserData()->GetUserGold());
}
BENCHMARK(BM_ProfileGetterOnFile)->Unit(benchmark::kMicrosecond);

void BM_ParseLevelTable(benchmark::State& state) {
    std::string text;
    for (int level = 1; level <= 230; ++level) {
        text += "level " + std::to_string(level) + ",,,,,,,\r\n";
        for (int r = 0; r < 8; ++r) text += "1,1,1,1,1,1,1,1\r\n";
    }
    for (auto _ : state) {
        HCSVFile file(",");
        file.appendText(text);
        benchmark::DoNotOptimize(file.getRowCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseLevelTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
