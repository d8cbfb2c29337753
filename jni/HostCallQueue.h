// HostCallQueue: the calls a Java host makes, kept in order until the render thread runs them.
//
// Read first: every call from Java (the bridge's six callbacks, touches, the Back key,
// pause, resume, a surface change) may come from any thread. It is pushed here as a
// plain record, under a lock that is held only to push or to take the whole queue;
// the render thread takes everything at the start of its next frame and runs it there,
// in the order it came. Nothing in the engine or the game is touched by the pushing
// thread. A queue that grows past kMaxCalls (a host flooding the library while no
// frame is drawn) refuses further touches with one line; purchases and the other
// callbacks are never refused for room.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

struct HostCall {
    enum class Kind {
        SignSucc,
        ExitApp,
        PaySucc,
        PayFail,
        CoinsReward,
        CoinsRewardByTapjoy,
        CoinsRewardFail,
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        Back,
        Pause,
        Resume,
        SurfaceChanged,
    };
    explicit HostCall(Kind k) : kind(k) {}
    Kind kind;
    std::string productId, ticket;  // PaySucc (PayFail: the product id only)
    int id = 0;                     // a touch's pointer id, or a reward's amount
    float x = 0, y = 0;             // a touch's position in surface pixels, or a surface's size
};

class HostCallQueue {
public:
    static constexpr size_t kMaxCalls = 100000;

    // From any thread. False (and one line, once per flood) when a touch is refused.
    bool push(HostCall call);
    // Everything queued so far, oldest first; the queue is left empty.
    std::vector<HostCall> takeAll();
    size_t size() const;

private:
    mutable std::mutex m_mutex;
    std::vector<HostCall> m_calls;
    bool m_floodReported = false;
};
