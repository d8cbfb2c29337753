// Read first: the hook TTF labels draw their text through. The engine knows
// nothing of font files; a backend installs a rasterizer that measures and
// renders one line of UTF-8 text in a given font and size. LabelTTF does the
// wrapping and alignment itself, line by line.
#pragma once
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;
    // Width of one line in pixels; false when the font cannot be opened.
    virtual bool measureLine(const std::string& fontName, float fontSize, const std::string& utf8, int* width) = 0;
    // Distance between the baselines of two lines.
    virtual int lineHeight(const std::string& fontName, float fontSize) = 0;
    // One line drawn in white with coverage in alpha; empty when nothing to draw.
    virtual Image renderLine(const std::string& fontName, float fontSize, const std::string& utf8) = 0;

    // The installed rasterizer, or nullptr (labels then stay empty, with one log line).
    static FontRasterizer* shared();
    static void setShared(std::shared_ptr<FontRasterizer> rasterizer);
};

}  // namespace engine
