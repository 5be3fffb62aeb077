#pragma once

#include "game/toolkit/ListIconView.h"

namespace game {

// One cell of the dress-up list: the clear cell (number 0) or item k of the category in its
// icon style. A tap stores the choice and repaints the figure on the dress-up stage, the
// parent of its list.
class ZhuangBanListIconView : public ListIconView {
public:
    void onClick() override;
};

}  // namespace game
