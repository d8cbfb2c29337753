// Read first: a label drawn with a bitmap font (a .fnt text description plus
// its page picture). Text may hold line breaks; with a width set, lines wrap
// at spaces (a word longer than the width is broken). Lines align left,
// centre or right inside the widest line, which is also the label's width.
// Kerning pairs from the font are applied. Anchor point (0.5, 0.5).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/nodes/TextAlign.h"
#include "engine/render/BitmapFontData.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class LabelBMFont : public Node {
public:
    // Autoreleased. A missing or broken font logs once and gives an empty label.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                               TextAlign alignment = TextAlign::Left);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // 0 = no wrapping.
    void setWidth(float width);
    float getWidth() const { return _width; }
    void setAlignment(TextAlign alignment);
    TextAlign getAlignment() const { return _alignment; }
    bool hasFont() const { return _font != nullptr; }

    // Laid-out lines (after wrapping) and glyph quads in node space (tests).
    const std::vector<std::string>& lines() const { return _lines; }
    const std::vector<Quad>& glyphQuads() const { return _quads; }

    void draw(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity) override;

    // The parsed font for a .fnt path (cached; nullptr and one log line when unusable).
    static std::shared_ptr<const BitmapFontData> loadFont(const std::string& fntFile);
    static void purgeFontCache();

protected:
    LabelBMFont();
    void layout();

    std::string _text;
    std::string _fntFile;
    float _width = 0;
    TextAlign _alignment = TextAlign::Left;
    std::shared_ptr<const BitmapFontData> _font;
    std::vector<Ptr<Texture>> _pages;  // by page id order of the font
    std::vector<std::string> _lines;
    std::vector<Quad> _quads;
    std::vector<int> _quadPages;  // index into _pages for each quad
    std::vector<Quad> _scratch;
};

}  // namespace engine
