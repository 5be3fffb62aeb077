#pragma once

#include "game/toolkit/DropView.h"

namespace game {

// The crossbow fight of the robbers level, the level's child "shejian". Three robbers
// "qiangdao" (tags 1 to 3) pop out one at a time, at random, and stand exposed for 5 s; the
// crossbow "nu" holds five arrows after a reload, made by dragging an arrow of the quiver
// "nudai"/"jian" onto the bow while it is empty; a drag that starts on the bow aims it (0 up,
// clockwise positive, at most 50 degrees either way) and its release shoots. An arrow hits the
// exposed robber whose window holds the aim (tag 1 from -36 to -22 degrees, tag 2 from 2 to
// 22, tag 3 from -36 to -20): its health bar "xuetiao" loses 20 percent, and at 0 it fades
// away. When the last robber has vanished the ring "jiezhi" grows and, 2 s later, the level
// gets step 78.
//
// A robber's state is its node: opacity 0 hiding (it may be chosen), 254 moving, 255 exposed
// (it can be hit and its bar shows); tag 0 dying, hidden once dead. The fight takes touches
// only at the level's step 77; a touch it took is followed to its end by what it holds (the
// bow, or the dragged arrow), whatever the step is by then. Shot arrows are children of this
// view, placed and moved in its own space.
class TiaoZhanQiangDaoSheJianView : public DropView {
public:
    static constexpr int kFullLoad = 5;
    static constexpr float kMaxAim = 50;  // degrees either way

    // The layouts, the ring hidden, the bow unloaded; the first robber comes out at once.
    void onRun() override;
    // At step 77: the bow becomes the click node; with the bow empty, a quiver arrow is
    // picked up instead. Nothing else is claimed.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    // Aims the bow (above its height only), or drags the quiver arrow, which reloads the bow
    // once its centre reaches it.
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    // The bow shoots (or clicks dry when empty); a dragged arrow flies back to the quiver.
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // The bow shows unloaded.
    void addWuJian();
    // Reload: the bow drawn with its arrow, five arrows, counter picture 6.
    void addZhuangJian();
    // One arrow leaves the bow towards the aim.
    void addFaShe();
    // The next robber comes out, chosen at random among those hiding; none when all are dead.
    void addChuXian();
    // After a death: when no robber is left, the ring and step 78 2 s after it has grown.
    void addSiWang();

    int jianNum = 0;  // arrows in the bow

private:
    eng::Node* ui(const char* path);
    // The exposed robber whose window holds the aim; null for none.
    eng::Node* findTarget(float aim);
    // An aimed arrow reaches the robber.
    void onArrive(eng::Node* arrow, eng::Node* robber);
    // Every health bar holder of that tag shown or hidden.
    void setBarsVisible(int tag, bool visible);
    // The counter shows the arrows left.
    void showCount();
};

}  // namespace game
