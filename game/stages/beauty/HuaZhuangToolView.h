#pragma once

#include "game/toolkit/ToolView.h"

namespace game {

// The make-up stage's tool strip along the bottom of the screen, a child of HuaZhuangView
// (its parent is taken as that view). Its layout "cvb_csb/4_ui.csb" holds the tools "yanjing"
// (eyes), "meimao" (eyebrow pencil), "jiemao" (eyelash brush), "saihong" (blush brush),
// "saihong_ping" (blush pot), "kouhong" (lipstick) and "toufa" (hair); the blush brush and
// the lipstick lie in the group "tool1", each with its coloured tip "tou".
//
// A tap on the eyes or the hair opens their list and makes the tool hop. A touch on a paint
// tool opens its list and starts a drag whose tip paints the face part, pixel by pixel, with
// the colour chosen last (the blush pot drags the blush brush). Nothing here sets a step.
class HuaZhuangToolView : public ToolView {
public:
    // The canvases the face parts are painted into; each is the picture the layout shows for
    // its part.
    static constexpr const char* kCanvasMeiMao = "cvb_4/cvb_zhuangban/cvb_meimaomoren.png";
    static constexpr const char* kCanvasJieMao = "cvb_4/cvb_zhuangban/cvb_jiemaomoren.png";
    static constexpr const char* kCanvasSaiHong = "cvb_4/cvb_zhuangban/cvb_saihong0.png";
    static constexpr const char* kCanvasKouHong = "cvb_4/cvb_zhuangban/cvb_kouhongmoren.png";

    // Wipes the four canvases, so the next visit starts unpainted, then leaves the scene.
    void onExit() override;
    // Loads "cvb_csb/4_ui.csb" (bottom centre, the window's width, 768 x 1024) as the UI node.
    void onRun() override;
    // A paint tool: its list, the strip reset, the ghost and the start of a stroke; true.
    // Any other tool: false, and the touch may become a tap.
    bool onToolDropBegan(eng::Touch* touch) override;
    // Paints along the tip's way and moves the ghost.
    void onToolDropMoved(eng::Touch* touch) override;
    // Ends the stroke; the ghost flies home.
    void onToolDropEnded(eng::Touch* touch) override;
    // The strip reset, a hop of the tapped tool and its list.
    void onToolClick(eng::Touch* touch) override;

    // The blush brush's and the lipstick's tip take the colour chosen last.
    void addSaiHong();
    void addKouHong();
};

}  // namespace game
