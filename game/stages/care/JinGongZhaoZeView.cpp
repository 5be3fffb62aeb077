/*
 * Runs the collecting game on a few pieces of shared state. The vector collected records which
 * kinds have had their turn, currentType says which kind counts as right, and an item's visibility
 * tells whether it is still to be found. A touch picks its item at the beginning and is judged at
 * the end; a right one goes through collect, and the last of its kind through endTurn. From there
 * delayed actions lead back to addShouJi, so the game is a loop driven by taps and timers.
 */
#include "game/stages/care/JinGongZhaoZeView.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/stages/care/JinGongDuiHuaView.h"
#include "game/stages/care/JinGongZhaoZeToolView.h"
#include "game/stages/care/JinGongZhaoZeYaoShuiView.h"

// The swamp game:
//   build      creatures start moving; 1 s later the palace dialogue, bubble 2
//   bubble 2   dismissed: addShouJi, turn 1
//   turn       panel up, hints on the kind's items; taps find them one by one
//   last find  touches off; 1 s later the panel leaves; 0.5 s later addShouJi again
//   after 5    addShouJi opens the potion pop-up, which shows Next

namespace game {

namespace {

constexpr double kDialogueDelay = 1.0;
constexpr double kWanderLeg = 5.0;
constexpr int kWanderLeft = 100, kWanderWidth = 568;    // x from 100 to 667
constexpr int kWanderBottom = 150, kWanderHeight = 724;  // y from 150 to 873
constexpr float kSway = 10;
constexpr double kSwayLeg = 1.0;
constexpr double kFlight = 0.5;
constexpr double kSlotSparkle = 0.5;

// The order must follow SHOUJI_TYPE, since shouJiName indexes it with the kind minus 1:
// SHOUJI_HUDIE, 3, gives entry 2, "hudie".
const char* const kNames[] = {"hua", "mogu", "hudie", "chong", "cao"};

enum class Motion { Still, WanderA, WanderB, Sway };

struct ItemMotion {
    const char* name;
    int tags[3];  // 0 ends the list
    Motion motion;
};

// Tags not written out are zero, so {3} is stored as 3, 0, 0. An item that matches no row stays
// still.
const ItemMotion kMotions[] = {
    {"hudie", {3}, Motion::WanderA},
    {"hudie", {4}, Motion::WanderB},
    {"chong", {2, 5}, Motion::WanderA},
    {"chong", {3, 4, 6}, Motion::Sway},
};

// Both name and tag must match: "chong" with tag 5 wanders, with tag 6 it sways, and "hua" stays
// still whatever its tag.
Motion motionOf(const eng::Node* item) {
    for (const ItemMotion& entry : kMotions) {
        if (item->getName() != entry.name) continue;
        for (int tag : entry.tags)
            if (tag != 0 && tag == item->getTag()) return entry.motion;
    }
    return Motion::Still;
}

// Callers reduce the result with %, so their ranges hold only for values of 0 or more.
int randomNumber() { return eng::Engine::getInstance().getRandom().next(); }

bool isItemName(const std::string& name) {
    return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* kind) { return name == kind; });
}

// A node's position is in its parent's space, hence the conversion through the parent; without a
// parent the position is taken as it is.
eng::Vec2 worldOf(const eng::Node* node) {
    const eng::Node* parent = node->getParent();
    return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace

const char* shouJiName(int32_t kind) { return kind >= 1 && kind <= 5 ? kNames[kind - 1] : ""; }

// --- build ---

void JinGongZhaoZeView::onRun() {
    addUIBgNode("cvb_csb/2_zhaoze_bj.csb");
    eng::Node* layout = ReaderManager::getActionNodeFromStudio("cvb_csb/2_zhaoze.csb", ALIGN_CENTER, SCALE_SMALL, true,
                                                               kDesignWidth, kDesignHeight);
    setUINode(layout);
    addChild(layout);

    // Must be filled before the first addShouJi: on an empty vector all_of is true, and the potion
    // pop-up would open without a single turn.
    collected.assign(kKinds, false);
    for (eng::Node* item : layout->getChildren()) startMotion(item);

    runAction(eng::Sequence::create(eng::DelayTime::create(kDialogueDelay), eng::CallFunc::create([this] {
                                        auto* dialogue = eng::create<JinGongDuiHuaView>();
                                        addChild(dialogue);
                                        dialogue->addDuiHua(2);
                                    })));
}

void JinGongZhaoZeView::startMotion(eng::Node* item) {
    const Motion motion = motionOf(item);
    if (motion == Motion::Still) return;
    if (motion == Motion::Sway) {
        // The home position is read once, so the swaying does not drift. From x 300 with a first
        // step of 10 the item goes to 310, then 290, then 310 again; the first leg covers 10,
        // later ones 20 in the same second.
        const eng::Vec2 home = item->getPosition();
        const float first = randomNumber() % 2 == 1 ? -kSway : kSway;
        item->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::MoveTo::create(kSwayLeg, home + eng::Vec2(first, 0)),
                                  eng::MoveTo::create(kSwayLeg, home - eng::Vec2(first, 0)))));
        return;
    }
    const bool faceLeftGoingLeft = motion == Motion::WanderA;
    // A MoveTo has a fixed goal, so each round runs this function to draw a new one and start a
    // separate move. The delay after it in the loop has the same length, kWanderLeg; a shorter one
    // would start a move while the last was still running.
    auto leg = eng::CallFunc::create([item, faceLeftGoingLeft] {
        const float x = static_cast<float>(kWanderLeft + randomNumber() % kWanderWidth);
        const float y = static_cast<float>(kWanderBottom + randomNumber() % kWanderHeight);
        const bool goingLeft = x < item->getPositionX();
        // The two wander motions mirror opposite ways. Going from x 300 to 120, a WanderA item
        // gets -1 and a WanderB item 1; going right it is the reverse.
        item->setScaleX(goingLeft == faceLeftGoingLeft ? -1.f : 1.f);
        item->runAction(eng::MoveTo::create(kWanderLeg, eng::Vec2(x, y)));
    });
    item->runAction(eng::RepeatForever::create(eng::Sequence::create(leg, eng::DelayTime::create(kWanderLeg))));
}

// --- turns ---

void JinGongZhaoZeView::addShouJi() {
    // Turns the view's touches back on after endTurn switched them off.
    clearEvent(false);
    if (std::all_of(collected.begin(), collected.end(), [](bool done) { return done; })) {
        if (auto* potion = eng::create<JinGongZhaoZeYaoShuiView>()) addChild(potion);
        return;
    }
    // Draws again until it meets a kind not yet used. The check above guarantees that one is left,
    // so the loop can end; for the last turn only one number in five will do.
    int d = randomNumber() % kKinds;
    while (collected[d]) d = randomNumber() % kKinds;
    collected[d] = true;
    currentType = static_cast<SHOUJI_TYPE>(d + 1);

    if (auto* panel = eng::create<JinGongZhaoZeToolView>()) {
        panel->setName("tool");
        addChild(panel);
        panel->addShouJi(currentType);
    }
    const std::string kind = shouJiName(currentType);
    for (eng::Node* item : getUINode()->getChildren())
        if (item->getName() == kind) ParManager::getInstance()->addNodeParticle("cvb_2/particle_ts.plist", item, 0.5f, 0.5f);
}

// --- taps ---

bool JinGongZhaoZeView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    setClickNode(nullptr);
    for (eng::Node* item : getUINode()->getChildren()) {
        if (!isItemName(item->getName())) continue;
        // The pictures under the item are tested, not the item node itself. Where items overlap,
        // the first in child order wins.
        for (eng::Node* picture : item->getChildren()) {
            if (!getIsClickNode(picture, touch->getLocation())) continue;
            setClickNode(item);
            return true;
        }
    }
    return false;
}

void JinGongZhaoZeView::onTouchEnded(eng::Touch*, eng::Event*) {
    // The item was chosen when the finger went down; where it is lifted makes no difference.
    eng::Node* item = getClickNode();
    setClickNode(nullptr);
    if (item == nullptr) return;
    if (item->getName() != shouJiName(currentType)) {
        SoundManager::getInstance()->playEffect("cvb_2/dianjicuowu.mp3");
        return;
    }
    collect(item);
    // Hiding marks the item as found, and must come before the scan below. With three of a kind
    // and two found, the third is still visible and the turn goes on; once it is hidden too, the
    // scan finds none and the turn ends.
    item->setVisible(false);
    for (eng::Node* other : getUINode()->getChildren())
        if (other->getName() == item->getName() && other->isVisible()) return;
    endTurn();
}

void JinGongZhaoZeView::collect(eng::Node* item) {
    eng::Vec2 slot;  // the window's corner when the panel has no slot for the item
    auto* panel = dynamic_cast<JinGongZhaoZeToolView*>(getChildByName("tool"));
    eng::Node* group = panel != nullptr ? panel->getUINode()->getChildByName(item->getName()) : nullptr;
    if (group != nullptr) {
        for (eng::Node* grey : group->getChildren()) {
            // The tag pairs the item with its own slot within the kind's group.
            if (grey->getName() != "hui" || grey->getTag() != item->getTag()) continue;
            grey->setVisible(false);
            // The wait equals kFlight, 0.5 s, so the slot sparkles as the flying copy arrives.
            grey->runAction(eng::Sequence::create(eng::DelayTime::create(kSlotSparkle), eng::CallFunc::create([grey] {
                                                      ParManager::getInstance()->addWanChengXiaoParticle(grey, true);
                                                  })));
            slot = worldOf(grey);
        }
    }

    // What flies is a copy on the effect layer, which lets the caller hide the real item at once.
    EffectLayer* layer = EffectLayer::getInstance();
    eng::Node* copy = eng::Node::create();
    // The item is drawn inside the scaled layout; the copy takes over that scale to keep the size
    // on screen.
    copy->setScale(getUINode()->getScaleX(), getUINode()->getScaleY());
    copy->setPosition(layer->convertToNodeSpace(worldOf(item)));
    layer->addChild(copy);
    for (eng::Node* child : item->getChildren()) {
        auto* picture = dynamic_cast<eng::Sprite*>(child);
        // Only sprites have a texture to copy; other children are left out.
        if (picture == nullptr) continue;
        eng::Sprite* twin = eng::Sprite::createWithTexture(picture->getTexture(), picture->getTextureRect());
        twin->setAnchorPoint(picture->getAnchorPoint());
        // Needs the copy already scaled, placed and attached, because the conversion uses its
        // transform. Under a scale of 1.5, a picture 30 to the right in the world gets a local x
        // of 20.
        twin->setPosition(copy->convertToNodeSpace(worldOf(picture)));
        copy->addChild(twin);
    }
    copy->runAction(eng::Sequence::create(
        eng::EaseBackIn::create(eng::MoveTo::create(kFlight, layer->convertToNodeSpace(slot))), eng::RemoveSelf::create()));
}

void JinGongZhaoZeView::endTurn() {
    // Comes first so that no tap is taken in the 1.5 s before the next turn.
    clearEvent(true);
    runAction(eng::Sequence::create(
        eng::DelayTime::create(kPanelStays), eng::CallFunc::create([this] {
            if (auto* panel = dynamic_cast<JinGongZhaoZeToolView*>(getChildByName("tool"))) panel->removeShouJi();
        }),
        eng::DelayTime::create(kPanelLeaves), eng::CallFunc::create([this] {
            // The panel's own removal falls on this same moment: make sure it has gone before
            // the next panel is added, or a find would look up the old one.
            while (eng::Node* old = getChildByName("tool")) old->removeFromParentAndCleanup(true);
            addShouJi();
        })));
}

}  // namespace game
