// Read first: the timers and per-frame updates the director runs each step.
//
// Every entry belongs to a target (any object's address; a Node passes
// itself and is kept alive while its callback runs). Per-frame updates run
// first, lowest priority first, then timers in the order they were made.
// Something scheduled during a step starts counting in the next step, so a
// timer of interval i made at frame f first fires at frame f + round(i * 60).
// A timer fires repeat + 1 times (kRepeatForever: until unscheduled).
#pragma once
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Ref;

// Timers scheduled with this repeat count run until unscheduled.
constexpr unsigned kRepeatForever = UINT_MAX - 1;

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();

    // keepAlive (optional) is retained while the callback runs.
    void schedule(Callback fn, const void* target, const std::string& key, float interval, unsigned repeat, float delay,
                  bool paused, Ref* keepAlive = nullptr);
    void scheduleUpdate(Callback fn, const void* target, int priority, bool paused, Ref* keepAlive = nullptr);
    void unschedule(const std::string& key, const void* target);
    void unscheduleUpdate(const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Scales every dt passed to callbacks (1 = real time).
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void update(float dt);
    int timerCount() const;

private:
    struct Timer;
    struct Update;
    void compact();

    std::vector<std::unique_ptr<Timer>> _timers;
    std::vector<std::unique_ptr<Update>> _updates;
    unsigned long long _tick = 0;
    int _updating = 0;
    bool _needsCompact = false;
    float _timeScale = 1;
};

}  // namespace engine
