// Read first: libFuzzer target for the bitmap-font (.fnt) reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/BitmapFontData.h"

// Hands arbitrary bytes to parseBitmapFont and traps when a refusal gives no reason, or when an
// accepted font has no glyphs, a line height of zero or less, or a negative glyph position or
// size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto font = engine::parseBitmapFont(reinterpret_cast<const char*>(data), size, &error);
    if (!font) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (font->lineHeight <= 0 || font->glyphs.empty()) __builtin_trap();
    for (const auto& g : font->glyphs)
        if (g.second.width < 0 || g.second.height < 0 || g.second.x < 0 || g.second.y < 0) __builtin_trap();
    return 0;
}
