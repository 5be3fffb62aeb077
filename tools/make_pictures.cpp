// Draws the placeholder pictures of the picture manifest (assets/pictures.json) as PNG files
// under an output folder: each a shape of the given size and colour with its short name
// written on it, so that a screenshot can be read.
//
//   make_pictures MANIFEST OUTDIR

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "engine/core/FileUtils.h"
#include "engine/layout/AssetManifest.h"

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

void shapePath(cairo_t* cr, const std::string& shape, double w, double h) {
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
            double r = (i % 2 == 0) ? 1.0 : 0.45;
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

// The name laid out as large as fits in `box` (wrapped at "_" where that helps), or null when
// there is no room at all.
PangoLayout* nameLayout(cairo_t* cr, const std::string& text, double boxW, double boxH, double maxSize,
                        double& size) {
    std::string wrapped = text;
    for (char& c : wrapped)
        if (c == '_') c = ' ';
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

bool draw(const eng::ManifestPicture& p, const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    cairo_t* cr = cairo_create(surface);
    const double r = p.color.r / 255.0, g = p.color.g / 255.0, b = p.color.b / 255.0, a = p.alpha / 255.0;
    const double w = p.width, h = p.height;
    const std::string text = p.label.empty() ? shortName(p.name) : p.label;
    const bool plain = keepsItsBox(p, text);

    if (plain || p.shape != "rect")
        shapePath(cr, p.shape, w, h);
    else
        silhouettePath(cr, silhouetteOf(p.name), w, h);
    cairo_set_source_rgba(cr, r, g, b, a);
    const bool named = text.find_first_not_of(' ') != std::string::npos;
    if (named) {
        cairo_fill_preserve(cr);
        // A darker edge so that neighbouring placeholders stay apart. Nameless pictures
        // (dimming layers, masks, bars) stay one colour all over, as they are drawn.
        cairo_set_source_rgba(cr, r * 0.55, g * 0.55, b * 0.55, a);
        cairo_set_line_width(cr, std::max(1.0, std::min(w, h) / 30.0));
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }

    // The name, as large as fits inside the shape. On a plain box it is written in black or
    // white; on a shape it is cut out of it, outlined, so a tinted picture (a tool not yet in
    // use is tinted black) still shows its name, as light through the cut.
    if (named && w >= 8 && h >= 6) {
        const bool cut = !plain;
        // Backdrops keep a modest name; a shape's name fills it.
        const double boxW = w * (cut ? 0.78 : 0.92), boxH = h * (cut ? 0.62 : 0.6);
        double size = 0;
        PangoLayout* layout = nameLayout(cr, text, boxW, boxH, cut ? 200.0 : std::min(h * 0.3, 48.0), size);
        PangoRectangle logical;
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
        cairo_move_to(cr, (w - logical.width) / 2.0 - logical.x, (h - logical.height) / 2.0 - logical.y);
        pango_cairo_layout_path(cr, layout);
        const bool light = 0.299 * r + 0.587 * g + 0.114 * b < 0.5;
        if (cut) {
            cairo_set_source_rgba(cr, r * 0.35, g * 0.35, b * 0.35, a);
            cairo_set_line_width(cr, std::max(1.0, size / 7.0));
            cairo_stroke_preserve(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        } else {
            const double ink = light ? 1.0 : 0.0;
            cairo_set_source_rgba(cr, 1 - ink, 1 - ink, 1 - ink, a * 0.6);
            cairo_set_line_width(cr, std::max(1.0, size / 10.0));
            cairo_stroke_preserve(cr);
            cairo_set_source_rgba(cr, ink, ink, ink, a);
            cairo_fill(cr);
        }
        g_object_unref(layout);
    }

    cairo_destroy(cr);
    cairo_surface_flush(surface);
    bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MANIFEST OUTDIR\n", argv[0]);
        return 2;
    }
    const std::string manifest = argv[1], out = argv[2];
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
    int failures = 0;
    for (const eng::ManifestPicture& p : pictures) {
        std::string path = out + "/" + p.name;
        if (!makeFolders(path) || !draw(p, path)) {
            std::fprintf(stderr, "%s: cannot write %s\n", manifest.c_str(), path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
