// Read first: the frames a sprite-sheet property list describes, read without
// touching any texture (so tests and fuzzers can call it on raw bytes).
// Understands the common formats: 0 (x/y/width/height/offsetX/offsetY/
// originalWidth/originalHeight), 1 and 2 (frame, offset, rotated, sourceSize)
// and 3 (textureRect, spriteOffset, textureRotated, spriteSourceSize).
// Rectangles are in texture pixels with y down from the picture's top, the
// way sheet tools write them.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

struct SpriteSheetFrame {
    std::string name;
    Rect rect;             // in the texture, origin at the top-left, size as stored (unrotated)
    bool rotated = false;  // stored turned 90 degrees clockwise
    Vec2 offset;           // centre of the trimmed rect relative to the centre of the original
    Size originalSize;     // untrimmed size
};

struct SpriteSheet {
    std::string textureFileName;  // metadata textureFileName (or realTextureFileName), may be empty
    int format = 0;
    std::vector<SpriteSheetFrame> frames;
};

// nullopt and a reason in *error when the bytes are not a sprite sheet.
// Frames whose geometry is unreadable are skipped; *error then lists the first one.
std::optional<SpriteSheet> parseSpriteSheet(const char* data, size_t size, std::string* error);

// "{x,y}" and "{{x,y},{w,h}}" as used inside sprite sheets; false when malformed.
bool parsePlistPoint(const std::string& s, Vec2* out);
bool parsePlistRect(const std::string& s, Rect* out);

}  // namespace engine
