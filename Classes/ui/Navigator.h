// Navigator: the ways between the game's screens.
//
// Read first: the main menu, the level map and a level never include one another; every
// way from one to another goes through here, so the screen it opens is chosen in one
// place. It is declared on this low floor so that any screen may ask for a way, and
// defined on the application floor (app/Navigator.cpp), the one floor that sees every
// screen. Each way takes the place of the running scene with a 0.2 s fade; the ways out
// of a level take the place of every scene on the stack (the game scene, and the pause
// screen when there is one) with a new level map (the win dialog's next button has
// already moved the current level on).
#pragma once

#include <functional>

namespace Navigator {

// The main menu (the level map's back button).
void toMainMenu();
// The level map scrolled to the highest unlocked level (the main menu's play button).
void toLevelMapFromMenu();
// The current level (UserData::currentLevel); false, with the scene left as it is, when
// that level cannot be played (one line says why).
bool toCurrentLevel();

// The level map (win dialog: map button; pause dialog: quit).
void toLevelMap();
// The level map, which offers the current level's start dialog at once (win dialog: next).
void toLevelMapOfferingCurrentLevel();
// The level map, which offers the same level's start dialog again 0.3 s later
// (out-of-moves dialog: end game; pause dialog: replay).
void toLevelMapOfferingLevelAgain();

// A tool that starts a level without the map (the level editor's play) sends every way
// out of the level back to its own screen: while a detour is set, each of the three ways
// above calls it instead of opening the map. An empty function gives them back to the map.
void setLevelExitDetour(std::function<void()> detour);

}  // namespace Navigator
