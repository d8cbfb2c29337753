// Read first: the pool that holds the first reference of freshly created
// objects until the end of the frame. The director drains it after drawing,
// so an object nobody retained during the frame is deleted then.
#pragma once
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& shared();

    void add(Ref* object);
    // Releases everything added so far (objects added while draining are
    // released in the same pass).
    void drain();
    int size() const { return static_cast<int>(_objects.size()); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> _objects;
    std::vector<Ref*> _draining;
};

}  // namespace engine
