// Read first: bitmap-font labels (see LabelBMFont.h). Layout runs when the
// text, width or alignment changes: wrap into lines, measure each line with
// the font's advances and kerning, then place one quad per visible glyph.
#include "engine/nodes/LabelBMFont.h"

#include <algorithm>
#include <map>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/nodes/Utf8.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr const char* kMissingPageKey = "<missing font page>";

// Shared by all labels and built on first use. A null entry records a font that failed to load.
std::map<std::string, std::shared_ptr<const BitmapFontData>>& fontCache() {
    static std::map<std::string, std::shared_ptr<const BitmapFontData>> cache;
    return cache;
}

// Keeps the slash, so a page name can be appended directly: "fonts/a.fnt" gives "fonts/", and a
// bare file name gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Width of a run of code points: advances plus kerning between neighbours.
int measure(const BitmapFontData& font, const std::vector<uint32_t>& text) {
    // pen is where the next glyph starts, right the furthest edge drawn so far. One glyph with
    // offset 1, width 10 and advance 8 leaves pen at 8 and right at 11, so the result is 11 and
    // the overhang is not lost.
    int pen = 0, right = 0;
    uint32_t previous = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const BitmapGlyph* g = font.glyph(text[i]);
        if (i > 0) pen += font.kerningBetween(previous, text[i]);
        if (g) {
            right = std::max(right, pen + g->xOffset + g->width);
            pen += g->xAdvance;
        }
        // Updated for characters without a glyph as well; layout walks the text the same way, so
        // the measured widths match the placed glyphs.
        previous = text[i];
    }
    return std::max(pen, right);
}

// Greedy wrapping at spaces; a word wider than the line is split where it must be.
void wrapParagraph(const BitmapFontData& font, const std::vector<uint32_t>& paragraph, float width,
                   std::vector<std::vector<uint32_t>>* out) {
    // Without a width there is no wrapping, and the paragraph keeps its spaces as typed.
    if (width <= 0) {
        out->push_back(paragraph);
        return;
    }
    // Starts with one empty word. A space opens a new word only if the current one has letters, so
    // leading spaces vanish and runs of spaces count as one.
    std::vector<std::vector<uint32_t>> words(1);
    for (uint32_t cp : paragraph) {
        if (cp == ' ') {
            if (!words.back().empty()) words.emplace_back();
        } else {
            words.back().push_back(cp);
        }
    }
    if (words.back().empty()) words.pop_back();
    // An empty paragraph, or one of spaces only, still takes a line: "a\n\nb" is three lines high.
    if (words.empty()) {
        out->push_back({});
        return;
    }
    std::vector<uint32_t> line;
    for (std::vector<uint32_t>& word : words) {
        // The joined line is measured as a whole, because kerning also applies on both sides of
        // the space.
        std::vector<uint32_t> candidate = line;
        if (!candidate.empty()) candidate.push_back(' ');
        candidate.insert(candidate.end(), word.begin(), word.end());
        if (measure(font, candidate) <= width) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty()) {
            out->push_back(line);
            line.clear();
        }
        // The word alone: split it while it is too wide (at least one glyph per line).
        std::vector<uint32_t> piece;
        // With glyphs 10 wide and a width of 25, "abcde" gives the lines "ab" and "cd" and leaves
        // "e".
        for (uint32_t cp : word) {
            piece.push_back(cp);
            // A single glyph is accepted even when it is wider than the line; otherwise it would
            // be put back for ever.
            if (piece.size() > 1 && measure(font, piece) > width) {
                piece.pop_back();
                out->push_back(piece);
                piece.assign(1, cp);
            }
        }
        // The rest of the word stays open, so the next word may still join it on the same line.
        line = std::move(piece);
    }
    out->push_back(line);
}

}  // namespace

// Returns the cached font or reads and parses the file; null when it is missing or broken.
std::shared_ptr<const BitmapFontData> LabelBMFont::loadFont(const std::string& fntFile) {
    auto it = fontCache().find(fntFile);
    if (it != fontCache().end()) return it->second;
    std::shared_ptr<const BitmapFontData> font;
    std::string full = Assets::shared().fullPath(fntFile);
    std::optional<std::string> bytes = full.empty() ? std::nullopt : readWholeFile(full);
    if (!bytes) {
        log("missing bitmap font: %s", fntFile.c_str());
    } else {
        std::string error;
        std::optional<BitmapFontData> parsed = parseBitmapFont(bytes->data(), bytes->size(), &error);
        if (parsed) font = std::make_shared<const BitmapFontData>(std::move(*parsed));
        else log("broken bitmap font %s: %s", fntFile.c_str(), error.c_str());
    }
    // Failures are stored too, so further labels with the same name neither read the file nor log
    // again until purgeFontCache.
    fontCache()[fntFile] = font;
    return font;
}

// Existing labels share ownership of their font and keep it; only later loads read the file again.
void LabelBMFont::purgeFontCache() { fontCache().clear(); }

LabelBMFont::LabelBMFont() {
    _anchorPoint = Vec2(0.5f, 0.5f);
    _cascadeOpacity = true;
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextAlign alignment) {
    auto* l = new LabelBMFont();
    l->autorelease();
    l->_fntFile = fntFile;
    l->_font = loadFont(fntFile);
    if (l->_font) {
        const std::string dir = directoryOf(fntFile);
        // Textures are added in the order of the font's page list; layout counts through the same
        // list to find a page's index here.
        for (const auto& page : l->_font->pages)
            l->_pages.push_back(TextureCache::shared().addImage(dir + page.second));
    }
    l->_width = width;
    l->_alignment = alignment;
    l->_text = text;
    // Called directly because setString returns early for unchanged text, and a new label with
    // empty text needs its size too.
    l->layout();
    return l;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    layout();
}

void LabelBMFont::setWidth(float width) {
    _width = width;
    layout();
}

void LabelBMFont::setAlignment(TextAlign alignment) {
    _alignment = alignment;
    layout();
}

// Rebuilds lines, content size and quads from the text, width and alignment. Without a font the
// label is empty and has no size; with one, empty text still gives one line of height.
void LabelBMFont::layout() {
    _lines.clear();
    _quads.clear();
    _quadPages.clear();
    if (!_font) {
        setContentSize(Size());
        return;
    }
    const BitmapFontData& font = *_font;

    std::vector<std::vector<uint32_t>> lines;
    std::vector<uint32_t> paragraph;
    for (uint32_t cp : decodeUtf8(_text)) {
        // Dropped so that "\r\n" breaks a line just once.
        if (cp == '\r') continue;
        if (cp == '\n') {
            wrapParagraph(font, paragraph, _width, &lines);
            paragraph.clear();
        } else {
            paragraph.push_back(cp);
        }
    }
    // The last paragraph has no newline to close it. This call also means there is at least one
    // line, and that a newline at the end of the text adds an empty one.
    wrapParagraph(font, paragraph, _width, &lines);

    std::vector<int> widths;
    int widest = 0;
    for (const auto& line : lines) {
        widths.push_back(measure(font, line));
        widest = std::max(widest, widths.back());
        _lines.push_back(encodeUtf8(line));
    }
    const float lineHeight = static_cast<float>(font.lineHeight);
    const float height = lineHeight * static_cast<float>(lines.size());
    setContentSize(Size(static_cast<float>(widest), height));

    // Page id -> index in _pages (pages are kept in id order).
    std::map<int, int> pageIndex;
    int k = 0;
    // Page ids may have gaps: ids 0 and 3 become indexes 0 and 1.
    for (const auto& page : font.pages) pageIndex[page.first] = k++;
    int placeholderPage = -1;
    _pages.resize(font.pages.size());  // drops a checker page added by an earlier layout

    for (size_t li = 0; li < lines.size(); ++li) {
        float x = 0;
        // Lines are aligned within the widest line, not within _width: with a widest line of 100,
        // a line of 60 starts at 20 when centred and at 40 when set to the right.
        if (_alignment == TextAlign::Center) x = (widest - widths[li]) / 2.0f;
        else if (_alignment == TextAlign::Right) x = static_cast<float>(widest - widths[li]);
        // y grows upwards, so the first line has the highest top: three lines of height 20 have
        // their tops at 60, 40 and 20.
        const float top = height - lineHeight * static_cast<float>(li);
        int pen = 0;
        uint32_t previous = 0;
        for (size_t i = 0; i < lines[li].size(); ++i) {
            const uint32_t cp = lines[li][i];
            if (i > 0) pen += font.kerningBetween(previous, cp);
            previous = cp;
            const BitmapGlyph* g = font.glyph(cp);
            if (!g) continue;
            auto pi = pageIndex.find(g->page);
            if (pi == pageIndex.end() && g->width > 0 && g->height > 0) {
                // A glyph on a page the file does not list: it shows as the checker.
                if (placeholderPage < 0) {
                    placeholderPage = static_cast<int>(_pages.size());
                    Texture* checker =
                        TextureCache::shared().addImage(TextureCache::placeholderImage(), kMissingPageKey);
                    checker->markPlaceholder();
                    _pages.push_back(checker);
                }
                // Remembered under the missing id, so later glyphs of that page find the checker
                // at once; other missing pages share the same texture.
                pi = pageIndex.emplace(g->page, placeholderPage).first;
            }
            // A glyph without an area, as a space often is, makes no quad but still moves the pen
            // below.
            if (g->width > 0 && g->height > 0 && pi != pageIndex.end()) {
                Texture* tex = _pages[pi->second].get();
                const float tw = static_cast<float>(tex->getPixelsWide()),
                            th = static_cast<float>(tex->getPixelsHigh());
                // A page picture that is missing or broken: each glyph shows the whole checker.
                const bool checker = tex->isPlaceholder();
                if (tw > 0 && th > 0) {
                    Quad q;
                    const float x0 = x + pen + g->xOffset, x1 = x0 + g->width;
                    // yOffset counts down from the top of the line: top 60, offset 4 and height 12
                    // give a quad from y 44 to 56.
                    const float y1 = top - g->yOffset, y0 = y1 - g->height;
                    q.pos[0] = Vec2(x0, y0);
                    q.pos[1] = Vec2(x1, y0);
                    q.pos[2] = Vec2(x0, y1);
                    q.pos[3] = Vec2(x1, y1);
                    const float u0 = checker ? 0 : g->x / tw, u1 = checker ? 1 : (g->x + g->width) / tw;
                    const float v0 = checker ? 0 : g->y / th, v1 = checker ? 1 : (g->y + g->height) / th;
                    // The lower corners take the larger v, because glyph positions in the page
                    // count down from its top while node space counts up.
                    q.uv[0] = Vec2(u0, v1);
                    q.uv[1] = Vec2(u1, v1);
                    q.uv[2] = Vec2(u0, v0);
                    q.uv[3] = Vec2(u1, v0);
                    _quads.push_back(q);
                    // Runs parallel to _quads; draw relies on both having the same length and
                    // order.
                    _quadPages.push_back(pi->second);
                }
            }
            pen += g->xAdvance;
        }
    }
}

// The stored quads stay in node space; copies are transformed and coloured on each draw, so
// moving, tinting or fading the label needs no new layout.
void LabelBMFont::draw(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity) {
    if (_quads.empty() || displayedOpacity == 0) return;
    const Color4B c(_color.r, _color.g, _color.b, displayedOpacity);
    // One batch per page, in glyph order within a page.
    for (size_t page = 0; page < _pages.size(); ++page) {
        // Cleared but not freed, so the buffer is reused between pages and frames.
        _scratch.clear();
        for (size_t i = 0; i < _quads.size(); ++i) {
            if (_quadPages[i] != static_cast<int>(page)) continue;
            Quad q = _quads[i];
            for (Vec2& p : q.pos) p = worldTransform.apply(p);
            q.color = c;
            _scratch.push_back(q);
        }
        if (!_scratch.empty())
            renderer.drawQuads(_pages[page]->handleFor(renderer), _scratch.data(), static_cast<int>(_scratch.size()),
                               BlendMode::Alpha);
    }
}

}  // namespace engine
