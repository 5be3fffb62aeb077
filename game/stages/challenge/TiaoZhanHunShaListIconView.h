#pragma once

#include "game/toolkit/ListIconView.h"

namespace game {

// One cell of the bridal-gown level's item list. A tap applies its item to the level that
// hosts the list: by its style (the list's category) the gown, a flower or jewel sticker, the
// gloves or the veil; the gloves and veil numbers go into the shared game data.
class TiaoZhanHunShaListIconView : public ListIconView {
public:
    void onClick() override;
};

}  // namespace game
