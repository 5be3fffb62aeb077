#pragma once

#include <string>

#include "game/stages/challenge/TiaoZhanListView.h"
#include "game/toolkit/StepView.h"

namespace game {

class TiaoZhanHunShaListView;
class TiaoZhanHunShaToolView;

// The bridal-gown level of the challenge stage, a step view running steps 52 to 65, created by
// the level select as its child "hunsha". The bride "nv" wears her look from the shared game
// data; the pattern sheet "tuzhi" comes in and its two halves are drawn by dragging the pen
// "bi" over their dots in tag order; the finished pattern is dragged onto the clamp "jiazi";
// the cut puts the gown "nv"/"hunsha" on the bride; the gown is decorated from the tool bar and
// the item list; the king speaks; the gown, stickers included, is kept as a snapshot.
//
// Children: the background and UI layouts, the tool bar `toolView` and the item list `listView`
// (hidden until step 63), one dialogue at a time, the cutting animation during step 61 (in the
// UI node), the stage-end view and the snapshot at the end.
//
// Who sets the steps: the level (54 when the sheet has arrived, 56 and 58 when a half is drawn,
// 60 when the pattern lies on the clamp, 62 after the cut), its dialogue TiaoZhanHunShaDuiHuaView
// (53, 55, ... 63 as bubbles 1 to 6 go, 65 when the king has left) and the tool bar's "sure"
// (64). 2 s after its stage-end view the level calls addWanCheng("hunsha") on its level select,
// which removes it.
class TiaoZhanHunShaView : public StepView {
public:
    static constexpr float kDesignWidth = 768;
    static constexpr float kDesignHeight = 1024;

    // The pen at steps 55 and 57, the pattern at step 59; at step 63 a touch on a sticker of
    // the gown gives it the sticker frame again, unclaimed.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    // The layouts, the bar and the list, the nodes in their starting states, the bride's look;
    // step 52 1 s later.
    void onRun() override;
    void decodeStep() override;

    // Dresses the bride from the shared game data: hair, back hair and outfit (1 when none is
    // stored, and then stored).
    void addMoRenZhuangBan();

    // --- the decoration's appliers ---
    // Gown picture n (0 the default gown), with the costume-change sparkle.
    void addHunSha(int n);
    // A new flower (or jewel) sticker n at the centre of the gown, with the sticker frame,
    // free to move within the gown; 0 adds nothing.
    void addHua(int n);
    void addBaoShi(int n);
    // The stored gloves (or veil) picture; `sparkle` plays the short sparkle.
    void addShouTao(bool sparkle);
    void addTouSha(bool sparkle);
    // Forwards to the item list.
    void addList(TIAOZHAN_LIST category);
    // Draws the gown and its stickers into a new window-sized snapshot kept by the shared game
    // data, in place of the one before: the gown lies in it where it is on screen; the
    // snapshot's anchor is the gown's window position over the window size and its content
    // size the gown's size on screen. It waits off screen as a child of the level.
    void onSaveHunSha();

    TiaoZhanHunShaListView* listView = nullptr;  // child of the view
    TiaoZhanHunShaToolView* toolView = nullptr;  // child of the view

private:
    // A new dialogue showing bubble `tag`.
    void addDuiHua(int tag);
    // The pattern half being drawn: "shang" at step 55, "xia" at step 57; null otherwise.
    eng::Node* drawnHalf();
    // Shows a half with its first dot, every dot pulsing, its lines hidden.
    void showHalf(eng::Node* half);
    // Hides the dots of a half; its drawn lines stay.
    void hideDots(eng::Node* half);
    // The pen tip over the dots of the half being drawn.
    void drawAt(eng::Node* half, const eng::Vec2& tip);
    // The cut of step 61.
    void runCut();
    // A new sticker of `file` in the gown.
    void addSticker(const std::string& file);
    // `work` runs `seconds` from now, as a delay on the view.
    void runAfter(double seconds, std::function<void()> work);
    // The named node of the UI layout; a slash joins a name to a child's name. A missing one
    // warns (uiNode) and gives null.
    eng::Node* ui(const std::string& path);
};

}  // namespace game
