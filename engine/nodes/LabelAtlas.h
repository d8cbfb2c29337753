// Read first: a label drawn from a character map: one picture cut into equal
// cells, read left to right and top to bottom (a strip may have several rows),
// the first cell showing `startChar` and each next cell the next character
// code. Used for the game's numbers (the map starts at '0'; ':' is the cell
// after '9'). Characters without a cell leave a gap of one cell.
// Anchor point (0, 0) by default; each character is itemWidth wide.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class LabelAtlas : public Node {
public:
    // Autoreleased.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    Texture* getTexture() const { return _texture.get(); }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }

    // Glyph quads in node space as drawn (tests look at where each character went).
    const std::vector<Quad>& glyphQuads() const { return _quads; }

    void draw(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity) override;

protected:
    LabelAtlas();
    void rebuild();
    // The content size rebuild gives the text.
    Size builtSize() const;

    std::string _text;
    Ptr<Texture> _texture;
    int _itemWidth = 0, _itemHeight = 0;
    int _startChar = 0;
    bool _built = false;  // rebuild has run
    std::vector<Quad> _quads;
    // The quads as last drawn, the walked transform's number and the colour they were placed with.
    std::vector<Quad> _scratch;
    WorldStamp _placedStamp = kUnknownWorld;
    Color4B _placedColor;
    bool _colourPlaced = false;
};

}  // namespace engine
