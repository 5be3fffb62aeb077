/*
 * Keeps the code that retains and releases the two snapshots where RenderTexture is a complete
 * type; the header only forward-declares it.
 */
#include "game/frame/DataManager.h"

#include "engine/nodes/RenderTexture.h"
#include "game/frame/Singletons.h"

namespace game {

DataManager* DataManager::getInstance() { return Singleton<DataManager>::get(); }

DataManager::~DataManager() = default;

void DataManager::setSaveFace(eng::RenderTexture* target) { m_SaveFace = target; }

void DataManager::setSaveHunSha(eng::RenderTexture* target) { m_SaveHunSha = target; }

}  // namespace game
