#pragma once

#include <cstdint>
#include <vector>

#include "game/frame/BaseView.h"

namespace game {

// The kinds of things to find in the swamp; the layouts name the items after them.
enum SHOUJI_TYPE : int32_t {
    SHOUJI_HUA = 1,    // "hua", flowers
    SHOUJI_MOGU = 2,   // "mogu", mushrooms
    SHOUJI_HUDIE = 3,  // "hudie", butterflies
    SHOUJI_CHONG = 4,  // "chong", insects
    SHOUJI_CAO = 5,    // "cao", grass
};

// The layout name of a kind; "" for anything else.
const char* shouJiName(int32_t kind);

// The swamp collecting game, the palace stage's third part. The items are the direct children
// of the UI layout named after their kind, told apart by their tags; some butterflies and
// insects wander, some insects sway. One second after the build the palace dialogue's bubble
// 2 opens the game; dismissing it calls addShouJi, the first of five turns, one per kind in
// random order. A turn brings up the find panel (JinGongZhaoZeToolView, the child "tool") and
// sparkles on the kind's items; each item tapped flies into its grey slot, an item of another
// kind plays the error sound. When the kind is all found the view's touches go off, the panel
// leaves after 1 s and 0.5 s later the next turn starts. After the fifth, addShouJi opens the
// potion pop-up (JinGongZhaoZeYaoShuiView), whose Next moves the palace stage on.
class JinGongZhaoZeView : public BaseView {
public:
    static constexpr float kDesignWidth = 768;
    static constexpr float kDesignHeight = 1024;
    static constexpr int kKinds = 5;
    static constexpr double kPanelStays = 1.0;  // after the last find of a kind
    static constexpr double kPanelLeaves = 0.5;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    // The next turn, or the potion pop-up once every kind has had its turn.
    void addShouJi();

    std::vector<bool> collected;  // entry k: the turn of kind k + 1 has started
    SHOUJI_TYPE currentType = static_cast<SHOUJI_TYPE>(0);

private:
    // The item's motion, by its name and tag.
    void startMotion(eng::Node* item);
    // The found item flies into its slot on the panel, which greys no more.
    void collect(eng::Node* item);
    // The kind is all found: the panel leaves, then the next turn.
    void endTurn();
};

}  // namespace game
