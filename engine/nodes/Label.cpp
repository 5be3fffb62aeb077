/*
 * Lays text out with Pango, paints the layout into a texture with cairo and hands that texture to
 * the renderer. Setters store a value and, when it really changed, either lay the text out again
 * or only mark the picture stale; the painting itself waits for the next draw. The layout and the
 * texture live together in one Rendered object, which has to exist before a layout can happen.
 * Every layout comes from one shared Pango context, so this work belongs on the main thread; only
 * the reading of the font configuration is sent to a worker.
 */
#include "engine/nodes/Label.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/WorkerPool.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureBackend.h"

namespace eng {

namespace {

// A comma-separated list, which Pango tries from left to right; the generic family comes last.
constexpr const char* kDefaultFamily = "Noto Sans, DejaVu Sans, sans-serif";

// One Pango context for every label: anti-aliased, unhinted, so layouts do not depend on the
// pixel grid. Main thread only, kept for the life of the process.
PangoContext* textContext() {
    static PangoContext* context = [] {
        PangoFontMap* map = pango_cairo_font_map_get_default();
        PangoContext* c = pango_font_map_create_context(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        // Pango keeps its own copy of the options, so they can be destroyed right after.
        pango_cairo_context_set_font_options(c, options);
        cairo_font_options_destroy(options);
        return c;
    }();
    return context;
}

// Judges by the text after the last dot, ignoring case: "Title.TTF" is a font file, "Noto Sans" is
// not. The cast to unsigned char is needed because tolower is undefined for negative values.
bool isFontFile(const std::string& name) {
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

// The family to ask Pango for. A font file found through FileUtils is registered once and
// gives its own family; a missing one falls back to a family named like the file.
std::string familyFor(const std::string& font) {
    if (font.empty()) return kDefaultFamily;
    // The defaults follow the asked family, so characters it lacks still find a font.
    if (!isFontFile(font)) return font + ", " + kDefaultFamily;
    static std::map<std::string, std::string> known;
    auto it = known.find(font);
    if (it != known.end()) return it->second;
    std::string family;
    std::string path = FileUtils::getInstance().fullPathForFilename(font);
    if (!path.empty()) {
        const auto* file = reinterpret_cast<const FcChar8*>(path.c_str());
        int count = 0;
        FcPattern* pattern = FcFreeTypeQuery(file, 0, nullptr, &count);
        FcChar8* name = nullptr;
        // Registration comes last in the chain, so only a file whose family name could be read is
        // added to the font configuration.
        if (pattern && FcPatternGetString(pattern, FC_FAMILY, 0, &name) == FcResultMatch && name &&
            FcConfigAppFontAddFile(FcConfigGetCurrent(), file)) {
            // The name points into the pattern, so it is copied before the pattern is destroyed.
            family = reinterpret_cast<const char*>(name);
            PangoFontMap* map = pango_cairo_font_map_get_default();
            // Pango caches font lookups; without these two notices the new family would not be
            // seen by the font map or by layouts that already exist.
            if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
            pango_context_changed(textContext());
        }
        if (pattern) FcPatternDestroy(pattern);
    }
    // No family was read: "fonts/Title.ttf" becomes "Title", and the defaults are added below.
    if (family.empty()) {
        size_t slash = font.find_last_of('/');
        std::string base = font.substr(slash == std::string::npos ? 0 : slash + 1);
        family = base.substr(0, base.rfind('.'));
    }
    family += std::string(", ") + kDefaultFamily;
    // Failures are remembered too, so a file missing at the first request keeps its fallback
    // family for the rest of the run.
    known.emplace(font, family);
    return family;
}

// A sample laid out and drawn once: the fonts it needs are loaded and its glyphs drawn at the
// sizes labels use most.
void layOutOnce(const std::string& sample) {
    PangoLayout* layout = pango_layout_new(textContext());
    pango_layout_set_text(layout, sample.c_str(), -1);
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 256, 64);
    cairo_t* cr = cairo_create(scratch);
    for (int size : {26, 30}) {
        PangoFontDescription* desc = pango_font_description_new();
        pango_font_description_set_family(desc, kDefaultFamily);
        pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
        pango_layout_set_font_description(layout, desc);
        pango_font_description_free(desc);
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout(cr, layout);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    g_object_unref(layout);
}

}  // namespace

void Label::warmUp(const std::string& sample) {
    static bool started = false;
    if (started) return;
    started = true;
    // The text is captured by value, since the task outlives this call. The digits are added so
    // that their glyphs are drawn as well.
    WorkerPool::getInstance().submit([text = sample + " 0123456789"] {
        // Reading the font configuration and caches is most of the first layout's wait, and
        // the font library may do it on any thread.
        FcInit();
        // Back to the main thread, because the shared Pango context must not be touched from a
        // worker.
        Engine::getInstance().performInMainThread([text] { layOutOnce(text); });
    });
}

// Owns one reference to the layout and one to the texture. The layout survives between updates, so
// a change of colour or height can repaint without shaping the text again.
struct Label::Rendered {
    PangoLayout* layout = nullptr;
    Texture* texture = nullptr;  // retained
    Size textSize;               // logical size of the laid-out text
    int textX = 0, textY = 0;    // logical origin of the text in layout units (pixels)

    ~Rendered() {
        if (layout) g_object_unref(layout);
        if (texture) texture->release();
    }
};

Label* Label::create() { return eng::create<Label>(); }

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float size,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    Label* label = create();
    if (label == nullptr) return nullptr;
    // The fields are set directly, so that one layout serves them all instead of one per setter.
    label->_text = text;
    label->_font = font;
    label->_fontSize = size;
    label->_dimensions = dimensions;
    label->_hAlign = h;
    label->_vAlign = v;
    label->updateLayout();
    return label;
}

// Defined here, where Rendered is complete: the unique_ptr holding it cannot be destroyed with the
// type only declared.
Label::Label() = default;
Label::~Label() = default;

bool Label::init() {
    if (!Node::init()) return false;
    // Must come before updateLayout, which returns at once without it.
    _rendered = std::make_unique<Rendered>();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    updateLayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    updateLayout();
}

void Label::setSystemFontName(const std::string& font) {
    if (font == _font) return;
    _font = font;
    updateLayout();
}

void Label::setSystemFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    updateLayout();
}

void Label::setTextColor(const Color4B& color) {
    if (color == _textColor) return;
    _textColor = color;
    // Colour does not affect the layout, but it is painted into the picture, so only the picture
    // is redone.
    _dirty = true;
}

void Label::setDimensions(float width, float height) {
    // Negative values become 0, and so does NaN, as std::max keeps its first argument when the
    // comparison fails.
    Size d(std::max(0.f, width), std::max(0.f, height));
    if (d == _dimensions) return;
    // Only the height changed: the text wraps as it did, so it need not be laid out again.
    if (_rendered && _rendered->layout && d.width > 0.f && d.width == _dimensions.width) {
        _dimensions = d;
        _dirty = true;
        Node::setContentSize(Size(d.width, d.height > 0.f ? d.height : _rendered->textSize.height));
        return;
    }
    _dimensions = d;
    updateLayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == _hAlign && v == _vAlign) return;
    _hAlign = h;
    _vAlign = v;
    updateLayout();
}

void Label::setIgnoreContentAdaptWithSize(bool ignore) {
    if (ignore == _ignoreContentAdapt) return;
    // With no dimensions set, switching this off turns the present content size into the text
    // area.
    _ignoreContentAdapt = ignore;
    updateLayout();
}

void Label::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // A content size that serves as the text area lays the text out again.
    if (!_ignoreContentAdapt && _dimensions == Size() && _rendered) updateLayout();
}

Size Label::getRenderedSize() { return _rendered ? _rendered->textSize : Size(); }

namespace {

// The area text is laid out in: the dimensions, else the content size when it does not
// follow the text; zero on an axis where the text decides.
Size areaOf(const Size& dimensions, bool ignoreContentAdapt, const Size& contentSize) {
    // One positive axis is enough: (200, 0) wraps at 200 and leaves the height to the text,
    // whatever the content size.
    if (dimensions.width > 0.f || dimensions.height > 0.f) return dimensions;
    if (!ignoreContentAdapt) return contentSize;
    return Size();
}

}  // namespace

void Label::updateLayout() {
    if (!_rendered) return;
    Rendered& r = *_rendered;
    _dirty = true;
    if (r.layout == nullptr) r.layout = pango_layout_new(textContext());
    PangoLayout* layout = r.layout;
    pango_layout_set_text(layout, _text.c_str(), -1);

    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, familyFor(_font).c_str());
    // Clamped to 1..2048, so 0 gives 1 and 5000 gives 2048; infinity or NaN gives 24.
    float size = std::isfinite(_fontSize) ? std::max(1.f, std::min(_fontSize, 2048.f)) : 24.f;
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);

    Size area = areaOf(_dimensions, _ignoreContentAdapt, _contentSize);
    if (area.width > 0.f) {
        // Pango counts in 1/1024 units held in an int; the cap of 100000 gives 102400000, which
        // fits. Wrapping breaks inside a word only when the word does not fit on a line.
        pango_layout_set_width(layout, static_cast<int>(std::min(area.width, 1e5f) * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    } else {
        // The layout is reused, so a width from an earlier call has to be taken off.
        pango_layout_set_width(layout, -1);
    }
    // Pango mirrors the alignment of right-to-left paragraphs; ask for the mirror so the
    // label's alignment stays visual.
    PangoAlignment align = _hAlign == TextHAlignment::Center ? PANGO_ALIGN_CENTER
                           : _hAlign == TextHAlignment::Right ? PANGO_ALIGN_RIGHT
                                                               : PANGO_ALIGN_LEFT;
    // Set afresh each time, which undoes a mirror left by the previous text. The direction is
    // known only once Pango has laid out the lines, hence the second call below; the first line
    // decides for the whole label.
    pango_layout_set_alignment(layout, align);
    if (align != PANGO_ALIGN_CENTER) {
        PangoLayoutLine* first = pango_layout_get_line_readonly(layout, 0);
        if (first != nullptr && first->resolved_dir == PANGO_DIRECTION_RTL)
            pango_layout_set_alignment(layout, align == PANGO_ALIGN_LEFT ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
    }

    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // Pango gives even an empty text the height of a line.
    if (_text.empty()) logical.width = logical.height = 0;
    r.textSize = Size(static_cast<float>(logical.width), static_cast<float>(logical.height));
    r.textX = logical.x;
    r.textY = logical.y;

    // The content size is left alone only when it served as the area itself. Otherwise each axis
    // takes the area or, where that is 0, the text: area (200, 0) with text 180 by 44 gives 200 by
    // 44. The base class setter is called because the override could start another layout from
    // here.
    if (area == Size() || _ignoreContentAdapt || _dimensions != Size()) {
        Size content(area.width > 0.f ? area.width : r.textSize.width, area.height > 0.f ? area.height : r.textSize.height);
        Node::setContentSize(content);
    }
}

void Label::draw(Renderer& renderer, const DrawContext& context) {
    if (!_rendered || _text.empty()) return;
    Rendered& r = *_rendered;
    int w = static_cast<int>(std::ceil(_contentSize.width)), h = static_cast<int>(std::ceil(_contentSize.height));
    if (w <= 0 || h <= 0) return;
    // The size is compared as well, because setContentSize can change it without marking the
    // picture stale.
    if (_dirty || r.texture == nullptr || r.texture->getPixelsWide() != w || r.texture->getPixelsHigh() != h) {
        // Cleared before the texture is made; if that fails, the null texture makes the next draw
        // try again.
        _dirty = false;
        if (r.texture) {
            r.texture->release();
            r.texture = nullptr;
        }
        Texture* texture = Texture::createBlank(w, h);
        if (texture == nullptr) return;
        cairo_t* cr = cairo_create(texture->backend()->surface);
        Size area = areaOf(_dimensions, _ignoreContentAdapt, _contentSize);
        // With an area width, Pango's offset is the alignment and must stay: text 80 wide centred
        // in 200 begins at 60. Without one, the offset is cancelled so that the text starts at the
        // left edge.
        double x = area.width > 0.f ? 0.0 : -r.textX;
        double y = -r.textY;
        if (area.height > 0.f) {
            // Area 100 and text 40 leave 60: centred text moves down 30, bottom text 60. For text
            // taller than the area the room is negative, and the text runs out over the top.
            double room = area.height - r.textSize.height;
            if (_vAlign == TextVAlignment::Center) y += room / 2;
            if (_vAlign == TextVAlignment::Bottom) y += room;
        }
        cairo_move_to(cr, x, y);
        cairo_set_source_rgba(cr, _textColor.r / 255.0, _textColor.g / 255.0, _textColor.b / 255.0, _textColor.a / 255.0);
        pango_cairo_show_layout(cr, r.layout);
        cairo_destroy(cr);
        texture->backend()->touch();
        // Kept across frames; the matching release is above on a repaint, or in ~Rendered.
        texture->retain();
        r.texture = texture;
    }
    // The picture is rounded up to whole pixels and hung from the top edge: a height of 20.4 gives
    // 21 pixels placed at y = -0.6, so the spare fraction falls below the content.
    float top = _contentSize.height;
    renderer.drawTexture(r.texture, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)),
                         Rect(0, top - static_cast<float>(h), static_cast<float>(w), static_cast<float>(h)), context);
}

}  // namespace eng
