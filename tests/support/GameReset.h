// Read first: the one reset of the game's singletons that every fixture uses. It
// frees each shared object the game makes on first use (profile, level tables,
// tutorial script, online-time counter, coin packs) and puts the game's static
// state back as a launch finds it, so no test sees what an earlier one left.
#pragma once

namespace testsupport {

void resetGameSingletons();

}  // namespace testsupport
