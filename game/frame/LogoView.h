#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The splash (scene 1): the logo over the whole window, no banner, and half a second later
// the change to the title with the curtain.
class LogoView : public BaseView {
public:
    static constexpr const char* kPicture = "loader/logo.png";
    static constexpr double kShowTime = 0.5;

    void onRun() override;
};

}  // namespace game
