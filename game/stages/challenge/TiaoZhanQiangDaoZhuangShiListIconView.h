#pragma once

#include "game/toolkit/ListIconView.h"

namespace game {

// One cell of the ring decoration's item list. A tap puts its item on the ring of the view
// that hosts the list, by its style (the list's category): the diamond, the band (not the
// band list's clear cell), the emblem or the small gems.
class TiaoZhanQiangDaoZhuangShiListIconView : public ListIconView {
public:
    void onClick() override;
};

}  // namespace game
