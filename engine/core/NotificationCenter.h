// Read first: named notifications between screens that do not own each other.
// Observers register by (target, name); the object travels as a plain integer
// (a count, or a pointer cast to intptr_t). A Node's observers are removed when
// it leaves the stage. Observers added or removed while a notification is
// being posted take effect for the next post.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class NotificationCenter {
public:
    using Callback = std::function<void(intptr_t object)>;

    static NotificationCenter& shared();

    // A second addObserver for the same (target, name) is ignored.
    void addObserver(const void* target, const std::string& name, Callback fn);
    void removeObserver(const void* target, const std::string& name);
    void removeAllObservers(const void* target);
    void postNotification(const std::string& name, intptr_t object = 0);
    bool hasObserver(const void* target, const std::string& name) const;
    int observerCount() const;
    void clear();

private:
    struct Observer {
        const void* target;
        std::string name;
        Callback fn;
        bool removed = false;
    };
    std::vector<Observer> _observers;
    int _posting = 0;
};

}  // namespace engine
