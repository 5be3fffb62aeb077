#include "game/frame/DataManager.h"

#include "engine/nodes/RenderTexture.h"
#include "game/frame/Singletons.h"

namespace game {

namespace {

// Keeps one reference on `target` in `slot`, letting go of the one held before.
void hold(eng::RenderTexture*& slot, eng::RenderTexture* target) {
    if (slot == target) return;
    if (target != nullptr) target->retain();
    if (slot != nullptr) slot->release();
    slot = target;
}

}  // namespace

DataManager* DataManager::getInstance() { return Singleton<DataManager>::get(); }

DataManager::~DataManager() {
    hold(m_SaveFace, nullptr);
    hold(m_SaveHunSha, nullptr);
}

void DataManager::setSaveFace(eng::RenderTexture* target) { hold(m_SaveFace, target); }

void DataManager::setSaveHunSha(eng::RenderTexture* target) { hold(m_SaveHunSha, target); }

}  // namespace game
