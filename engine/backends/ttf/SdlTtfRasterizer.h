// Read first: TTF label text drawn by SDL2_ttf. A font name is either a font
// file the game ships (found through Assets, e.g. "fonts/x.ttf") or a family
// name such as "Arial"; family names fall back to the DejaVu fonts installed
// with the system (bold when the name says so), so labels always show.
#pragma once
#include <map>
#include <string>
#include <utility>

#include "engine/render/FontRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlTtfRasterizer : public FontRasterizer {
public:
    SdlTtfRasterizer();
    ~SdlTtfRasterizer() override;

    bool measureLine(const std::string& fontName, float fontSize, const std::string& utf8, int* width) override;
    int lineHeight(const std::string& fontName, float fontSize) override;
    Image renderLine(const std::string& fontName, float fontSize, const std::string& utf8) override;

    // The font file a name resolves to ("" when none is found).
    static std::string resolveFontFile(const std::string& fontName);

private:
    TTF_Font* font(const std::string& fontName, float fontSize);

    bool _ready = false;
    std::map<std::pair<std::string, int>, TTF_Font*> _fonts;
    std::map<std::string, bool> _warned;
};

}  // namespace engine
