#pragma once

#include "game/toolkit/StepToolView.h"

namespace game {

class JinGongHuLiView;

// The care close-up's tray at the bottom edge: nine care tools on two pages, "tool1"
// (tweezers, face foam, shower, mask, cucumber) and "tool2" (cream, perfume, hair, outfit),
// the second slid into view at step 47. A tool is black until its step enables it and can be
// dragged only at that step, any number of times until its task is done. Each move applies
// the dragged tool's care at its working point to the close-up's targets, whose opacity holds
// the progress (1 empty, 255 applied, 254 on its way out, 0 gone); each release checks the
// task and sets the close-up's next step. The hair and outfit tools open their pickers
// instead, and neither starts again while a picker of the close-up is open or closing. The
// tray follows the close-up's steps (created hidden by it, in at 39, out at 51).
class JinGongHuHuLiToolView : public StepToolView {
public:
    void onRun() override;
    bool onToolDropBegan(eng::Touch* touch) override;
    void onToolDropMoved(eng::Touch* touch) override;
    void onToolDropEnded(eng::Touch* touch) override;
    bool decodeStep_DuiGou() override;
    void decodeStep() override;

    // The tool `name` of the group "tool1" or "tool2"; null when there is none.
    eng::Node* getTool(const std::string& group, const std::string& name);

private:
    // The close-up holding the tray; null when the tray sits elsewhere.
    JinGongHuLiView* careView();
};

}  // namespace game
