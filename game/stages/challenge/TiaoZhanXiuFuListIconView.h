#pragma once

#include "game/toolkit/ListIconView.h"

namespace game {

// One cell of the garden-repair level's item list. A tap applies its item to the level that
// hosts the list: by its style (the list's category) the wall paint, the roof decoration, the
// statue, the fountain or the flower bed.
class TiaoZhanXiuFuListIconView : public ListIconView {
public:
    void onClick() override;
};

}  // namespace game
