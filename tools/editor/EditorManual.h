// Read first: the manual page of frostfruit-editor, written from the same CLI11 option
// table its --help prints (main.cpp builds the table; this adds the prose round it).
#pragma once
#include <string>

namespace CLI {
class App;
}

namespace editor {

std::string manualPage(const CLI::App& app);

}  // namespace editor
