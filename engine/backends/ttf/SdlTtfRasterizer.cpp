// Read first: the SDL2_ttf text rasterizer (see SdlTtfRasterizer.h).
#include "engine/backends/ttf/SdlTtfRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/backends/SdlSurfaceImage.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Turns a font name into a file, opens it at a whole point size and uses it to measure or draw one
// line of text. Measuring, line height and drawing all go through font(), which caches its result
// by name and size and gives null when there is no usable font. Callers turn that null into their
// own fallback: false, the rounded size or an empty image. The cached fonts belong to the object
// and are closed with it.
const char* const kSystemFontDirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/local/share/fonts/"};

bool fileExists(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

// `tail` must be lower case, because just the characters of `s` are lowered before comparing.
bool endsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
    return true;
}

}  // namespace

SdlTtfRasterizer::SdlTtfRasterizer() {
    if (TTF_WasInit() || TTF_Init() == 0) {
        _ready = true;
    } else {
        log("text rendering is off: %s", TTF_GetError());
    }
}

SdlTtfRasterizer::~SdlTtfRasterizer() {
    for (auto& entry : _fonts) TTF_CloseFont(entry.second);
    // TTF_Quit is left to process exit: other users of SDL_ttf may still hold fonts.
}

std::string SdlTtfRasterizer::resolveFontFile(const std::string& fontName) {
    // A font file that is not found falls through to the family rules below: a missing
    // "x-Bold.ttf" becomes bold DejaVu Sans.
    if (endsWith(fontName, ".ttf") || endsWith(fontName, ".otf") || endsWith(fontName, ".ttc")) {
        std::string full = Assets::shared().fullPath(fontName);
        if (!full.empty()) return full;
    }
    std::string lower = fontName;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool bold = lower.find("bold") != std::string::npos;
    const bool mono = lower.find("mono") != std::string::npos || lower.find("courier") != std::string::npos;
    // Mono wins over serif, and "sans" cancels the serif match because "sans-serif" contains
    // "serif".
    const bool serif = !mono &&
                       (lower.find("serif") != std::string::npos || lower.find("times") != std::string::npos) &&
                       lower.find("sans") == std::string::npos;
    std::string family = mono ? "DejaVuSansMono" : serif ? "DejaVuSerif" : "DejaVuSans";
    std::string file = family + (bold ? "-Bold.ttf" : ".ttf");
    for (const char* dir : kSystemFontDirs) {
        std::string path = std::string(dir) + file;
        if (fileExists(path)) return path;
        path = std::string(dir) + "DejaVuSans.ttf";
        if (fileExists(path)) return path;
    }
    return "";
}

TTF_Font* SdlTtfRasterizer::font(const std::string& fontName, float fontSize) {
    if (!_ready) return nullptr;
    // Rounding before the lookup lets sizes 17.6 and 18.2 share one 18 point font.
    int points = std::clamp(static_cast<int>(std::lround(fontSize)), 1, 512);
    auto key = std::make_pair(fontName, points);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    std::string file = resolveFontFile(fontName);
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), points);
    if (!f && !_warned[fontName]) {
        _warned[fontName] = true;
        log("no font for \"%s\"; its labels stay empty", fontName.c_str());
    }
    // A failure is cached as null too, so later calls with this name and size do not search the
    // disk again.
    _fonts[key] = f;
    return f;
}

bool SdlTtfRasterizer::measureLine(const std::string& fontName, float fontSize, const std::string& utf8, int* width) {
    TTF_Font* f = font(fontName, fontSize);
    if (!f) return false;
    int w = 0, h = 0;
    // The font check comes first, so even an empty line fails to measure without a font.
    if (utf8.empty()) {
        *width = 0;
        return true;
    }
    if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return false;
    *width = w;
    return true;
}

int SdlTtfRasterizer::lineHeight(const std::string& fontName, float fontSize) {
    TTF_Font* f = font(fontName, fontSize);
    return f ? TTF_FontLineSkip(f) : static_cast<int>(std::lround(fontSize));
}

Image SdlTtfRasterizer::renderLine(const std::string& fontName, float fontSize, const std::string& utf8) {
    TTF_Font* f = font(fontName, fontSize);
    if (!f || utf8.empty()) return {};
    return imageFromSurface(TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255}));
}

}  // namespace engine
