/*
 * Computes where the marks of working points go and paints them, and guide hands, with cairo.
 * workMark turns a caption point into a clamped centre, a radius and a nib flag; drawNib and
 * drawWorkMark read that same WorkMark, so the nib and the ring line up. The nib has to be painted
 * first, since it would cover the hole that drawWorkMark clears.
 */
#include "tools/PictureMarks.h"

#include <algorithm>
#include <cmath>

namespace marks {

namespace {

constexpr double kPi = 3.14159265358979;

// When lo exceeds hi the result is lo: in a picture 8 wide, workMark's inset is 5 and the centre's
// x becomes 5.
double clampTo(double v, double lo, double hi) {
    return std::max(lo, std::min(v, hi));
}

void setColour(cairo_t* cr, const Colour& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

}  // namespace

Spot toPixels(const captions::Point& p, double w, double h) {
    return {p.x * w, (1 - p.y) * h};
}

WorkMark workMark(const captions::Point& p, double w, double h) {
    WorkMark m;
    m.point = toPixels(p, w, h);
    // A 64x80 picture gets 5.76; a shorter side under about 39 pixels gets 3.5, one of 100 or more
    // gets 9.
    m.radius = clampTo(std::min(w, h) * 0.09, 3.5, 9);
    m.keepOut = m.radius * 1.6;
    // Leaves room for the dark rim, which drawWorkMark paints one pixel beyond the radius.
    const double inset = m.radius + 1.5;
    // In a 100x100 picture the point (0.5, 1.2) is pixel (50, -20); with an inset of 10.5 the
    // centre becomes (50, 10.5).
    m.centre = {clampTo(m.point.x, inset, w - inset), clampTo(m.point.y, inset, h - inset)};
    // Towards the edge (beyond the middle 55% either way) a silhouette's rounded corner would
    // leave the point in the air.
    m.nib = std::max(std::fabs(p.x - 0.5), std::fabs(p.y - 0.5)) > 0.275;
    return m;
}

void drawNib(cairo_t* cr, const WorkMark& mark, double w, double h, const Colour& fill, double edge) {
    if (!mark.nib) return;
    const double cx = w / 2, cy = h / 2;
    const double dx = mark.centre.x - cx, dy = mark.centre.y - cy;
    const double length = std::hypot(dx, dy);
    // A mark at the middle gives no direction to point in, and the division below needs a length.
    if (length < 1) return;
    const double ux = dx / length, uy = dy / length;
    // The nib widens from the mark back into the body.
    const double half = std::max(mark.radius * 1.3, std::min(w, h) * 0.16);
    // The base never passes the picture's middle. For a centre at (50, 10.5) in 100x100, length is
    // 39.5 and half is 16, so back is 32 and the base lies at y 42.5.
    const double back = std::min(length, std::max(length * 0.55, half * 2));
    const double bx = mark.centre.x - ux * back, by = mark.centre.y - uy * back;
    cairo_move_to(cr, mark.centre.x + ux * mark.radius, mark.centre.y + uy * mark.radius);
    cairo_line_to(cr, bx - uy * half, by + ux * half);
    cairo_line_to(cr, bx + uy * half, by - ux * half);
    cairo_close_path(cr);
    // Without a new sub-path, cairo would join the triangle to the arc with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, mark.centre.x, mark.centre.y, mark.radius * 1.25, 0, 2 * kPi);
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    setColour(cr, fill.scaled(0.55));
    cairo_set_line_width(cr, edge);
    cairo_stroke(cr);
}

void drawWorkMark(cairo_t* cr, const WorkMark& mark, const Colour& fill) {
    const double r = mark.radius;
    cairo_new_path(cr);
    cairo_arc(cr, mark.centre.x, mark.centre.y, r + 1, 0, 2 * kPi);
    setColour(cr, fill.scaled(0.3));
    cairo_fill(cr);
    // CLEAR erases to transparent whatever the source colour; OVER must be back before the dot, or
    // the dot would erase too.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, mark.centre.x, mark.centre.y, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_arc(cr, mark.centre.x, mark.centre.y, r * 0.5, 0, 2 * kPi);
    setColour(cr, {0.12, 0.1, 0.1, fill.a});
    cairo_fill(cr);
}

void drawHand(cairo_t* cr, double w, double h, Spot tip, const Colour& skin) {
    const double m = std::min(w, h);
    const double cx = w / 2, cy = h / 2;
    const double palmR = m * 0.27;
    // The palm sits across the middle from the tip, inside the picture.
    const double px = clampTo(cx + (cx - tip.x) * 0.45, palmR + 1, w - palmR - 1);
    // In 100x100 with the tip at (50, 0), 72.5 is held to 72 so that the palm of radius 27 stays
    // inside.
    const double py = clampTo(cy + (cy - tip.y) * 0.45, palmR + 1, h - palmR - 1);
    // The floor of 1 keeps the division defined when the tip falls on the palm's centre.
    const double dx = tip.x - px, dy = tip.y - py, length = std::max(1.0, std::hypot(dx, dy));
    const double ux = dx / length, uy = dy / length;
    const double half = m * 0.1;      // the finger's half width
    const double point = half * 1.8;  // the length of its pointed end
    const double sx = tip.x - ux * point, sy = tip.y - uy * point;

    cairo_new_path(cr);
    cairo_arc(cr, px, py, palmR, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, px - uy * half, py + ux * half);
    cairo_line_to(cr, sx - uy * half, sy + ux * half);
    cairo_line_to(cr, tip.x, tip.y);
    cairo_line_to(cr, sx + uy * half, sy - ux * half);
    cairo_line_to(cr, px + uy * half, py - ux * half);
    cairo_close_path(cr);
    // The thumb, on the finger's left as it points.
    const double tx = px + ux * palmR * 0.35 + uy * palmR * 0.95,
                 ty = py + uy * palmR * 0.35 - ux * palmR * 0.95;
    cairo_new_sub_path(cr);
    cairo_arc(cr, tx, ty, palmR * 0.38, 0, 2 * kPi);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColour(cr, skin);
    cairo_fill_preserve(cr);
    setColour(cr, skin.scaled(0.45));
    cairo_set_line_width(cr, std::max(1.0, m / 28));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The fingertip itself, a dark point where the hand points.
    cairo_arc(cr, tip.x + (sx - tip.x) * 0.25, tip.y + (sy - tip.y) * 0.25, std::max(1.5, half * 0.4), 0,
              2 * kPi);
    setColour(cr, {0.55, 0.1, 0.1, skin.a});
    cairo_fill(cr);
}

}  // namespace marks
