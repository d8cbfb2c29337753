// Read first: see Clock.h. The system clock reads gettimeofday and the
// machine's local time zone; the manual clock reads only its own fields.
#include "engine/core/Clock.h"

#include <cmath>
#include <ctime>
#include <sys/time.h>

namespace engine {
namespace {

// Supplies the time and the local date from either the system or a hand-driven clock, through one
// replaceable shared slot. Both kinds pack dates with the same arithmetic: December 22 of 2025
// gives 2025 * 10000 + 12 * 100 + 22 = 20251222. They differ in the zone: the system clock asks
// the machine, while the manual one adds its own offset and reads the sum as UTC.
int dateOf(const std::tm& t) { return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday; }

std::shared_ptr<Clock>& sharedSlot() {
    static std::shared_ptr<Clock> slot = std::make_shared<Clock>();
    return slot;
}

std::tm localTimeOf(int64_t sec) {
    std::time_t t = static_cast<std::time_t>(sec);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

std::tm shiftedUtcOf(int64_t sec) {
    std::time_t t = static_cast<std::time_t>(sec);
    std::tm out{};
    gmtime_r(&t, &out);
    return out;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t daysFromCivil(int y, int m, int d) {
    // Years are counted from March, so the leap day comes last and needs no special case; January
    // and February belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

TimeOfDay Clock::now() const {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return {static_cast<int64_t>(tv.tv_sec), static_cast<int64_t>(tv.tv_usec)};
}

int Clock::localDate() const { return dateOf(localTimeOf(now().sec)); }

int Clock::localDayOfYear() const { return localTimeOf(now().sec).tm_yday; }

Clock& Clock::shared() { return *sharedSlot(); }

void Clock::setShared(std::shared_ptr<Clock> clock) {
    // The slot is never left null, as shared() dereferences it unchecked.
    sharedSlot() = clock ? std::move(clock) : std::make_shared<Clock>();
}

ManualClock::ManualClock(int64_t sec, int64_t usec) { set(sec, usec); }

void ManualClock::set(int64_t sec, int64_t usec) {
    sec += usec / 1000000;
    usec %= 1000000;
    // The remainder of a negative number is negative, so a second is borrowed to keep usec in 0 to
    // 999999: set(10, -1) stores 9 s and 999999 us.
    if (usec < 0) {
        usec += 1000000;
        sec -= 1;
    }
    _now = {sec, usec};
}

void ManualClock::advance(double seconds) {
    auto micros = static_cast<int64_t>(std::llround(seconds * 1e6));
    set(_now.sec + micros / 1000000, _now.usec + micros % 1000000);
}

void ManualClock::advanceMillis(int64_t ms) { set(_now.sec + ms / 1000, _now.usec + (ms % 1000) * 1000); }

int ManualClock::localDate() const {
    if (_pinnedDate != 0) return _pinnedDate;
    return dateOf(shiftedUtcOf(_now.sec + _utcOffset));
}

int ManualClock::localDayOfYear() const {
    if (_pinnedDate != 0) {
        int y = _pinnedDate / 10000, m = _pinnedDate / 100 % 100, d = _pinnedDate % 100;
        // Pinned 20240301 gives 60: 31 days of January and 29 of February, counted from 0.
        return static_cast<int>(daysFromCivil(y, m, d) - daysFromCivil(y, 1, 1));
    }
    return shiftedUtcOf(_now.sec + _utcOffset).tm_yday;
}

}  // namespace engine
