// Read first: the registry's bookkeeping and the atlas writer. Atlases are packed
// on shelves in a fixed order (tallest first, then by name) and written as the
// standard XML property list, format 2, with untrimmed frames.
#include "Registry.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace artgen {

// Pictures are matched by exact path, and the list is scanned on each call. A repeated path
// returns early without an error, so the order in which modules register decides which drawing
// wins.
void Registry::picture(const std::string& path, int w, int h, Painter paint) {
    // One writer per file: a name registered twice keeps its first drawing.
    for (const auto& p : pictures_) {
        if (p.path == path) return;
    }
    pictures_.push_back(PictureDef{path, w, h, std::move(paint)});
}

// Finds or creates, so several modules can add frames to one atlas by naming the same path. A new
// atlas starts without frames.
AtlasDef& Registry::atlas(const std::string& plistPath) {
    for (auto& a : atlases_) {
        if (a.plistPath == plistPath) return a;
    }
    atlases_.push_back(AtlasDef{plistPath, {}});
    return atlases_.back();
}

// Unlike pictures, frame names are not checked for repeats here. The returned reference points
// into a vector, so it holds only until the next frame is added to the same atlas.
FrameDef& Registry::frame(AtlasDef& atlas, const std::string& name, int w, int h, Painter paint) {
    atlas.frames.push_back(FrameDef{name, w, h, std::move(paint)});
    return atlas.frames.back();
}

void Registry::file(FileDef def) { files_.push_back(std::move(def)); }

bool makeParentDirs(const std::string& fullPath) {
    std::error_code ec;
    // The return value is ignored because it is false when the folders already exist. Only the
    // error code tells a real failure apart.
    std::filesystem::create_directories(std::filesystem::path(fullPath).parent_path(), ec);
    return !ec;
}

namespace {

// A frame and the top-left corner of its pixels in the sheet, gutter excluded. The pointer leads
// into the atlas's own frame list, which must stay unchanged while this is in use.
struct Placed {
    const FrameDef* frame;
    int x, y;
};

// Shelf packing into a power-of-two width; frames keep a 2 pixel gutter.
std::vector<Placed> pack(const std::vector<FrameDef>& frames, int& texW, int& texH) {
    std::vector<const FrameDef*> order;
    int area = 0, widest = 0;
    for (const auto& f : frames) {
        order.push_back(&f);
        area += (f.width + 2) * (f.height + 2);
        widest = std::max(widest, f.width + 2);
    }
    // With the tallest first, the first frame on a shelf sets its height and later ones waste
    // little. The name breaks ties, so the layout does not depend on registration order.
    std::sort(order.begin(), order.end(), [](const FrameDef* a, const FrameDef* b) {
        if (a->height != b->height) return a->height > b->height;
        return a->name < b->name;
    });
    // The width doubles until the widest frame fits and a square of that side holds the padded
    // area. Eight 56 x 56 frames take 8 * 58 * 58 = 26912, so 128 (16384) is too small and 256 is
    // chosen.
    texW = 64;
    while (texW < widest || texW * texW < area) texW *= 2;
    std::vector<Placed> out;
    int x = 0, y = 0, shelf = 0;
    for (const FrameDef* f : order) {
        // At width 256 four padded frames reach 232; a fifth would need 290, so it opens a new
        // shelf at y = 58.
        if (x + f->width + 2 > texW) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        // One pixel of offset on each side of the padded slot gives two between neighbours and one
        // at the sheet's edge.
        out.push_back(Placed{f, x + 1, y + 1});
        x += f->width + 2;
        shelf = std::max(shelf, f->height + 2);
    }
    // The last shelf is still open, so its height is added here: 58 + 58 = 116, rounded up to 128.
    texH = y + shelf;
    int pow2 = 16;
    while (pow2 < texH) pow2 *= 2;
    texH = pow2;
    return out;
}

}  // namespace

// Packs, paints and saves the texture first, then the list, so a failed texture leaves the list
// unwritten.
bool writeAtlas(const AtlasDef& atlas, const std::string& outDir) {
    int texW = 0, texH = 0;
    std::vector<Placed> placed = pack(atlas.frames, texW, texH);
    Canvas sheet(texW, texH);
    for (const Placed& p : placed) {
        // Each painter gets a canvas of its own, so it draws from (0, 0) and cannot spill onto
        // neighbouring frames.
        Canvas c(p.frame->width, p.frame->height);
        p.frame->paint(c);
        sheet.blit(c, p.x, p.y);
    }
    // Drops the six characters of ".plist", so the path must end with that extension.
    std::string pngRel = atlas.plistPath.substr(0, atlas.plistPath.size() - 6) + ".png";
    std::string pngFull = outDir + "/" + pngRel;
    if (!makeParentDirs(pngFull) || !sheet.savePng(pngFull)) return false;
    const std::string texName = std::filesystem::path(pngRel).filename().string();

    std::map<std::string, const Placed*> byName;  // frames listed in name order
    // If two frames share a name, the one packed later is listed. The pointers stay good because
    // the vector no longer changes.
    for (const Placed& p : placed) byName[p.frame->name] = &p;
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const auto& [name, p] : byName) {
        const int w = p->frame->width, h = p->frame->height;
        o << "        <key>" << name << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>{{" << p->x << "," << p->y << "},{" << w << "," << h
          << "}}</string>\n"
          << "            <key>offset</key>\n            <string>{0,0}</string>\n"
          << "            <key>rotated</key>\n            <false/>\n"
          << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << w << "," << h << "}}</string>\n"
          << "            <key>sourceSize</key>\n            <string>{" << w << "," << h << "}</string>\n"
          << "        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << texName << "</string>\n"
      << "        <key>size</key>\n        <string>{" << texW << "," << texH << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << texName << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    std::ofstream f(outDir + "/" + atlas.plistPath, std::ios::binary);
    f << o.str();
    return static_cast<bool>(f);
}

}  // namespace artgen
