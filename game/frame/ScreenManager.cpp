#include "game/frame/ScreenManager.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "game/frame/BaseView.h"
#include "game/frame/MainLayer.h"
#include "game/frame/Singletons.h"

namespace game {

ScreenManager* ScreenManager::getInstance() { return Singleton<ScreenManager>::get(); }

float ScreenManager::getScreenBigScale(float w, float h) const {
    return std::max(getScreenFullScaleX(w), getScreenFullScaleY(h));
}

float ScreenManager::getScreenSmallScale(float w, float h) const {
    return std::min(getScreenFullScaleX(w), getScreenFullScaleY(h));
}

float ScreenManager::getScreenFullScaleX(float w) const {
    return eng::Engine::getInstance().getWinSize().width / w;
}

float ScreenManager::getScreenFullScaleY(float h) const {
    return eng::Engine::getInstance().getWinSize().height / h;
}

float ScreenManager::getScreenNodeScaleX(const eng::Node* node) const {
    float scale = 1.f;
    for (; node != nullptr; node = node->getParent()) scale *= node->getScaleX();
    return scale;
}

float ScreenManager::getScreenNodeScaleY(const eng::Node* node) const {
    float scale = 1.f;
    for (; node != nullptr; node = node->getParent()) scale *= node->getScaleY();
    return scale;
}

bool ScreenManager::getScreenNodeVisible(const eng::Node* node) const {
    if (node == nullptr) return false;
    for (const eng::Node* up = node->getParent(); up != nullptr; up = up->getParent())
        if (!up->isVisible()) return false;
    return true;
}

void ScreenManager::changeScene(CURRENTSCENE scene, bool /*withLoading*/) {
    currentScene = scene;
    MainLayer* mainLayer = MainLayer::getInstance();
    if (mainLayer == nullptr) return;
    mainLayer->removeAllChildren();
    mainLayer->addUINode(eng::create<BaseView>());
}

}  // namespace game
