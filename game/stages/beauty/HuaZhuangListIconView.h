#pragma once

#include "game/toolkit/ListIconView.h"

namespace game {

// One cell of the make-up list. Its icon style is its category, its icon number the item (0
// for the clear cell). Choosing it stores the number in the shared game data and shows it:
// eyes and hair are redrawn at once; a colour is for the next strokes, and the tool that paints
// with it hops. The clear cell puts its category back to the default number and, for a
// painted part, wipes the paint.
class HuaZhuangListIconView : public ListIconView {
public:
    void onClick() override;
};

}  // namespace game
