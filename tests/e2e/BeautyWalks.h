#pragma once

// The make-up stage and the dress-up stage with its photo show, as the play-throughs play them
// in process: every line goes through a Walkthrough, which keeps it, so a later run can play the
// same walkthrough again. Each part waits fixed times, as a child who knows the stage would.

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "tests/e2e/ChallengePlay.h"

namespace e2e {

// The make-up stage (scene 7) at 768 x 1024 on seed 7: from the title through the map's fourth
// entry, the eyes and the hair from their lists, colours chosen and brows, lashes, blush and
// lips painted by dragging the tools, then Next, the stage end and the map.
class MakeUpWalk {
public:
    static constexpr uint32_t kSeed = 7;
    static eng::Size window() { return {768, 1024}; }

    explicit MakeUpWalk(Walkthrough& script) : _script(script) {}

    // The title's start button, the map's fourth entry, the house interstitial closed and the
    // bride's opening line sent off: the tool strip is up.
    void enterFromTitle();
    // The third eyes, the third hair, the third brow colour, the third blush and the first
    // lipstick, each painted with its tool.
    void makeUp();
    // Next: the stage end; the stage is still up 2.5 s later.
    void pressNext();
    // 2 s later the map has come back.
    void reachMap();

private:
    Walkthrough& _script;
};

// The dress-up stage (scene 8) and the photo show (scene 9) at 1080 x 1920 on seed 8.
class DressUpWalk {
public:
    static constexpr uint32_t kSeed = 8;
    static eng::Size window() { return {1080, 1920}; }

    explicit DressUpWalk(Walkthrough& script) : _script(script) {}

    // The title's start button and the map's fifth entry: the dress-up stage, its curtain gone.
    void enterFromTitle();
    // The bride's crown and dress, then the groom's suit and no crown: Next shows.
    void dress();
    // Next: the bars leave, the stage end, and the photo show with its curtain gone.
    void toPhotoShow();
    // Background 3, a mirrored groom, the bride dragged to the left, the camera, the zoom dial
    // and the shutter: the picture panel is open.
    void takePhoto();
    // The photo into the picture folder, the panel closed and the camera's back button.
    void savePhoto();
    // Next on the photo show: the map.
    void leave();

private:
    Walkthrough& _script;
};

}  // namespace e2e
