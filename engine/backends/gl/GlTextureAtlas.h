// Read first: the GL backend's shared texture pages. Most pictures of a screen are
// small (pieces, buttons, labels, icons), and a quad of another texture ends the batch
// being drawn; so pictures up to kMaxSide pixels a side are packed into a few large
// page textures, and quads of different pictures on one page draw in one call. Each
// picture sits in its own place with a one-pixel border copied from its edge, so
// linear filtering at its edge reads what a clamped texture would. Places are packed
// in shelves (rows of the tallest picture placed so far); a page whose pictures are all
// gone is packed afresh. Pictures larger than kMaxSide, or when no page can be made,
// keep a texture of their own (the caller's job).
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class GlTextureAtlas {
public:
    static constexpr int kMaxSide = 512;

    struct Place {
        int page = -1;  // -1: not in the atlas
        GLuint texture = 0;
        int x = 0, y = 0;      // the picture's first pixel on the page
        float u0 = 0, v0 = 0;  // page coordinates of the picture's corner ...
        float su = 1, sv = 1;  // ... and of its size
    };

    // The page size is the largest the GPU takes, at most 2048.
    void setMaxTextureSize(int size) { _side = size < 2048 ? size : 2048; }
    // Uploads the picture into a page; false when it does not go into one.
    bool add(const Image& image, Place* place);
    void remove(const Place& place);
    // Forgets every page without deleting it (the context is gone).
    void abandon() { _pages.clear(); }
    void deleteAll();
    int pageCount() const { return static_cast<int>(_pages.size()); }
    int side() const { return _side; }

private:
    struct Page {
        GLuint texture = 0;
        int shelfY = 0, shelfH = 0, cursorX = 0;
        int live = 0;
    };
    bool fit(Page& page, int w, int h, int* x, int* y);

    std::vector<Page> _pages;
    int _side = 0;
    std::vector<uint8_t> _scratch;
};

}  // namespace engine
