// Read first: see LevelMapLayout.h. Everything here is plain integer arithmetic on
// page and level numbers; the map scene and the tests both use it.
#include "meta/LevelMapLayout.h"

namespace levelmap {

int pictureOfPage(int page) { return (page % kPictures) + 1; }

// Page 0 is set apart from later pages with its picture: page 4 starts after position 40, while
// page 5 starts after 8 just as page 1 does.
int baseOfPage(int page) {
    if (page == 0) return 0;
    switch (page % kPictures) {
    case 0: return 40;
    case 1: return 8;
    case 2: return 21;
    default: return 31;
    }
}

// Subtracting one keeps page 4 in cycle 0, so its positions 41 to 48 are also its levels; page 5
// opens cycle 1 at level 9 + 40 = 49.
int cycleOfPage(int page) { return (page - 1) / kPictures; }

std::vector<PageNode> nodesOfPage(int page) {
    std::vector<PageNode> nodes;
    if (page < 0 || page >= kPages) return nodes;
    const int count = kNodesOnPicture[page % kPictures];
    const int base = baseOfPage(page);
    const int cycle = cycleOfPage(page);
    for (int j = 1; j <= count; ++j) {
        PageNode n;
        n.positionId = base + j;
        n.level = n.positionId + kLevelsPerCycle * cycle;
        // Page 22 counts up to 31 + 200 = 231 and loses that node; page 23 starts at 232 and comes
        // back empty.
        if (n.level > kLastLevel) continue;
        nodes.push_back(n);
    }
    return nodes;
}

int pageOfLevel(int level) {
    if (level < 1 || level > kLastLevel) return -1;
    for (int page = 0; page < kPages; ++page)
        for (const PageNode& n : nodesOfPage(page))
            if (n.level == level) return page;
    return -1;
}

int positionIdOfLevel(int level) {
    const int page = pageOfLevel(level);
    if (page < 0) return 0;
    for (const PageNode& n : nodesOfPage(page))
        if (n.level == level) return n.positionId;
    return 0;
}

// Level 41 wraps to 1 here, where positionIdOfLevel gives 41.
int scrollPositionIdOfLevel(int level) { return ((level - 1) % kLevelsPerCycle) + 1; }

float scrollOffsetFor(float y, int page, float s) {
    const float offset = kPageDesignHeight - y - kPageDesignHeight * s * static_cast<float>(page) - 180;
    return offset > 0 ? 0 : offset;
}

RateDecision rateDecision(bool alreadyRated, int rateLevel, int unlockedLevel) {
    RateDecision d;
    d.storeLevel = rateLevel;
    if (alreadyRated) return d;
    if (rateLevel == unlockedLevel) {
        d.prompt = true;
    } else if (rateLevel < unlockedLevel) {
        // Moves one step per call: with 6 stored and 20 unlocked the result is 12, still behind.
        d.storeLevel = rateLevel + kRateEvery;
        d.write = true;
    }
    return d;
}

}  // namespace levelmap
