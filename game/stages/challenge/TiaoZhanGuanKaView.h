#pragma once

#include <functional>
#include <string>

#include "game/frame/BaseView.h"

namespace game {

// The challenge stage's level select: a story bubble, then three level entries under
// "guanka", "hunsha", "xiufu" and "qiangdao", each with its heart "xin". Its state lives in its
// layout: the bubble "duihua" rests at opacity 254 while it moves and 255 once it has settled;
// a visible heart means that level was finished during this visit.
//
// A touch that begins on an entry opens that entry's level when it ends: behind the
// transition effect the level view is built 1 s later as the select's child, named after the
// entry, after its advertising call (and, for the robbers, their music). The level reports its
// end with addWanCheng(name) and is removed 1 s later; its heart shows 1 s after that. While a
// level runs the select takes no touches; once all three hearts show it takes none and shows
// Next, which its parent TiaoZhanView answers.
class TiaoZhanGuanKaView : public BaseView {
public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    // The layouts, entries hidden, hearts hidden, bubble hidden; the bubble comes 1 s later.
    void onRun() override;

    // The bubble gets text "15" and slides in from the left, settling at 255.
    void addDuiHua();
    // The bubble slides out to the right; the entries fade in 1 s later.
    void removeDuiHua();
    // The level of entry `name` has ended; see the class comment.
    void addWanCheng(const std::string& name);

private:
    // Builds the level of entry `name` as a child of the select.
    void openLevel(const std::string& name);
    // `work` runs `seconds` from now, as a delay on the view.
    void runAfter(double seconds, std::function<void()> work);
    eng::Node* child(const char* name);
};

}  // namespace game
