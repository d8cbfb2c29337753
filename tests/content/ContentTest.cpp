// Read first: checks that the generated content tree is complete and readable.
//  1. Every file of the generator's manifest exists in the asset folder and
//     decodes (PNG chunks and CRCs, JPEG markers, property lists, MP3 frames,
//     the text font and the coin animation), with the sizes the screens rely on.
//  2. Every content path and atlas frame name the game's sources spell out as a
//     string literal exists: in the asset folder, in content/, or as a frame of a
//     generated atlas. Format strings are expanded over their ranges.
//  3. The generator is deterministic: two runs of a subset give the same bytes,
//     equal to the full run of the build.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Checks three folders, fixed at compile time, against each other: the generated assets, content/
// and the game's sources. The manifest is read once and shared; the file tests walk it and hand
// each file's bytes to small decoders, which return an empty string or the fault as text, so a
// failed comparison prints the reason. The name tests join manifest files, atlas frames and
// content/ files into one set and look up there what the sources and data files spell out. The
// last test runs the generator again and compares with the asset folder, so that folder must be
// built first.
const std::string kAssets = FF_ASSET_DIR;
const std::string kContent = FF_CONTENT_DIR;
const std::string kSource = FF_SOURCE_DIR;

// A file that cannot be opened gives an empty string and no error, so callers check that it exists
// first or let a decoder reject the empty data. Binary mode keeps the bytes unchanged, which the
// checksums and the byte comparisons need.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The keys of frames are plist paths written as in files, so a path from one can be looked up in
// the other. allFrames holds the same frame names without their atlas, because the sources name a
// frame without saying which atlas it is in.
struct Manifest {
    std::set<std::string> files;
    std::map<std::string, std::set<std::string>> frames;  // atlas plist -> frame names
    std::set<std::string> allFrames;
};

const Manifest& manifest() {
    // The static is filled on the first call and shared by the tests in this process. A missing
    // manifest leaves it empty, which ManifestListsTheTree reports.
    static Manifest m = [] {
        Manifest r;
        std::ifstream in(kAssets + "/artgen_manifest.txt");
        std::string kind;
        while (in >> kind) {
            if (kind == "file") {
                std::string p;
                in >> p;
                r.files.insert(p);
            } else if (kind == "frame") {
                std::string atlas, name;
                in >> atlas >> name;
                r.frames[atlas].insert(name);
                r.allFrames.insert(name);
            } else {
                // A line of another kind is dropped up to its end; otherwise its remaining words
                // would be read as kinds themselves.
                std::string rest;
                std::getline(in, rest);
            }
        }
        return r;
    }();
    return m;
}

// ---- decoders -------------------------------------------------------------------

uint32_t be32(const std::string& d, size_t at) {
    // Each byte goes through uint8_t first, because char may be signed: 0x89 would widen to
    // 0xffffff89 and spoil the higher bytes. The highest byte comes first, so 00 00 01 00 gives
    // 256. The caller makes sure that four bytes are there.
    return (uint32_t(uint8_t(d[at])) << 24) | (uint32_t(uint8_t(d[at + 1])) << 16) |
           (uint32_t(uint8_t(d[at + 2])) << 8) | uint32_t(uint8_t(d[at + 3]));
}

uint32_t crc32(const char* p, size_t n) {
    // The table holds, for each byte value, the result of eight single-bit steps of the reflected
    // CRC-32, so the loop below can take a whole byte at a time. It is built once, on the first
    // call.
    static std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // PNG's CRC starts with all bits set and is inverted at the end; leaving out either step would
    // make each stored checksum look wrong.
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ uint8_t(p[i])) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// Walks a PNG's chunks; returns an empty string when it is sound, else the fault.
std::string checkPng(const std::string& d, int* w = nullptr, int* h = nullptr) {
    static const char sig[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    // 45 bytes is the least a PNG can have before any image data: 8 of signature, 25 of IHDR (13
    // of data and 12 around it) and 12 of an empty IEND. The signature array has no terminator, so
    // its length is given.
    if (d.size() < 45 || d.compare(0, 8, std::string(sig, 8)) != 0) return "no PNG signature";
    size_t at = 8;
    bool first = true, end = false, data = false;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence the 12 bytes
    // besides the data. The length is checked against the file before anything past the header is
    // read.
    while (at + 12 <= d.size()) {
        const uint32_t len = be32(d, at);
        if (at + 12 + len > d.size()) return "chunk runs past the end";
        const std::string type = d.substr(at + 4, 4);
        // The CRC covers the type and the data but not the length field: it starts at offset 4,
        // runs for len + 4 bytes, and the stored value follows at offset 8 + len.
        if (crc32(d.data() + at + 4, len + 4) != be32(d, at + 8 + len)) return "bad CRC in " + type;
        if (first) {
            if (type != "IHDR") return "first chunk is not IHDR";
            // IHDR's data begins with the width and then the height. Either pointer may be null
            // when the caller only wants to know whether the file is sound.
            if (w) *w = int(be32(d, at + 8));
            if (h) *h = int(be32(d, at + 12));
            if (be32(d, at + 8) == 0 || be32(d, at + 12) == 0) return "zero size";
            first = false;
        }
        if (type == "IDAT") data = true;
        at += 12 + len;
        if (type == "IEND") {
            end = true;
            break;
        }
    }
    if (!data) return "no image data";
    // The walk must stop exactly at the file's end, so bytes after IEND are a fault as much as a
    // missing IEND is.
    if (!end || at != d.size()) return "no IEND at the end";
    return "";
}

// Follows the segments only as far as the frame header, which gives the size; the compressed
// picture itself is not decoded. The end marker is looked for separately, in the last two bytes,
// to catch a file that was cut short. The size is written only on success.
std::string checkJpeg(const std::string& d, int* w, int* h) {
    if (d.size() < 100 || uint8_t(d[0]) != 0xff || uint8_t(d[1]) != 0xd8) return "no JPEG start marker";
    if (uint8_t(d[d.size() - 2]) != 0xff || uint8_t(d[d.size() - 1]) != 0xd9) return "no JPEG end marker";
    size_t at = 2;
    while (at + 4 < d.size()) {
        if (uint8_t(d[at]) != 0xff) return "broken marker chain";
        const uint8_t m = uint8_t(d[at + 1]);
        // The stored length counts its own two bytes but not the two of the marker, hence the step
        // of 2 + len below. A length of 16 moves on by 18 bytes.
        const size_t len = (size_t(uint8_t(d[at + 2])) << 8) | uint8_t(d[at + 3]);
        // These three markers are the baseline, extended and progressive frame headers. After the
        // length comes one byte of sample precision, then the height, and only then the width.
        if (m >= 0xc0 && m <= 0xc2) {
            *h = (uint8_t(d[at + 5]) << 8) | uint8_t(d[at + 6]);
            *w = (uint8_t(d[at + 7]) << 8) | uint8_t(d[at + 8]);
            return "";
        }
        at += 2 + len;
    }
    return "no frame header";
}

// Counts MPEG-1 layer III frames from the first sync to the end of the file.
std::string checkMp3(const std::string& d, int* frames) {
    // A zero in either table marks a header value without a usable rate. Such a frame is refused
    // below, before the zero could become a divisor.
    static const int kbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int rates[4] = {44100, 48000, 32000, 0};
    size_t at = 0;
    if (d.size() > 10 && d.compare(0, 3, "ID3") == 0) {
        // An ID3 tag stores its size in four bytes of seven bits each, not counting its own
        // 10-byte header. Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the first frame is
        // expected at byte 267.
        at = 10 + ((size_t(d[6] & 0x7f) << 21) | (size_t(d[7] & 0x7f) << 14) | (size_t(d[8] & 0x7f) << 7) |
                   size_t(d[9] & 0x7f));
    }
    *frames = 0;
    while (at + 4 <= d.size()) {
        const uint8_t b1 = uint8_t(d[at + 1]), b2 = uint8_t(d[at + 2]);
        // The mask ignores the lowest bit, which only says whether the frame has a checksum. The
        // other bits must give the sync pattern, MPEG-1 and layer III, since the tables and the
        // length formula hold for that kind alone.
        if (uint8_t(d[at]) != 0xff || (b1 & 0xfe) != 0xfa) return "lost frame sync at byte " + std::to_string(at);
        const int br = kbps[b2 >> 4], sr = rates[(b2 >> 2) & 3], pad = (b2 >> 1) & 1;
        if (!br || !sr) return "bad frame header at byte " + std::to_string(at);
        // A frame holds 1152 samples, and 1152 / 8 gives the 144. At 128 kbit/s and 44100 Hz the
        // division gives 417 bytes, or 418 with the padding byte. A wrong length shows up as lost
        // sync on the next round.
        at += 144 * br * 1000 / sr + pad;
        ++*frames;
    }
    // A last frame that promises more bytes than the file has puts the position past the end. An
    // empty file passes here with no frames, which is why the caller also asks for a least number
    // of them.
    return at == d.size() ? "" : "last frame cut short";
}

// A frame's rectangle in its texture, in pixels: the corner first, then the size.
struct PlistFrame {
    int x, y, w, h;
};

// Reads an atlas into a map from frame name to rectangle, plus the texture's file name as written
// in the metadata. In a property list a key and its value are neighbours, not parent and child, so
// each value is reached as a later sibling of its key. The results are added to what the caller
// passes in, and count only when the returned string is empty.
std::string parsePlist(const std::string& path, std::map<std::string, PlistFrame>& out, std::string& texture) {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) return "not XML";
    const tinyxml2::XMLElement* dict =
        doc.FirstChildElement("plist") ? doc.FirstChildElement("plist")->FirstChildElement("dict") : nullptr;
    if (!dict) return "no top dict";
    const tinyxml2::XMLElement* frames = nullptr;
    const tinyxml2::XMLElement* meta = nullptr;
    for (const tinyxml2::XMLElement* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        const std::string key = k->GetText() ? k->GetText() : "";
        if (key == "frames") frames = k->NextSiblingElement("dict");
        if (key == "metadata") meta = k->NextSiblingElement("dict");
    }
    if (!frames || !meta) return "frames or metadata missing";
    for (const tinyxml2::XMLElement* k = meta->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        if (std::string(k->GetText() ? k->GetText() : "") == "textureFileName") {
            const tinyxml2::XMLElement* v = k->NextSiblingElement();
            texture = v && v->GetText() ? v->GetText() : "";
        }
    }
    for (const tinyxml2::XMLElement* k = frames->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        const tinyxml2::XMLElement* fd = k->NextSiblingElement("dict");
        if (!fd) return "frame without dict";
        // The size starts at -1, so a frame string that is missing or breaks off before the width
        // is caught by the w <= 0 test below. "{{2,4},{56,56}}" gives x 2, y 4 and a size of 56 by
        // 56.
        PlistFrame f{-1, -1, -1, -1};
        bool hasOffset = false, hasRotated = false, hasSource = false;
        for (const tinyxml2::XMLElement* fk = fd->FirstChildElement("key"); fk; fk = fk->NextSiblingElement("key")) {
            const std::string key = fk->GetText() ? fk->GetText() : "";
            const tinyxml2::XMLElement* v = fk->NextSiblingElement();
            if (key == "frame" && v && v->GetText())
                std::sscanf(v->GetText(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w, &f.h);
            if (key == "offset") hasOffset = true;
            if (key == "rotated") hasRotated = true;
            if (key == "sourceSize") hasSource = true;
        }
        if (f.w <= 0 || !hasOffset || !hasRotated || !hasSource) return std::string("incomplete frame ") + k->GetText();
        out[k->GetText()] = f;
    }
    return "";
}

// Sound names without folder or extension; the manifest test puts "sound/" before and ".mp3" after
// each of them.
std::vector<std::string> sounds() {
    return {"4_mix",
            "5_mix",
            "add_gold",
            "auto_tips",
            "btn_click",
            "collect",
            "collect_complete",
            "color_eliminate",
            "diaoluo_da",
            "drop",
            "ice_broken",
            "infect",
            "level_play",
            "line_crush",
            "lose",
            "normal_eliminate",
            "pop_star",
            "recovery",
            "reward",
            "reward_time",
            "select",
            "show_target",
            "star_lighten",
            "swap_fail",
            "target_complete",
            "upgrade",
            "upgrade2",
            "use_bell",
            "use_car",
            "use_gold",
            "use_pocket",
            "use_snowman",
            "use_sock",
            "win",
            "bg"};
}

TEST(Content, ManifestListsTheTree) {
    // An assertion, so that a skipped asset step gives this one clear message and not a failure
    // for each name below.
    ASSERT_TRUE(fs::exists(kAssets + "/artgen_manifest.txt"))
        << "the asset step has not run: no " << kAssets << "/artgen_manifest.txt";
    EXPECT_GT(manifest().files.size(), 300u);
    for (const auto& s : sounds())
        EXPECT_TRUE(manifest().files.count("sound/" + s + ".mp3")) << "sound/" << s << ".mp3";
    for (int p = 1; p <= 4; ++p) EXPECT_TRUE(manifest().files.count("UI/LevelUI/map_" + std::to_string(p) + ".jpg"));
    for (const char* f : {"UI/GameUI/game_fruit.plist", "UI/TaskLayer/ddd.fnt", "EFF/eff5/Gold3.ExportJson"}) {
        EXPECT_TRUE(manifest().files.count(f)) << f;
    }
}

TEST(Content, EveryFileExistsAndDecodes) {
    for (const std::string& rel : manifest().files) {
        const std::string full = kAssets + "/" + rel;
        // A missing file ends the test here, while a file that does not decode is noted and the
        // walk goes on to the next.
        ASSERT_TRUE(fs::exists(full)) << "missing " << rel;
        const std::string d = readAll(full);
        const std::string ext = fs::path(rel).extension().string();
        int w = 0, h = 0, frames = 0;
        if (ext == ".png") {
            EXPECT_EQ(checkPng(d, &w, &h), "") << rel;
        } else if (ext == ".jpg") {
            EXPECT_EQ(checkJpeg(d, &w, &h), "") << rel;
        } else if (ext == ".mp3") {
            EXPECT_EQ(checkMp3(d, &frames), "") << rel;
            EXPECT_GE(frames, 3) << rel;
        } else if (ext == ".plist") {
            std::map<std::string, PlistFrame> fr;
            std::string tex;
            ASSERT_EQ(parsePlist(full, fr, tex), "") << rel;
            // The texture name is relative to the plist's own folder. Its size, read on the next
            // line, is the limit for the frames checked below.
            const std::string texPath = fs::path(full).parent_path().string() + "/" + tex;
            ASSERT_EQ(checkPng(readAll(texPath), &w, &h), "") << texPath;
            for (const auto& [name, f] : fr) {
                EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x + f.w <= w && f.y + f.h <= h)
                    << rel << ": " << name << " lies outside its texture";
            }
            // Repeated names collapse on both sides, so the counts compare distinct frames. A
            // plist for which the manifest lists no frames makes at() throw, which also fails the
            // test.
            EXPECT_EQ(fr.size(), manifest().frames.at(rel).size()) << rel;
        } else if (ext == ".fnt") {
            EXPECT_NE(d.find("common lineHeight="), std::string::npos) << rel;
            EXPECT_NE(d.find("page id=0 file=\"ddd.png\""), std::string::npos) << rel;
            // The space after 65, the code of "A", keeps a longer number such as 650 from
            // matching.
            EXPECT_NE(d.find("char id=65 "), std::string::npos) << rel;
            EXPECT_EQ(checkPng(readAll(fs::path(full).parent_path().string() + "/ddd.png")), "") << rel;
        } else if (ext == ".ExportJson") {
            EXPECT_NE(d.find("\"frames\""), std::string::npos) << rel;
            // The picture names are found by their prefix and taken up to the closing quote,
            // without parsing the JSON. The search resumes one character further on, so a name
            // that occurs several times is checked each time.
            for (size_t at = d.find("Gold3_"); at != std::string::npos; at = d.find("Gold3_", at + 1)) {
                const std::string name = d.substr(at, d.find('"', at) - at);
                EXPECT_TRUE(fs::exists(fs::path(full).parent_path() / name))
                    << rel << " names a missing frame " << name;
            }
        }
    }
}

TEST(Content, SizesTheScreensRelyOn) {
    struct Want {
        const char* path;
        int w, h;
    };
    // Character-map strips: 14 cells ("0" to "=") of the cell sizes the labels use.
    const Want wants[] = {{"UI/FontUI/font2.png", 22 * 14, 34},
                          {"UI/FontUI/font4.png", 18 * 14, 26},
                          {"UI/FontUI/win_font.png", 44 * 14, 62},
                          {"UI/GameScene/game_move_num.png", 24 * 14, 36},
                          {"UI/GameScene/game_target_num.png", 20 * 14, 28},
                          {"UI/GameUI/fruit_num.png", 22 * 14, 40},
                          {"UI/LevelUI/live_num_time.png", 16 * 14, 24},
                          {"UI/OnlineReward/R_number.png", 16 * 14, 18},
                          {"UI/OnlineReward/font.png", 27 * 14, 36},
                          {"UI/LevelUI/level_star.png", 64, 104},
                          {"EFF/eff1/1/01.png", 200, 60},
                          {"EFF/eff1/2/09.png", 80, 80},
                          {"EFF/eff3/16.png", 127, 80},
                          {"EFF/eff4/14.png", 133, 133},
                          {"EFF/skill5/fx_light/fx_light_11.png", 232, 232},
                          {"EFF/skill5/animation3/animation3_16.png", 100, 130},
                          {"EFF/skill4/kettle/kettle25.png", 150, 152},
                          {"EFF/skill4/flood/17.png", 56, 56},
                          {"UI/GameUI/game_gold.png", 56, 56},
                          {"UI/TutorialLayer/tutorial_grid.png", 304, 304}};
    for (const Want& want : wants) {
        int w = 0, h = 0;
        ASSERT_EQ(checkPng(readAll(kAssets + "/" + want.path), &w, &h), "") << want.path;
        // Both sides must match exactly, not just be large enough: font2.png has to be 22 * 14 =
        // 308 wide. A strip redrawn with another cell width needs its row above changed too.
        EXPECT_EQ(w, want.w) << want.path;
        EXPECT_EQ(h, want.h) << want.path;
    }
    for (int p = 1; p <= 4; ++p) {
        int w = 0, h = 0;
        const std::string path = "UI/LevelUI/map_" + std::to_string(p) + ".jpg";
        ASSERT_EQ(checkJpeg(readAll(kAssets + "/" + path), &w, &h), "") << path;
        EXPECT_EQ(w, 480);
        EXPECT_EQ(h, 800);
    }
    // The piece and box frames are the board's cell size.
    std::map<std::string, PlistFrame> fr;
    std::string tex;
    ASSERT_EQ(parsePlist(kAssets + "/UI/GameUI/game_fruit.plist", fr, tex), "");
    for (const char* name :
         {"fruit_1.png", "fruit_8.png", "fruit_frost_3.png", "fruit_rot_7.png", "game_box_1.png", "game_box_2.png",
          "game_box.png", "game_box_h.png", "game_plant_3.png", "game_butterfly_2.png", "game_frost_butterfly.png"}) {
        // The presence check must come first: operator[] on a missing name would add an empty
        // frame and report a wrong size where the name is what is missing.
        ASSERT_TRUE(fr.count(name)) << name;
        EXPECT_EQ(fr[name].w, 56) << name;
        EXPECT_EQ(fr[name].h, 56) << name;
    }
}

// ---- the game's sources ------------------------------------------------------------

struct Literal {
    // where is the file name without its folder, a colon and the line, as in "Board.cpp:12", for
    // the failure messages.
    std::string text, where;
};

// String literals outside comments, with their file and line.
std::vector<Literal> literalsOf(const fs::path& file) {
    const std::string s = readAll(file.string());
    std::vector<Literal> out;
    int line = 1;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\n') ++line;
        // The inner loop stops on the newline and the outer loop then steps over it, so the line
        // is counted here. Comments have to be skipped, or a quote in one would open a string that
        // is not there.
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n') ++i;
            ++line;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            i += 2;
            while (i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/')) {
                if (s[i] == '\n') ++line;
                ++i;
            }
            ++i;
            continue;
        }
        // The literal '"' is jumped over whole, since its quote would otherwise open a string. In
        // 1'000 no closing quote stands two places on, so only the separator itself is passed.
        if (c == '\'') {
            // Skip character literals (and digit separators) without reading them as strings.
            if (i + 2 < s.size() && s[i + 1] == '\\') i += 3;
            else if (i + 2 < s.size() && s[i + 2] == '\'') i += 2;
            continue;
        }
        if (c == '"') {
            if (i > 0 && s[i - 1] == 'R') {  // raw strings carry no paths here; skip them whole
                const size_t open = s.find('(', i);
                // The closing mark repeats the text between the quote and the parenthesis: R"x(
                // ends at )x". Lines inside the literal are still counted, and one that never
                // closes ends the scan of the file.
                const std::string delim = ")" + s.substr(i + 1, open - i - 1) + "\"";
                const size_t close = s.find(delim, open);
                for (size_t k = i; k < close && k < s.size(); ++k) line += s[k] == '\n';
                i = close == std::string::npos ? s.size() : close + delim.size() - 1;
                continue;
            }
            std::string text;
            size_t k = i + 1;
            for (; k < s.size() && s[k] != '"' && s[k] != '\n'; ++k) {
                // An escape is reduced to the character after the backslash, so an escaped quote
                // does not end the string. The text is not a true unescaping ("\n" becomes "n"),
                // which is enough to recognise paths.
                if (s[k] == '\\' && k + 1 < s.size()) ++k;
                text += s[k];
            }
            out.push_back({text, file.filename().string() + ":" + std::to_string(line)});
            i = k;
        }
    }
    return out;
}

bool looksLikeContent(const std::string& t) {
    // A space or one of these signs marks a message or other text, not a path. The percent sign is
    // left out of the list on purpose, because patterns such as "fruit_%d.png" must get through.
    if (t.find_first_of(" <>*?|\\") != std::string::npos) return false;
    const std::string ext = fs::path(t).extension().string();
    if (ext != ".png" && ext != ".jpg" && ext != ".plist" && ext != ".mp3" && ext != ".fnt" && ext != ".csv" &&
        ext != ".ExportJson" && ext != ".xml") {
        return false;
    }
    for (const char* p : {"UI/", "EFF/", "sound/", "CSV/"}) {
        if (t.rfind(p, 0) == 0) return true;
    }
    // Without one of the folders above, only a bare .png counts: "fruit_1.png" may be an atlas
    // frame, while "Tutorial.xml" is left alone.
    return ext == ".png" && t.find('/') == std::string::npos;  // a frame name
}

// Matches a printf-style pattern (%d, %0Nd, %s) against a name.
bool matches(const char* pat, const char* s) {
    // The pattern and the name must end together; a match of only the beginning does not count.
    if (!*pat) return !*s;
    if (pat[0] == '%') {
        const char* p = pat + 1;
        int width = 0;
        while (*p >= '0' && *p <= '9') width = width * 10 + (*p++ - '0');
        if (*p == 'd') {
            int n = 0;
            while (s[n] >= '0' && s[n] <= '9') ++n;
            // Tries each possible number of digits, from the width up, because the rest of the
            // pattern may need some of them. For "%02d" the name part "7" fails, "07" fits, and
            // "123" is tried as 12 and then as 123.
            for (int take = std::max(1, width); take <= n; ++take) {
                if (matches(p + 1, s + take)) return true;
            }
            return false;
        }
        if (*p == 's') {
            // %s may stand for nothing at all, and grows by one character per try. It stops at a
            // slash, so it cannot reach into a subfolder.
            for (const char* q = s;; ++q) {
                if (matches(p + 1, q)) return true;
                if (!*q || *q == '/') return false;
            }
        }
        if (*p == '%') return *s == '%' && matches(p + 1, s + 1);
    }
    return *pat == *s && matches(pat + 1, s + 1);
}

// Puts three kinds of name in one set, because a literal does not tell which it is: asset paths,
// bare frame names and paths relative to content/. The last are written with forward slashes to
// match the way the sources spell them.
std::set<std::string> knownNames() {
    std::set<std::string> names = manifest().files;
    for (const auto& f : manifest().allFrames) names.insert(f);
    if (fs::exists(kContent)) {
        for (const auto& e : fs::recursive_directory_iterator(kContent)) {
            if (e.is_regular_file()) names.insert(fs::relative(e.path(), kContent).generic_string());
        }
    }
    return names;
}

// Ranges a pattern must cover completely, as the game plays them.
const std::map<std::string, std::pair<int, int>>& knownRanges() {
    // A key must equal the literal in the sources character for character, and both ends of a
    // range are included: {1, 7} for "0%d.png" asks for 01 to 07. A pattern that is not listed
    // here needs only one matching name, so a longer animation should have its range raised here
    // as well.
    static const std::map<std::string, std::pair<int, int>> r = {
        {"fruit_%d.png", {1, 8}},
        {"fruit_%d_hl.png", {1, 8}},
        {"fruit_frost_%d.png", {1, 8}},
        {"fruit_rot_%d.png", {1, 8}},
        {"game_plant_%d.png", {1, 3}},
        {"game_sunflower_%d.png", {1, 3}},
        {"game_butterfly_%d.png", {1, 3}},
        {"UI/LevelUI/map_%d.jpg", {1, 4}},
        {"EFF/eff1/1/0%d.png", {1, 7}},
        {"EFF/eff1/2/0%d.png", {1, 9}},
        {"EFF/eff2/%d.png", {1, 20}},
        {"EFF/eff3/%d.png", {1, 16}},
        {"EFF/eff4/%d.png", {1, 14}},
        {"EFF/frost/%d.png", {1, 13}},
        {"EFF/egg/egg%d.png", {1, 12}},
        {"EFF/cure/cure%d.png", {1, 12}},
        {"EFF/plant/%d.png", {1, 2}},
        {"EFF/sunflower/%d.png", {1, 2}},
        {"EFF/skill1/knife/%d.png", {1, 16}},
        {"EFF/skill2/cloud%d.png", {1, 6}},
        {"EFF/skill3/juicer_lid/%d.png", {1, 18}},
        {"EFF/skill4/kettle/kettle%d.png", {1, 25}},
        {"EFF/skill4/flood/%d.png", {1, 17}},
        {"EFF/skill5/skill_animation/animation_%d.png", {1, 17}},
        {"EFF/skill5/animation3/animation3_%d.png", {1, 16}},
        {"EFF/skill5/fx_light/fx_light_%d.png", {1, 11}},
        {"star_%d.png", {1, 17}},
        {"UI/SpinLayer/item_%d.png", {1, 6}},
        {"win_star%d.png", {0, 2}},
        {"win_stars%d.png", {0, 2}},
        {"UI/PlayLayer/win_stars%d.png", {0, 2}}};
    return r;
}

// The pattern is used as the format itself, so it must take exactly one int. The caller passes
// only literals that equal a key of knownRanges, which keeps to this; a new key has to as well.
std::string formatOne(const std::string& pat, int v) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pat.c_str(), v);
    return buf;
}

TEST(Content, EveryNameTheGameSpellsOutExists) {
    const fs::path classes = fs::path(kSource) / "Classes";
    if (!fs::exists(classes)) GTEST_SKIP() << "no game sources yet";
    const std::set<std::string> names = knownNames();
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(classes)) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
    }
    // Directory order is not specified, so sorting keeps the failure messages in the same order
    // from run to run.
    std::sort(files.begin(), files.end());
    int checked = 0;
    for (const fs::path& f : files) {
        for (const Literal& lit : literalsOf(f)) {
            if (!looksLikeContent(lit.text)) continue;
            ++checked;
            if (lit.text.find('%') == std::string::npos) {
                EXPECT_TRUE(names.count(lit.text))
                    << lit.where << ": \"" << lit.text << "\" is neither generated, in content/, nor an atlas frame";
                continue;
            }
            // A listed pattern is checked for each number of its range, and a failure names the
            // number that is missing. The looser search further down is for the other patterns.
            const auto range = knownRanges().find(lit.text);
            if (range != knownRanges().end()) {
                for (int v = range->second.first; v <= range->second.second; ++v) {
                    EXPECT_TRUE(names.count(formatOne(lit.text, v)))
                        << lit.where << ": \"" << lit.text << "\" with " << v << " is missing";
                }
                continue;
            }
            const bool any = std::any_of(names.begin(), names.end(),
                                         [&](const std::string& n) { return matches(lit.text.c_str(), n.c_str()); });
            EXPECT_TRUE(any) << lit.where << ": no content file matches the pattern \"" << lit.text << "\"";
        }
    }
    // Guards against a scan that finds nothing and would pass without having looked up a single
    // name.
    EXPECT_GT(checked, 0) << "the scan found no content names in the game's sources";
}

TEST(Content, PicturesNamedByTheDataFilesExist) {
    const std::set<std::string> names = knownNames();
    std::ifstream in(kContent + "/CSV/reward.csv");
    std::string line;
    int rows = 0;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        // Files with Windows line ends leave a carriage return on the last cell, which would make
        // its name unknown.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::stringstream ls(line);
        std::string cell;
        while (std::getline(ls, cell, ',')) cells.push_back(cell);
        // Columns are counted from zero, so these are the third and the fifth. An empty cell names
        // no picture, and splitting drops an empty last cell, so a row can be shorter than
        // expected.
        for (size_t col : {size_t(2), size_t(4)}) {
            if (col < cells.size() && !cells[col].empty()) {
                EXPECT_TRUE(names.count(cells[col])) << "CSV/reward.csv names a missing picture " << cells[col];
            }
        }
        ++rows;
    }
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile((kContent + "/Tutorial.xml").c_str()) == tinyxml2::XML_SUCCESS) {
        // Walks the whole tree with a list of elements still to visit, so a pic element or a url
        // attribute is found at any depth. The root may be null, which the test inside the loop
        // lets pass.
        std::vector<const tinyxml2::XMLElement*> todo = {doc.RootElement()};
        while (!todo.empty()) {
            const tinyxml2::XMLElement* e = todo.back();
            todo.pop_back();
            if (!e) continue;
            if (std::string(e->Name()) == "pic" && e->GetText() && *e->GetText()) {
                EXPECT_TRUE(names.count(e->GetText())) << "Tutorial.xml names a missing picture " << e->GetText();
            }
            if (const char* url = e->Attribute("url"); url && *url) {
                EXPECT_TRUE(names.count(url)) << "Tutorial.xml names a missing finger picture " << url;
            }
            for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
                todo.push_back(c);
        }
    }
    // The skip comes after the tutorial walk, so a missing reward table does not keep those
    // pictures from being checked.
    if (rows == 0) GTEST_SKIP() << "no reward table in content/";
}

// ---- determinism ---------------------------------------------------------------------

TEST(Content, GeneratorGivesTheSameBytesEveryRun) {
    // The generator is looked for beside the asset folder, under the same parent. This relies on
    // the asset path having no trailing slash, since parent_path() would then only remove the
    // slash.
    const fs::path artgen = fs::path(kAssets).parent_path() / "tools" / "artgen" / "artgen";
    ASSERT_TRUE(fs::exists(artgen)) << "no generator at " << artgen;
    // The process id keeps test processes that run at the same time out of each other's folders.
    const fs::path tmp = fs::temp_directory_path() / ("ffcontent_" + std::to_string(::getpid()));
    const std::string only = " --only UI/GameUI/ --only EFF/eff1/ --only sound/btn_click --only sound/win --only "
                             "UI/LevelUI/map_1 --only ddd.fnt";
    for (const char* run : {"a", "b"}) {
        // The two runs differ only in their output folder. Both use two jobs, so the order in
        // which the jobs finish must not show in the bytes.
        const std::string cmd =
            artgen.string() + " --out " + (tmp / run).string() + " --content " + kContent + only + " --jobs 2";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    int compared = 0;
    for (const auto& e : fs::recursive_directory_iterator(tmp / "a")) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), tmp / "a").generic_string();
        const std::string a = readAll(e.path().string());
        EXPECT_EQ(a, readAll((tmp / "b" / rel).string())) << rel << " differs between two runs";
        // The build's run makes the whole tree, so this also shows that a file does not depend on
        // which others are made along with it.
        EXPECT_EQ(a, readAll(kAssets + "/" + rel)) << rel << " differs from the build's full run";
        ++compared;
    }
    // A subset that shrinks to a few files would prove little, so more than 20 must have been
    // compared.
    EXPECT_GT(compared, 20);
    fs::remove_all(tmp);
}

}  // namespace
