#pragma once

#include "game/frame/BaseView.h"

namespace game {

// The base of the make-up, dress-up and photo-show views: snapshots the made-up face into the
// shared game data and paints outfit parts from it. Its drag base and painting come with the
// toolkit; until then the snapshot does nothing.
class SaveFaceView : public BaseView {
public:
    // Takes the face snapshot; the scene manager calls it when the make-up scene is left.
    void onSaveFace();
};

}  // namespace game
