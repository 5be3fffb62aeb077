#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The top layer: the screenshot panel, the language picker, the rewarded-video waiting sign.
// It claims no touch itself. Panels that must not share the screen with the banner come and
// go through addHideBannerUI / removeHideBannerUI.
class UiLayer : public BaseView {
public:
    static UiLayer* getInstance();

    // Adds the panel, then hides the banner (and the house banner).
    void addHideBannerUI(eng::Node* node);
    // Removes the panel with cleanup, then asks for the banner again, whatever it was before.
    void removeHideBannerUI(eng::Node* node);

private:
};

}  // namespace game
