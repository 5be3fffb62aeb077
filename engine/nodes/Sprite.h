#pragma once

#include <string>

#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

// A picture on screen. Anchor (0.5, 0.5) by default. Changing the picture by file name sets
// the content size and texture rect to the new picture; anchor, position and scale stay.
class Sprite : public Node {
public:
    static Sprite* create();
    // From a file name resolved through FileUtils and the texture cache. A missing picture
    // gives a visible placeholder (of the size the asset manifest gives, or 1 x 1) and one
    // warning on standard error naming the file; never null for a missing file.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& textureRect);

    Sprite();
    ~Sprite() override;
    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture, const Rect& textureRect);

    // Sets the picture from a file; see the class comment.
    void setTexture(const std::string& file);
    // Sets the picture and, like a file, the texture rect and content size to the whole of it.
    void setTexture(Texture* texture);
    // The picture and the part of it shown, with the content size of that part.
    void setTexture(Texture* texture, const Rect& textureRect);
    Texture* getTexture() const { return _texture; }
    const std::string& getFile() const { return _file; }
    // Pixels of the texture, origin top-left, y down. Also sets the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return _textureRect; }

    void setFlippedX(bool f) { _flipX = f; }
    void setFlippedY(bool f) { _flipY = f; }
    bool isFlippedX() const { return _flipX; }
    bool isFlippedY() const { return _flipY; }
    void setBlendFunc(const BlendFunc& b) { _blend = b; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void draw(Renderer& renderer, const DrawContext& context) override;

protected:
    Texture* _texture = nullptr;  // retained
    std::string _file;
    Rect _textureRect;
    bool _flipX = false;
    bool _flipY = false;
    BlendFunc _blend = BlendFunc::alphaPremultiplied();
};

}  // namespace eng
