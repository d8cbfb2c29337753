// Read first: see DesignRules.h. The board's rules are the level tool's own
// (levelgen::boardProblems); the value rules are those the tables' notes state.
#include "DesignRules.h"

#include "levelgen/Playability.h"

namespace editor {

// Gathers the warnings for a draft, the board's first and then those on weights, targets and
// moves. One pass over the cells copies the board for levelgen::boardProblems and counts the
// pieces that the target checks need.
std::vector<std::string> designWarnings(const LevelDraft& d) {
    levelgen::BoardLayout board;
    int plants = 0, sunflowers = 0, eggs = 0;
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) {
            board.kindAt(x, y) = d.kind(x, y);
            board.pieceAt(x, y) = d.pieceAt(x, y);
            plants += d.pieceAt(x, y) == piece::kPlant;
            sunflowers += d.pieceAt(x, y) == piece::kSunflower;
            eggs += d.pieceAt(x, y) == piece::kEgg || d.pieceAt(x, y) == piece::kFrostedEgg;
        }
    std::vector<std::string> out = levelgen::boardProblems(board);
    const ProbabilityAndTarget& p = d.params;
    // The butterfly weight is part of the sum: at 40, the fruit weights must add up to 960.
    int weights = p.butterflyWeight, targets = 0;
    for (int w : p.fruitWeights) weights += w;
    if (weights != 1000) out.push_back("spawn weights add up to " + std::to_string(weights) + ", not 1000");
    for (int k = 0; k < ProbabilityAndTarget::kTargetKinds; ++k) {
        if (p.targetCounts[k] <= 0) continue;
        ++targets;
        // The first kFruitKinds targets share their index with fruitWeights; testing k first keeps
        // later targets from reading past those weights.
        if (k < ProbabilityAndTarget::kFruitKinds && p.fruitWeights[k] <= 0)
            out.push_back("fruit " + std::to_string(k + 1) + " is a target but never drops");
    }
    if (targets == 0) out.push_back("no target");
    if (targets > 5) out.push_back(std::to_string(targets) + " targets; the target bar holds five");
    if (p.targetCount(108) > plants) out.push_back("more plants asked for than the board holds");
    if (p.targetCount(109) > sunflowers) out.push_back("more sunflowers asked for than the board holds");
    // Nine eggs, plain or frosted, silence this line even at zero butterfly weight, but the next
    // check still warns. With four eggs and no weight, both lines appear.
    if (p.targetCount(107) > 0 && p.butterflyWeight <= 0 && eggs < 9)
        out.push_back("butterflies asked for without eggs");
    if (eggs > 0 && p.butterflyWeight <= 0) out.push_back("eggs on the board but no butterfly weight");
    if (p.moves <= 0) out.push_back("no moves");
    return out;
}

}  // namespace editor
