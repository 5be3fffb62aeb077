#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace eng {

class Image;
class Renderer;
class Sprite;
class Texture;

// An offscreen RGBA picture that is also a node. Nodes drawn into it land where they are on
// screen: capturing a node draws it with its full world transform at the moment of the call,
// so window point (x, y) is picture point (x, y). The picture is shown by an inner sprite, the
// right way up, whose anchor can be set; it sits at the centre of the render target's content
// size, which starts as the picture's size and can be set apart from it. Anchor (0.5, 0.5).
//
//     rt->begin(); rt->visitNode(face); rt->end();
class RenderTexture : public Node {
public:
    // Window-sized (each side truncated to whole pixels).
    static RenderTexture* create();
    static RenderTexture* create(int width, int height);

    RenderTexture();
    ~RenderTexture() override;
    bool initWithSize(int width, int height);

    // Drawing into the picture, without clearing it first.
    void begin();
    void beginWithClear(const Color4B& color);
    // Draws `node` and its subtree as it is on screen now. Outside begin/end it begins and
    // ends by itself.
    void visitNode(Node* node);
    void end();
    bool isDrawing() const { return _drawing; }
    // For custom drawing between begin and end.
    Renderer& getRenderer();

    // Fills the whole picture.
    void clear(const Color4B& color);
    // The current picture, rows from the top (the top of the window first).
    Image newImage() const;
    // Writes the picture as a PNG at exactly `path`: the call returns at once, and at the end
    // of the frame the picture as it is then is encoded and written on a worker thread (what
    // draws into the target meanwhile waits for it). `done`, if given, is told whether it
    // worked at the first frame end after the file is there; saves are written and told in the
    // order asked. Without `keepAlpha` the file is opaque.
    using SaveCallback = std::function<void(bool ok, const std::string& path)>;
    void saveToFile(const std::string& path, SaveCallback done = {});
    void saveToFile(const std::string& path, bool keepAlpha, SaveCallback done = {});
    // Waits for every save that has begun (at a frame end) to be written and tells each now;
    // for a caller that needs the file at once.
    static void finishSaves();

    Sprite* getSprite() const { return _sprite; }
    Texture* getTexture() const { return _texture; }
    int getPixelsWide() const;
    int getPixelsHigh() const;

    void setContentSize(const Size& size) override;

private:
    Texture* _texture = nullptr;  // retained
    Sprite* _sprite = nullptr;    // a child
    std::unique_ptr<Renderer> _renderer;
    bool _drawing = false;
};

}  // namespace eng
