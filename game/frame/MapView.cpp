/*
 * Builds the stage map and carries a tap through to the change of scene. Starting the view loads
 * background and map, sets clouds and markers moving and puts the flag on the current stage. A
 * touch must begin and end on the same open entry; the choice then stores the stage, moves the
 * flag, zooms both layers and leaves a timed sequence on the entry that requests the scene. The
 * entry's tag links everything: it finds the stage record, the matching marker or picture, and the
 * scene number.
 */
#include "game/frame/MapView.h"

#include <algorithm>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "game/frame/EffectManager.h"
#include "game/frame/MapManager.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/SoundManager.h"

namespace game {

namespace {

constexpr int kEntries = 5;
constexpr float kCloudEnd = -400;
constexpr float kZoom = 1.2f;
constexpr double kZoomTime = 0.5;

// Marker and picture both count as the entry, so a tap on either chooses the stage.
bool isEntry(const eng::Node* node) { return node->getName() == "step" || node->getName() == "level"; }

// The first direct child of `parent` with that name and tag.
eng::Node* childNamed(eng::Node* parent, const char* name, int tag) {
    for (eng::Node* child : parent->getChildren())
        if (child->getName() == name && child->getTag() == tag) return child;
    return nullptr;
}

}  // namespace

void MapView::onRun() {
    addUIBgNode("cvb_csb/ditu_bj.csb");
    eng::Node* ui =
        ReaderManager::getNodeFromStudio("cvb_csb/ditu.csb", ALIGN_CENTER, SCALE_SMALL, kDesignWidth, kDesignHeight);
    setUINode(ui);
    addChild(ui);
    addAction();
    addCurrentMap();
}

void MapView::addAction() {
    eng::Node* ui = getUINode();
    // Each cloud drifts left in its own time, 15 to 24 s, and starts again where it began.
    if (eng::Node* clouds = uiNode("yun")) {
        for (eng::Node* cloud : clouds->getChildren()) {
            // The start is read before the action moves the cloud. Each lap begins by placing the
            // cloud there again, so laps do not add up to a drift.
            const eng::Vec2 start = cloud->getPosition();
            const double seconds = 15 + eng::Engine::getInstance().getRandom().next() % 10;
            cloud->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::Place::create(start), eng::MoveTo::create(seconds, eng::Vec2(kCloudEnd, start.y)))));
        }
    }
    // The markers pulse one after another, 2 s apart, every 10.9 s.
    for (eng::Node* step : ui->getChildren()) {
        if (step->getName() != "step") continue;
        const int t = step->getTag();
        // The two waits add up to 10.1 s for tags 1 to 5, which gives the markers one common
        // period and keeps their order. Tag 1 waits 0.1 s, pulses for 0.8 s and waits 10 s; tag 5
        // waits 8.1 s, pulses and waits 2 s. The max calls keep a tag outside that range from
        // giving a negative delay.
        step->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(std::max(0.0, 2.0 * (t - 1)) + 0.1), eng::ScaleTo::create(0.5, 1.1f),
            eng::ScaleTo::create(0.3, 1.f), eng::DelayTime::create(std::max(0.0, 2.0 * (kEntries + 1 - t))))));
    }
}

void MapView::addCurrentMap() {
    eng::Node* ui = getUINode();
    eng::Node* level = childNamed(ui, "level", MapManager::getInstance()->getCurrentMap());
    eng::Node* flag = uiNode("flag");
    if (level == nullptr || flag == nullptr) return;
    flag->setPosition(level->getPosition());
    // This runs at the start and again on a choice; without the stop, a second flutter would run
    // on top of the first.
    flag->stopAllActions();
    flag->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(0.1, 1.1f, 0.7f), eng::ScaleTo::create(0.1, 0.9f, 1.1f), eng::ScaleTo::create(0.1, 1.f),
        eng::DelayTime::create(3.0))));
}

void MapView::onSeleteScene(eng::Node* entry) {
    eng::Node* ui = getUINode();
    for (eng::Node* step : ui->getChildren()) {
        if (step->getName() != "step") continue;
        // A marker can be stopped in mid-pulse, for instance at 1.05, so its scale is put back to
        // 1 before the effect below plays on it. This loop must also come before the entry's own
        // sequence is started, since it would cancel that on a tapped marker.
        step->stopAllActions();
        step->setScale(1.f);
    }
    const int tag = entry->getTag();
    MapManager::getInstance()->setCurrentMap(tag);
    addCurrentMap();

    SoundManager::getInstance()->playEffect("click_btn.mp3");
    EffectManager* effects = EffectManager::getInstance();
    effects->playToFlatToInit(entry, 1, 1);
    if (entry->getName() == "level") {
        if (eng::Node* step = childNamed(ui, "step", tag)) effects->playToFlatToInit(step, 1, 1);
    }

    // Both layers grow about the entry, which stays where it is on screen.
    const eng::Vec2 centre = entry->getParent()->convertToWorldSpace(entry->getPosition());
    for (eng::Node* layer : {ui, getUIBgNode()}) {
        if (layer == nullptr) continue;
        // The point is converted before anchor and position change, as both alter the layer's
        // transform. The anchor is a fraction of the design size: a point at (192, 768) gives
        // (0.25, 0.75). Moving that anchor to the same point leaves the picture where it was, and
        // the scaling then spreads out from there.
        const eng::Vec2 inside = layer->convertToNodeSpace(centre);
        layer->setAnchorPoint(eng::Vec2(inside.x / kDesignWidth, inside.y / kDesignHeight));
        layer->setPosition(convertToNodeSpace(centre));
        layer->runAction(eng::ScaleTo::create(kZoomTime, kZoom * layer->getScaleX(), kZoom * layer->getScaleY()));
    }

    // The first wait is as long as the zoom, so the particles start when the map has stopped
    // growing.
    entry->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.5), eng::CallFuncN::create([](eng::Node* chosen) {
            ParManager::getInstance()->addParticle("particle/guanka/particle_guanka.plist", chosen);
        }),
        eng::DelayTime::create(1.0), eng::CallFuncN::create([](eng::Node* chosen) {
            // Entry 2 asks for scene 5. A tag outside 1 to 5 asks for nothing, so no other number
            // is cast to a scene.
            const int entryNumber = chosen->getTag();
            if (isEntry(chosen) && entryNumber >= 1 && entryNumber <= kEntries)
                ScreenManager::getInstance()->changeScene(static_cast<CURRENTSCENE>(entryNumber + 3), true);
        })));
}

bool MapView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    const std::vector<eng::Node*>& children = getUINode()->getChildren();
    // The entry drawn on top first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        eng::Node* child = *it;
        if (!isEntry(child) || !getIsClickNode(child, touch->getLocation())) continue;
        // A closed stage is passed over rather than ending the search, so an open entry underneath
        // can still take the touch.
        if (!MapManager::getInstance()->getMap(child->getTag()).open) continue;
        setClickNode(child);
        return true;
    }
    return false;
}

void MapView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    eng::Node* clicked = getClickNode();
    if (clicked == nullptr || !getIsClickNode(clicked, touch->getLocation())) return;
    clearEvent(true);
    onSeleteScene(clicked);
}

}  // namespace game
