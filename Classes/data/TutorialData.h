// Read first: the scripted tutorials, read once at launch from "Tutorial.xml".
// For each tutorial level the file lists its steps; each step says whether to
// draw the demonstration board (five cells wide, 56 units a cell), where the
// highlight frame and the finger go, and what the text panel says. Cell
// positions in the file are whole cell numbers (column, row from 1, rows
// counted upward) and become board-picture points (56n - 16, 56m - 16).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

// One tutorial step.
struct _TD {
    int index = 0;
    bool showGrid = false;
    bool showPanel = false;
    bool showFrame = false;
    bool showFinger = false;
    bool flip = false;
    engine::Vec2 framePos;
    engine::Vec2 fingerPos;
    engine::Vec2 fingerTargetPos;
    std::string fingerPic;
    std::string panelText;
    std::string panelPic;
    engine::Vec2 panelPicPos;
    std::string gridText;
    std::string boxText;
    // The step speaks of the level's targets: the overlay leaves them undimmed
    // (<panel light="targets">).
    bool lightTargets = false;
};

class TutorialData : public engine::Ref {
public:
    static TutorialData* shareTutorialData();
    static void destroyInstance();

    // Reads "Tutorial.xml". A missing or broken file leaves no tutorials (one log line).
    void loadTutorialData();
    // The same from text already in memory; false when it does not parse.
    bool loadTutorialText(const char* text, size_t size);

    bool isTutorial(int level) const;
    std::vector<_TD> getTutorialData(int level) const;

    // The board-picture point of a cell given as whole cell numbers.
    static engine::Vec2 cellPoint(int column, int row);

private:
    TutorialData() = default;
    std::map<int, std::vector<_TD>> m_levels;
};
