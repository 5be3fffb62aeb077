#pragma once

// What the picture generator draws on a placeholder besides its shape and words: the mark of a
// tool's working point and the pointing hand of a guide. Coordinates are the picture's pixels,
// origin top-left, y down (Cairo's); a point of the captions (fractions from the bottom-left, y
// up) becomes one with toPixels.

#include <cairo.h>

#include <vector>

#include "tools/Captions.h"

namespace marks {

struct Colour {
    double r, g, b, a;
    Colour scaled(double k) const { return {r * k, g * k, b * k, a}; }
};

struct Spot {
    double x, y;
};

Spot toPixels(const captions::Point& p, double w, double h);

// Where a working point's mark goes: the point itself, or for a point on or beyond the edge
// the nearest place inside the picture where the whole mark shows. `keepOut` is the radius
// around `centre` that words must leave free.
struct WorkMark {
    Spot point;   // the working point (may lie outside the picture)
    Spot centre;  // where the mark is drawn
    double radius;
    double keepOut;
    bool nib;  // the point lies towards the edge: the tool narrows into a nib that reaches it
};

WorkMark workMark(const captions::Point& p, double w, double h);

// A nib from the tool's body out to the mark, in the tool's colours: drawn before the words.
void drawNib(cairo_t* cr, const WorkMark& mark, double w, double h, const Colour& fill, double edge);
// The mark: a ring cut out of the picture around a dark dot, so that it shows on the tool's
// colours and also when the game tints a tool not yet in use black. Drawn after the words.
void drawWorkMark(cairo_t* cr, const WorkMark& mark, const Colour& fill);

// A pointing hand filling the picture: a palm away from the tip and a finger whose point is
// exactly at `tip`, in `skin` with a dark outline.
void drawHand(cairo_t* cr, double w, double h, Spot tip, const Colour& skin);

}  // namespace marks
