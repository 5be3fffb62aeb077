#pragma once

#include <vector>

#include "game/stages/beauty/ZhuangBanListView.h"

namespace game {

class ToolView;

// What the dress-up stage's two category bars (the bride's and the groom's) share: their
// layout at the bottom centre, and a tap on a button, which opens that button's list.
namespace dressup {

// A category button of a bar and the list it opens.
struct CategoryButton {
    const char* name;
    ZHUANGBAN_LIST list;
};

// Loads the bar's layout `file` at the bottom centre, against the stage's design size, as the
// bar's UI node.
void loadCategoryBar(ToolView* bar, const char* file);
// The tap on the bar's clicked button told to the dress-up stage holding the bar, with the
// button's list (0 for a button not in `buttons`); nothing when the bar sits elsewhere or no
// button was hit.
void clickCategory(ToolView* bar, const std::vector<CategoryButton>& buttons);

}  // namespace dressup

}  // namespace game
