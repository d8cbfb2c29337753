// Read first: character-map labels (see LabelAtlas.h). Quads are rebuilt when
// the text changes and transformed at draw time.
#include "engine/nodes/LabelAtlas.h"

#include "engine/render/TextureCache.h"

namespace engine {

LabelAtlas::LabelAtlas() { _cascadeOpacity = true; }

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                               int startChar) {
    auto* l = new LabelAtlas();
    l->autorelease();
    l->_texture = TextureCache::shared().addImage(charMapFile);
    l->_itemWidth = itemWidth > 0 ? itemWidth : 1;
    l->_itemHeight = itemHeight > 0 ? itemHeight : 1;
    l->_startChar = startChar;
    l->setString(text);
    return l;
}

void LabelAtlas::setString(const std::string& text) {
    // The same text builds the same quads: a counter set to what it already shows (the
    // board resets every piece's badge after each move) costs a compare.
    if (_built && text == _text && getContentSize() == builtSize()) return;
    _text = text;
    rebuild();
}

Size LabelAtlas::builtSize() const {
    return Size(static_cast<float>(_itemWidth) * static_cast<float>(_text.size()), static_cast<float>(_itemHeight));
}

void LabelAtlas::rebuild() {
    _built = true;
    _quads.clear();
    // One exact allocation: grown one quad at a time a ten-digit total asks the allocator
    // five times, the last a block big enough to make it sweep its free lists in the frame.
    _quads.reserve(_text.size());
    _placedStamp = kUnknownWorld;  // the next draw places the new text
    const float w = static_cast<float>(_itemWidth), h = static_cast<float>(_itemHeight);
    setContentSize(builtSize());
    if (!_texture) return;
    const int tw = _texture->getPixelsWide(), th = _texture->getPixelsHigh();
    const int columns = tw / _itemWidth, rows = th / _itemHeight;
    if (columns <= 0 || rows <= 0) return;
    for (size_t i = 0; i < _text.size(); ++i) {
        int cell = static_cast<unsigned char>(_text[i]) - _startChar;
        if (cell < 0 || cell >= columns * rows) continue;  // no cell: leave the gap
        const int cx = (cell % columns) * _itemWidth, cy = (cell / columns) * _itemHeight;
        Quad q;
        const float x0 = w * static_cast<float>(i), x1 = x0 + w;
        q.pos[0] = Vec2(x0, 0);
        q.pos[1] = Vec2(x1, 0);
        q.pos[2] = Vec2(x0, h);
        q.pos[3] = Vec2(x1, h);
        const float u0 = static_cast<float>(cx) / tw, u1 = static_cast<float>(cx + _itemWidth) / tw;
        const float v0 = static_cast<float>(cy) / th, v1 = static_cast<float>(cy + _itemHeight) / th;
        q.uv[0] = Vec2(u0, v1);
        q.uv[1] = Vec2(u1, v1);
        q.uv[2] = Vec2(u0, v0);
        q.uv[3] = Vec2(u1, v0);
        _quads.push_back(q);
    }
}

void LabelAtlas::draw(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity) {
    if (_quads.empty() || displayedOpacity == 0) return;
    const Color4B c(_color.r, _color.g, _color.b, displayedOpacity);
    // Placed again only when the text or the walked transform changed (a score
    // or a counter that did not move keeps its quads); any other transform, a
    // draw from outside the walk, is always placed.
    const bool walked = &worldTransform == &walkedWorld();
    if (!walked || _placedStamp != walkedWorldStamp()) {
        _scratch = _quads;
        for (Quad& q : _scratch)
            for (Vec2& p : q.pos) p = worldTransform.apply(p);
        _placedStamp = walked ? walkedWorldStamp() : kUnknownWorld;
        _colourPlaced = false;
    }
    if (!_colourPlaced || !(c == _placedColor)) {
        for (Quad& q : _scratch) q.color = c;
        _placedColor = c;
        _colourPlaced = true;
    }
    renderer.drawQuads(_texture->handleFor(renderer), _scratch.data(), static_cast<int>(_scratch.size()),
                       BlendMode::Alpha);
}

}  // namespace engine
