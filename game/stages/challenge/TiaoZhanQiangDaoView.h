#pragma once

#include <functional>

#include "game/toolkit/StepView.h"

namespace game {

// The robbers level of the challenge stage, a step view running steps 76 to 81, created by the
// level select as its child "qiangdao". It loads no layout of its own: it shows one sub-view at
// a time, swapped under the transition cover.
//
// Children: the crossbow fight TiaoZhanQiangDaoSheJianView "shejian" (from the build), then the
// plaster view TiaoZhanQiangDaoZhiLiaoView (from 1 s after step 78), then the ring view
// TiaoZhanQiangDaoZhuangShiView "zhuangshi" (from 1 s after step 79); the dialogue
// TiaoZhanQiangDaoDuiHuaView at steps 76 and 80; the stage-end view at the end.
//
// Who sets the steps: the level (76 1 s after its build), its dialogue (77 when bubble 1 has
// gone, 81 when the king has left), the fight (78 when the last robber has vanished), the
// plaster view (79 after the ring reveal) and the ring view (80 after "sure"). 3 s after step
// 81 the level calls addWanCheng("qiangdao") on its level select, which removes it.
class TiaoZhanQiangDaoView : public StepView {
public:
    // The fight "shejian"; step 76 1 s later.
    void onRun() override;
    void decodeStep() override;

private:
    // 1 s after the transition effect starts, with the screen covered, every child goes and
    // `next` takes their place.
    void replaceChildrenLater(std::function<eng::Node*()> next);
    // `work` runs `seconds` from now, as a delay on the level.
    void runAfter(double seconds, std::function<void()> work);
    // The ring of the ring view "zhuangshi"; null before it exists.
    eng::Node* ring();
};

}  // namespace game
