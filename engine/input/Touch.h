// Read first: one finger on the screen, in design coordinates (y up).
// Id 0 is the first finger down; further fingers get the next free id.
#pragma once
#include "engine/core/Geometry.h"

namespace engine {

class Touch {
public:
    Touch() = default;
    Touch(int id, Vec2 location) : _id(id), _location(location), _previous(location), _start(location) {}

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }
    // Same as getLocation (the scene tree is in design coordinates already).
    Vec2 getLocationInView() const { return _location; }

    void moveTo(Vec2 location) {
        _previous = _location;
        _location = location;
    }

private:
    int _id = 0;
    Vec2 _location, _previous, _start;
};

}  // namespace engine
