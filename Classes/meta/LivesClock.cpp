// Read first: see LivesClock.h. All times are whole seconds since the epoch.
#include "meta/LivesClock.h"

#include <algorithm>
#include <cstdio>

namespace livesclock {

// With 2 lives of 5, period 600, last use 1000 and now 2500, two periods passed: 4 lives, last use
// 2200, bar 500, countdown 300. The 300 s left over still count towards the next life.
CatchUp catchUp(int lives, long lastUse, long now, int period, int maxLives) {
    CatchUp c;
    if (period <= 0) period = 1;
    if (now < lastUse) lastUse = now;  // the clock went back
    const long periods = (now - lastUse) / period;
    if (lives + periods < maxLives) {
        c.lives = static_cast<int>(lives + periods);
        c.lastUse = lastUse + periods * period;
    } else {
        // Time left over is dropped at the maximum.
        c.lives = maxLives;
        c.lastUse = now;
    }
    c.lives = std::min(maxLives, c.lives);
    c.full = c.lives >= maxLives;
    c.bar = c.full ? 1000.0f : static_cast<float>(now - c.lastUse) / static_cast<float>(period) * 1000.0f;
    c.countdown = period + c.lastUse - now;
    return c;
}

Tick tick(long lastUse, long now, int period) {
    Tick t;
    if (period <= 0) period = 1;
    t.lastUse = lastUse;
    if (now < lastUse) {  // the clock went back while the map was open
        t.lastUse = now;
        t.storeLastUse = true;
    }
    const long passed = now - t.lastUse;
    t.bar = static_cast<float>(passed) / static_cast<float>(period) * 1000.0f;
    t.countdown = period - passed;
    // Last use moves by one period, not to now, so further whole periods are credited by later
    // ticks. Bar and countdown describe the moment before the credit.
    if (passed >= period) {
        t.credit = true;
        t.lastUse += period;
        t.storeLastUse = true;
    }
    return t;
}

bool unlimitedOpen(long start, long now) {
    const long since = now - start;
    // Both ends count: at exactly 7200 s the window is open with 0 seconds left.
    return since >= 0 && since <= kUnlimitedSeconds;
}

long unlimitedLeft(long start, long now) { return unlimitedOpen(start, now) ? kUnlimitedSeconds - (now - start) : 0; }

std::string countdownText(long seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    // Minutes are not split into hours: 7200 gives "120:00".
    std::snprintf(text, sizeof text, "%02ld:%02ld", seconds / 60, seconds % 60);
    return text;
}

}  // namespace livesclock
