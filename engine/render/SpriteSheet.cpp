// Read first: turns a parsed property list into sprite-sheet frames (see
// SpriteSheet.h). Every number is checked: a frame with a missing, negative or
// absurd size is skipped rather than handed on.
#include "engine/render/SpriteSheet.h"

#include <cmath>
#include <cstdlib>

#include "engine/render/PlistValue.h"

namespace engine {

namespace {

// Reads sprite-sheet frames out of a parsed property list. parseSpriteSheet checks the top level,
// settles the format and sends each entry of the frames dictionary to readFormat0, which takes
// separate number keys, or readFormat123, which takes brace strings through parsePlistPoint and
// parsePlistRect. A fault in the top level or the format fails the whole sheet, while a bad frame
// is left out and the rest are kept. Coordinates and sizes beyond the limit below, 1048576 either
// way, are not accepted.
constexpr float kMaxCoordinate = 1 << 20;

// Reads the numbers of a "{a,b}" or "{{a,b},{c,d}}" string in order.
bool readNumbers(const std::string& s, float* out, int wanted) {
    int got = 0;
    size_t i = 0;
    int depth = 0;
    bool expectNumber = false;
    while (i < s.size()) {
        char ch = s[i];
        if (ch == '{') {
            ++depth;
            expectNumber = true;
            ++i;
            continue;
        }
        if (ch == '}') {
            if (--depth < 0) return false;
            ++i;
            continue;
        }
        if (ch == ',') {
            expectNumber = true;
            ++i;
            continue;
        }
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
            ++i;
            continue;
        }
        // A number needs an opening brace or a comma before it, must be inside braces and must fit
        // in out: {1 2} fails at the 2, and {1,2,3} fails at the 3 when two are wanted.
        if (!expectNumber || depth <= 0 || got >= wanted) return false;
        const char* begin = s.c_str() + i;
        char* end = nullptr;
        double v = std::strtod(begin, &end);
        if (end == begin || !std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
        out[got++] = static_cast<float>(v);
        i += static_cast<size_t>(end - begin);
        expectNumber = false;
    }
    // Too few numbers or an unclosed brace fail here: {1,2} is no rectangle, as got is 2 and
    // wanted is 4.
    return depth == 0 && got == wanted;
}

// ok is cleared on failure but not set on success, so one flag can gather the outcome of several
// calls and be tested once after them.
float numberOf(const PlistValue* v, bool* ok) {
    if (!v) {
        *ok = false;
        return 0;
    }
    double n = v->asNumber();
    if (!std::isfinite(n) || std::fabs(n) > kMaxCoordinate) {
        *ok = false;
        return 0;
    }
    return static_cast<float>(n);
}

bool readFormat0(const PlistValue& d, SpriteSheetFrame* f) {
    bool ok = true;
    float x = numberOf(d.find("x"), &ok), y = numberOf(d.find("y"), &ok);
    float w = numberOf(d.find("width"), &ok), h = numberOf(d.find("height"), &ok);
    if (!ok) return false;
    bool optional = true;
    float ox = numberOf(d.find("offsetX"), &optional), oy = numberOf(d.find("offsetY"), &optional);
    // Either offset missing or out of range resets both, so half a pair is not used.
    if (!optional) ox = oy = 0;
    // Raised again so that a missing offset does not also discard the original size.
    optional = true;
    float ow = numberOf(d.find("originalWidth"), &optional), oh = numberOf(d.find("originalHeight"), &optional);
    if (!optional) {
        ow = w;
        oh = h;
    }
    f->rect = Rect(x, y, w, h);
    f->offset = Vec2(ox, oy);
    // fabs accepts sizes stored with a minus sign, which the sign check in parseSpriteSheet would
    // otherwise reject.
    f->originalSize = Size(std::fabs(ow), std::fabs(oh));
    return true;
}

bool readFormat123(const PlistValue& d, int format, SpriteSheetFrame* f) {
    const bool three = format == 3;
    const PlistValue* rect = d.find(three ? "textureRect" : "frame");
    if (!rect || !parsePlistRect(rect->asString(), &f->rect)) return false;
    Vec2 offset;
    if (const PlistValue* o = d.find(three ? "spriteOffset" : "offset")) {
        if (!parsePlistPoint(o->asString(), &offset)) return false;
    }
    f->offset = offset;
    if (const PlistValue* r = d.find(three ? "textureRotated" : "rotated")) f->rotated = r->asBool();
    Vec2 source(f->rect.size.width, f->rect.size.height);
    if (f->rotated) std::swap(source.x, source.y);
    if (const PlistValue* s = d.find(three ? "spriteSourceSize" : "sourceSize")) {
        if (!parsePlistPoint(s->asString(), &source)) return false;
    }
    f->originalSize = Size(source.x, source.y);
    return true;
}

}  // namespace

bool parsePlistPoint(const std::string& s, Vec2* out) {
    float v[2];
    if (!readNumbers(s, v, 2)) return false;
    *out = Vec2(v[0], v[1]);
    return true;
}

bool parsePlistRect(const std::string& s, Rect* out) {
    float v[4];
    if (!readNumbers(s, v, 4)) return false;
    *out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

std::optional<SpriteSheet> parseSpriteSheet(const char* data, size_t size, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    // parsePlist writes error only on failure, so text left by the caller would look like a
    // skipped frame beside a good sheet.
    error->clear();
    std::optional<PlistValue> root = parsePlist(data, size, error);
    if (!root) return std::nullopt;
    if (!root->isDict()) {
        *error = "top level is not a dictionary";
        return std::nullopt;
    }
    const PlistValue* frames = root->find("frames");
    if (!frames || !frames->isDict()) {
        *error = "no \"frames\" dictionary";
        return std::nullopt;
    }
    SpriteSheet sheet;
    if (const PlistValue* meta = root->find("metadata")) {
        if (const PlistValue* fmt = meta->find("format")) {
            double n = fmt->asNumber();
            // A fraction is cut off, so 2.5 counts as 2; anything outside 0 to 3 becomes -1 and
            // fails the sheet below.
            sheet.format = (n >= 0 && n <= 3) ? static_cast<int>(n) : -1;
        }
        if (const PlistValue* t = meta->find("textureFileName")) sheet.textureFileName = t->asString();
        if (sheet.textureFileName.empty())
            if (const PlistValue* t = meta->find("realTextureFileName")) sheet.textureFileName = t->asString();
    }
    if (sheet.format < 0) {
        *error = "unknown sprite sheet format";
        return std::nullopt;
    }
    for (const auto& entry : frames->entries) {
        SpriteSheetFrame f;
        f.name = entry.first;
        bool ok = entry.second.isDict();
        if (ok) {
            // Sheets without metadata: guess the format from the keys present.
            int format = sheet.format;
            if (!root->find("metadata"))
                format = entry.second.find("textureRect") ? 3 : entry.second.find("frame") ? 2 : 0;
            ok = format == 0 ? readFormat0(entry.second, &f) : readFormat123(entry.second, format, &f);
        }
        // Offsets are not tested for sign, as a trimmed picture's centre can lie left of or below
        // the full one's.
        if (ok && (f.rect.size.width < 0 || f.rect.size.height < 0 || f.rect.origin.x < 0 || f.rect.origin.y < 0 ||
                   f.originalSize.width < 0 || f.originalSize.height < 0))
            ok = false;
        if (!ok) {
            // Only the first bad frame is named; a non-empty error beside a returned sheet tells
            // the caller that frames were skipped.
            if (error->empty()) *error = "unreadable frame \"" + f.name + "\"";
            continue;
        }
        sheet.frames.push_back(std::move(f));
    }
    return sheet;
}

}  // namespace engine
