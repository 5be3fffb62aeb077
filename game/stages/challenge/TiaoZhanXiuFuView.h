#pragma once

#include <functional>
#include <string>

#include "game/stages/challenge/TiaoZhanListView.h"
#include "game/toolkit/StepView.h"

namespace game {

class TiaoZhanXiuFuListView;
class TiaoZhanXiuFuToolView;

// The garden-repair level of the challenge stage, a step view running steps 66 to 75, created
// by the level select as its child "xiufu". A run-down garden is cleaned and mended in a fixed
// order with the tools of one strip: the dust "hui" washed off, the broken glass "suiboli"
// swept away, the stones "shitou" shovelled into the bin "lajitong", the wall spots "zhuantou"
// and window spots "boli" mended through a puzzle each, seeds sown and the trees "shu_zang"
// watered (the bar "jindutiao" shows how far), then the wall, roof, statue, fountain and
// flower bed decorated from the item list before the king speaks.
//
// Children: the background and UI layouts, the tool strip `toolView`, the item list `listView`
// (hidden until the first decoration tool), one puzzle pop-up at a time, the king's dialogue
// and the stage-end view. The level claims no touch of its own.
//
// Who sets the steps: the strip (67, 68, 69, 72, 73 when a task's tool is released with the
// task done, 74 for "next"), the puzzles' close (70 and 71 through decodeZhuangTou and
// decodeBoLi) and the king's dialogue (75). Every step is passed on to the strip. 2 s after
// its stage-end view the level calls addWanCheng("xiufu") on its level select, which removes
// it.
class TiaoZhanXiuFuView : public StepView {
public:
    static constexpr float kDesignWidth = 768;
    static constexpr float kDesignHeight = 1024;

    // The layouts, the strip and the list, the new leaves transparent, the bar and the bin
    // hidden; step 66 1 s later.
    void onRun() override;
    void decodeStep() override;

    // The bin slides in from the left, or back out of the window.
    void addLaJiTong();
    void removeLaJiTong();
    // The progress bar scales in, or out to nothing.
    void addJinDu();
    void removeJinDu();
    // A brick (or glass) puzzle has closed: its spot, at 254 while it was open, is mended (0);
    // with every spot of its kind mended, step 70 (or 71).
    void decodeZhuangTou();
    void decodeBoLi();

    // --- the decoration's appliers; n is the item, 0 the clear cell ---
    // The wall's paint.
    void addYouXi(int n);
    // The roof's decoration.
    void addZhuangShi(int n);
    void addDiaoSu(int n);
    // The fountain: a new fountain n brings its own water in place of the one before; the
    // clear cell changes the picture only.
    void addPenQuan(int n);
    void addHuaShu(int n);
    // Forwards to the item list.
    void addList(TIAOZHAN_LIST category);

    // The named node of the UI layout; a slash joins a name to a child's name. A missing one
    // warns (uiNode) and gives null.
    eng::Node* ui(const std::string& path);

    TiaoZhanXiuFuToolView* toolView = nullptr;  // child of the view
    TiaoZhanXiuFuListView* listView = nullptr;  // child of the view

private:
    // Mends the spots at 254 of the group; true when every spot of it is mended.
    bool mendSpots(const char* group);
    // The decoration picture of `node` becomes `file`, with the short sparkle when asked.
    void decorate(const char* node, const std::string& file, bool sparkle);
    // `work` runs `seconds` from now, as a delay on the view.
    void runAfter(double seconds, std::function<void()> work);
};

}  // namespace game
