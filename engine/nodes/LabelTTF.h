// Read first: a label drawn with a TrueType font. The text is rendered once
// into a texture whenever it changes (not every frame). With dimensions set,
// lines wrap at the width and the text is aligned inside the box; without,
// the label is as big as its text. Font names are font files the game ships
// or family names, which fall back to a system sans-serif.
// Anchor point (0.5, 0.5); the node colour tints the white text.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/nodes/TextAlign.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class LabelTTF : public Node {
public:
    // Autoreleased.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions = Size(), TextAlign hAlign = TextAlign::Center,
                            VerticalAlign vAlign = VerticalAlign::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return _dimensions; }
    void setHorizontalAlignment(TextAlign align);
    void setVerticalAlignment(VerticalAlign align);

    Texture* getTexture() const { return _texture.get(); }
    // The lines after wrapping (tests).
    const std::vector<std::string>& lines() const { return _lines; }

    void draw(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity) override;

protected:
    LabelTTF();
    void render();

    std::string _text;
    std::string _fontName;
    float _fontSize = 12;
    Size _dimensions;
    TextAlign _hAlign = TextAlign::Center;
    VerticalAlign _vAlign = VerticalAlign::Top;
    Ptr<Texture> _texture;
    std::vector<std::string> _lines;
};

}  // namespace engine
