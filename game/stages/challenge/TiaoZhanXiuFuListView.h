#pragma once

#include "game/stages/challenge/TiaoZhanListView.h"

namespace game {

// The garden-repair level's item list: the wall paint, roof decoration, statue, fountain and
// flower-bed lists (categories 6 to 10), opened by the decoration tools of the same names on
// page 3 of the level's tool strip, each with six items after the clear cell. Its cells are
// TiaoZhanXiuFuListIconView.
class TiaoZhanXiuFuListView : public TiaoZhanListView {
public:
    // A new list, its layout loaded; null when it cannot be initialised.
    static TiaoZhanXiuFuListView* create();

protected:
    const std::vector<TIAOZHAN_LIST_TYPE>& getListTypes() const override;
    ListIconView* newIconView() override;
};

}  // namespace game
