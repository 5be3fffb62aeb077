#pragma once

#include "game/stages/challenge/TiaoZhanListView.h"
#include "game/toolkit/DropView.h"

namespace game {

class TiaoZhanQiangDaoZhuangShiListView;
class TiaoZhanQiangDaoZhuangShiToolView;

// The ring decoration of the robbers level, built under the cover 1 s after step 79 as the
// level's child "zhuangshi". The ring "jiezhi" stands before its backdrop "bg"; its parts
// "zuanshi" (diamond), "zhihuan" (band), "wenzhang" (emblem) and "baoshi" (small gems) take
// the pictures picked from the item list, which the tool bar's four decoration tools open
// (categories 11 to 14). The bar's "sure" ends the decoration: bar and list leave, the
// backdrop shrinks away, the glow "guang" fades in, and 1 s later the level gets step 80. At
// steps 80 and 81 the level moves the ring aside and back.
//
// Children: the background and UI layouts, the tool bar `toolView` (shown in place from the
// build) and the item list `listView` (hidden until a tool is released).
class TiaoZhanQiangDaoZhuangShiView : public DropView {
public:
    // The layouts, the bar, the list hidden, the glow hidden.
    void onRun() override;

    // The end of the decoration; see the class comment.
    void addGuang();
    // Item n of a list onto its part of the ring, with the small burst.
    void addZuanShi(int n);
    void addZhiHuan(int n);
    void addWenZhang(int n);
    void addBaoShi(int n);
    // Forwards to the item list.
    void addList(TIAOZHAN_LIST category);

    TiaoZhanQiangDaoZhuangShiToolView* toolView = nullptr;  // child of the view
    TiaoZhanQiangDaoZhuangShiListView* listView = nullptr;  // child of the view

private:
    // The ring part `part` shows `prefix` + n + ".png".
    void setPart(const char* part, const char* prefix, int n);
};

}  // namespace game
