#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/frame/SUIView.h"

namespace eng {
class Label;
class ScrollView;
}

namespace game {

// The privacy text as a full-window pop-up: a background ("qzad_yinsi_bj.csb"), the back bar
// "fanhui" at the top ("qzad_yinsi_fanhui.csb": the button "fanhui" and the bar picture
// "tiao", lowered below the unsafe band) and, once QzYinSiManager has the text, the label
// "info" of "qzad_yinsi.csb" in the vertical scroll view "scroll_view" under the bar, showing
// the top of the text. Until then the spinner "loader_view" turns at the window centre and the
// text is asked for again every second. It slides in from the left in 0.3 s; the back button
// slides it out to the left and removes it. A game pop-up: every touch is claimed, and those
// that miss the back button scroll the text. The banner is hidden while it is up and shown
// when it goes. Its own opacity is 254 while it moves and 255 at rest. Nothing in the game
// creates it.
//
// However long the text, no frame lays out or draws more than a few kilobytes of it: the text
// is cut into parts at line ends (kPartBytes at most; a longer line is cut at a space), "info"
// holds the first and labels named "info_part" the others, below it. The parts are laid out a
// few a frame (kPartsPerFrame) while the spinner still turns, and the text shows once all are
// measured; as it scrolls, only the parts within a window's height of the view exist.
class QzYinSiView : public SUIView {
public:
    static constexpr size_t kPartBytes = 2048;
    static constexpr size_t kPartsPerFrame = 4;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    // Shows the text, or the spinner and a new try 1 s later.
    void addYinSi();
    void addComeAction();
    void addExitAction();

    // The text cut into parts: at line ends, each part at most kPartBytes, a longer line cut
    // at its last space before the limit (else at a character boundary). Joined with "\n"
    // they give the text back.
    static std::vector<std::string> splitParts(const std::string& text);

private:
    eng::ScrollView* scroll();
    // Lays out the next few parts; once all are measured, shows the text.
    void measureParts();
    void showText();
    // Makes labels of the parts near the view and drops the others.
    void updateParts();

    eng::RefPtr<eng::Node> _text;  // the text layout while it is measured
    std::vector<std::string> _parts;
    std::vector<float> _heights;        // measured height of each part
    std::vector<eng::Label*> _labels;   // the label of each part, or null while it is far away
};

}  // namespace game
