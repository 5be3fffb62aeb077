#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The challenge stage (scene 6), a plain view that counts its phases and shows one child at a
// time: the proposal comic, the level select TiaoZhanGuanKaView, the ending comic. Each call of
// onNext hides Next and starts the next phase; the later views are built 1 s into the
// transition effect, under its black cover, in place of every child. The proposal comic calls
// onNext when its second bubble goes; Next does after the three hearts (the level select shows
// it) and after the ending comic's bubble (the comic shows it); the last press returns to the
// stage map. Nothing of a visit is kept.
class TiaoZhanView : public BaseView {
public:
    // Starts phase 0.
    void onRun() override;
    // Phase 0: the proposal comic. 1: the level select, with a network interstitial asked for.
    // 2: the ending comic. 3: the stage map, behind the curtain.
    void onNext() override;

    int phase = 0;  // phases started

private:
    // 1 s from now every child goes and `view` (created then) takes their place.
    void replaceChildrenLater(BaseView* (*create)());
};

}  // namespace game
