// BoardEffects: the small flip-book effects the board plays over its pieces.
//
// Read first: every effect is a run of numbered pictures ("EFF/frost/%d.png", 1 to 13)
// shown one after another at a fixed delay. numberedFrames loads them (a missing
// picture shows the engine's placeholder), playFrames turns them into an action,
// and effectSprite makes a sprite that starts on the first picture.
#pragma once

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace boardfx {

// Picture names from a printf pattern with one %d, numbers first .. last.
std::vector<std::string> numberedNames(const char* pattern, int first, int last);

// Frames of whole pictures, one per number.
std::vector<engine::SpriteFrame*> numberedFrames(const char* pattern, int first, int last);

// Shows the numbered pictures on the target sprite, perFrame seconds each (engine Animate).
engine::FiniteTimeAction* playFrames(const char* pattern, int first, int last, float perFrame);

// A sprite showing the picture with the first number.
engine::Sprite* effectSprite(const char* pattern, int first);

}  // namespace boardfx
