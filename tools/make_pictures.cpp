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

bool draw(const eng::ManifestPicture& p, const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    cairo_t* cr = cairo_create(surface);
    const double r = p.color.r / 255.0, g = p.color.g / 255.0, b = p.color.b / 255.0, a = p.alpha / 255.0;
    const double w = p.width, h = p.height;

    shapePath(cr, p.shape, w, h);
    cairo_set_source_rgba(cr, r, g, b, a);
    cairo_fill_preserve(cr);
    // A darker edge so that neighbouring placeholders stay apart.
    cairo_set_source_rgba(cr, r * 0.55, g * 0.55, b * 0.55, a);
    cairo_set_line_width(cr, std::max(1.0, std::min(w, h) / 40.0));
    cairo_stroke(cr);

    // The short name, as large as fits, in black or white against the colour.
    const std::string text = p.label.empty() ? shortName(p.name) : p.label;
    if (!text.empty() && w >= 8 && h >= 6) {
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_text(layout, text.c_str(), -1);
        double size = std::min(h * 0.3, 48.0);
        PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans Bold");
        int tw = 0, th = 0;
        for (int attempt = 0; attempt < 12; ++attempt) {
            pango_font_description_set_absolute_size(font, std::max(4.0, size) * PANGO_SCALE);
            pango_layout_set_font_description(layout, font);
            pango_layout_get_pixel_size(layout, &tw, &th);
            if (tw <= w * 0.92 || size <= 4.0) break;
            size *= 0.8;
        }
        const bool light = 0.299 * r + 0.587 * g + 0.114 * b < 0.5;
        cairo_move_to(cr, (w - tw) / 2.0, (h - th) / 2.0);
        pango_cairo_layout_path(cr, layout);
        double ink = light ? 1.0 : 0.0;
        cairo_set_source_rgba(cr, 1 - ink, 1 - ink, 1 - ink, a * 0.6);
        cairo_set_line_width(cr, std::max(1.0, size / 10.0));
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, ink, ink, ink, a);
        cairo_fill(cr);
        pango_font_description_free(font);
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
