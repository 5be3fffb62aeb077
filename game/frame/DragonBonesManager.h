#pragma once

#include <string>

#include "game/frame/ReaderManager.h"

namespace game {

template <typename T>
class Singleton;
class DragonBonesView;

// Shows skeletal animations placed and scaled like layouts. Creating it loads the insect's
// skeleton and texture atlas into the shared factory, where they stay for the run.
class DragonBonesManager {
public:
    static DragonBonesManager* getInstance();

    // Loads "bnm_4/chongzi/chongzi_ske.json", then its atlas "bnm_4/chongzi/chongzi_tex.json".
    void addInitFire();

    // A view playing armature `name`, scaled against 768 x 1024 by `scale` and placed on the
    // window by `align` (centre, top centre and bottom centre; any other code leaves it at
    // (0, 0)). Not added to any parent; null when the view cannot be made.
    DragonBonesView* getActionNodeFromDragonBones(const std::string& name, ALIGNTYPE align, SCALETYPE scale,
                                                  int playTimes);

private:
    friend class Singleton<DragonBonesManager>;
    DragonBonesManager();
};

}  // namespace game
