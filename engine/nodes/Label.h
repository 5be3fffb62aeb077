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
    void setAlignment(TextHAlignment h, TextVAlignment v = TextVAlignment::Top);
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }

    void draw(Renderer& renderer, const DrawContext& context) override;

    // Lays the text out now (normally done on demand); updates the content size.
    void updateLayout();

protected:
    std::string _text;
    std::string _font;
    float _fontSize = 24.f;
    Color4B _textColor{255, 255, 255, 255};
    Size _dimensions;
    TextHAlignment _hAlign = TextHAlignment::Left;
    TextVAlignment _vAlign = TextVAlignment::Top;
    bool _dirty = true;
    struct Rendered;  // the laid-out text as a picture
    std::unique_ptr<Rendered> _rendered;
};

}  // namespace eng
