// Read first: packing pictures into the GL backend's pages (see GlTextureAtlas.h).
#include "engine/backends/gl/GlTextureAtlas.h"

#include <cstring>

namespace engine {

namespace {

constexpr int kBorder = 1;  // copied edge pixels around each picture
// At the largest side, 2048, one RGBA page takes 2048 * 2048 * 4 bytes = 16 MB, so this caps the
// pages at 128 MB.
constexpr size_t kMaxPages = 8;

}  // namespace

// Reserves w by h at the shelf cursor and moves to a new shelf when the width runs out. With a
// side of 2048 and cursorX at 1600, w = 514 would end at 2114, so the place starts at x = 0 below
// the tallest picture of the old shelf.
bool GlTextureAtlas::fit(Page& page, int w, int h, int* x, int* y) {
    if (page.cursorX + w > _side) {  // a new shelf
        page.shelfY += page.shelfH;
        page.shelfH = 0;
        page.cursorX = 0;
    }
    if (page.shelfY + h > _side || w > _side) return false;
    *x = page.cursorX;
    *y = page.shelfY;
    page.cursorX += w;
    if (h > page.shelfH) page.shelfH = h;
    return true;
}

bool GlTextureAtlas::add(const Image& image, Place* place) {
    if (_side < 256 || image.width > kMaxSide || image.height > kMaxSide) return false;
    const int w = image.width + 2 * kBorder, h = image.height + 2 * kBorder;
    int page = -1, x = 0, y = 0;
    for (size_t i = 0; i < _pages.size() && page < 0; ++i) {
        Page& p = _pages[i];
        // Cursors only move forward, so a removed picture's space comes back only here, once the
        // whole page is empty.
        if (p.live == 0) p.shelfY = p.shelfH = p.cursorX = 0;  // every picture on it is gone
        if (fit(p, w, h, &x, &y)) page = static_cast<int>(i);
    }
    if (page < 0) {
        if (_pages.size() >= kMaxPages) return false;
        Page p;
        glGenTextures(1, &p.texture);
        glBindTexture(GL_TEXTURE_2D, p.texture);
        // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture
        // would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _side, _side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        _pages.push_back(p);
        page = static_cast<int>(_pages.size()) - 1;
        if (!fit(_pages.back(), w, h, &x, &y)) return false;
    }
    // The picture with its edge pixels copied once around it.
    _scratch.resize(static_cast<size_t>(w) * h * 4);
    // For a picture 10 pixels high, h is 12: row 0 gives -1, clamped to 0, and row 11 gives 10,
    // clamped to 9.
    for (int row = 0; row < h; ++row) {
        int srcRow = row - kBorder;
        srcRow = srcRow < 0 ? 0 : (srcRow >= image.height ? image.height - 1 : srcRow);
        const uint8_t* src = &image.pixels[static_cast<size_t>(srcRow) * image.width * 4];
        uint8_t* dst = &_scratch[static_cast<size_t>(row) * w * 4];
        std::memcpy(dst + kBorder * 4, src, static_cast<size_t>(image.width) * 4);
        for (int k = 0; k < kBorder; ++k) {
            std::memcpy(dst + k * 4, src, 4);
            std::memcpy(dst + (w - 1 - k) * 4, src + (image.width - 1) * 4, 4);
        }
    }
    // Looked up by index only now, since push_back above may have moved the pages in memory.
    Page& p = _pages[page];
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, _scratch.data());
    ++p.live;
    place->page = page;
    place->texture = p.texture;
    place->x = x + kBorder;
    place->y = y + kBorder;
    place->u0 = static_cast<float>(place->x) / _side;
    place->v0 = static_cast<float>(place->y) / _side;
    place->su = static_cast<float>(image.width) / _side;
    place->sv = static_cast<float>(image.height) / _side;
    return true;
}

// Call once per successful add: a second call would count off another picture, and the page could
// be repacked while still in use.
void GlTextureAtlas::remove(const Place& place) {
    if (place.page < 0 || place.page >= static_cast<int>(_pages.size())) return;
    Page& p = _pages[place.page];
    if (p.live > 0) --p.live;
}

// Needs the context that made the pages to be current.
void GlTextureAtlas::deleteAll() {
    for (Page& p : _pages) glDeleteTextures(1, &p.texture);
    _pages.clear();
}

}  // namespace engine
