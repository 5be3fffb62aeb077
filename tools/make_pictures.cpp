// Draws the placeholder pictures of the picture manifest (assets/pictures.json) as PNG files
// under an output folder: each a shape of the given size and colour with words on it, so that a
// screenshot can be read. A picture with a caption (the captions file, assets/README.md) shows
// its caption inside its shape, never spilling past it: a caption too long for the picture is
// drawn smaller, and not at all when it would be too small to read; a tool's is cut out of it so
// that it still shows when the game tints the tool black. A tool shows a mark at each working
// point, a guide hand is drawn as a hand whose finger ends at its point, and scenery without a
// caption stays bare. Any other picture shows its label, else its short file name.
//
//   make_pictures [--captions FILE] [--no-captions] MANIFEST OUTDIR
//
// --no-captions draws the captioned pictures without their words (marks and hands stay): what
// a screenshot is compared with to see that the captions are drawn.

#include <cairo.h>
#include <pango/pangocairo.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/layout/AssetManifest.h"
#include "tools/Captions.h"
#include "tools/PictureMarks.h"

namespace {

constexpr double kPi = 3.14159265358979;

bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string dir = path.substr(0, slash);
        if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

std::string shortName(const std::string& name) {
    size_t slash = name.rfind('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    size_t dot = base.rfind('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

// `fat` widens a star's arms, leaving room for a caption in its middle.
void shapePath(cairo_t* cr, const std::string& shape, double w, double h, bool fat = false) {
    const double m = std::min(w, h);
    if (shape == "round_rect") {
        double r = m * 0.2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, w - r, r, r, -kPi / 2, 0);
        cairo_arc(cr, w - r, h - r, r, 0, kPi / 2);
        cairo_arc(cr, r, h - r, r, kPi / 2, kPi);
        cairo_arc(cr, r, r, r, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
    } else if (shape == "circle" || shape == "ring") {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, w / 2, h / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        if (shape == "ring") {
            cairo_new_sub_path(cr);
            cairo_arc_negative(cr, 0, 0, 0.6, 2 * kPi, 0);
        }
        cairo_restore(cr);
    } else if (shape == "star") {
        for (int i = 0; i < 10; ++i) {
            double a = -kPi / 2 + i * kPi / 5;
            double r = (i % 2 == 0) ? 1.0 : (fat ? 0.6 : 0.45);
            double x = w / 2 + std::cos(a) * r * w / 2, y = h / 2 + std::sin(a) * r * h / 2;
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
    } else if (shape == "arrow") {
        // Pointing right: a shaft and a head.
        cairo_move_to(cr, 0, h * 0.35);
        cairo_line_to(cr, w * 0.6, h * 0.35);
        cairo_line_to(cr, w * 0.6, 0);
        cairo_line_to(cr, w, h / 2);
        cairo_line_to(cr, w * 0.6, h);
        cairo_line_to(cr, w * 0.6, h * 0.65);
        cairo_line_to(cr, 0, h * 0.65);
        cairo_close_path(cr);
    } else if (shape == "frame") {
        double t = std::max(1.0, m * 0.1);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, t, t);
        cairo_line_to(cr, t, h - t);
        cairo_line_to(cr, w - t, h - t);
        cairo_line_to(cr, w - t, t);
        cairo_close_path(cr);
    } else {
        cairo_rectangle(cr, 0, 0, w, h);
    }
}

// The silhouettes a plain picture is drawn as, picked by its name so that neighbours differ.
// Each leaves the corners of the box transparent, as real art does, so a tinted picture still
// shows its outline.
enum class Silhouette { RoundedBox, Squircle, Octagon, Capsule, Ellipse, Count };

Silhouette silhouetteOf(const std::string& name) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return static_cast<Silhouette>(hash % static_cast<uint32_t>(Silhouette::Count));
}

void silhouettePath(cairo_t* cr, Silhouette shape, double w, double h) {
    const double m = std::min(w, h), inset = std::max(1.0, m * 0.04);
    const double x0 = inset, y0 = inset, x1 = w - inset, y1 = h - inset;
    switch (shape) {
        case Silhouette::RoundedBox:
        case Silhouette::Capsule: {
            const double r = shape == Silhouette::Capsule ? (std::min(x1 - x0, y1 - y0)) / 2 : m * 0.22;
            cairo_new_sub_path(cr);
            cairo_arc(cr, x1 - r, y0 + r, r, -kPi / 2, 0);
            cairo_arc(cr, x1 - r, y1 - r, r, 0, kPi / 2);
            cairo_arc(cr, x0 + r, y1 - r, r, kPi / 2, kPi);
            cairo_arc(cr, x0 + r, y0 + r, r, kPi, 3 * kPi / 2);
            cairo_close_path(cr);
            break;
        }
        case Silhouette::Octagon: {
            const double c = m * 0.24;
            cairo_move_to(cr, x0 + c, y0);
            cairo_line_to(cr, x1 - c, y0);
            cairo_line_to(cr, x1, y0 + c);
            cairo_line_to(cr, x1, y1 - c);
            cairo_line_to(cr, x1 - c, y1);
            cairo_line_to(cr, x0 + c, y1);
            cairo_line_to(cr, x0, y1 - c);
            cairo_line_to(cr, x0, y0 + c);
            cairo_close_path(cr);
            break;
        }
        case Silhouette::Squircle: {
            // |x|^4 + |y|^4 = 1 around the centre.
            const double cx = w / 2, cy = h / 2, rx = (x1 - x0) / 2, ry = (y1 - y0) / 2;
            for (int i = 0; i <= 96; ++i) {
                const double a = 2 * kPi * i / 96, c = std::cos(a), s = std::sin(a);
                const double x = cx + rx * std::copysign(std::sqrt(std::fabs(c)), c);
                const double y = cy + ry * std::copysign(std::sqrt(std::fabs(s)), s);
                if (i == 0)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            break;
        }
        default:
            cairo_save(cr);
            cairo_translate(cr, w / 2, h / 2);
            cairo_scale(cr, (x1 - x0) / 2, (y1 - y0) / 2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            break;
    }
}

// A plain picture that fills its box as it is: backdrops (the window's size or near it), and
// pictures without a name on them (dimming layers, masks, bars) that are stretched or clipped.
bool keepsItsBox(const eng::ManifestPicture& p, const std::string& text) {
    if (p.shape != "rect") return true;
    if (text.find_first_not_of(' ') == std::string::npos) return true;
    return (p.width >= 600 && p.height >= 600) || p.width < 16 || p.height < 16;
}

// The text laid out as large as fits in a box of boxW x boxH, wrapped at spaces; `size` is the
// size it got.
PangoLayout* fitLayout(cairo_t* cr, const std::string& wrapped, double boxW, double boxH, double maxSize,
                       double& size) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_text(layout, wrapped.c_str(), -1);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_set_width(layout, static_cast<int>(boxW * PANGO_SCALE));
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans Bold");
    // The largest size whose layout fits the box, found by halving the range.
    double lo = 3, hi = std::max(lo, std::min(boxH, maxSize));
    for (int i = 0; i < 14 && hi - lo > 0.25; ++i) {
        const double mid = (lo + hi) / 2;
        pango_font_description_set_absolute_size(font, mid * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        PangoRectangle logical;
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
        // Words wrap at the box's width; a word longer than the box does not fit.
        if (logical.width <= boxW && logical.height <= boxH)
            lo = mid;
        else
            hi = mid;
    }
    size = lo;
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    return layout;
}

// A file name laid out as large as fits (wrapped at "_" where that helps).
PangoLayout* nameLayout(cairo_t* cr, const std::string& text, double boxW, double boxH, double maxSize,
                        double& size) {
    std::string wrapped = text;
    for (char& c : wrapped)
        if (c == '_') c = ' ';
    return fitLayout(cr, wrapped, boxW, boxH, maxSize, size);
}

// Writes a laid-out text with its top-left at (x, y). Cut: out of the shape, outlined in its
// own darker colour, so that a tinted picture (a tool not yet in use is tinted black) still
// shows it, as light through the cut. Otherwise written in black or white, whichever stands out
// on the colour.
void writeText(cairo_t* cr, PangoLayout* layout, double x, double y, double size, const marks::Colour& c,
               bool cut) {
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    cairo_new_path(cr);
    cairo_move_to(cr, x - logical.x, y - logical.y);
    pango_cairo_layout_path(cr, layout);
    if (cut) {
        cairo_set_source_rgba(cr, c.r * 0.35, c.g * 0.35, c.b * 0.35, c.a);
        cairo_set_line_width(cr, std::max(1.0, size / 7.0));
        cairo_stroke_preserve(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    } else {
        const bool light = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b < 0.5;
        const double ink = light ? 1.0 : 0.0;
        cairo_set_source_rgba(cr, 1 - ink, 1 - ink, 1 - ink, c.a * 0.6);
        cairo_set_line_width(cr, std::max(1.0, size / 10.0));
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, ink, ink, ink, c.a);
        cairo_fill(cr);
    }
}

// Fills the current path with the picture's colour and, when it is `edged`, strokes a darker
// edge so that neighbouring placeholders stay apart. Pictures without words (dimming layers,
// masks, bars) stay one colour all over, as they are drawn.
void fillShape(cairo_t* cr, const marks::Colour& c, double w, double h, bool edged) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    if (!edged) {
        cairo_fill(cr);
        return;
    }
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, c.r * 0.55, c.g * 0.55, c.b * 0.55, c.a);
    cairo_set_line_width(cr, std::max(1.0, std::min(w, h) / 30.0));
    cairo_stroke(cr);
}

marks::Colour colourOf(const eng::ManifestPicture& p) {
    return {p.color.r / 255.0, p.color.g / 255.0, p.color.b / 255.0, p.alpha / 255.0};
}

// A picture without a caption: its label, or its short name, as large as fits.
void drawLabelled(cairo_t* cr, const eng::ManifestPicture& p) {
    const marks::Colour c = colourOf(p);
    const double w = p.width, h = p.height;
    const std::string text = p.label.empty() ? shortName(p.name) : p.label;
    const bool plain = keepsItsBox(p, text);

    if (plain || p.shape != "rect")
        shapePath(cr, p.shape, w, h);
    else
        silhouettePath(cr, silhouetteOf(p.name), w, h);
    const bool named = text.find_first_not_of(' ') != std::string::npos;
    fillShape(cr, c, w, h, named);

    // On a plain box the name is written; on a shape it is cut out of it.
    if (named && w >= 8 && h >= 6) {
        const bool cut = !plain;
        // Backdrops keep a modest name; a shape's name fills it.
        const double boxW = w * (cut ? 0.78 : 0.92), boxH = h * (cut ? 0.62 : 0.6);
        double size = 0;
        PangoLayout* layout = nameLayout(cr, text, boxW, boxH, cut ? 200.0 : std::min(h * 0.3, 48.0), size);
        PangoRectangle logical;
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
        writeText(cr, layout, (w - logical.width) / 2.0, (h - logical.height) / 2.0, size, c, cut);
        g_object_unref(layout);
    }
}

// --- captioned pictures ---

struct Box {
    double x0, y0, x1, y1;
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
};

// Where words fit inside the drawn outline: boxes of different shapes, any of which may take
// them (a wide box for a long word, a tall one for a word written upwards), and whether they are
// cut out of the shape (an opaque shape) or written into its hole (a ring, a frame) or on a
// plain box.
struct TextArea {
    std::vector<Box> boxes;
    bool cut;
};

TextArea textArea(const std::string& shape, bool silhouette, Silhouette s, double w, double h) {
    const double m = std::min(w, h), edge = std::max(1.0, m / 30.0) + 1;
    auto inset = [&](double fx, double fy, double extraX, double extraY) {
        return Box{w * fx + extraX, h * fy + extraY, w * (1 - fx) - extraX, h * (1 - fy) - extraY};
    };
    // A box with rounded (or cut) corners of size r: the full-height band between the corners,
    // the full-width one, and a box clear of the corners both ways.
    auto cornered = [&](double r, double border, double diagonal) {
        return std::vector<Box>{inset(0, 0, border + r, border), inset(0, 0, border, border + r),
                                inset(0, 0, border + r * diagonal, border + r * diagonal)};
    };
    auto ellipse = [&](double border) {
        return std::vector<Box>{inset(0.146, 0.146, border, border), inset(0.067, 0.25, border, border),
                                inset(0.25, 0.067, border, border), inset(0.03, 0.36, border, border),
                                inset(0.36, 0.03, border, border)};
    };
    if (silhouette) {
        const double border = std::max(1.0, m * 0.04) + edge;
        switch (s) {
            case Silhouette::RoundedBox:
                return {cornered(m * 0.22, border, 0.3), true};
            case Silhouette::Capsule:
                return {cornered(m * 0.5, border, 0.3), true};
            case Silhouette::Octagon:
                return {cornered(m * 0.24, border, 0.5), true};
            case Silhouette::Squircle:
                return {{inset(0.08, 0.08, border, border), inset(0.02, 0.2, border, border),
                         inset(0.2, 0.02, border, border)},
                        true};
            default:
                return {ellipse(border), true};
        }
    }
    if (shape == "round_rect") return {cornered(m * 0.2, edge, 0.3), true};
    if (shape == "circle") return {ellipse(edge), true};
    // A ring: its hole, or written across it, band and all.
    if (shape == "ring")
        return {{inset(0.29, 0.29, 1, 1), inset(0.03, 0.36, 1, 1), inset(0.067, 0.25, 1, 1)}, false};
    // A fat star: the band across its side arms, and its middle.
    if (shape == "star")
        return {{Box{w * 0.18, h * 0.3, w * 0.82, h * 0.5}, Box{w * 0.32, h * 0.26, w * 0.68, h * 0.62}},
                true};
    if (shape == "arrow") return {{Box{w * 0.04 + edge, h * 0.36, w * 0.72, h * 0.64}}, true};
    if (shape == "frame")
        return {{inset(0, 0, std::max(1.0, m * 0.1) + 2, std::max(1.0, m * 0.1) + 2)}, false};
    return {{inset(0.04, 0.1, 0, 0)}, false};  // a plain box
}

// The parts of `box` that keep clear of a mark: the box itself when the mark is not in it, else
// the bands beside, above and below the mark.
std::vector<Box> around(const Box& box, const marks::WorkMark& mark) {
    const double r = mark.keepOut, x = mark.centre.x, y = mark.centre.y;
    if (x + r <= box.x0 || x - r >= box.x1 || y + r <= box.y0 || y - r >= box.y1) return {box};
    return {Box{box.x0, box.y0, std::min(box.x1, x - r), box.y1},
            Box{std::max(box.x0, x + r), box.y0, box.x1, box.y1},
            Box{box.x0, box.y0, box.x1, std::min(box.y1, y - r)},
            Box{box.x0, std::max(box.y0, y + r), box.x1, box.y1}};
}

// Words smaller than this cannot be read in a screenshot: such a caption is left off.
constexpr double kSmallestCaption = 7;
constexpr double kLargestCaption = 30;
// Upward writing is harder to read: a tall box takes it only when it gets this much larger.
constexpr double kUpwardsMargin = 1.8;

// The caption as large as it fits in one of the boxes, across or, in a tall box, upwards.
void writeCaption(cairo_t* cr, const std::string& text, const std::vector<Box>& boxes, const marks::Colour& c,
                  bool cut) {
    PangoLayout* best = nullptr;
    double bestSize = 0, bestScore = 0;
    bool bestUpwards = false;
    Box where{};
    for (const Box& box : boxes) {
        if (box.width() < kSmallestCaption || box.height() < kSmallestCaption) continue;
        for (bool upwards : {false, true}) {
            if (upwards && box.height() < box.width() * 1.5) continue;
            double size = 0;
            PangoLayout* layout = upwards
                                      ? fitLayout(cr, text, box.height(), box.width(), kLargestCaption, size)
                                      : fitLayout(cr, text, box.width(), box.height(), kLargestCaption, size);
            const double score = upwards ? size / kUpwardsMargin : size;
            if (score <= bestScore) {
                g_object_unref(layout);
                continue;
            }
            if (best != nullptr) g_object_unref(best);
            best = layout;
            bestSize = size;
            bestScore = score;
            bestUpwards = upwards;
            where = box;
        }
    }
    if (best == nullptr) return;
    if (bestSize >= kSmallestCaption) {
        PangoRectangle logical;
        pango_layout_get_pixel_extents(best, nullptr, &logical);
        cairo_save(cr);
        cairo_translate(cr, (where.x0 + where.x1) / 2, (where.y0 + where.y1) / 2);
        if (bestUpwards) cairo_rotate(cr, -kPi / 2);
        writeText(cr, best, -logical.width / 2.0, -logical.height / 2.0, bestSize, c, cut);
        cairo_restore(cr);
    }
    g_object_unref(best);
}

void drawCaptioned(cairo_t* cr, const eng::ManifestPicture& p, const captions::Caption& caption, bool words) {
    const marks::Colour c = colourOf(p);
    const double w = p.width, h = p.height;
    if (caption.role == captions::Role::Guide) {
        marks::drawHand(cr, w, h, marks::toPixels(caption.points.front(), w, h), c);
        return;
    }
    const bool hasWords = !captions::blank(caption.text);
    // Scenery keeps its box and, saying nothing, stays one colour all over, as dimming layers
    // and bars do; so does a silent target (a glow, a dot, a slot).
    const bool scenery = caption.role == captions::Role::Scenery;
    const bool edged = hasWords || (!scenery && caption.role != captions::Role::Target);
    const bool silhouette = p.shape == "rect" && !scenery && !keepsItsBox(p, "x");
    const Silhouette s = silhouetteOf(p.name);
    if (silhouette)
        silhouettePath(cr, s, w, h);
    else
        shapePath(cr, p.shape, w, h, hasWords);
    fillShape(cr, c, w, h, edged);

    std::vector<marks::WorkMark> workMarks;
    for (const captions::Point& point : caption.points) workMarks.push_back(marks::workMark(point, w, h));
    const double edge = std::max(1.0, std::min(w, h) / 30.0);
    for (const marks::WorkMark& mark : workMarks) marks::drawNib(cr, mark, w, h, c, edge);

    if (words && hasWords) {
        const TextArea area = textArea(p.shape, silhouette, s, w, h);
        std::vector<Box> boxes = area.boxes;
        // A large part of a figure (a face, a body) or a large target (a pot, a wall) is named low
        // down, clear of its middle, where the eyes and the nose, what is worn, what is put in
        // or mended go.
        const bool underneath =
            caption.role == captions::Role::Figure || caption.role == captions::Role::Target;
        if (underneath && std::min(w, h) >= 100)
            for (Box& box : boxes) box.y0 = box.y1 - box.height() * 0.4;
        for (const marks::WorkMark& mark : workMarks) {
            std::vector<Box> clear;
            for (const Box& box : boxes)
                for (const Box& part : around(box, mark)) clear.push_back(part);
            boxes = clear;
        }
        // Only a tool is cut: the game tints a tool not yet in use black. Anything else keeps
        // its whole surface (a face with holes in it would show what lies behind).
        writeCaption(cr, caption.text, boxes, c, area.cut && caption.role == captions::Role::Tool);
    }
    for (const marks::WorkMark& mark : workMarks) marks::drawWorkMark(cr, mark, c);
}

bool draw(const eng::ManifestPicture& p, const captions::Caption* caption, bool words,
          const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    cairo_t* cr = cairo_create(surface);
    if (caption != nullptr)
        drawCaptioned(cr, p, *caption, words);
    else
        drawLabelled(cr, p);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

int usage(const char* program) {
    std::fprintf(stderr, "usage: %s [--captions FILE] [--no-captions] MANIFEST OUTDIR\n", program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string captionsFile;
    bool words = true;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--captions" && i + 1 < argc)
            captionsFile = argv[++i];
        else if (a == "--no-captions")
            words = false;
        else if (!a.empty() && a[0] == '-')
            return usage(argv[0]);
        else
            args.push_back(a);
    }
    if (args.size() != 2) return usage(argv[0]);
    const std::string manifest = args[0], out = args[1];
    std::optional<std::string> text = eng::FileUtils::readFile(manifest);
    if (!text) {
        std::fprintf(stderr, "%s: cannot read the manifest\n", manifest.c_str());
        return 1;
    }
    std::vector<eng::ManifestPicture> pictures;
    std::string error;
    if (!eng::AssetManifest::parsePictures(*text, pictures, error)) {
        std::fprintf(stderr, "%s: %s\n", manifest.c_str(), error.c_str());
        return 1;
    }
    // A broken captions file is the asset checker's to report; what can be read is drawn.
    std::map<std::string, captions::Caption> byName;
    if (!captionsFile.empty()) {
        std::optional<std::string> captionsText = eng::FileUtils::readFile(captionsFile);
        if (!captionsText) {
            std::fprintf(stderr, "%s: cannot read the captions\n", captionsFile.c_str());
            return 1;
        }
        std::vector<std::string> faults;
        for (captions::Caption& c : captions::parse(*captionsText, faults)) byName[c.name] = std::move(c);
        for (const std::string& fault : faults)
            std::fprintf(stderr, "%s: %s\n", captionsFile.c_str(), fault.c_str());
    }
    int failures = 0;
    for (const eng::ManifestPicture& p : pictures) {
        std::string path = out + "/" + p.name;
        auto found = byName.find(p.name);
        const captions::Caption* caption = found == byName.end() ? nullptr : &found->second;
        if (!makeFolders(path) || !draw(p, caption, words, path)) {
            std::fprintf(stderr, "%s: cannot write %s\n", manifest.c_str(), path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
