#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The floating promotion button under the button bar's settings button. Its layout, picture
// and motion are not built yet: for now it is an empty view whose scene and language
// changes do nothing.
class QzAppZhuAnNiuView : public BaseView {
public:
    // The bar moved to a new scene: the button slides back in.
    void changeScene();
    // The promotion locale changed: the button takes its Chinese or international picture.
    void changeLanguage();
};

}  // namespace game
