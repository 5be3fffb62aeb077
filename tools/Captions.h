#pragma once

// The captions of the placeholder pictures (assets/manifests/AREA.captions.json, merged into
// the asset root's captions.json; the format is in assets/README.md): for each picture a child
// looks at or touches, what it is to the player (its role), the English words drawn on it in
// place of its file name, and where a tool works or a guide hand points. Read by the picture
// generator, which draws them, and by the asset checker, which insists on them.

#include <string>
#include <vector>

namespace captions {

// What a picture is to the player (assets/README.md says which is which). Tools, items, list
// cells and buttons must say what they are.
enum class Role { Tool, Item, Cell, Button, Target, Figure, Scenery, Guide };

struct Point {
    double x = 0, y = 0;  // fractions of the width and height from the bottom-left corner, y up
};

struct Caption {
    std::string name;  // the picture, as named in the picture manifest
    Role role = Role::Scenery;
    std::string text;           // "" draws no words
    std::vector<Point> points;  // a tool's working points; a guide hand's fingertip
};

// Parses a captions file's text. Every entry that is well formed is kept; each fault is one
// line of `errors` naming the entry ("cvb_1/tool.png: unknown role \"hammer\"").
std::vector<Caption> parse(const std::string& text, std::vector<std::string>& errors);

const char* roleName(Role role);
// Tools, items, cells and buttons: pictures whose caption the checker requires.
bool needsCaption(Role role);
// A caption with no letters in it ("", " ") says nothing.
bool blank(const std::string& text);

}  // namespace captions
