// Read first: the one place the game learns the time. Times are wall-clock
// seconds and microseconds since the Unix epoch; dates are the local calendar
// date as the number YYYYMMDD. Tests swap in a ManualClock so that lives,
// day changes and sound timing can be driven exactly.
#pragma once
#include <cstdint>
#include <memory>

namespace engine {

struct TimeOfDay {
    int64_t sec = 0;
    int64_t usec = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // The wall-clock time (gettimeofday).
    virtual TimeOfDay now() const;
    // Today's local date as YYYYMMDD, e.g. 20261222.
    virtual int localDate() const;
    // The local day of the year, 0 for the first of January.
    virtual int localDayOfYear() const;

    // The clock the game reads. Never null: the system clock stands in until
    // something else is installed; setShared(nullptr) puts it back.
    static Clock& shared();
    static void setShared(std::shared_ptr<Clock> clock);
};

// A clock that only moves when told to. Its date is derived from its time with
// a fixed offset from UTC (0 unless set), so tests do not depend on the
// machine's time zone; setLocalDate pins the date regardless of the time.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t sec = 1700000000, int64_t usec = 0);

    TimeOfDay now() const override { return _now; }
    int localDate() const override;
    int localDayOfYear() const override;

    void set(int64_t sec, int64_t usec = 0);
    // Moves the time forward (or back, for a negative amount) by fractional seconds.
    void advance(double seconds);
    void advanceMillis(int64_t ms);
    // Pins the date to yyyymmdd; 0 unpins it (the date follows the time again).
    void setLocalDate(int yyyymmdd) { _pinnedDate = yyyymmdd; }
    void setUtcOffset(int64_t seconds) { _utcOffset = seconds; }

private:
    TimeOfDay _now;
    int _pinnedDate = 0;
    int64_t _utcOffset = 0;
};

}  // namespace engine
