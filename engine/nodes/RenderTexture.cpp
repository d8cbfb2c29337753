// Read first: drawing into a texture (see RenderTexture.h).
#include "engine/nodes/RenderTexture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"

namespace engine {

RenderTexture::RenderTexture() { _cascadeOpacity = true; }

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    rt->autorelease();
    rt->initWithSize(width, height);
    return rt;
}

bool RenderTexture::initWithSize(int width, int height) {
    // Negative sizes count as zero, which leads to the empty fallback texture below.
    _width = std::max(0, width);
    _height = std::max(0, height);
    Renderer* renderer = Director::shared().getRenderer();
    if (renderer && _width > 0 && _height > 0) {
        _texture = Texture::createTarget(*renderer, _width, _height, "render texture");
    }
    if (!_texture || !_texture->boundRenderer()) {
        log("render texture %dx%d: no renderer to draw into; it stays empty", width, height);
        // The fallback lets the sprite be built the same way in both cases. The drawing methods
        // check for a bound renderer themselves.
        _texture = Texture::createWithImage(Image(), "render texture");
    }
    _sprite =
        Sprite::createWithTexture(_texture.get(), Rect(0, 0, static_cast<float>(_width), static_cast<float>(_height)));
    _sprite->setFlipY(true);
    addChild(_sprite.get());
    return true;
}

void RenderTexture::begin() { beginWith(Color4B(0, 0, 0, 0)); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    // Adding 0.5 before the truncating cast rounds to the nearest value: 0.5 becomes 128, and 1.0
    // gives 255.5, which is cut to 255.
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    beginWith(Color4B(byte(r), byte(g), byte(b), byte(a)));
}

void RenderTexture::beginWith(Color4B clear) {
    Renderer* renderer = _texture ? _texture->boundRenderer() : nullptr;
    // A second begin before end() is ignored, so the first clear colour stays in force. Without a
    // renderer _drawing stays false, which turns visitNode and end() into no-ops too.
    if (!renderer || _drawing) return;
    _drawing = true;
    // A negative height puts the scene's bottom row first, as GL framebuffers do.
    renderer->beginTarget(
        _texture->handleFor(*renderer),
        Rect(0, static_cast<float>(_height), static_cast<float>(_width), -static_cast<float>(_height)), clear);
}

void RenderTexture::visitNode(Node* node) {
    Renderer* renderer = _texture ? _texture->boundRenderer() : nullptr;
    if (!node || !renderer || !_drawing) return;
    // Starting from the parent's world transform puts the node where it sits in the scene; a node
    // without a parent is drawn from the origin. The opacity passed is full, so fading of the
    // node's ancestors is not applied.
    Affine parent = node->getParent() ? node->getParent()->nodeToWorldTransform() : Affine::identity();
    node->visit(*renderer, parent, 255);
}

void RenderTexture::end() {
    Renderer* renderer = _texture ? _texture->boundRenderer() : nullptr;
    if (!renderer || !_drawing) return;
    // Clearing the flag lets begin() open the target again, and makes an extra end() harmless to
    // the renderer's begin and end pairing.
    _drawing = false;
    renderer->endTarget();
}

Image RenderTexture::readImage() const {
    Renderer* renderer = _texture ? _texture->boundRenderer() : nullptr;
    if (!renderer) return {};
    Image img = renderer->readTexture(_texture->handleFor(*renderer));
    // An image without pixels has no rows to address, so it must leave before the swap.
    if (img.empty()) return img;
    // Stored bottom row first: turn it upright.
    const size_t row = static_cast<size_t>(img.width) * 4;
    std::vector<uint8_t> tmp(row);
    // Rows are swapped in pairs from the outside in, through one spare row. With a height of 5,
    // rows 0 and 4 and rows 1 and 3 change places, and row 2 stays.
    for (int y = 0; y < img.height / 2; ++y) {
        uint8_t* a = &img.pixels[y * row];
        uint8_t* b = &img.pixels[(img.height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return img;
}

// Returns false when there are no pixels to save; otherwise the result is that of the PNG writer.
bool RenderTexture::saveToFile(const std::string& pngPath) const {
    Image img = readImage();
    if (img.empty()) {
        log("render texture: nothing to save to %s", pngPath.c_str());
        return false;
    }
    return ImageCodec::writePng(img, pngPath);
}

}  // namespace engine
