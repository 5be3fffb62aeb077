#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The title's language bubble: shows the flag of the current language; a tap on it opens the
// language picker on the top layer. The title scene adds it and places it.
class LanguagePaoPaoView : public BaseView {
public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    // Shows only the flag tagged with the current language (none when no flag carries it).
    void addAction();

private:
    eng::Node* getFlags();
};

}  // namespace game
