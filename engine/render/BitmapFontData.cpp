// Read first: the .fnt text reader (see BitmapFontData.h). Each line is a tag
// followed by key=value pairs; values may be quoted. Numbers are range-checked
// so a hostile file cannot make glyphs of absurd sizes; glyph ids may be any
// Unicode code point. A UTF-8 byte-order mark before the first line is skipped.
#include "engine/render/BitmapFontData.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace engine {

namespace {

// Reads a font description from memory one line at a time: splitLine cuts a line into a tag and
// pairs, and parseBitmapFont picks the fields for that tag through intValue and stringValue. The
// pairs are views into the caller's buffer, and what the font keeps is copied out as numbers and
// strings, so the buffer may go once parsing returns. Lines with an unknown tag are passed over,
// and lines may come in any order. This limit, 65536 either side of zero, applies to each number
// unless the caller passes another.
constexpr long kLimit = 1 << 16;

struct Pair {
    std::string_view key, value;
};

// Splits "tag k=v k="quoted v" ..." into the tag and its pairs.
std::string_view splitLine(std::string_view line, std::vector<Pair>* pairs) {
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpace();
    size_t tagStart = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    std::string_view tag = line.substr(tagStart, i - tagStart);
    // Each round consumes at least one character, even for a stray '=' with no key, so the loop
    // ends on any input. A space before '=' breaks the pair: the key is then dropped as a bare
    // word.
    while (true) {
        skipSpace();
        if (i >= line.size()) break;
        size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string_view key = line.substr(keyStart, i - keyStart);
        if (i >= line.size() || line[i] != '=') continue;  // a bare word: ignore
        ++i;
        std::string_view value;
        if (i < line.size() && line[i] == '"') {
            size_t start = ++i;
            while (i < line.size() && line[i] != '"') ++i;
            value = line.substr(start, i - start);
            // Steps over the closing quote. When the quote is never closed, the value runs to the
            // end of the line and there is nothing to step over.
            if (i < line.size()) ++i;
        } else {
            size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(start, i - start);
        }
        pairs->push_back({key, value});
    }
    return tag;
}

constexpr long kLastCodePoint = 0x10FFFF;

bool toInt(std::string_view v, long* out, long limit = kLimit) {
    // strtol needs a terminated string, which a view does not promise, hence the copy; the cut at
    // 32 characters keeps it small however long the value is.
    std::string s(v.substr(0, 32));
    if (s.empty()) return false;
    // "padding=1,1,1,1" and "spacing=1,1" style values: the first number only.
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number fail.
    errno = 0;
    long n = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str() || errno == ERANGE || n < -limit || n > limit) return false;
    *out = n;
    return true;
}

int intValue(const std::vector<Pair>& pairs, std::string_view key, int fallback, bool* ok = nullptr,
             long limit = kLimit) {
    // The first pair with the key decides, even when its number is unreadable. A missing key and a
    // bad number both give the fallback and clear *ok; it is never set to true here, so several
    // calls can share one flag that starts true.
    for (const Pair& p : pairs) {
        if (p.key != key) continue;
        long n = 0;
        if (toInt(p.value, &n, limit)) return static_cast<int>(n);
        if (ok) *ok = false;
        return fallback;
    }
    if (ok) *ok = false;
    return fallback;
}

std::string stringValue(const std::vector<Pair>& pairs, std::string_view key) {
    for (const Pair& p : pairs)
        if (p.key == key) return std::string(p.value);
    return "";
}

}  // namespace

std::optional<BitmapFontData> parseBitmapFont(const char* data, size_t size, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    error->clear();
    if (!data || size == 0) {
        *error = "empty file";
        return std::nullopt;
    }
    std::string_view text(data, size);
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte-order mark
    if (text.size() >= 3 && text.substr(0, 3) == "BMF") {
        *error = "binary font files are not supported";
        return std::nullopt;
    }
    BitmapFontData font;
    bool sawCommon = false;
    std::vector<Pair> pairs;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        // On a last line without a newline this goes one past the end, which stops the loop.
        pos = nl + 1;
        pairs.clear();
        std::string_view tag = splitLine(line, &pairs);
        if (tag == "info") {
            font.face = stringValue(pairs, "face");
            font.size = intValue(pairs, "size", 0);
        } else if (tag == "common") {
            sawCommon = true;
            font.lineHeight = intValue(pairs, "lineHeight", 0);
            font.base = intValue(pairs, "base", 0);
            font.scaleW = intValue(pairs, "scaleW", 0);
            font.scaleH = intValue(pairs, "scaleH", 0);
        } else if (tag == "page") {
            bool ok = true;
            int id = intValue(pairs, "id", 0, &ok);
            std::string file = stringValue(pairs, "file");
            if (ok && !file.empty()) font.pages[id] = file;
        } else if (tag == "char") {
            bool ok = true;
            BitmapGlyph g;
            // The wider limit is needed for ids above 65536: 128512 (U+1F600) would be refused
            // under kLimit.
            int id = intValue(pairs, "id", 0, &ok, kLastCodePoint);  // any Unicode code point
            g.x = intValue(pairs, "x", 0, &ok);
            g.y = intValue(pairs, "y", 0, &ok);
            g.width = intValue(pairs, "width", 0, &ok);
            g.height = intValue(pairs, "height", 0, &ok);
            g.xOffset = intValue(pairs, "xoffset", 0);
            g.yOffset = intValue(pairs, "yoffset", 0);
            g.xAdvance = intValue(pairs, "xadvance", 0);
            g.page = intValue(pairs, "page", 0);
            // Only the id and the rectangle are required. Offsets, advance and page fall back to 0
            // when absent, and offsets may be negative.
            if (!ok || id < 0 || g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0) {
                // The first bad char line is noted and parsing goes on, so a returned font can
                // come with a non-empty *error. Test the result, not the text, for success.
                if (error->empty()) *error = "unreadable char line";
                continue;
            }
            g.id = static_cast<uint32_t>(id);
            font.glyphs[g.id] = g;
        } else if (tag == "kerning") {
            bool ok = true;
            int first = intValue(pairs, "first", 0, &ok, kLastCodePoint);
            int second = intValue(pairs, "second", 0, &ok, kLastCodePoint);
            int amount = intValue(pairs, "amount", 0, &ok);
            // Amounts may be negative, to pull a pair together; a line without a readable amount
            // is dropped. A repeated pair keeps the last amount.
            if (ok && first >= 0 && second >= 0)
                font.kerning[{static_cast<uint32_t>(first), static_cast<uint32_t>(second)}] = amount;
        }
    }
    if (font.glyphs.empty()) {
        *error = sawCommon ? "no glyphs" : "not a text bitmap font";
        return std::nullopt;
    }
    // Without a usable lineHeight the lowest glyph bottom stands in: offset 4 with height 20 and
    // offset 10 with height 18 give 28. The floor of 1 keeps the height positive even when all
    // glyphs are empty.
    if (font.lineHeight <= 0) {
        for (const auto& g : font.glyphs)
            font.lineHeight = std::max(font.lineHeight, g.second.yOffset + g.second.height);
        if (font.lineHeight <= 0) font.lineHeight = 1;
    }
    return font;
}

}  // namespace engine
