#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The title scene's privacy-policy button at the bottom centre: of the buttons in the group
// "yinsizhengce", one per language and tagged with its number, only the current language's
// shows. A touch that begins and ends on it opens the privacy policy.
class YinSiZhengCeShuPingView : public BaseView {
public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    // Shows only the button tagged with the current language (none when no button carries it).
    void addAction();
};

}  // namespace game
