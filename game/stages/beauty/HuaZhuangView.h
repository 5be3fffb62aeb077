#pragma once

#include "game/stages/beauty/HuaZhuangListView.h"
#include "game/toolkit/SaveFaceView.h"

namespace game {

class HuaZhuangToolView;

// The make-up stage (scene 7): the bride's face in close-up ("face" with its parts "meimao",
// "jiemao", "saihong", "kouhong" and "yanjing" in "cvb_csb/4.csb"; the hair "toufa" beside it),
// the tool strip along the bottom and the item list at the right. Free play, with no steps:
// the strip's drags paint the face, the list's choices colour the tools and redraw the eyes
// and the hair, and the bar's Next, shown from the start, ends the stage whenever it is pressed.
// Leaving scene 7 makes the scene manager snapshot "face" for the dress-up and the photo show.
class HuaZhuangView : public SaveFaceView {
public:
    static constexpr float kDesignWidth = 768;
    static constexpr float kDesignHeight = 1024;
    static constexpr double kDialogueDelay = 1.5;
    static constexpr double kEndDelay = 3.0;

    void onRun() override;
    // The bar's Next: Next goes, the stage-end view plays, and 3 s later the map comes behind
    // the curtain unless the scene has been changed already.
    void onNext() override;
    // Shows a category in the item list.
    void addList(HUAZHUANG_LIST list);

    HuaZhuangListView* listView = nullptr;  // child of the view
    HuaZhuangToolView* toolView = nullptr;  // child of the view
};

}  // namespace game
