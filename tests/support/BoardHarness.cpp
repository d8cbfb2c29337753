// BoardHarness: builds a board from text, steps it and reads it back as text.
//
// Read first: see BoardHarness.h for the cell notation. The level is written as the
// five tables the game reads, in a private folder searched before the generated art,
// so LevelData loads it like a shipped level.
#include "support/BoardHarness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/backends/Backends.h"
#include "engine/core/Assets.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/Touch.h"
#include "engine/store/SettingsStore.h"
#include "support/GameReset.h"
#include "ui/SoundController.h"

namespace {

// A letter's position is its colour number, from R = 0 to K = 7. Parsing and printing share this
// order.
constexpr char kColourLetters[] = "ROYGBVWK";

// What one token says about a cell. Kind and code go into the level tables; a level above 1, sick
// and gold have no column there and are set on the pieces by applyAfterBuild.
struct CellToken {
    int kind = board::kCellNormal;
    int code = 0;
    int level = 1;  // plants, sunflowers, eggs
    bool sick = false;
    bool gold = false;
};

// Peels off the marks around the token first, then matches what is left. "~P2!" gives a lawn cell,
// a sick piece, the plant code and level 2. A lone "~" or "!" leaves nothing to match and is
// refused as unknown.
CellToken parseToken(std::string t) {
    CellToken cell;
    if (t.empty()) throw std::invalid_argument("empty cell token");
    if (t[0] == '~') {
        cell.kind = board::kCellLawn;
        t = t.substr(1);
    }
    // The emptiness test matters after a lone "~", since back() on an empty string is undefined.
    if (!t.empty() && t.back() == '!') {
        cell.sick = true;
        t.pop_back();
    }
    if (t == "#") {
        cell.kind = board::kCellHole;
    } else if (t == ".") {
        cell.kind = board::kCellGap;
    } else if (t == "-") {
        cell.kind = 9;
    } else if (t == "*") {
        cell.code = 0;
    } else if (t == "$") {
        // The code stays 0, so the table does not ask for gold. applyAfterBuild turns whatever
        // piece lands here into gold.
        cell.gold = true;
    } else if (t == "e") {
        cell.code = FRUIT_FROST_BUTTERFLY;
    } else if (t[0] == 'P' || t[0] == 'S' || t[0] == 'E') {
        cell.code = t[0] == 'P' ? FRUIT_PLANT : t[0] == 'S' ? FRUIT_SUNFLOWER : FRUIT_BUTTERFLY;
        if (t.size() > 1) cell.level = std::atoi(t.c_str() + 1);
        // atoi gives 0 for text that is not a number, so "Px" is refused here together with "P0"
        // and "P4".
        if (cell.level < 1 || cell.level > 3) throw std::invalid_argument("bad level in token " + t);
    } else if (t.size() == 2 && t[0] == 'F' && BoardHarness::colourOfLetter(t[1]) >= 0) {
        // Frosted pieces count from 201 and plain ones from 301 in letter order: "FO" gives 202
        // and "O" gives 302.
        cell.code = 201 + BoardHarness::colourOfLetter(t[1]);
    } else if (t.size() == 1 && BoardHarness::colourOfLetter(t[0]) >= 0) {
        cell.code = 301 + BoardHarness::colourOfLetter(t[0]);
    } else {
        throw std::invalid_argument("unknown cell token " + t);
    }
    return cell;
}

// The rows of a BoardSpec as tokens, rows[line][row]; line 0 is the top of the board.
std::vector<std::vector<CellToken>> parseRows(const std::vector<std::string>& rows) {
    if (rows.size() != 8) throw std::invalid_argument("a board needs 8 rows");
    std::vector<std::vector<CellToken>> cells;
    for (const std::string& line : rows) {
        std::istringstream in(line);
        std::vector<CellToken> row;
        std::string t;
        while (in >> t) row.push_back(parseToken(t));
        if (row.size() != 8) throw std::invalid_argument("a board row needs 8 cells: " + line);
        cells.push_back(row);
    }
    return cells;
}

// Writes one level's block for level.csv (kinds true) or levelfruit.csv (kinds false). A null
// cells pointer gives a block of zeros.
std::string levelBlock(int level, const std::vector<std::vector<CellToken>>* cells, bool kinds) {
    std::ostringstream out;
    out << "level " << level << ",,,,,,,\n";
    for (int line = 0; line < 8; ++line) {
        for (int x = 0; x < 8; ++x) {
            if (x) out << ',';
            if (!cells) out << 0;
            else out << (kinds ? (*cells)[line][x].kind : (*cells)[line][x].code);
        }
        out << '\n';
    }
    return out.str();
}

}  // namespace

int BoardHarness::colourOfLetter(char c) {
    // The bound of 8 leaves out the string's closing zero, so '\0' is not taken for a colour.
    for (int i = 0; i < 8; ++i)
        if (kColourLetters[i] == c) return i;
    return -1;
}

char BoardHarness::letterOfColour(int colour) { return colour >= 0 && colour < 8 ? kColourLetters[colour] : '?'; }

namespace {
engine::BootOptions harnessBoot(const std::string& tables) {
    // Runs while _boot is being initialised, so a missing folder stops the constructor before any
    // singleton is reset.
    if (tables.empty()) throw std::runtime_error("cannot make a temporary folder");
    engine::BootOptions boot;
    boot.renderer = engine::BootOptions::Screen::Null;
    boot.searchFirst = {tables};
    boot.gameContent = false;  // the harness writes every table the board reads
    return boot;
}
}  // namespace

// Each member is built from the one before it. C++ initialises members in the order the class
// declares them, so _tmp, _dir and _boot must stay declared in that order.
BoardHarness::BoardHarness() : _dir(_tmp.path()), _boot(harnessBoot(_dir)) { testsupport::resetGameSingletons(); }

// The body runs before the members are destroyed, so the bootstrap and the temporary folder still
// exist while the director ends and the pool drains.
BoardHarness::~BoardHarness() {
    engine::Director::shared().end();
    engine::Director::shared().setRenderer(nullptr);
    engine::AutoreleasePool::shared().drain();
    testsupport::resetGameSingletons();
    // The bootstrap puts the clock, audio, profile store and search paths back.
}

void BoardHarness::writeFile(const std::string& rel, const std::string& bytes) { _tmp.write(rel, bytes); }

void BoardHarness::writeTables(const BoardSpec& setup) {
    const auto cells = parseRows(setup.rows);
    std::string kinds, codes;
    // Levels below the wanted one are filled with zero blocks to keep the numbering unbroken: for
    // level 3, blocks 1 and 2 are zeros and block 3 holds the spec.
    for (int level = 1; level <= setup.level; ++level) {
        const bool mine = level == setup.level;
        kinds += levelBlock(level, mine ? &cells : nullptr, true);
        codes += levelBlock(level, mine ? &cells : nullptr, false);
    }
    writeFile("CSV/level.csv", kinds);
    writeFile("CSV/levelfruit.csv", codes);

    // The header has 20 columns, so fruitWeights must supply seven values and targets ten to keep
    // the moves in the last one. Every level up to the wanted one gets the same numbers.
    std::ostringstream prob;
    prob << "level,w0,w1,w2,w3,w4,w5,w6,wb,t100,t101,t102,t103,t104,t105,t106,t107,t108,t109,moves\n";
    for (int level = 1; level <= setup.level; ++level) {
        prob << level;
        for (int w : setup.fruitWeights) prob << ',' << w;
        prob << ',' << setup.butterflyWeight;
        for (int t : setup.targets) prob << ',' << t;
        prob << ',' << setup.moves << '\n';
    }
    writeFile("CSV/probability.csv", prob.str());
    writeFile("CSV/Point.csv", "id,x,y\n1,240,100\n");
    writeFile("CSV/reward.csv", "time,amount,icon,type,picture\n3600,100,a.png,0,b.png\n");
}

// The order matters. The tables are written before the old LevelData is dropped, so the next one
// loads the new files, and the user's counts are set before the board is created.
GameLayer* BoardHarness::build(const BoardSpec& setup) {
    writeTables(setup);
    LevelData::destroyInstance();
    UserData::destroyInstance();
    UserData* user = UserData::sharedUserData();
    UserData::currentLevel = setup.level;
    // The call takes a level but no amount, so it is repeated once for each loss; the use count
    // below works the same way.
    for (int i = 0; i < setup.loseCount; ++i) user->SetLevelLoseCount(setup.level);
    for (int i = 0; i < setup.useCount; ++i) user->SetLevelUseCount(setup.level);
    user->setLevelPlayTimes(setup.level, setup.playTimes);
    user->SetUnlockLevel(setup.unlockLevel);
    user->SetUserLives(setup.lives);
    user->setIsAdFree(setup.adFree);

    _boot.resetDirector(setup.frameWidth, setup.frameHeight);
    engine::Director& director = engine::Director::shared();
    _scene = engine::Scene::create();
    director.runWithScene(_scene);

    // Seeded right before the board is created. A drand48-family draw placed in between would
    // shift the sequence and change the board a seed gives.
    srand48(setup.seed);
    _board = GameLayer::create(this);
    _scene->addChild(_board);
    applyAfterBuild(setup);
    // Cleared last, so that counts, reports and sounds from building the board do not show up in a
    // test's results.
    _frames = 0;
    _moves = _chains = _boosterPays = _strawManResets = 0;
    _reports.clear();
    audio().clear();
    return _board;
}

void BoardHarness::applyAfterBuild(const BoardSpec& setup) {
    const auto cells = parseRows(setup.rows);
    for (int line = 0; line < 8; ++line) {
        for (int row = 0; row < 8; ++row) {
            const CellToken& cell = cells[line][row];
            FruitSprite* piece = at(row, 7 - line);
            if (!piece) continue;
            bool changed = false;
            if (cell.gold) {
                piece->setFruitType(FRUIT_GOLD);
                piece->setImgIndex(500);
                changed = true;
            }
            if (cell.level > 1) {
                piece->setLevel(cell.level);
                // An egg's picture follows its level: level 2 uses index 11 and level 3 uses 12.
                if (piece->getFruitType() == FRUIT_BUTTERFLY) piece->setImgIndex(9 + cell.level);
                changed = true;
            }
            if (cell.sick) {
                piece->setisSick(true);
                changed = true;
            }
            // The setters come first, then one refresh of the picture for the changed pieces only.
            if (changed) piece->showKindFrame();
        }
    }
}

void BoardHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the frame runs, so code in the frame already reads the new time.
        clock().advance(engine::kFixedStep);
        engine::Director::shared().stepFrame();
        ++_frames;
    }
}

void BoardHarness::skipOpening() {
    while (_board->getIdleFrames() < board::kIdleFrames) step();
}

// True only when nothing is left to happen: touches are accepted, no child runs an action, no
// piece is moving or being removed, and no chain of three or more is waiting to clear. Without a
// board the answer is false.
bool BoardHarness::isStill() const {
    if (!_board || !_board->GetIsTouchEnable()) return false;
    for (engine::Node* child : _board->getChildren())
        if (child->getNumberOfRunningActions() > 0) return false;
    if (_board->hasNeedMove() || _board->isMoveOn()) return false;
    FruitList v, h;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            FruitSprite* p = at(row, col);
            if (!p) continue;
            if (p->getisMoiving() || p->getisRemoiving()) return false;
            _board->getColChain(p, v);
            _board->getRowChain(p, h);
            if (v.size() >= 3 || h.size() >= 3) return false;
        }
    }
    return true;
}

// Frames spent on the opening do not count towards maxFrames. One frame runs before each question,
// so a touch just delivered gets its chance to start something, and a limit of 0 returns false
// even on a still board.
bool BoardHarness::stepUntilStill(int maxFrames) {
    skipOpening();
    for (int i = 0; i < maxFrames; ++i) {
        step();
        if (isStill()) return true;
    }
    return false;
}

engine::Vec2 BoardHarness::cellPoint(int row, int col) const {
    return _board->convertToWorldSpace(_board->positionOfItem(row, col));
}

void BoardHarness::touchDown(engine::Vec2 point, int id) {
    // One touch object lasts the whole gesture: touchDown replaces it, while touchMove and touchUp
    // shift the same one, so they must come after a touchDown.
    _touch = engine::Touch(id, point);
    _board->onTouchBegan(&_touch);
}

void BoardHarness::touchMove(engine::Vec2 point, int id) {
    _touch.moveTo(point);
    _board->onTouchMoved(&_touch);
}

void BoardHarness::touchUp(engine::Vec2 point, int id) {
    _touch.moveTo(point);
    _board->onTouchEnded(&_touch);
}

// Down and up share one point with no frame between them, so the board sees no movement.
void BoardHarness::tap(int row, int col) {
    const engine::Vec2 p = cellPoint(row, col);
    touchDown(p);
    touchUp(p);
}

void BoardHarness::swap(int row, int col, int row2, int col2) {
    // Tapping the selected piece drops it; after a turned-back swap the first tap only
    // clears that swap, so it may take two.
    for (int i = 0; i < 2 && _board->getSelected(); ++i)
        tap(_board->getSelected()->getRow(), _board->getSelected()->getCol());
    tap(row, col);
    tap(row2, col2);
}

void BoardHarness::drag(int row, int col, int dRow, int dCol) {
    const engine::Vec2 from = cellPoint(row, col);
    // The size of one cell on screen: at scale 1 this is 446 / 8 = 55.75. dRow moves along x and
    // dCol along y.
    const float pitch = 446.0f * _board->getBoardScale() / 8;
    const engine::Vec2 to(from.x + dRow * pitch, from.y + dCol * pitch);
    touchDown(from);
    // Moves in quarters with a frame before each. One cell at scale 1 gives offsets of 13.9375,
    // 27.875, 41.8125 and 55.75, so the last move already lies on the release point.
    for (int i = 1; i <= 4; ++i) {
        step();
        touchMove(engine::Vec2(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4));
    }
    touchUp(to);
}

FruitSprite* BoardHarness::at(int row, int col) const { return _board ? _board->fruitAt(row, col) : nullptr; }

// Writes a cell in the notation parseToken reads, with two additions: "_" for a box without a
// piece and "?" for a kind or colour it has no letter for. parseToken refuses both.
std::string BoardHarness::token(int row, int col) const {
    const int kind = _board->cellKind(row, col);
    std::string out = kind == board::kCellLawn ? "~" : "";
    if (!_board->boxAt(row, col)) return "-";
    if (kind == board::kCellHole) return "#";
    // A gap prints as "." only while it is empty; a piece passing through is printed as that
    // piece.
    if (kind == board::kCellGap && !at(row, col)) return ".";
    FruitSprite* p = at(row, col);
    if (!p) return out + "_";
    auto withLevel = [&](const char* letter) {
        // Level 1 gets no digit, matching the parser's default: "P" is level 1 and "P2" is level
        // 2.
        return std::string(letter) + (p->getLevel() > 1 ? std::to_string(p->getLevel()) : "");
    };
    switch (p->getFruitType()) {
    case FRUIT_NORMAL: out += letterOfColour(p->getImgIndex()); break;
    case FRUIT_FROST: out += std::string("F") + letterOfColour(p->getImgIndex()); break;
    case FRUIT_PLANT: out += withLevel("P"); break;
    case FRUIT_SUNFLOWER: out += withLevel("S"); break;
    case FRUIT_BUTTERFLY: out += withLevel("E"); break;
    case FRUIT_FROST_BUTTERFLY: out += "e"; break;
    case FRUIT_GOLD: out += "$"; break;
    default: out += "?"; break;
    }
    if (p->getisSick()) out += "!";
    return out;
}

std::string BoardHarness::text() const {
    std::string out;
    // Column 7 is the top of the board, so it comes first, as in a spec. Tokens are padded to four
    // characters, just enough for a full one such as "~FR!".
    for (int col = 7; col >= 0; --col) {
        for (int row = 0; row < 8; ++row) {
            std::string t = token(row, col);
            t.resize(4, ' ');
            out += t;
        }
        out += '\n';
    }
    return out;
}

// Takes the bare name: "pop" counts plays of "sound/pop.mp3". build() clears the record, so sounds
// from building are left out.
int BoardHarness::effectCount(const std::string& name) const {
    return _boot.recordingAudio()->count(engine::AudioEvent::Kind::PlayEffect, "sound/" + name + ".mp3");
}

void BoardHarness::clearReports() {
    _reports.clear();
    _moves = _chains = _boosterPays = _strawManResets = 0;
}

void BoardHarness::collectGold(FruitSprite* piece) {
    // Stores plain values instead of the piece, so the entry stays readable after the piece has
    // left the board.
    _coins.push_back({piece->getRow(), piece->getCol(), piece->getDelayIndex()});
}

void BoardHarness::AddNum(TargetFruitType targetKind, FruitSprite* piece, int count) {
    _reports.push_back({targetKind, piece->getRow(), piece->getCol(), count});
}
