// LevelExits: where the ways out of a level's dialogs lead.
//
// Read first: every button that ends a level (the win dialog's two, the out-of-moves
// dialog's end game, the pause dialog's quit and replay) goes through one of these, so
// the screen it opens is chosen in one place. Each takes the place of every scene on the
// stack (the game scene, and the pause screen when there is one) with a 0.2 s fade: a
// new level map (the win dialog's next button has already moved the current level on).
#pragma once

#include <functional>

namespace LevelExits {

// The level map (win dialog: map button; pause dialog: quit).
void toLevelMap();
// The level map, which offers the current level's start dialog at once (win dialog: next).
void toLevelMapOfferingCurrentLevel();
// The level map, which offers the same level's start dialog again 0.3 s later
// (out-of-moves dialog: end game; pause dialog: replay).
void toLevelMapOfferingLevelAgain();

// A tool that starts a level without the map (the level editor's play) sends every way
// out back to its own screen: while a detour is set, each exit above calls it instead
// of opening the map. An empty function gives the exits back to the map.
void setDetour(std::function<void()> detour);

}  // namespace LevelExits
