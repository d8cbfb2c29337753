// Read first: draws nodes into a texture instead of the screen (the pause
// screen's snapshot of the game). Between begin() and end() the design
// rectangle (0, 0)..(width, height) maps onto the texture's pixels, so a
// texture of the window's design size captures the whole scene.
// Like GL framebuffers, the texture holds the picture bottom row first: a
// plain sprite of it shows it upside down, so show it flipped vertically
// (getSprite() already is). saveToFile writes the picture upright.
// The render texture draws its sprite as a child, centred on its position.
#pragma once
#include <string>

#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Node {
public:
    // Autoreleased. Needs the director's renderer; without one nothing is drawn (one log line).
    static RenderTexture* create(int width, int height);

    // Starts drawing into the texture, cleared to transparent (or the given colour).
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Draws `node` (and its children) as it sits in the scene.
    void visitNode(Node* node);
    void end();

    Sprite* getSprite() const { return _sprite.get(); }
    Texture* getTexture() const { return _texture.get(); }
    // The texture's pixels, upright (rows top first); empty on a backend that draws nothing.
    Image readImage() const;
    bool saveToFile(const std::string& pngPath) const;

protected:
    RenderTexture();
    bool initWithSize(int width, int height);
    void beginWith(Color4B clear);

    Ptr<Texture> _texture;
    Ptr<Sprite> _sprite;
    int _width = 0, _height = 0;
    bool _drawing = false;
};

}  // namespace engine
