// Read first: the text form of a bitmap font description (.fnt): lines of
// "info", "common", "page", "chars", "char" and "kerning" with key=value pairs.
// parseBitmapFont reads bytes in memory so tests and fuzzers can feed it
// anything; unreadable lines are skipped, a file with no glyphs fails.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace engine {

struct BitmapGlyph {
    uint32_t id = 0;   // Unicode code point
    int x = 0, y = 0;  // top-left in the page picture (y down)
    int width = 0, height = 0;
    int xOffset = 0, yOffset = 0;  // from the pen position and the line top
    int xAdvance = 0;
    int page = 0;
};

struct BitmapFontData {
    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0, scaleH = 0;
    std::map<int, std::string> pages;  // page id -> picture file (relative to the .fnt)
    std::map<uint32_t, BitmapGlyph> glyphs;
    std::map<std::pair<uint32_t, uint32_t>, int> kerning;  // (first, second) -> amount

    const BitmapGlyph* glyph(uint32_t id) const {
        auto it = glyphs.find(id);
        return it == glyphs.end() ? nullptr : &it->second;
    }
    int kerningBetween(uint32_t first, uint32_t second) const {
        auto it = kerning.find({first, second});
        return it == kerning.end() ? 0 : it->second;
    }
};

// nullopt and a reason in *error when the bytes hold no usable font.
std::optional<BitmapFontData> parseBitmapFont(const char* data, size_t size, std::string* error);

}  // namespace engine
