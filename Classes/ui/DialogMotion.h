// DialogMotion: how the game's dialogs come and go.
//
// Read first: every dialog of a level enters from above and leaves upwards the same way,
// so the steps live here once. A dialog is a full-screen layer placed one screen height
// up (0, H) that slides to (0, 0); its panel shakes as it lands; a black dimming layer
// behind it goes clear at once and darkens again. Closing dips the panel, waits, slides
// the dialog back up and only then runs what the button does. Sounds are the caller's.
// The map's dialogs and the shops bring their panels in their own way, but land them
// with the same shake (shakePanel).
#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class LayerColor;
class Node;
}  // namespace engine

namespace DialogMotion {

// Seconds a level dialog takes to slide in from above.
constexpr float kSlideIn = 0.4f;
// Seconds from the closing tap to the dialog's action: the dip, the wait and the slide up.
constexpr float kCloseWait = 0.22f;
constexpr float kSlideOut = 0.3f;

// A black layer of the visible size at `opacity`.
engine::LayerColor* makeDim(uint8_t opacity);
// The dim goes clear at once, waits `wait` seconds and fades to `opacity` in 0.5 s.
void darkenDim(engine::LayerColor* dim, uint8_t opacity, float wait);
// The dialog slides from where it stands to (0, 0) in 0.4 s.
void slideIn(engine::Node* dialog);
// After `delay` the panel lands: moves (0, -20), (0, +30), (0, -10), 0.05 s each.
void shakePanel(engine::Node* panel, float delay);
// Closing: the dim fades to 0 in 0.2 s, the panel dips (0, -40) and (0, +20) in 0.1 s
// each; the dialog waits 0.22 s, moves to (0, H) in 0.3 s and then runs `then`.
void close(engine::Node* dialog, engine::Node* panel, engine::LayerColor* dim, std::function<void()> then);

}  // namespace DialogMotion
