#pragma once

#include <string>

#include "game/stages/beauty/ZhuangBanListView.h"
#include "game/toolkit/SaveFaceView.h"

namespace game {

class ToolView;
class ZhuangBanNanToolView;
class ZhuangBanNvToolView;
class ZhuangBanToolView;

// The dress-up stage (scene 8): the bride, or the groom, over a background, dressed from what
// the earlier stages left in the shared game data. It has no steps. Its children: the bride /
// groom switch, one category bar per figure and the item list the bars open. Next, hidden at
// the start, comes up with the first switch to the groom; this view's onNext ends the stage
// and changes to the photo show 3 s later.
class ZhuangBanView : public SaveFaceView {
public:
    static constexpr float kDesignWidth = 768;
    static constexpr float kDesignHeight = 1024;
    static constexpr double kEndDelay = 3.0;

    void onRun() override;
    // The button bar's Next on scene 8.
    void onNext() override;
    // The list shows the category.
    void addList(ZHUANGBAN_LIST list);
    // A tap on a category button of `bar`: the bar's buttons go home, the tapped one rocks and,
    // for a category (0 for none), the list opens on it.
    void onCategoryClick(ToolView* bar, int list);

    ZhuangBanToolView* toolView = nullptr;        // the switch
    ZhuangBanNanToolView* nanToolView = nullptr;  // the groom's bar
    ZhuangBanNvToolView* nvToolView = nullptr;    // the bride's bar
    ZhuangBanListView* listView = nullptr;
};

}  // namespace game
