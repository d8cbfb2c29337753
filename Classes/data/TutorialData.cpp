// Read first: see TutorialData.h. The file is parsed with entities processed
// and whitespace kept. Elements the schema does not name are ignored; a step
// missing an element reads that element's values as false, 0 or "".
#include "data/TutorialData.h"

#include <tinyxml2.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

using tinyxml2::XMLElement;

namespace {

// Parses the tutorial XML into lists of steps, kept by level id in one shared object.
// loadTutorialData fetches the text and hands it to loadTutorialText, which walks the level and
// step elements and builds each step with readStep. The small helpers give a default for whatever
// is absent, so readStep has no failure path. isTutorial and getTutorialData only look into the
// resulting map, so they find nothing until a load has succeeded.
TutorialData* g_instance = nullptr;

int intAttribute(const XMLElement* e, const char* name) {
    int value = 0;
    // tinyxml2 leaves value untouched when the attribute is absent or not a number, so the
    // starting 0 is the default; the bool and float helpers work the same way.
    e->QueryIntAttribute(name, &value);
    return value;
}

bool boolAttribute(const XMLElement* e, const char* name) {
    bool value = false;
    e->QueryBoolAttribute(name, &value);
    return value;
}

float floatAttribute(const XMLElement* e, const char* name) {
    float value = 0;
    e->QueryFloatAttribute(name, &value);
    return value;
}

std::string textAttribute(const XMLElement* e, const char* name) {
    const char* value = e->Attribute(name);
    // A std::string must not be built from a null pointer, which is what an absent attribute
    // gives.
    return value ? value : "";
}

std::string textOf(const XMLElement* e) {
    // Takes a null element, so callers can pass a FirstChildElement result unchecked. GetText is
    // also null for an empty element.
    const char* text = e ? e->GetText() : nullptr;
    return text ? text : "";
}

// "true" or "false", a number true unless 0; absent or unreadable text is true.
bool shownByText(const XMLElement* e) {
    bool value = true;
    e->QueryBoolText(&value);
    return value;
}

_TD readStep(const XMLElement* step) {
    _TD td;
    td.index = intAttribute(step, "index");
    if (const XMLElement* frame = step->FirstChildElement("frame")) {
        // The element's presence is enough to show the frame; only a text such as "false" or 0
        // hides it.
        td.showFrame = shownByText(frame);
        td.framePos = TutorialData::cellPoint(intAttribute(frame, "posX"), intAttribute(frame, "posY"));
    }
    if (const XMLElement* finger = step->FirstChildElement("finger")) {
        td.showFinger = shownByText(finger);
        td.flip = boolAttribute(finger, "flip");
        td.fingerPos = TutorialData::cellPoint(intAttribute(finger, "posX"), intAttribute(finger, "posY"));
        td.fingerTargetPos =
            TutorialData::cellPoint(intAttribute(finger, "targetPosX"), intAttribute(finger, "targetPosY"));
        td.fingerPic = textAttribute(finger, "url");
    }
    if (const XMLElement* grid = step->FirstChildElement("grid")) {
        // Unlike the frame and the finger, the grid needs isShow set to true to appear; its text
        // is kept either way.
        td.showGrid = boolAttribute(grid, "isShow");
        td.gridText = textOf(grid);
    }
    td.boxText = textOf(step->FirstChildElement("box"));
    if (const XMLElement* panel = step->FirstChildElement("panel")) {
        td.showPanel = boolAttribute(panel, "isShow");
        td.panelText = textOf(panel->FirstChildElement("txt"));
        td.lightTargets = textAttribute(panel, "light") == "targets";
        if (const XMLElement* pic = panel->FirstChildElement("pic")) {
            td.panelPic = textAttribute(pic, "url");
            // The picture's position is taken as written, in fractions if need be, and does not go
            // through cellPoint.
            td.panelPicPos = engine::Vec2(floatAttribute(pic, "posX"), floatAttribute(pic, "posY"));
        }
    }
    return td;
}

}  // namespace

TutorialData* TutorialData::shareTutorialData() {
    if (!g_instance) g_instance = new TutorialData();
    return g_instance;
}

void TutorialData::destroyInstance() {
    if (g_instance) g_instance->release();
    // Clearing the pointer lets the next shareTutorialData make a fresh object, which is empty
    // until it is loaded again.
    g_instance = nullptr;
}

engine::Vec2 TutorialData::cellPoint(int column, int row) {
    // 56k - 28 is the cell's centre on the board picture; the picture's border adds 12.
    return engine::Vec2(56.0f * static_cast<float>(column) - 16.0f, 56.0f * static_cast<float>(row) - 16.0f);
}

void TutorialData::loadTutorialData() {
    auto text = engine::Assets::shared().readFile("Tutorial.xml");
    if (!text) return;  // the file access has logged it
    loadTutorialText(text->data(), text->size());
}

bool TutorialData::loadTutorialText(const char* text, size_t size) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    // The map is touched only after the whole text has parsed, so a broken text never adds some of
    // its levels.
    if (doc.Parse(text, size) != tinyxml2::XML_SUCCESS) {
        engine::log("Tutorial.xml cannot be read (%s, line %d); no level has a tutorial", doc.ErrorName(),
                    doc.ErrorLineNum());
        return false;
    }
    const XMLElement* root = doc.RootElement();
    if (!root) return true;
    for (const XMLElement* level = root->FirstChildElement("level"); level;
         level = level->NextSiblingElement("level")) {
        std::vector<_TD> steps;
        for (const XMLElement* step = level->FirstChildElement("step"); step; step = step->NextSiblingElement("step"))
            steps.push_back(readStep(step));
        // Steps stay in document order, whatever their index says. A repeated id replaces the
        // earlier list as a whole, and a level without an id lands under 0.
        m_levels[intAttribute(level, "id")] = std::move(steps);
    }
    return true;
}

bool TutorialData::isTutorial(int level) const {
    auto found = m_levels.find(level);
    // A level listed without steps does not count as a tutorial.
    return found != m_levels.end() && !found->second.empty();
}

std::vector<_TD> TutorialData::getTutorialData(int level) const {
    auto found = m_levels.find(level);
    // The caller gets its own copy, which stays valid after a reload or destroyInstance.
    return found == m_levels.end() ? std::vector<_TD>() : found->second;
}
