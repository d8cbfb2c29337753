// Read first: the end-of-frame pool (see AutoreleasePool.h).
#include "engine/core/AutoreleasePool.h"

#include <algorithm>

#include "engine/core/Ref.h"

namespace engine {

AutoreleasePool& AutoreleasePool::shared() {
    static AutoreleasePool* pool = new AutoreleasePool();  // lives to the end of the process
    return *pool;
}

void AutoreleasePool::add(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::drain() {
    // A destructor may autorelease more objects; keep going until empty.
    while (!_objects.empty()) {
        _draining.swap(_objects);
        for (Ref* r : _draining) r->release();
        _draining.clear();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine
