// Read first: writes the tutorial script (Tutorial.xml) from the tutorial levels
// and their finished boards, so the script always shows what the boards hold.
#pragma once
#include <map>
#include <string>

#include "BoardLayout.h"

namespace levelgen {

// `boards` holds the board of every tutorial level, by level number.
std::string tutorialScript(const std::map<int, BoardLayout>& boards);

}  // namespace levelgen
