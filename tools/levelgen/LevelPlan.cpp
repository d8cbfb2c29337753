// Read first: the difficulty curve and the per-level plan; see LevelPlan.h.
#include "LevelPlan.h"

#include <algorithm>
#include <cmath>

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

double levelDifficulty(int level) {
    const double progress = (level - 1) / double(kLevelCount - 1);
    const double tooth = ((level - 1) % 6) / 5.0;   // 0, .2 .. 1: the sixth level of a run is the hard one
    double d = 0.55 * progress + 0.45 * tooth;
    if (level <= 12) d *= level / 12.0;              // the first dozen levels stay gentle
    return std::clamp(d, 0.0, 1.0);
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
    if (level <= 7) {
        static const char* early[] = {"full", "notched", "bowl"};
        const int pick = level == 5 ? 1 : level == 6 ? 2 : 0;
        return early[pick];
    }
    std::vector<const Shape*> eligible, fresh;
    for (const Shape& s : shapeCatalogue()) {
        if (s.firstLevel > level) continue;
        eligible.push_back(&s);
        if (s.firstLevel > 7 && level - s.firstLevel < 2) fresh.push_back(&s);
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

} // namespace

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
            if (introLevel(m) > newestIntro) { newestIntro = introLevel(m); newest = m; }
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

} // namespace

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

    // Obstacle targets and the moves they take.
    double obstacleMoves = 0;
    if (plants > 0) { row.target[8] = plants; obstacleMoves += 1.1 * plants; }
    if (sunflowers > 0) { row.target[9] = sunflowers; obstacleMoves += 1.1 * sunflowers; }
    if (plan.has(Mechanic::Eggs)) {
        const int butterflies = std::clamp(1 + static_cast<int>(d * 2.5), 1, 3);
        row.target[7] = butterflies;
        obstacleMoves += 5.5 * butterflies + 0.5 * frostedEggs;
        row.butterflyWeight = 100 + static_cast<int>(d * 60) / 5 * 5;
    }
    obstacleMoves += 0.35 * frost;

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

    // Pieces of one chosen colour a player gathers per move, by the number of colours
    // that drop; rotten fruit spoils some matches on the later levels.
    const int k = static_cast<int>(plan.colours.size());
    double rate = k <= 5 ? 2.6 : k == 6 ? 2.1 : 1.7;
    if (plan.level >= kRotFirstLevel) rate *= 0.9;
    if (lawn > 0) rate *= 1.0 + 0.8 * lawn / std::max(1, board.restingCount());
    const double tightness = 0.45 + 0.4 * d;
    int fruitMoves = 0;
    if (!targetColours.empty()) {
        fruitMoves = rng.between(12, 18) + static_cast<int>(targetColours.size()) * 3;
        const double share = rate * (1.0 + 0.35 * (targetColours.size() - 1)) / targetColours.size();
        for (int c : targetColours) row.target[c] = roundNicely(fruitMoves * share * tightness);
    }
    const double slack = 1.45 - 0.45 * d;   // spare moves for the obstacles, fewer when hard
    row.moves = std::clamp(static_cast<int>(std::lround(fruitMoves + obstacleMoves * slack)), 15, 40);
    if (fruitMoves == 0) row.moves = std::max(row.moves, 18);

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
            if (c != targetColours[0]) { row.fruitWeight[c] -= 10; row.fruitWeight[targetColours[0]] += 10; }
    }
    return row;
}

} // namespace levelgen
