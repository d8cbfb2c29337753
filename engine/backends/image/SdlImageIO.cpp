// Read first: SDL2_image decoding and PNG writing (see SdlImageIO.h).
#include "engine/backends/image/SdlImageIO.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/backends/SdlSurfaceImage.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Larger pictures than this are refused before they are decoded: the largest
// the game ships is 1024 x 1024, an artist's sheet may double that, and a
// hostile header must not make us allocate gigabytes (2048 x 2048 decodes to
// 16 MB of pixels).
constexpr int kMaxSide = 2048;

// What the decoding libraries print to stderr themselves ("libpng warning:
// ..."), caught while they run and handed on as log lines naming the picture.
class DecoderMessages {
public:
    DecoderMessages() {
        std::fflush(stderr);
        _file = std::tmpfile();
        _saved = _file ? dup(STDERR_FILENO) : -1;
        if (_saved >= 0 && dup2(fileno(_file), STDERR_FILENO) < 0) {
            close(_saved);
            _saved = -1;
        }
    }
    ~DecoderMessages() {
        restore();
        if (_file) std::fclose(_file);
    }
    DecoderMessages(const DecoderMessages&) = delete;
    DecoderMessages& operator=(const DecoderMessages&) = delete;

    // Puts stderr back and logs what was said (its first few lines).
    void report(const std::string& name) {
        restore();
        if (!_file) return;
        std::rewind(_file);
        char line[512];
        for (int lines = 0; lines < 4 && std::fgets(line, sizeof line, _file);) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            if (text.empty()) continue;
            ++lines;
            log("picture %s: the decoder says: %s", name.c_str(), text.c_str());
        }
    }

private:
    void restore() {
        if (_saved < 0) return;
        std::fflush(stderr);
        dup2(_saved, STDERR_FILENO);
        close(_saved);
        _saved = -1;
    }
    std::FILE* _file = nullptr;
    int _saved = -1;
};

uint32_t crc32Of(const uint8_t* data, size_t n, uint32_t crc) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// A PNG's chunk structure and checksums, checked before the decoder sees the
// file: a truncated or damaged file is refused with a clear reason (and the
// decoder's own complaints never reach stderr). Not a PNG: nothing to check.
bool pngLooksWhole(const std::string& bytes, std::string* why) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    if (n < 8 || std::memcmp(p, kSignature, 8) != 0) return true;
    size_t at = 8;
    bool first = true;
    while (true) {
        if (n - at < 12) {
            *why = "truncated PNG";
            return false;
        }
        const uint32_t length = bigEndian32(p + at);
        if (length > n - at - 12) {
            *why = "truncated PNG";
            return false;
        }
        const uint8_t* type = p + at + 4;
        if (first && (std::memcmp(type, "IHDR", 4) != 0 || length < 8)) {
            *why = "PNG without a header chunk";
            return false;
        }
        if (first) {
            const uint32_t w = bigEndian32(p + at + 8), h = bigEndian32(p + at + 12);
            if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
                *why = "PNG of unsupported size";
                return false;
            }
        }
        first = false;
        const uint32_t stored = bigEndian32(p + at + 8 + length);
        const uint32_t computed = crc32Of(type, length + 4, 0xFFFFFFFFu) ^ 0xFFFFFFFFu;
        if (stored != computed) {
            *why = "damaged PNG (checksum of " + std::string(reinterpret_cast<const char*>(type), 4) + " chunk)";
            return false;
        }
        at += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0) return true;
    }
}

// A JPEG's frame size, read from its start-of-frame marker before decoding,
// so a header claiming a giant picture is refused without allocating it. The
// markers before the frame are walked the way the decoder walks them: any
// number of 0xFF fill bytes may precede a marker, stray bytes between markers
// are skipped. A file whose frame header is not found before its first scan,
// its end marker or its last byte is refused: its size is unknown.
bool jpegSizeAcceptable(const std::string& bytes, std::string* why) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return true;  // not a JPEG
    size_t at = 2;
    while (at + 1 < n) {
        if (p[at] != 0xFF) {
            ++at;  // a stray byte: look for the next marker
            continue;
        }
        const uint8_t marker = p[at + 1];
        if (marker == 0xFF) {
            ++at;  // a fill byte: the marker is still ahead
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;  // a stuffed zero or a marker without a length
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) break;  // end of picture or first scan: no frame seen
        if (at + 4 > n) break;
        const size_t length = (size_t(p[at + 2]) << 8) | p[at + 3];
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (length < 8 || at + 9 > n) break;
            const int h = (p[at + 5] << 8) | p[at + 6], w = (p[at + 7] << 8) | p[at + 8];
            if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
                *why = "JPEG of unsupported size";
                return false;
            }
            return true;
        }
        if (length < 2) break;  // a segment length counts its own two bytes
        at += 2 + length;
    }
    *why = "JPEG without a frame header";
    return false;
}

Image decode(const std::string& bytes, const std::string& name, std::string* why) {
    Image img;
    if (bytes.empty()) {
        *why = "empty file";
        return img;
    }
    if (!pngLooksWhole(bytes, why) || !jpegSizeAcceptable(bytes, why)) return img;
    // Only the two formats the game ships are handed on: the decoders of the
    // others are never needed and only widen what a bad file can reach.
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    const bool png = bytes.size() >= 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G';
    const bool jpeg = bytes.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
    if (!png && !jpeg) {
        *why = "not a PNG or JPEG picture";
        return img;
    }
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        *why = "file too large";
        return img;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = nullptr;
    if (rw) {
        DecoderMessages messages;
        loaded = png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
        SDL_RWclose(rw);
        messages.report(name);
    }
    if (!loaded) {
        *why = SDL_GetError();
        return img;
    }
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxSide || loaded->h > kMaxSide) {
        *why = "unsupported size";
        SDL_FreeSurface(loaded);
        return img;
    }
    return imageFromSurface(loaded, why);
}
}  // namespace

Image decodeImageQuietly(const std::string& bytes, const std::string& nameForLog, std::string* why) {
    std::string ignored;
    return decode(bytes, nameForLog, why ? why : &ignored);
}

Image decodeImage(const std::string& bytes, const std::string& nameForLog) {
    std::string why;
    Image img = decode(bytes, nameForLog, &why);
    if (img.empty()) log("cannot decode picture %s: %s", nameForLog.c_str(), why.c_str());
    return img;
}

bool writePng(const Image& image, const std::string& path) {
    if (image.empty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) {
        log("cannot write %s: empty picture", path.c_str());
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log("cannot write %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        log("cannot write %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
