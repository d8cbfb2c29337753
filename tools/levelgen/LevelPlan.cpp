// Read first: the difficulty curve and the per-level plan; see LevelPlan.h.
#include "LevelPlan.h"

#include <algorithm>
#include <cmath>

#include "DifficultyCurve.h"
#include "Shapes.h"

namespace levelgen {

int introLevel(Mechanic m) {
    switch (m) {
    case Mechanic::Plants: return 8;
    case Mechanic::Frost: return 14;
    case Mechanic::Eggs: return 20;
    case Mechanic::Sunflowers: return 27;
    case Mechanic::FrostedEggs: return 34;
    case Mechanic::Lawn: return 40;
    }
    return kLevelCount + 1;
}

const char* mechanicName(Mechanic m) {
    switch (m) {
    case Mechanic::Plants: return "plants";
    case Mechanic::Frost: return "frost";
    case Mechanic::Eggs: return "butterfly eggs";
    case Mechanic::Sunflowers: return "sunflowers";
    case Mechanic::FrostedEggs: return "frosted eggs";
    case Mechanic::Lawn: return "lawn";
    }
    return "";
}

std::string levelNote(const LevelPlan& plan) {
    std::string note = "level " + std::to_string(plan.level) + " - " + plan.shape;
    for (int i = 0; i < kMechanicCount; ++i)
        if (plan.mechanics[i]) {
            note += std::string(" + ") + mechanicName(static_cast<Mechanic>(i));
            if (introLevel(static_cast<Mechanic>(i)) == plan.level) note += " (new)";
        }
    if (plan.level == kRotFirstLevel) note += " + rotten fruit (new)";
    return note;
}

namespace {

std::string chooseShape(int level, Rng& rng) {
    if (level <= 8) return level == 7 ? "notched" : "full";  // the first boards are whole
    std::vector<const Shape*> eligible, fresh;
    for (const Shape& s : shapeCatalogue()) {
        if (s.firstLevel > level) continue;
        eligible.push_back(&s);
        if (s.firstLevel > 8 && level - s.firstLevel < 2) fresh.push_back(&s);
    }
    if (!fresh.empty()) return fresh[rng.below(static_cast<int>(fresh.size()))]->name;
    return eligible[rng.below(static_cast<int>(eligible.size()))]->name;
}

std::vector<int> chooseColours(int level, int count, Rng& rng) {
    std::vector<int> all{0, 1, 2, 3, 4, 5, 6};
    if (level > 10) {
        for (int i = kFruitColours - 1; i > 0; --i) std::swap(all[i], all[rng.below(i + 1)]);
    }
    std::vector<int> chosen(all.begin(), all.begin() + count);
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

}  // namespace

LevelPlan planLevel(int level, Rng& rng) {
    LevelPlan plan;
    plan.level = level;
    plan.difficulty = levelDifficulty(level);
    plan.shape = chooseShape(level, rng);
    const int colours = 5 + (plan.difficulty >= 0.42 ? 1 : 0) + (plan.difficulty >= 0.9 ? 1 : 0);
    plan.colours = chooseColours(level, colours, rng);

    // Obstacles: the newest one for the few levels after it arrives, then a mix of
    // one or two of those already met, more of them on the hard end of a run.
    std::vector<Mechanic> known;
    Mechanic newest = Mechanic::Plants;
    int newestIntro = 0;
    for (int i = 0; i < kMechanicCount; ++i) {
        const Mechanic m = static_cast<Mechanic>(i);
        if (introLevel(m) < level) {
            known.push_back(m);
            if (introLevel(m) > newestIntro) {
                newestIntro = introLevel(m);
                newest = m;
            }
        }
    }
    if (known.empty()) return plan;
    const double tooth = ((level - 1) % 6) / 5.0;
    int wanted = tooth < 0.3 ? (rng.chance(0.5) ? 0 : 1) : tooth < 0.7 ? 1 : 2;
    if (level - newestIntro <= 4) {
        plan.mechanics[static_cast<int>(newest)] = true;
        --wanted;
    }
    while (wanted > 0) {
        const size_t pick = static_cast<size_t>(rng.below(static_cast<int>(known.size())));
        if (!plan.mechanics[static_cast<int>(known[pick])]) {
            plan.mechanics[static_cast<int>(known[pick])] = true;
            --wanted;
        } else if (known.size() <= 1) {
            break;
        }
    }
    // Frosted eggs hatch into butterfly eggs: they need eggs to match with.
    if (plan.has(Mechanic::FrostedEggs)) plan.mechanics[static_cast<int>(Mechanic::Eggs)] = true;
    return plan;
}

namespace {

int roundNicely(double v) {
    const int n = static_cast<int>(std::lround(v));
    return n >= 15 ? (n + 2) / 5 * 5 : std::max(n, 1);
}

}  // namespace

ProbabilityRow makeProbabilityRow(const LevelPlan& plan, const BoardLayout& board, Rng& rng) {
    ProbabilityRow row;
    row.level = plan.level;
    const double d = plan.difficulty;

    int plants = 0, sunflowers = 0, frost = 0, eggs = 0, frostedEggs = 0, lawn = 0;
    std::vector<int> frostColours;
    for (int y = 0; y < kBoardSize; ++y)
        for (int x = 0; x < kBoardSize; ++x) {
            const int code = board.pieceAt(x, y);
            plants += code == kPlant;
            sunflowers += code == kSunflower;
            eggs += code == kEgg;
            frostedEggs += code == kFrostedEgg;
            lawn += board.kindAt(x, y) == kLawn;
            if (isFrostedFruit(code)) {
                ++frost;
                if (std::find(frostColours.begin(), frostColours.end(), colourOf(code)) == frostColours.end())
                    frostColours.push_back(colourOf(code));
            }
        }

    // What a good player needs, by the number of colours that drop. The figures are
    // those `levelgen --measure` prints for its greedy one-move-ahead player (no
    // specials), made a quarter better for a person who plans ahead and uses
    // blasts: fruits of one colour gathered per move, moves to pick a plant or
    // sunflower, and moves to hatch one butterfly when about 28% of new pieces are
    // eggs. Eggs ignore blasts, so butterflies are costly.
    const int k = static_cast<int>(plan.colours.size());
    double fruitRate = k <= 5 ? 2.2 : k == 6 ? 1.4 : 1.1;
    const double perPlant = k <= 5 ? 2.3 : k == 6 ? 3.5 : 4.0;
    const double perButterfly = k <= 5 ? 7.6 : k == 6 ? 11.4 : 14.5;
    const double slack = 1.35 - 0.4 * d;  // spare moves over that need, fewer when hard

    int plantTarget = plants, sunflowerTarget = sunflowers;
    int butterflies = plan.has(Mechanic::Eggs) ? std::clamp(1 + static_cast<int>(d * 2.5), 1, 3) : 0;
    auto obstacleMoves = [&] {
        return (plantTarget + sunflowerTarget) * perPlant + butterflies * perButterfly + 0.3 * frost +
               1.0 * frostedEggs;
    };
    // Keep the obstacles' share within 34 moves: ask for fewer butterflies, then for
    // fewer of the plants and sunflowers than the board holds.
    while (obstacleMoves() * slack > 34) {
        if (butterflies > 1) --butterflies;
        else if (plantTarget >= sunflowerTarget && plantTarget > 2) --plantTarget;
        else if (sunflowerTarget > 2) --sunflowerTarget;
        else break;
    }
    row.target[8] = plantTarget;
    row.target[9] = sunflowerTarget;
    row.target[7] = butterflies;
    if (plan.has(Mechanic::Eggs)) row.butterflyWeight = 260 + static_cast<int>(d * 40) / 5 * 5;

    // Fruit targets: the frosted colours when the board holds frost, else drawn.
    int fruitTargets = 0;
    const bool obstacleTargets = plants || sunflowers || plan.has(Mechanic::Eggs);
    if (!obstacleTargets) fruitTargets = plan.level < 10 ? 1 : plan.level < 40 ? 1 + rng.below(2) : 1 + rng.below(3);
    else fruitTargets = rng.chance(0.25 + 0.5 * d) ? 1 : 0;
    if (plan.has(Mechanic::Lawn) || frost > 0) fruitTargets = std::max(fruitTargets, 1);
    std::vector<int> targetColours;
    for (int c : frostColours)
        if (static_cast<int>(targetColours.size()) < fruitTargets &&
            std::find(plan.colours.begin(), plan.colours.end(), c) != plan.colours.end())
            targetColours.push_back(c);
    std::vector<int> pool = plan.colours;
    while (static_cast<int>(targetColours.size()) < fruitTargets && !pool.empty()) {
        const int i = rng.below(static_cast<int>(pool.size()));
        if (std::find(targetColours.begin(), targetColours.end(), pool[i]) == targetColours.end())
            targetColours.push_back(pool[i]);
        pool.erase(pool.begin() + i);
    }

    // Rotten fruit spoils some matches on the later levels; eggs take a share of the
    // new pieces; lawn doubles what lands on it.
    if (plan.level >= kRotFirstLevel) fruitRate *= 0.9;
    if (plan.has(Mechanic::Eggs)) fruitRate *= 0.8;
    if (lawn > 0) fruitRate *= 1.0 + 0.8 * lawn / std::max(1, board.restingCount());
    const double tightness = 0.6 + 0.3 * d;  // share of the need that the target asks for
    const double forObstacles = obstacleMoves() * slack;
    int fruitMoves = 0;
    if (!targetColours.empty()) {
        fruitMoves = rng.between(10, 16) + static_cast<int>(targetColours.size() - 1) * 3;
        fruitMoves = std::max(8, std::min(fruitMoves, static_cast<int>(40 - forObstacles)));
        const double share = fruitRate * (1.0 + 0.35 * (targetColours.size() - 1)) / targetColours.size();
        for (int c : targetColours) row.target[c] = roundNicely(fruitMoves * share * tightness / slack);
    }
    row.moves = std::clamp(static_cast<int>(std::lround(fruitMoves + forObstacles)), 15, 40);

    // Spawn weights: the remaining 1000 shared by the dropping colours; target
    // colours get the odd remainder, and a little more on the easy end of a run.
    const int left = 1000 - row.butterflyWeight;
    const int each = left / k / 5 * 5;
    for (int c : plan.colours) row.fruitWeight[c] = each;
    int spare = left - each * k;
    const std::vector<int>& favoured = targetColours.empty() ? plan.colours : targetColours;
    for (size_t i = 0; spare > 0; i = (i + 1) % favoured.size()) {
        const int step = std::min(spare, 5);
        row.fruitWeight[favoured[i]] += step;
        spare -= step;
    }
    if (d < 0.3 && !targetColours.empty() && k > 1) {
        // Relief: move 10 from every other colour to the first target colour.
        for (int c : plan.colours)
            if (c != targetColours[0]) {
                row.fruitWeight[c] -= 10;
                row.fruitWeight[targetColours[0]] += 10;
            }
    }
    return row;
}

}  // namespace levelgen
