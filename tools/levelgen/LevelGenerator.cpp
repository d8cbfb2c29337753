// Read first: the level designer loop; see LevelGenerator.h. Every finished level
// is checked once more (board rules, targets that can be met) before it is kept.
#include "LevelGenerator.h"

#include <stdexcept>

#include "ObstaclePlacer.h"
#include "Playability.h"
#include "Shapes.h"
#include "TutorialLevels.h"

namespace levelgen {
namespace {

// Throws at the first rule that fails, with the level number in the message. Board and row must
// both be finished before the call, as most rules compare one with the other.
void checkTargets(const DesignedLevel& level) {
    const ProbabilityRow& r = level.row;
    const BoardLayout& b = level.board;
    auto fail = [&](const std::string& why) {
        throw std::runtime_error("level " + std::to_string(r.level) + ": " + why);
    };
    int placed[3] = {0, 0, 0};  // eggs (plain and frosted), plants, sunflowers
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x) {
            const int code = b.pieceAt(x, y);
            placed[0] += code == kEgg || code == kFrostedEgg;
            placed[1] += code == kPlant;
            placed[2] += code == kSunflower;
            if (isFrostedFruit(code) && r.fruitWeight[colourOf(code)] <= 0) fail("frost of a colour that never drops");
        }
    // The butterfly weight counts towards the same 1000 as the fruits: 260 for butterflies leaves
    // 740 for the fruit colours to share.
    int total = r.butterflyWeight, targets = 0;
    for (int w : r.fruitWeight) total += w;
    if (total != 1000) fail("spawn weights do not add up to 1000");
    for (int c = 0; c < kFruitColours; ++c)
        if (r.target[c] > 0 && r.fruitWeight[c] <= 0) fail("a fruit target that never drops");
    for (int t : r.target) targets += t > 0;
    if (targets == 0) fail("no target");
    if (targets > 4) fail("more than four targets");
    if (r.target[7] > 0 && r.butterflyWeight <= 0 && placed[0] < 9) fail("butterflies without eggs");
    if (placed[0] > 0 && r.butterflyWeight <= 0) fail("eggs that can never be matched");
    // A target may stay below the number placed, since makeProbabilityRow lowers it when the
    // obstacles would cost too many moves, but it may not exceed it.
    if (r.target[8] > placed[1]) fail("more plants asked for than placed");
    if (r.target[9] > placed[2]) fail("more sunflowers asked for than placed");
    if (r.moves <= 0) fail("no moves");
}

}  // namespace

// A broken outline or level ends the run with an exception, so a caller never gets a partly
// designed game.
DesignedGame designGame(std::uint64_t seed) {
    for (const Shape& shape : shapeCatalogue()) {
        const BoardLayout outline = BoardLayout::fromShape(shape.lines);
        const auto problems = boardProblems(outline);
        if (!problems.empty()) throw std::runtime_error("outline " + shape.name + ": " + problems.front());
        // Column x must match column 7 - x in cell kind: 0 against 7, 1 against 6 and so on.
        for (int y = 0; y < kBoardSize; ++y)
            for (int x = 0; x < kBoardSize; ++x)
                if (outline.kindAt(x, y) != outline.kindAt(kBoardSize - 1 - x, y))
                    throw std::runtime_error("outline " + shape.name + " is not symmetric");
    }
    DesignedGame game;
    for (int level = 1; level <= kLevelCount; ++level) {
        // A fresh generator from the seed and the level number keeps the draws one level uses up
        // from shifting those of the next.
        Rng rng = Rng::forLevel(seed, level);
        DesignedLevel designed;
        if (const TutorialLevel* t = tutorialFor(level)) {
            designed.board = buildTutorialBoard(*t, rng);
            designed.row = tutorialProbabilityRow(*t);
            designed.note = "level " + std::to_string(level) + " - tutorial: " + t->note;
            game.tutorialBoards[level] = designed.board;
        } else {
            const LevelPlan plan = planLevel(level, rng);
            const BoardLayout outline = BoardLayout::fromShape(shapeByName(plan.shape).lines);
            // The board comes before the row because makeProbabilityRow counts the obstacles on
            // it. Both draw from the same rng, so changing the order of these steps changes the
            // level.
            designed.board = placeObstacles(plan, outline, rng);
            designed.row = makeProbabilityRow(plan, designed.board, rng);
            designed.note = levelNote(plan);
        }
        // The outline check above saw no pieces, so the board is checked again with its obstacles
        // in place.
        const auto problems = boardProblems(designed.board);
        if (!problems.empty()) throw std::runtime_error("level " + std::to_string(level) + ": " + problems.front());
        checkTargets(designed);
        game.levels.push_back(designed);
    }
    return game;
}

}  // namespace levelgen
