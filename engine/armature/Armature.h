// Armature: the small player of the game's exported frame animations (the shop's coin
// burst "Gold3").
//
// Read first: an animation file ("EFF/eff5/Gold3.ExportJson") is JSON:
//   { "name": "Gold3", "frameRate": 24, "size": [200, 200],
//     "movements": [ { "name": "play", "loop": false, "frames": ["Gold3_01.png", ...] } ] }
// Frame pictures are found beside the file. ArmatureDataManager keeps each registered
// file's animation by name (registering a file twice reads it once); an Armature is a
// sprite that shows one animation's frames and plays a movement by index or name.
// A missing or broken file, an animation without movements or a movement without
// frames gets one log line and yields an armature that shows nothing; it never stops
// the game. Only what the game's own files use is read: no bones, no tweening.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/nodes/Sprite.h"

namespace engine {

struct ArmatureMovement {
    std::string name;
    bool loop = false;
    std::vector<std::string> framePaths;  // relative asset paths
};

struct ArmatureAnimation {
    std::string name;
    float frameRate = 24;
    Size size;
    std::vector<ArmatureMovement> movements;
};

class ArmatureDataManager {
public:
    static ArmatureDataManager& shared();
    // Reads an animation file; false (and a log line) when it cannot be used.
    bool addArmatureFileInfo(const std::string& path);
    // Parses the text of an animation file found at `path` (frame paths are made
    // relative to its folder); false with a log line on bad input.
    bool addArmatureFromText(const std::string& text, const std::string& path);
    const ArmatureAnimation* animation(const std::string& name) const;
    void removeAll();

private:
    std::map<std::string, ArmatureAnimation> _animations;
    std::map<std::string, bool> _files;  // file path -> read successfully
};

class Armature : public Sprite {
public:
    // An armature of a registered animation (autoreleased); never null.
    static Armature* create(const std::string& name);

    // Plays a movement by index (0 is the first); false when there is no such movement.
    bool playByIndex(int index);
    bool play(const std::string& movementName);
    bool hasAnimation() const { return _animation != nullptr; }
    const ArmatureAnimation* getAnimationData() const { return _animation; }
    // The movement playing (or last played), -1 when none.
    int currentMovement() const { return _movement; }

    static constexpr int kPlayTag = 7301;

private:
    Armature() = default;
    const ArmatureAnimation* _animation = nullptr;
    int _movement = -1;
};

}  // namespace engine
