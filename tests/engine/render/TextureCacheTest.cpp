// Read first: pictures that are missing or broken become the visible
// placeholder with one log line, and never take the game down.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/backends/Backends.h"
#include "engine/backends/image/SdlImageIO.h"
#include "engine/core/Assets.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"

using namespace engine;

// Runs each test against an empty shared texture cache, with a null renderer in place and a folder
// of its own to write pictures into. Tests write a file, ask the cache for it by its path relative
// to that folder, and check the texture and the captured log lines. TearDown runs before the
// members are destroyed, so the cache lets go of its textures while the renderer still exists.
class EngineRenderTextureCache : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = createNullRenderer();
        TextureCache::shared().removeAllTextures();
    }
    void TearDown() override { TextureCache::shared().removeAllTextures(); }
    std::unique_ptr<Renderer> renderer;
    rendertest::AssetFolder folder;
};

TEST_F(EngineRenderTextureCache, LoadsAPictureOnceWithItsSize) {
    folder.writePicture("UI/a.png", rendertest::solidImage(12, 7, Color4B(1, 2, 3, 255)));
    Texture* t = TextureCache::shared().addImage("UI/a.png");
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->isPlaceholder());
    EXPECT_EQ(t->getContentSize(), Size(12, 7));
    // (11, 6) is the last pixel of a 12 x 7 picture, so a wrong row length or a short read would
    // show here.
    EXPECT_EQ(rendertest::pixelAt(t->getImage(), 11, 6), Color4B(1, 2, 3, 255));
    EXPECT_EQ(TextureCache::shared().addImage("UI/a.png"), t);
}

TEST_F(EngineRenderTextureCache, MissingAndBrokenPicturesShowThePlaceholderWithOneLogLine) {
    // The text opens with the PNG signature, so recognising the file type is not enough; the
    // decoding itself has to fail cleanly.
    folder.writeText("UI/broken.png", "\x89PNG\r\n\x1a\n this is not really a picture");
    folder.writeText("UI/empty.png", "");
    // A real picture cut short, and one with a damaged byte in the middle.
    folder.writePicture("UI/whole.png", rendertest::solidImage(40, 40, Color4B(10, 200, 30, 255)));
    const std::string whole = *readWholeFile((folder.path() / "UI/whole.png").string());
    folder.writeText("UI/cut.png", whole.substr(0, whole.size() * 2 / 3));
    std::string damaged = whole;
    // XOR with a value other than zero is certain to change the byte, whatever it was.
    damaged[damaged.size() / 2] ^= 0x5A;
    folder.writeText("UI/damaged.png", damaged);
    for (const char* path : {"UI/missing.png", "UI/broken.png", "UI/empty.png", "UI/cut.png", "UI/damaged.png"}) {
        LogCapture capture;
        Texture* t = TextureCache::shared().addImage(path);
        ASSERT_TRUE(t) << path;
        EXPECT_TRUE(t->isPlaceholder()) << path;
        EXPECT_EQ(t->getContentSize(), Size(32, 32)) << path;
        // Pixels 0 and 8 of the top row are magenta and black, which tells the placeholder's
        // pattern from a picture of one colour.
        EXPECT_EQ(rendertest::pixelAt(t->getImage(), 0, 0), Color4B(255, 0, 255, 255)) << path;
        EXPECT_EQ(rendertest::pixelAt(t->getImage(), 8, 0), Color4B(0, 0, 0, 255)) << path;
        // Asking again (sprites of the same picture) logs nothing more.
        Ptr<Sprite> s = Sprite::create(path);
        EXPECT_EQ(s->getContentSize(), Size(32, 32));
        // The path was asked for twice, once directly and once through a sprite, so a failure has
        // to be remembered as well as a success.
        EXPECT_EQ(capture.lines().size(), 1u) << path;
        EXPECT_EQ(capture.count(path), 1) << path;
    }
}

TEST_F(EngineRenderTextureCache, RemovingUnusedKeepsTexturesStillShown) {
    folder.writePicture("UI/a.png", rendertest::solidImage(2, 2, Color4B(9, 9, 9, 255)));
    folder.writePicture("UI/b.png", rendertest::solidImage(2, 2, Color4B(9, 9, 9, 255)));
    Ptr<Sprite> keep = Sprite::create("UI/a.png");
    // Nobody keeps this sprite. The drain that follows lets go of what the autorelease pool still
    // holds; without it b.png could still count as used when the unused textures are removed.
    Sprite::create("UI/b.png");
    AutoreleasePool::shared().drain();
    TextureCache::shared().removeUnusedTextures();
    EXPECT_TRUE(TextureCache::shared().textureForKey("UI/a.png"));
    EXPECT_FALSE(TextureCache::shared().textureForKey("UI/b.png"));
}

namespace {
// The CRC-32 that PNG chunks carry, worked out bit by bit with the reflected polynomial. Reading
// the bytes as unsigned char matters: a negative char would be sign-extended and spoil the upper
// bits.
uint32_t pngCrc(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : bytes) {
        crc ^= ch;
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}
// Overwrites four bytes in place, highest first, so the string must already reach at + 4. 100000
// is 0x000186A0 and becomes 00 01 86 A0.
void putBigEndian(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}
}  // namespace

TEST_F(EngineRenderTextureCache, PictureClaimingAGiantSizeIsRefusedBeforeDecoding) {
    folder.writePicture("UI/small.png", rendertest::solidImage(4, 4, Color4B(1, 2, 3, 255)));
    std::string png = *readWholeFile((folder.path() / "UI/small.png").string());
    // IHDR: length at 8, type at 12, width at 16, height at 20, CRC at 29.
    putBigEndian(png, 16, 100000);
    putBigEndian(png, 20, 100000);
    // The checksum covers the type and the 13 bytes of data, 17 bytes from 12 up to 29. It has to
    // be renewed, or the file could be refused for a bad checksum and the size check would go
    // untested.
    putBigEndian(png, 29, pngCrc(png.substr(12, 17)));
    folder.writeText("UI/giant.png", png);
    LogCapture capture;
    Texture* t = TextureCache::shared().addImage("UI/giant.png");
    EXPECT_TRUE(t->isPlaceholder());
    // The wording matters: a placeholder alone would not tell a refused size from a failed decode.
    // At four bytes a pixel this picture would need 40 GB.
    EXPECT_EQ(capture.count("unsupported size"), 1);
}

// libpng warns on stderr by itself about a damaged colour profile and decodes the picture
// all the same: the warning must reach the log as a line naming the picture, and nothing
// of it stderr as the decoder wrote it.
TEST_F(EngineRenderTextureCache, WhatTheDecoderSaysIsALogLineNamingThePicture) {
    folder.writePicture("UI/small.png", rendertest::solidImage(4, 4, Color4B(1, 2, 3, 255)));
    std::string png = *readWholeFile((folder.path() / "UI/small.png").string());
    // An iCCP chunk after the header (which ends at 33) whose profile is far too short.
    std::string iccp =
        std::string("iCCP") + std::string("junk\0\0", 6) + std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);
    // A chunk is its length, type, data and checksum. The length leaves out the type, hence the
    // minus 4: 18 bytes of type and data give a length of 14. The checksum does cover the type.
    std::string chunk(4, '\0');
    putBigEndian(chunk, 0, static_cast<uint32_t>(iccp.size() - 4));
    chunk += iccp + std::string(4, '\0');
    putBigEndian(chunk, chunk.size() - 4, pngCrc(iccp));
    png.insert(33, chunk);
    folder.writeText("UI/profiled.png", png);

    // Flushed first so that text already buffered goes to the real stderr and not into the file
    // about to take its place.
    std::fflush(stderr);
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(err);
    const int saved = dup(STDERR_FILENO);
    // The descriptor itself is redirected, which also catches what a C library writes to stderr
    // without going through the log.
    dup2(fileno(err), STDERR_FILENO);
    LogCapture capture;
    Texture* t = TextureCache::shared().addImage("UI/profiled.png");
    // Flushed again before the descriptor is put back, or buffered text would miss the temporary
    // file.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::rewind(err);
    std::vector<std::string> raw;
    char line[512];
    // Lines with the log's own prefix are expected here and passed over; whatever else arrived on
    // stderr is kept as raw decoder output.
    while (std::fgets(line, sizeof line, err))
        if (std::string(line).rfind("picture UI/profiled.png: the decoder says: ", 0) != 0) raw.push_back(line);
    std::fclose(err);

    // The assertions wait until stderr is restored, since a failing ASSERT returns at once and
    // would leave it redirected for later tests.
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->isPlaceholder()) << "the picture decodes all the same";
    EXPECT_EQ(t->getContentSize(), Size(4, 4));
    EXPECT_EQ(capture.count("picture UI/profiled.png: the decoder says: libpng warning: iCCP"), 1)
        << (capture.lines().empty() ? "no line" : capture.lines()[0]);
    // The streamed message is evaluated only when the check fails, so raw[0] is not touched while
    // the vector is empty.
    EXPECT_TRUE(raw.empty()) << "on stderr as the decoder wrote it: " << raw[0];
}

TEST_F(EngineRenderTextureCache, JpegPicturesLoadToo) {
    // Written with SDL_image's JPEG writer: a 16 x 8 picture of one colour.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(s);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    const std::string file = (folder.path() / "photo.jpg").string();
    ASSERT_EQ(IMG_SaveJPG(s, file.c_str(), 90), 0) << SDL_GetError();
    SDL_FreeSurface(s);
    LogCapture capture;
    Texture* t = TextureCache::shared().addImage("photo.jpg");
    EXPECT_FALSE(t->isPlaceholder());
    EXPECT_EQ(t->getContentSize(), Size(16, 8));
    // JPEG is lossy, so the colour is compared within a small distance instead of exactly.
    EXPECT_LE(rendertest::channelDistance(rendertest::pixelAt(t->getImage(), 8, 4), Color4B(200, 40, 40, 255)), 6);
    EXPECT_TRUE(capture.lines().empty());
}

namespace {
// Saves a picture of one colour and hands back the file's bytes. An unreadable file gives an empty
// string, which the caller's size check catches.
std::string jpegOf(int w, int h, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 30, 90, 200, 255));
    IMG_SaveJPG(s, path.c_str(), 90);
    SDL_FreeSurface(s);
    return readWholeFile(path).value_or("");
}
}  // namespace

TEST_F(EngineRenderTextureCache, JpegFrameSizeIsFoundBehindFillBytesAndAFileWithoutOneIsRefused) {
    // 102 bytes: a comment, one 0xFF fill byte, then a frame claiming 49152 x 49152.
    const auto hostile = readWholeFile(FF_SOURCE_DIR "/tests/fixtures/pictures/giant-frame-after-fill.jpg");
    ASSERT_TRUE(hostile);
    ASSERT_EQ(hostile->size(), 102u);
    std::string why;
    EXPECT_TRUE(decodeImageQuietly(*hostile, "giant.jpg", &why).empty());
    // This reason shows that the size was found behind the fill byte; a scan that lost its way
    // there would report a missing frame header, as in the cases below.
    EXPECT_EQ(why, "JPEG of unsupported size");

    // A real picture with fill bytes before every marker still loads.
    const std::string real = jpegOf(24, 12, (folder.path() / "real.jpg").string());
    ASSERT_GT(real.size(), 4u);
    std::string filled = real.substr(0, 2);
    for (size_t i = 2; i < real.size(); ++i) {
        filled += real[i];
        // Two extra 0xFF go in after the one just copied, so FF DB becomes FF FF FF DB. Values
        // below 0xC0 are left alone, which spares the FF 00 pairs of the compressed data, and the
        // insertions stop once the result reaches 200 bytes.
        if (i + 1 < real.size() && static_cast<uint8_t>(real[i]) == 0xFF && static_cast<uint8_t>(real[i + 1]) >= 0xC0 &&
            static_cast<uint8_t>(real[i + 1]) != 0xFF && filled.size() < 200)
            filled += std::string("\xFF\xFF", 2);
    }
    engine::Image img = decodeImageQuietly(filled, "filled.jpg", &why);
    EXPECT_EQ(img.width, 24) << why;
    EXPECT_EQ(img.height, 12);

    // Frame header missing before the scan, or cut off: the size is unknown, so the file is refused.
    const size_t frame = real.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The first case cuts out the whole frame segment: its two-byte length counts itself but not
    // the marker, so 0x0011 removes 2 + 17 = 19 bytes. The second ends after one byte of the
    // height. In the last, a length of 0 is below the 2 that the field itself takes, so the frame
    // behind it must not be reached.
    const Case cases[] = {
        {"no frame",
         real.substr(0, frame) + real.substr(frame + 2 + ((uint8_t(real[frame + 2]) << 8) | uint8_t(real[frame + 3])))},
        {"cut in the frame", real.substr(0, frame + 6)},
        {"only markers", std::string("\xFF\xD8\xFF\xFF\xFF\xD9", 6)},
        {"zero-length segment", std::string("\xFF\xD8\xFF\xE0\x00\x00\xFF\xC0\x00\x11\x08\x7F\xFF\x7F\xFF", 15)},
    };
    for (const Case& c : cases) {
        // Cleared so that the reason left by one case cannot satisfy the check of the next.
        why.clear();
        EXPECT_TRUE(decodeImageQuietly(c.bytes, c.name, &why).empty()) << c.name;
        EXPECT_EQ(why, "JPEG without a frame header") << c.name;
    }
}
