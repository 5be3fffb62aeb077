#pragma once

#include "game/stages/challenge/TiaoZhanListView.h"

namespace game {

// The ring decoration's item list: the diamond (11, five items), band (12, three), emblem (13,
// five) and small-gem (14, five) lists, opened by the tools "zuanshi", "zhihuan", "wenzhang"
// and "baoshi" of the ring's tool bar. Its cells are TiaoZhanQiangDaoZhuangShiListIconView.
class TiaoZhanQiangDaoZhuangShiListView : public TiaoZhanListView {
public:
    // A new list, its layout loaded; null when it cannot be initialised.
    static TiaoZhanQiangDaoZhuangShiListView* create();

protected:
    const std::vector<TIAOZHAN_LIST_TYPE>& getListTypes() const override;
    ListIconView* newIconView() override;
};

}  // namespace game
