// Read first: the level map's arithmetic, with no nodes: which page carries which
// levels, which row of "CSV/Point.csv" places each level's node, where the map scrolls
// to, and when the rating prompt comes back. The map has 24 pages painted from four
// pictures that repeat bottom up; one cycle of four pages carries 40 levels on the
// position ids 1 to 40; from the second cycle on, the first page of a cycle takes the
// position ids 41 to 48 (its picture is the first one again, but its nodes sit where
// the 48 rows put them). The last level is 230, so page 22 ends at 230 and page 23
// carries none.
#pragma once
#include <vector>

#include "data/GameConstants.h"

namespace levelmap {

constexpr int kPages = 24;
constexpr int kPictures = 4;
constexpr int kLastLevel = kLevelCount;
constexpr int kLevelsPerCycle = 40;
constexpr int kNodesOnPicture[kPictures] = {8, 13, 10, 9};
// Design height of one page picture at scale 1; scrolling is measured in it.
constexpr float kPageDesignHeight = 800;

// One node of a page.
struct PageNode {
    int level = 0;
    int positionId = 0;  // row id of "CSV/Point.csv"
};

// The picture number (1 to 4) page i shows.
int pictureOfPage(int page);
// The first position id of a page minus one.
int baseOfPage(int page);
// The cycle a page's levels count from: (page - 1) / 4, truncated toward zero.
int cycleOfPage(int page);
// The nodes of a page in increasing level order (levels past 230 left out).
std::vector<PageNode> nodesOfPage(int page);
// The page that carries a level (-1 for a level not on the map).
int pageOfLevel(int level);
// The position id a level's node takes (0 for a level not on the map).
int positionIdOfLevel(int level);
// The scroll target's position id for a level: ((level - 1) mod 40) + 1.
int scrollPositionIdOfLevel(int level);

// The content offset the map opens at for a scroll target whose position row has
// height y, on page `page`, with the page scale s: 800 - y - 800 s page - 180,
// never above 0.
float scrollOffsetFor(float y, int page, float s);

// The rating prompt. `rateLevel` is the stored "RATE_FIVE_STAR_LEVEL"; the result says
// whether the prompt opens for the newly unlocked level, and the value to store back.
struct RateDecision {
    bool prompt = false;
    int storeLevel = 0;  // the value to store (unchanged when no write is due)
    bool write = false;  // whether to write storeLevel
};
RateDecision rateDecision(bool alreadyRated, int rateLevel, int unlockedLevel);
constexpr int kRateEvery = 6;

}  // namespace levelmap
