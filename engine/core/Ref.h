// Read first: intrusive reference counting for every engine object.
//
// A Ref starts with one reference. Factories (`static T* create(...)`) hand
// that reference to the autorelease pool, which the director drains after
// every frame; whoever wants to keep the object (a parent node, a running
// action, a Ptr) retains it. release() deletes the object at zero.
#pragma once
#include <cassert>
#include <utility>

namespace engine {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++_referenceCount; }
    void release();
    // Gives one reference to the current autorelease pool.
    Ref* autorelease();
    int referenceCount() const { return _referenceCount; }

private:
    int _referenceCount = 1;
};

// Owning pointer that retains what it points at and releases it when it lets go.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) : _p(p) {
        if (_p) _p->retain();
    }
    Ptr(const Ptr& o) : _p(o._p) {
        if (_p) _p->retain();
    }
    Ptr(Ptr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    template <class U>
    Ptr(const Ptr<U>& o) : _p(o.get()) {
        if (_p) _p->retain();
    }
    ~Ptr() {
        if (_p) _p->release();
    }

    Ptr& operator=(const Ptr& o) {
        reset(o._p);
        return *this;
    }
    Ptr& operator=(Ptr&& o) noexcept {
        if (this != &o) {
            T* old = _p;
            _p = o._p;
            o._p = nullptr;
            if (old) old->release();
        }
        return *this;
    }
    Ptr& operator=(T* p) {
        reset(p);
        return *this;
    }

    void reset(T* p = nullptr) {
        if (p) p->retain();
        T* old = _p;
        _p = p;
        if (old) old->release();
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    operator T*() const { return _p; }

private:
    T* _p = nullptr;
};

}  // namespace engine
