// Read first: the tutorial script writer; see TutorialWriter.h. Every step writes
// all of its elements, so a designer editing the file sees the whole schema.
#include "TutorialWriter.h"

#include <sstream>

#include "LevelPlan.h"
#include "TutorialLevels.h"

namespace levelgen {
namespace {

// Copies into a new string in one pass, so the '&' of an entity just written is not escaped again.
// Other bytes, apostrophes among them, pass unchanged.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The defaults describe a step with only a message: nothing shown but the panel, empty grid and
// box, and positions at cell 1,1. PanelOnly steps and the rotten fruit step rely on them.
struct StepOut {
    bool grid = false, frame = false, finger = false;
    DemoWindow window;
    DemoCell framePos{1, 1}, fingerFrom{1, 1}, fingerTo{1, 1};
    std::string text;
    bool lightTargets = false;
};

void writeStep(std::ostringstream& out, int index, const StepOut& s) {
    // A bool sent straight to the stream would come out as 1 or 0, and the script uses the words.
    auto b = [](bool v) { return v ? "true" : "false"; };
    out << "    <step index=\"" << index << "\">\n";
    out << "      <grid isShow=\"" << b(s.grid) << "\">" << s.window.grid << "</grid>\n";
    out << "      <box>" << s.window.box << "</box>\n";
    out << "      <frame posX=\"" << s.framePos.column << "\" posY=\"" << s.framePos.row << "\">" << b(s.frame)
        << "</frame>\n";
    out << "      <finger posX=\"" << s.fingerFrom.column << "\" posY=\"" << s.fingerFrom.row << "\" targetPosX=\""
        << s.fingerTo.column << "\" targetPosY=\"" << s.fingerTo.row << "\">" << b(s.finger) << "</finger>\n";
    // The panel is shown on every step; the light attribute is the one part written only when it
    // is set.
    out << "      <panel isShow=\"true\"" << (s.lightTargets ? " light=\"targets\"" : "") << "><txt>" << escaped(s.text)
        << "</txt><pic/></panel>\n";
    out << "    </step>\n";
}

}  // namespace

// Levels come out in the order of tutorialLevels(), with the rotten fruit message last whatever
// its number.
std::string tutorialScript(const std::map<int, BoardLayout>& boards) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!-- Tutorials, one <level> per level that teaches something. Written by tools/levelgen together\n"
           "     with the level tables: the pieces in <grid> are the level's own fixed pieces, so the swap the\n"
           "     finger shows is really on the board. Grid and box texts list the 5 x 5 tutorial board bottom row\n"
           "     first; posX/posY count cells from 1, from the left and from the bottom. Hand edits are welcome. -->\n"
           "<tutorials>\n";
    for (const TutorialLevel& t : tutorialLevels()) {
        // Throws std::out_of_range when a tutorial level has no board in the map, so no script
        // with a missing level is returned.
        const BoardLayout& board = boards.at(t.level);
        // The window is five cells wide and high, hence + 4 for the last one: level 8, with left 1
        // and bottom 0, reads x 1..5, y 0..4.
        out << "  <!-- level " << t.level << ": " << t.note << ". The tutorial board shows the level's cells x "
            << t.windowLeft << ".." << t.windowLeft + 4 << ", y " << t.windowBottom << ".." << t.windowBottom + 4
            << " (x from the left, y from the bottom, from 0). -->\n";
        out << "  <level id=\"" << t.level << "\">\n";
        int index = 1;
        for (const TutorialStepSpec& step : t.steps) {
            // A fresh StepOut for each step, so a PanelOnly step can't inherit the grid or finger
            // of the one before.
            StepOut s;
            s.text = step.text;
            s.lightTargets = step.lightTargets;
            if (step.show == TutorialStepSpec::Show::Board) {
                s.grid = s.frame = s.finger = true;
                s.window = demoWindow(t, board, false);
                // The frame marks the fruit to move, and the finger goes from there to the cell it
                // is swapped into.
                s.framePos = s.fingerFrom = t.swapFrom;
                s.fingerTo = t.swapTo;
            } else if (step.show == TutorialStepSpec::Show::BoardAfterSwap) {
                s.grid = s.frame = s.finger = true;
                s.window = demoWindow(t, board, true);
                // The swap is already done in this picture, so the finger starts and ends on the
                // landing cell, the one that carries the blast's letter if there is one.
                s.framePos = s.fingerFrom = s.fingerTo = t.swapTo;
            }
            writeStep(out, index++, s);
        }
        out << "  </level>\n";
    }
    // Rotten fruit arrives on its own (it drops in), so its tutorial is a message only.
    out << "  <!-- level " << kRotFirstLevel << ": rotten fruit starts to drop in. -->\n";
    out << "  <level id=\"" << kRotFirstLevel << "\">\n";
    // Only the text is set; the grid, frame and finger stay off, so no board is needed for this
    // level.
    StepOut rot;
    rot.text = "Watch out: rotten fruit drops in from now on. A match that holds a rotten fruit spoils and counts "
               "nothing toward your targets. Fruit that lands on the lawn is cured.";
    writeStep(out, 1, rot);
    out << "  </level>\n</tutorials>\n";
    return out.str();
}

}  // namespace levelgen
