// Read first: the lives clock's arithmetic, with no nodes and no store. Lives come back
// one per period of wall-clock time counted from the last-use time. The map's catch-up
// credits every whole period that passed; its tick credits at most one life a second.
// A clock that went back (now before the stored last-use time) counts as "now": the
// last-use time moves back to now, so no life is credited for it, the bar starts
// empty and the countdown shows one whole period.
#pragma once
#include <string>

namespace livesclock {

constexpr long kUnlimitedSeconds = 7200;  // the unlimited-lives window lasts two hours

// What the map's catch-up stores and shows.
struct CatchUp {
    int lives = 0;       // stored lives (never above the maximum)
    long lastUse = 0;    // stored last-use time
    float bar = 0;       // 0 to 1000
    long countdown = 0;  // seconds left to the next life (shown while lives < max)
    bool full = false;   // lives at the maximum
};
CatchUp catchUp(int lives, long lastUse, long now, int period, int maxLives);

// One tick of the clock while the map is shown (lives below the maximum).
struct Tick {
    long lastUse = 0;  // the last-use time to store (moved when a life is credited
                       // or when the clock went back)
    bool storeLastUse = false;
    bool credit = false;  // one life is credited
    float bar = 0;
    long countdown = 0;
};
Tick tick(long lastUse, long now, int period);

// Whether the unlimited-lives window started at `start` is open at `now`.
bool unlimitedOpen(long start, long now);
// Seconds left in that window (0 when it is closed).
long unlimitedLeft(long start, long now);

// "%02d:%02d" of minutes and seconds.
std::string countdownText(long seconds);

}  // namespace livesclock
