#pragma once

#include "game/frame/SUIView.h"

namespace game {

// The language picker, a pop-up on the top layer: a "close" button and one "language" button
// per language, tagged with the LANGUAGE_TYPE it picks. It claims every touch while open. A
// pick rebuilds the title behind the curtain; the teardown of that change removes the picker.
class LanguageView : public SUIView {
public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;
};

}  // namespace game
