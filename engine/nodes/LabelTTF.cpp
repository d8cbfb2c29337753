// Read first: TTF labels (see LabelTTF.h). render() wraps the text into lines
// by measuring through the installed FontRasterizer, draws each line and
// copies the lines into one picture, aligned inside the label's box.
#include "engine/nodes/LabelTTF.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/nodes/Utf8.h"
#include "engine/render/FontRasterizer.h"

namespace engine {

namespace {

// Keeps a finished picture of the text: create() and the setters store their value and call
// render(), which rebuilds _lines, the content size and _texture, and draw() then only maps that
// texture onto the content box. setString() returns early for unchanged text; the other setters
// render again even for the same value. Wrapping works through lineWidth(), where a failed
// measurement counts as 0, so such text is taken to fit.
int lineWidth(FontRasterizer& r, const std::string& font, float size, const std::string& text) {
    int w = 0;
    return r.measureLine(font, size, text, &w) ? w : 0;
}

// Greedy wrapping at spaces; a word wider than the box is split by characters.
void wrap(FontRasterizer& r, const std::string& font, float size, const std::string& paragraph, float width,
          std::vector<std::string>* out) {
    // Without a width the paragraph stays one line with its spaces untouched; the wrapping path
    // below drops leading, trailing and repeated spaces.
    if (width <= 0) {
        out->push_back(paragraph);
        return;
    }
    std::vector<std::string> words;
    std::string word;
    for (char ch : paragraph) {
        if (ch == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += ch;
        }
    }
    if (!word.empty()) words.push_back(word);
    std::string line;
    for (const std::string& w : words) {
        std::string candidate = line.empty() ? w : line + " " + w;
        if (lineWidth(r, font, size, candidate) <= width) {
            line = candidate;
            continue;
        }
        if (!line.empty()) out->push_back(line);
        line.clear();
        // Reached by a word that did not fit after the current line, even if it fits alone; then
        // nothing is split. With width 50 and characters 20 wide, "ABCDE" pushes "AB" and "CD" and
        // leaves "E" in line, where the next word may join it. The size test keeps at least one
        // character per line, even one wider than the box.
        std::vector<uint32_t> piece;
        for (uint32_t cp : decodeUtf8(w)) {
            piece.push_back(cp);
            if (piece.size() > 1 && lineWidth(r, font, size, encodeUtf8(piece)) > width) {
                piece.pop_back();
                out->push_back(encodeUtf8(piece));
                piece.assign(1, cp);
            }
        }
        line = encodeUtf8(piece);
    }
    // Runs for an empty paragraph too, so a blank line in the text keeps its place.
    out->push_back(line);
}

}  // namespace

LabelTTF::LabelTTF() {
    _anchorPoint = Vec2(0.5f, 0.5f);
    _cascadeOpacity = true;
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                           TextAlign hAlign, VerticalAlign vAlign) {
    auto* l = new LabelTTF();
    l->autorelease();
    l->_text = text;
    l->_fontName = fontName;
    l->_fontSize = fontSize > 0 ? fontSize : 12;
    l->_dimensions = dimensions;
    l->_hAlign = hAlign;
    l->_vAlign = vAlign;
    l->render();
    return l;
}

void LabelTTF::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    render();
}
void LabelTTF::setFontName(const std::string& name) {
    _fontName = name;
    render();
}
void LabelTTF::setFontSize(float size) {
    // A size of zero or less keeps the previous size, while create() falls back to 12.
    _fontSize = size > 0 ? size : _fontSize;
    render();
}
void LabelTTF::setDimensions(const Size& dimensions) {
    _dimensions = dimensions;
    render();
}
void LabelTTF::setHorizontalAlignment(TextAlign align) {
    _hAlign = align;
    render();
}
void LabelTTF::setVerticalAlignment(VerticalAlign align) {
    _vAlign = align;
    render();
}

void LabelTTF::render() {
    _lines.clear();
    // Dropped first, so that each early return below leaves draw() with nothing to show instead of
    // the old text.
    _texture = nullptr;
    FontRasterizer* r = FontRasterizer::shared();
    if (!r) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            log("no text rasterizer installed; TTF labels stay empty");
        }
        setContentSize(_dimensions);
        return;
    }
    // Splits at line breaks: "a\n\nb" gives three paragraphs, the middle one empty, and empty text
    // still gives one empty line.
    size_t start = 0;
    while (true) {
        size_t nl = _text.find('\n', start);
        std::string paragraph = _text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        paragraph.erase(std::remove(paragraph.begin(), paragraph.end(), '\r'), paragraph.end());
        wrap(*r, _fontName, _fontSize, paragraph, _dimensions.width, &_lines);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }

    const int lineHeight = std::max(1, r->lineHeight(_fontName, _fontSize));
    std::vector<Image> rendered;
    int textWidth = 0;
    for (const std::string& line : _lines) {
        rendered.push_back(r->renderLine(_fontName, _fontSize, line));
        textWidth = std::max(textWidth, rendered.back().width);
    }
    const int textHeight = lineHeight * static_cast<int>(_lines.size());
    // Boxes beyond any screen are cut down: the picture is made in memory.
    constexpr float kLargestSide = 4096;
    // A set side is capped, then rounded up: 100.2 gives 101 and 5000 gives 4096. An unset side
    // takes the measured text size under the same cap.
    const int boxW = _dimensions.width > 0 ? static_cast<int>(std::ceil(std::min(_dimensions.width, kLargestSide)))
                                           : std::min(textWidth, static_cast<int>(kLargestSide));
    const int boxH = _dimensions.height > 0 ? static_cast<int>(std::ceil(std::min(_dimensions.height, kLargestSide)))
                                            : std::min(textHeight, static_cast<int>(kLargestSide));
    setContentSize(Size(static_cast<float>(boxW), static_cast<float>(boxH)));
    // The content size is already set here, so a box with blank text keeps its size but gets no
    // texture.
    if (boxW <= 0 || boxH <= 0 || textWidth <= 0) return;

    Image canvas;
    canvas.width = boxW;
    canvas.height = boxH;
    canvas.pixels.assign(static_cast<size_t>(boxW) * boxH * 4, 0);
    int top = 0;
    // Goes negative when the text is taller than the box: with boxH 40 and textHeight 60, Center
    // gives -10 and Bottom -20, and the row check below drops what falls outside.
    if (_vAlign == VerticalAlign::Center) top = (boxH - textHeight) / 2;
    else if (_vAlign == VerticalAlign::Bottom) top = boxH - textHeight;
    for (size_t i = 0; i < rendered.size(); ++i) {
        const Image& img = rendered[i];
        // A skipped line still counts in i, so the lines after it keep their height.
        if (img.empty()) continue;
        int left = 0;
        if (_hAlign == TextAlign::Center) left = (boxW - img.width) / 2;
        else if (_hAlign == TextAlign::Right) left = boxW - img.width;
        const int y0 = top + lineHeight * static_cast<int>(i);
        for (int y = 0; y < img.height; ++y) {
            const int cy = y0 + y;
            if (cy < 0 || cy >= boxH) continue;
            const int x0 = std::max(0, left), x1 = std::min(boxW, left + img.width);
            if (x1 <= x0) continue;
            std::memcpy(&canvas.pixels[(static_cast<size_t>(cy) * boxW + x0) * 4],
                        &img.pixels[(static_cast<size_t>(y) * img.width + (x0 - left)) * 4],
                        static_cast<size_t>(x1 - x0) * 4);
        }
    }
    _texture = Texture::createWithImage(std::move(canvas), "label:" + _text.substr(0, 32));
}

void LabelTTF::draw(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity) {
    if (!_texture || displayedOpacity == 0) return;
    const Size s = getContentSize();
    Quad q;
    q.pos[0] = worldTransform.apply(Vec2(0, 0));
    q.pos[1] = worldTransform.apply(Vec2(s.width, 0));
    q.pos[2] = worldTransform.apply(Vec2(0, s.height));
    q.pos[3] = worldTransform.apply(Vec2(s.width, s.height));
    // The lower corners take v = 1 and the upper ones v = 0, because the canvas is filled from its
    // top row down while node space grows upwards.
    q.uv[0] = Vec2(0, 1);
    q.uv[1] = Vec2(1, 1);
    q.uv[2] = Vec2(0, 0);
    q.uv[3] = Vec2(1, 0);
    q.color = Color4B(_color.r, _color.g, _color.b, displayedOpacity);
    renderer.drawQuads(_texture->handleFor(renderer), &q, 1, BlendMode::Alpha);
}

}  // namespace engine
