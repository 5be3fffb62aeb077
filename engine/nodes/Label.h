#pragma once

#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace eng {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// A text label laid out with the system's text shaping (all scripts, right-to-left included).
// Anchor (0.5, 0.5). The content size is the text's size, or the text area when one is set.
// The laid-out text is drawn into a picture when it changes and shown as a texture; the
// displayed colour and opacity tint it like a sprite.
class Label : public Node {
public:
    static Label* create();
    // `font` is a family name ("Noto Sans") or a font file name; "" for the default.
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float size,
                                       const Size& dimensions = Size(), TextHAlignment h = TextHAlignment::Left,
                                       TextVAlignment v = TextVAlignment::Top);

    Label();
    ~Label() override;
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return _font; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return _fontSize; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    // A text area: lines wrap at its width. Size() switches it off.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    // Horizontal alignment is visual: Left means the left edge for right-to-left text too.
    void setAlignment(TextHAlignment h, TextVAlignment v = TextVAlignment::Top);
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }

    // True (the default): the content size follows the text (or the text area). False: the
    // content size stays as set and serves as the text area, wrapping at its width.
    void setIgnoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreContentAdapt; }
    void setContentSize(const Size& size) override;
    // The size of the laid-out text itself, whatever the content size.
    Size getRenderedSize();

    void draw(Renderer& renderer, const DrawContext& context) override;

    // Lays the text out now (setters do it); updates the content size.
    void updateLayout();

    // Readies the text machinery ahead of the first label, so that no scene build waits for
    // it: the font library reads its configuration on a worker thread, then, at the start of
    // a later frame, `sample` (text the game will show) is laid out and drawn once in the
    // default family, which loads its fonts. For a launch screen; later calls do nothing.
    static void warmUp(const std::string& sample);

protected:
    std::string _text;
    std::string _font;
    float _fontSize = 24.f;
    Color4B _textColor{255, 255, 255, 255};
    Size _dimensions;
    TextHAlignment _hAlign = TextHAlignment::Left;
    TextVAlignment _vAlign = TextVAlignment::Top;
    bool _ignoreContentAdapt = true;
    bool _dirty = true;  // the picture must be drawn again
    struct Rendered;  // the laid-out text as a picture
    std::unique_ptr<Rendered> _rendered;
};

}  // namespace eng
