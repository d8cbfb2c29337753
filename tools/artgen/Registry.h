// Read first: the list of every content file the generator makes. Each module
// (pieces, screens, effects, maps, fonts, sounds) adds its entries here; main.cpp
// then runs them in parallel, writes the manifest and, on request, a contact
// sheet. An entry knows how to draw itself, so the contact sheet and the file
// writer share one drawing.
#pragma once

#include "Draw.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

using Painter = std::function<void(Canvas&)>;

// One picture file (".png" or ".jpg" by its extension).
struct PictureDef {
    std::string path;
    int width, height;
    Painter paint;
};

// One frame of a sprite-sheet atlas.
struct FrameDef {
    std::string name;
    int width, height;
    Painter paint;
};

// A sprite-sheet atlas: a property list and its texture beside it.
struct AtlasDef {
    std::string plistPath;  // e.g. "UI/GameUI/game_fruit.plist"; the texture is the same name with ".png"
    std::vector<FrameDef> frames;
};

// A file whose bytes are produced by a function (text formats, sounds, fonts).
struct FileDef {
    std::string path;
    std::string kind;  // "text", "mp3", "font"
    std::function<bool(const std::string& fullPath)> write;
    std::vector<std::string> extraFiles;  // other files the same writer makes (a font's page)
};

struct Options {
    std::string outDir;
    std::string contentDir;  // the game's content folder (CSV tables), may be empty
};

class Registry {
public:
    explicit Registry(Options o) : options_(std::move(o)) {}
    const Options& options() const { return options_; }

    void picture(const std::string& path, int w, int h, Painter paint);
    FrameDef& frame(AtlasDef& atlas, const std::string& name, int w, int h, Painter paint);
    AtlasDef& atlas(const std::string& plistPath);
    void file(FileDef def);

    std::vector<PictureDef>& pictures() { return pictures_; }
    std::deque<AtlasDef>& atlases() { return atlases_; }
    std::vector<FileDef>& files() { return files_; }

private:
    Options options_;
    std::vector<PictureDef> pictures_;
    std::deque<AtlasDef> atlases_;  // a deque keeps references to earlier atlases valid
    std::vector<FileDef> files_;
};

// The modules.
void registerPieces(Registry& r);
void registerBoardFrame(Registry& r);
void registerGameScene(Registry& r);
void registerDialogs(Registry& r);
void registerMeta(Registry& r);
void registerEffects(Registry& r);
void registerMaps(Registry& r);
void registerFonts(Registry& r);
void registerSounds(Registry& r);
void registerDesktop(Registry& r);

// Composes whole screens from the art into DIR (see Mockup.cpp).
int renderMockups(Registry& r, const std::string& dir);

// Writes an atlas texture and its property list; returns false on an I/O error.
bool writeAtlas(const AtlasDef& atlas, const std::string& outDir);
// Creates the folders of a file path.
bool makeParentDirs(const std::string& fullPath);

}  // namespace artgen
