// Read first: timers and per-frame updates (see Scheduler.h).
//
// Entries live behind unique_ptr so a callback that schedules more (and makes
// the vector grow) never moves the entry whose function is running. Entries
// removed during a step are only marked and swept at the end of it.
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Ref.h"

namespace engine {

// Drives two lists once per step: updates, called in priority order, and timers, called when
// enough time has gathered. update() advances the tick, scales the time step, then runs the
// updates before the timers. Scheduling stamps a new entry with the next tick, so one made inside
// a callback waits for the following step. _updating counts the steps in progress, and entries are
// erased or re-sorted only while it is zero.
struct Scheduler::Timer {
    const void* target;
    std::string key;
    Callback fn;
    // Borrowed: the entry itself holds no reference, and update() retains the object only while
    // the callback runs.
    Ref* keepAlive;
    double interval, delay, elapsed = 0;
    // Runs wanted after the first, so 2 gives three runs in all.
    unsigned repeat;
    unsigned fired = 0;
    unsigned long long startTick;
    bool paused;
    bool dead = false;
};

struct Scheduler::Update {
    const void* target;
    Callback fn;
    Ref* keepAlive;
    int priority;
    unsigned long long startTick;
    bool paused;
    bool dead = false;
};

// Constructor and destructor are defined here, where Timer and Update are complete, because
// destroying a unique_ptr needs the full type.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::schedule(Callback fn, const void* target, const std::string& key, float interval, unsigned repeat,
                         float delay, bool paused, Ref* keepAlive) {
    double q = quantizeDuration(interval);
    for (auto& t : _timers) {
        if (!t->dead && t->target == target && t->key == key) {
            // Re-scheduling a running key updates it in place.
            t->fn = std::move(fn);
            // Time gathered, run count and paused state are kept, and the paused and keepAlive
            // arguments go unused. A running timer without a delay that has gathered 0.7 and goes
            // from interval 1 to 0.5 is due at the next step.
            t->interval = q;
            t->repeat = repeat;
            t->delay = quantizeDuration(delay);
            return;
        }
    }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    t->keepAlive = keepAlive;
    t->interval = q;
    t->delay = quantizeDuration(delay);
    t->repeat = repeat;
    t->startTick = _tick + 1;
    t->paused = paused;
    _timers.push_back(std::move(t));
}

void Scheduler::scheduleUpdate(Callback fn, const void* target, int priority, bool paused, Ref* keepAlive) {
    // A live entry keeps its first callback and priority. Dead ones do not count, so a target can
    // unschedule and schedule again within one step.
    for (auto& u : _updates)
        if (!u->dead && u->target == target) return;  // one per target, as before
    auto u = std::make_unique<Update>();
    u->target = target;
    u->fn = std::move(fn);
    u->keepAlive = keepAlive;
    u->priority = priority;
    u->startTick = _tick + 1;
    u->paused = paused;
    // Keep priority order; equal priorities in the order they were made.
    auto it = std::upper_bound(_updates.begin(), _updates.end(), priority,
                               [](int p, const std::unique_ptr<Update>& e) { return p < e->priority; });
    if (_updating) {
        // Inserting while iterating would shift indices; append and let compact re-sort.
        _updates.push_back(std::move(u));
        _needsCompact = true;
    } else {
        _updates.insert(it, std::move(u));
    }
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto& t : _timers)
        if (!t->dead && t->target == target && t->key == key) {
            t->dead = true;
            _needsCompact = true;
        }
    if (!_updating) compact();
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& u : _updates)
        if (!u->dead && u->target == target) {
            u->dead = true;
            _needsCompact = true;
        }
    if (!_updating) compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& t : _timers)
        if (t->target == target && !t->dead) {
            t->dead = true;
            _needsCompact = true;
        }
    for (auto& u : _updates)
        if (u->target == target && !u->dead) {
            u->dead = true;
            _needsCompact = true;
        }
    if (!_updating) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& t : _timers) t->dead = true;
    for (auto& u : _updates) u->dead = true;
    _needsCompact = true;
    if (!_updating) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    for (auto& t : _timers)
        if (!t->dead && t->target == target && t->key == key) return true;
    return false;
}

void Scheduler::pauseTarget(const void* target) {
    // update() skips a paused timer before adding time to it, so after a resume it carries on from
    // the time already gathered.
    for (auto& t : _timers)
        if (t->target == target) t->paused = true;
    for (auto& u : _updates)
        if (u->target == target) u->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    for (auto& t : _timers)
        if (t->target == target) t->paused = false;
    for (auto& u : _updates)
        if (u->target == target) u->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    // The first live entry answers for the whole target, timers before updates; a target with no
    // entries counts as not paused.
    for (auto& t : _timers)
        if (t->target == target && !t->dead) return t->paused;
    for (auto& u : _updates)
        if (u->target == target && !u->dead) return u->paused;
    return false;
}

int Scheduler::timerCount() const {
    int n = 0;
    for (auto& t : _timers) n += t->dead ? 0 : 1;
    return n;
}

void Scheduler::compact() {
    if (!_needsCompact) return;
    _needsCompact = false;
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](auto& t) { return t->dead; }), _timers.end());
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](auto& u) { return u->dead; }), _updates.end());
    // Entries appended during a step sit at the end; a stable sort moves them before higher
    // priorities yet leaves them behind equal ones made earlier.
    std::stable_sort(_updates.begin(), _updates.end(),
                     [](const auto& a, const auto& b) { return a->priority < b->priority; });
}

namespace {
// Holds a reference for the length of one callback, so a callback that drops the last other
// reference to its object does not delete it while still running. Null is allowed and does
// nothing.
struct KeepAlive {
    Ref* r;
    explicit KeepAlive(Ref* ref) : r(ref) {
        if (r) r->retain();
    }
    ~KeepAlive() {
        if (r) r->release();
    }
};
}  // namespace

void Scheduler::update(float rawDt) {
    ++_tick;
    ++_updating;
    float dt = rawDt * _timeScale;

    // The count is taken before the loop: callbacks may append but nothing is erased during a
    // step, so the indices below it stay valid.
    size_t n = _updates.size();
    for (size_t i = 0; i < n; ++i) {
        Update* u = _updates[i].get();
        // Tested when the entry's turn comes, so one unscheduled or paused by an earlier callback
        // is already skipped in this step.
        if (u->dead || u->paused || u->startTick > _tick) continue;
        KeepAlive keep(u->keepAlive);
        u->fn(dt);
    }

    n = _timers.size();
    for (size_t i = 0; i < n; ++i) {
        Timer* t = _timers[i].get();
        if (t->dead || t->paused || t->startTick > _tick) continue;
        t->elapsed += dt;
        // The first run waits for the delay (or the interval when there is none),
        // later runs for the interval; a run left over carries into the next.
        double wait = t->fired == 0 && t->delay > 0 ? t->delay : t->interval;
        // The tolerance lets a sum that rounding left just short of the wait count as reached.
        if (t->elapsed + kTimeEpsilon < wait) continue;
        // With neither interval nor delay the wait is 0, and the run uses up all the time
        // gathered.
        double ran = wait > 0 ? wait : t->elapsed;
        // With delay 2 and interval 0.5, a first run at 2.1 leaves 0.1 towards the next. A timer
        // runs at most once per step: 1.2 gathered against 0.5 runs now, keeps 0.7 and runs again
        // next step.
        t->elapsed -= ran;
        if (t->elapsed < kTimeEpsilon) t->elapsed = 0;
        ++t->fired;
        bool last = t->repeat != kRepeatForever && t->fired > t->repeat;
        if (last) {
            // Marked before the callback runs, so the callback can schedule the same key again and
            // get a fresh entry instead of updating this finished one.
            t->dead = true;
            _needsCompact = true;
        }
        KeepAlive keep(t->keepAlive);
        // The callback receives the wait it used up, not the frame's step; the step is passed only
        // when that time is 0.
        t->fn(static_cast<float>(ran > 0 ? ran : dt));
    }

    --_updating;
    if (!_updating) compact();
}

}  // namespace engine
