#pragma once

#include "game/stages/challenge/TiaoZhanListView.h"

namespace game {

// The bridal-gown level's item list: the gown, flower, jewel, gloves and veil lists
// (categories 1 to 5), opened by the tools of the same names on the level's tool bar, each
// with eight items after the clear cell. Its cells are TiaoZhanHunShaListIconView.
class TiaoZhanHunShaListView : public TiaoZhanListView {
public:
    // A new list, its layout loaded; null when it cannot be initialised.
    static TiaoZhanHunShaListView* create();

protected:
    const std::vector<TIAOZHAN_LIST_TYPE>& getListTypes() const override;
    ListIconView* newIconView() override;
};

}  // namespace game
