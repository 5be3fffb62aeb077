#pragma once

// For play-throughs run by the headless host's runner in process: the script lines a player
// uses to close a house interstitial that a scene change or a level opened.

#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"

namespace e2e {

constexpr const char* kHouseInterstitialClose = "*/ad_chaye/zhuti/close";

// A tap on the close button of the house interstitial on the running scene and time for it to
// slide away; nothing when none is open.
inline std::string closeHouseInterstitial() {
    eng::Scene* root = eng::Engine::getInstance().getRunningScene();
    if (root == nullptr || eng::findNodeByPath(root, kHouseInterstitialClose) == nullptr) return "";
    return std::string("# A house interstitial is up: the player closes it.\ntap node ") +
           kHouseInterstitialClose + "\nwait 0.4\n";
}

}  // namespace e2e
