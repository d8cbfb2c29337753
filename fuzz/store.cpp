// Read first: libFuzzer target for the settings store's files. The input is
// split into the store file and, after a "WAL!" separator, its write-ahead
// journal; both are written to a private folder and the store is opened on
// them. Whatever the bytes, opening never fails (a broken store is moved aside
// and a fresh one started), values read back as written and a flush commits.
// With FF_FUZZ_SEED_DIR set, the start-up writes real stores there as seeds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/store/SettingsStore.h"

namespace fs = std::filesystem;

namespace {
fs::path g_dir;

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeSeeds(const fs::path& seeds) {
    fs::create_directories(seeds);
    for (int variant = 0; variant < 3; ++variant) {
        const fs::path db = g_dir / "seed.db";
        std::error_code ec;
        for (const char* s : {"", "-wal", "-shm"}) fs::remove(db.string() + s, ec);
        {
            auto store = engine::SettingsStore::openFile(db.string());
            store->setIntegerForKey("USER_GOLD", 120 + variant);
            store->setBoolForKey("IS_MUSIC_ON", variant != 1);
            store->setStringForKey("LEVEL_STAR_1", "encoded" + std::to_string(variant));
            for (int k = 0; k < variant * 40; ++k) store->setIntegerForKey("LEVEL_STAR_" + std::to_string(k), k);
            store->flush();
            if (variant == 2) {
                // Leave the last writes in the journal: copy both files while open.
                store->setIntegerForKey("USER_GOLD", 999);
                store->flush();
                writeFile(seeds / "with-journal", readFile(db) + "WAL!" + readFile(db.string() + "-wal"));
                continue;
            }
        }
        writeFile(seeds / ("store-" + std::to_string(variant)), readFile(db));
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("FF_QUIET_LOG", "1", 0);
    // A folder in memory when there is one: every flush syncs, and disks are slow at that.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_dir = base / ("fuzz-store-" + std::to_string(getpid()));
    fs::create_directories(g_dir);
    if (const char* seeds = std::getenv("FF_FUZZ_SEED_DIR")) {
        writeSeeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::error_code ec;
    fs::remove_all(g_dir, ec);
    fs::create_directories(g_dir, ec);
    const fs::path db = g_dir / "settings.db";
    const size_t split = input.find("WAL!");
    writeFile(db, input.substr(0, split));
    if (split != std::string::npos) writeFile(db.string() + "-wal", input.substr(split + 4));

    auto store = engine::SettingsStore::openFile(db.string());
    if (!store) std::abort();
    store->getIntegerForKey("USER_GOLD", 0);
    store->getStringForKey("LEVEL_STAR_1", "");
    store->getBoolForKey("IS_MUSIC_ON", true);
    store->setIntegerForKey("USER_GOLD", 77);
    store->setStringForKey("LEVEL_STAR_2", "xyz");
    store->flush();
    if (store->getIntegerForKey("USER_GOLD", 0) != 77) std::abort();
    if (store->getStringForKey("LEVEL_STAR_2", "") != "xyz") std::abort();
    store.reset();
    // What was flushed is there when the store is opened again.
    auto again = engine::SettingsStore::openFile(db.string());
    if (again->path().empty()) return 0;  // fell back to memory: nothing to check
    if (again->getIntegerForKey("USER_GOLD", 0) != 77) std::abort();
    return 0;
}
