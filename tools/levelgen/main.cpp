// Read first: the level tool's command line. Run from the repository root:
//   levelgen content            writes content/CSV/*.csv and content/Tutorial.xml
//   levelgen content --seed N   the same with another random seed
//   levelgen --measure          plays sample boards and prints the collection rates
//   levelgen --tune NEEDS.csv content   sets moves (and, where needed, targets) in
//                               content/CSV/probability.csv from the level bot's needs.csv
// It refuses to write anything when a level breaks a playability rule.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/stat.h>

#include "LevelGenerator.h"
#include "MapPath.h"
#include "Measure.h"
#include "RewardTable.h"
#include "TableWriter.h"
#include "Tuning.h"
#include "TutorialWriter.h"

namespace {

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "levelgen: cannot write " << path << "\n";
        return false;
    }
    std::cout << "wrote " << path << "\n";
    return true;
}

int usage() {
    std::cerr << "usage: levelgen CONTENT_DIR [--seed N]\n       levelgen --measure\n"
                 "       levelgen --tune NEEDS_CSV CONTENT_DIR\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir;
    std::uint64_t seed = levelgen::kDefaultSeed;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--tune") {
            if (i + 3 != argc) return usage();
            return levelgen::tuneFromNeeds(argv[i + 1], argv[i + 2]);
        }
        if (arg == "--measure") {
            std::cout << levelgen::describe(levelgen::measurePlay(40));
            return 0;
        }
        if (arg == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            seed = std::strtoull(argv[++i], &end, 10);
            if (!end || *end) return usage();
        } else if (!arg.empty() && arg[0] != '-' && dir.empty()) {
            dir = arg;
        } else {
            return usage();
        }
    }
    if (dir.empty()) return usage();

    try {
        const levelgen::DesignedGame game = levelgen::designGame(seed);
        ::mkdir(dir.c_str(), 0755);
        const std::string csv = dir + "/CSV";
        ::mkdir(csv.c_str(), 0755);
        bool ok = writeFile(csv + "/level.csv", levelgen::cellKindTable(game.levels));
        ok = writeFile(csv + "/levelfruit.csv", levelgen::pieceTable(game.levels)) && ok;
        ok = writeFile(csv + "/probability.csv", levelgen::probabilityTable(game.levels)) && ok;
        ok = writeFile(csv + "/Point.csv", levelgen::positionTable(levelgen::mapPositions())) && ok;
        ok = writeFile(csv + "/reward.csv", levelgen::rewardTable(levelgen::rewardRows())) && ok;
        ok = writeFile(dir + "/Tutorial.xml", levelgen::tutorialScript(game.tutorialBoards)) && ok;
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "levelgen: " << e.what() << "\n";
        return 1;
    }
}
