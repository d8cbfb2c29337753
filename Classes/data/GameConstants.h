// Read first: the numbers several of the game's files share, each with the reason it
// has its value. Change one here and every screen follows; nothing else spells these
// out. Numbers one file uses stay in that file; the design size is the engine's
// (engine::kDesignWidth, engine::kDesignHeight in engine/core/Constants.h), and the
// profile's settings keys are UserData's (data/UserData.h).
#pragma once

// The levels of the game: the tables hold a row set for each, the map draws this many,
// and winning the last one unlocks nothing (the win dialog's next button starts over at 1).
constexpr int kLevelCount = 230;

// Touch priorities of a level dialog (lower is asked first). The dialog's full-screen
// layer swallows every touch below its own buttons, which are asked just before it, so
// nothing under an open dialog (the board, the booster bar, the map) sees a touch.
constexpr int kDialogTouchPriority = -400;
constexpr int kDialogMenuPriority = -410;

// Action tags of the car booster: the booster places the car and starts its drive, and
// gravity waits while a car with its drive running is on the board.
constexpr int kCarTag = 5555;
constexpr int kCarDriveTag = 6666;
