// HostCallQueue: pushing under the lock, taking the whole queue at once.
#include "HostCallQueue.h"

#include "engine/core/Log.h"

namespace {

bool isTouch(HostCall::Kind kind) {
    return kind == HostCall::Kind::TouchBegan || kind == HostCall::Kind::TouchMoved ||
           kind == HostCall::Kind::TouchEnded || kind == HostCall::Kind::TouchCancelled;
}

}  // namespace

bool HostCallQueue::push(HostCall call) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only touches are turned away at the cap: with 100000 calls waiting, a TouchMoved is dropped
    // but a Pause still goes in as number 100001.
    if (m_calls.size() >= kMaxCalls && isTouch(call.kind)) {
        if (!m_floodReported)
            engine::log("jni: %zu calls wait for a frame; further touches are dropped", m_calls.size());
        m_floodReported = true;
        return false;
    }
    m_calls.push_back(std::move(call));
    return true;
}

std::vector<HostCall> HostCallQueue::takeAll() {
    std::vector<HostCall> taken;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Swapping with an empty vector moves no records, so pushing threads wait only briefly, and
    // the order is kept.
    taken.swap(m_calls);
    // Cleared under the same lock, so the next flood logs one line again.
    m_floodReported = false;
    return taken;
}

size_t HostCallQueue::size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls.size();
}
