/*
 * Builds animated hands and rings on the effect layer and finds them again by node name, so the
 * manager itself keeps no pointer to them. The add methods turn a target's position into window
 * space once, at the call; a target that moves later is not followed. Nearly all the motion is an
 * endless action on the hand itself, which ends when the hand is removed with cleanup. Without an
 * effect layer, adding and removing do nothing.
 */
#include "game/toolkit/HeadManager.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/Singletons.h"

namespace game {

namespace {

constexpr const char* kGuideHead = "tishiquan_head";
constexpr const char* kMoveHead = "move_head";
constexpr const char* kClickHead = "click_head";
constexpr const char* kCircleHead = "circle_head";

constexpr double kGuideGlide = 0.8;
constexpr double kMoveGlide = 3.0;
constexpr double kPathLeg = 0.3;
constexpr double kCircleLeg = 0.1;
constexpr float kClickFrame = 0.3f;
const eng::Vec2 kGuideStartOffset(50, -50);

float handScale() { return ScreenManager::getInstance()->getScreenSmallScale(768, 1024); }

// A point of the target's parent space, in window space.
eng::Vec2 toWorld(const eng::Node* target, const eng::Vec2& local) {
    // A node's position is given in its parent's space, so the parent does the conversion; a node
    // without a parent counts as being in window space already.
    const eng::Node* parent = target->getParent();
    return parent != nullptr ? parent->convertToWorldSpace(local) : local;
}

eng::Node* firstChild(eng::Node* layer, const char* name) {
    for (eng::Node* child : layer->getChildren())
        if (child->getName() == name) return child;
    return nullptr;
}

void removeFirst(eng::Node* layer, const char* name) {
    if (eng::Node* hand = firstChild(layer, name)) layer->removeChild(hand, true);
}

// Searches from the start after each removal, because removing a child changes the list that
// firstChild walks.
void removeAllNamed(eng::Node* layer, const char* name) {
    while (eng::Node* hand = firstChild(layer, name)) layer->removeChild(hand, true);
}

// The drag-guide and tap hands replace each other and every target hand.
void clearForSingleHand(eng::Node* layer) {
    // Tap and drag-guide hands are cleared before each new one, so one of each name is the most
    // there can be; target hands may be many, so all of them go.
    removeFirst(layer, kClickHead);
    removeFirst(layer, kMoveHead);
    removeAllNamed(layer, kGuideHead);
}

eng::Sprite* createMoveSprite(const char* name, const eng::Vec2& at) {
    eng::Sprite* hand = eng::Sprite::create("head_move.png");
    hand->setName(name);
    hand->setAnchorPoint(eng::Vec2(0, 1));
    hand->setScale(handScale());
    hand->setPosition(at);
    return hand;
}

}  // namespace

HeadManager* HeadManager::getInstance() { return Singleton<HeadManager>::get(); }

eng::Vec2 HeadManager::getWorldPosition(const eng::Node* node) { return toWorld(node, node->getPosition()); }

// --- target hands ---

void HeadManager::addGuideHead(eng::Node* target, HEADPOSITION) {
    EffectLayer* layer = EffectLayer::getInstance();
    if (target == nullptr || layer == nullptr) return;
    eng::Sprite* hand = eng::Sprite::create("head_guide.png");
    hand->setName(kGuideHead);
    // The tag is copied now and is the only link back to the target: removeGuideHead(target)
    // compares tags, so targets with equal tags cannot be told apart, and a tag changed later no
    // longer matches.
    hand->setTag(target->getTag());
    layer->addChild(hand, kHeadZOrder);

    // The centre of the unscaled box: the target's own scale is left out.
    const eng::Vec2& anchor = target->getAnchorPoint();
    const eng::Size& size = target->getContentSize();
    // With position (200, 300), anchor (0, 0) and size 100 x 40 the centre is (250, 320), whatever
    // the target's scale.
    eng::Vec2 centre = target->getPosition() +
                       eng::Vec2((0.5f - anchor.x) * size.width, (0.5f - anchor.y) * size.height);
    centre = toWorld(target, centre);

    hand->setAnchorPoint(eng::Vec2(0, 1));
    hand->setPosition(centre);
    // For a centre of (250, 320), each round places the hand at (300, 270) and glides it up and
    // left to the centre; Place makes the jump back instant.
    hand->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::Place::create(centre + kGuideStartOffset), eng::MoveTo::create(kGuideGlide, centre))));
}

void HeadManager::removeGuideHead() {
    if (EffectLayer* layer = EffectLayer::getInstance()) removeAllNamed(layer, kGuideHead);
}

void HeadManager::removeGuideHead(eng::Node* target) {
    EffectLayer* layer = EffectLayer::getInstance();
    if (target == nullptr || layer == nullptr) return;
    for (eng::Node* child : layer->getChildren()) {
        if (child->getName() == kGuideHead && child->getTag() == target->getTag()) {
            layer->removeChild(child, true);
            // Leaves at once, since the child list has just changed under the loop.
            return;
        }
    }
}

void HeadManager::addXuanZhuanGuideHead(eng::Node* target) {
    EffectLayer* layer = EffectLayer::getInstance();
    if (target == nullptr || layer == nullptr) return;
    eng::Sprite* ring = eng::Sprite::create("head_xuanzhuan.png");
    ring->setName(kGuideHead);
    ring->setTag(target->getTag());
    ring->setPosition(getWorldPosition(target));
    layer->addChild(ring, kHeadZOrder);
    // Two half turns of 1 s make one lap; the angle is then set back from 360 to 0, so each lap
    // starts from the same value.
    ring->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateTo::create(1.0, 180), eng::RotateTo::create(1.0, 360),
                              eng::CallFunc::create([ring] { ring->setRotation(0); }))));
}

void HeadManager::addParticleGuideHead(eng::Node* target) {
    EffectLayer* layer = EffectLayer::getInstance();
    if (target == nullptr || layer == nullptr) return;
    eng::ParticleSystem* ring = eng::ParticleSystem::create("head_quan.plist");
    ring->setName(kGuideHead);
    ring->setTag(target->getTag());
    ring->setPosition(getWorldPosition(target));
    layer->addChild(ring, kHeadZOrder);
}

// --- drag-guide and path hands ---

void HeadManager::addMoveHead(const eng::Vec2& from, const eng::Vec2& to) {
    EffectLayer* layer = EffectLayer::getInstance();
    if (layer == nullptr) return;
    clearForSingleHand(layer);
    eng::Sprite* hand = createMoveSprite(kMoveHead, from);
    // Place closes the sequence, so the next round glides from the start point again and not from
    // `to`, where it would have no way left to go.
    hand->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::EaseExponentialOut::create(eng::MoveTo::create(kMoveGlide, to)), eng::Place::create(from))));
    layer->addChild(hand, kHeadZOrder);
}

void HeadManager::addMoveHead(eng::Node* from, eng::Node* to) {
    // Checked before the hand-over, so a null node leaves the hands already on screen in place.
    if (from == nullptr || to == nullptr) return;
    addMoveHead(getWorldPosition(from), getWorldPosition(to));
}

void HeadManager::addMoveHead(eng::Node* from, const eng::Vec2& to) {
    if (from == nullptr) return;
    addMoveHead(getWorldPosition(from), to);
}

void HeadManager::addMoveHead(const std::vector<eng::Vec2>& points) {
    EffectLayer* layer = EffectLayer::getInstance();
    if (layer == nullptr || points.empty()) return;
    // Only the hand named "move_head" gives way here; unlike the two-point form, tap and target
    // hands stay.
    removeFirst(layer, kMoveHead);
    eng::Sprite* hand = createMoveSprite(kMoveHead, points.front());
    layer->addChild(hand, kHeadZOrder);

    // Each lap runs the glides as an action of their own and waits for them, so a lap starts
    // from wherever the last one ended.
    eng::CallFunc* startLap = eng::CallFunc::create([hand, points] {
        // The legs are built anew for each lap. An empty list was turned away above, so the
        // sequence has at least one leg.
        std::vector<eng::FiniteTimeAction*> legs;
        for (const eng::Vec2& point : points) legs.push_back(eng::MoveTo::create(kPathLeg, point));
        hand->runAction(eng::Sequence::create(legs));
    });
    // The wait equals the length of the legs: four points take 4 x 0.3 = 1.2 s. In the first lap
    // the hand already stands on the first point, so its first leg is a 0.3 s rest; in later laps
    // that leg carries it back from the last point.
    hand->runAction(eng::RepeatForever::create(
        eng::Sequence::create(startLap, eng::DelayTime::create(kPathLeg * static_cast<double>(points.size())))));
}

void HeadManager::removeMoveHead() {
    if (EffectLayer* layer = EffectLayer::getInstance()) removeFirst(layer, kMoveHead);
}

void HeadManager::setMoveHeadVisible(bool flag) {
    EffectLayer* layer = EffectLayer::getInstance();
    if (layer == nullptr) return;
    if (eng::Node* hand = firstChild(layer, kMoveHead)) hand->setVisible(flag);
}

// --- tap hand ---

void HeadManager::addClickHead(eng::Node* target, HEADPOSITION position) {
    EffectLayer* layer = EffectLayer::getInstance();
    if (target == nullptr || layer == nullptr) return;
    clearForSingleHand(layer);
    eng::Sprite* hand = eng::Sprite::create("head_click1.png");
    hand->setName(kClickHead);
    layer->addChild(hand, kHeadZOrder);
    hand->setScale(handScale());
    // The point a quarter across and 0.7 up the picture is what lands on the target, at any hand
    // scale.
    hand->setAnchorPoint(eng::Vec2(0.25f, 0.7f));

    eng::Vec2 point = target->getPosition();
    eng::Vec2 box;
    // `box` is a fraction of the target's box, (0, 0) being bottom left and (1, 1) top right; for
    // other position values the target's own position is kept.
    bool onBox = true;
    switch (position) {
        case HEAD_BOTTOM_LEFT: box = eng::Vec2(0, 0); break;
        case HEAD_RIGHT_CENTER: box = eng::Vec2(1, 0.5f); break;
        case HEAD_CENTER: box = eng::Vec2(0.5f, 0.5f); break;
        default: onBox = false; break;
    }
    if (onBox) {
        const eng::Vec2& anchor = target->getAnchorPoint();
        const eng::Size& size = target->getContentSize();
        // The target's scale counts here, unlike in addGuideHead. For the right edge, with anchor
        // (0.5, 0.5), size 100 x 40 and scale 2, the offset is (0.5 * 100 * 2, 0) = (100, 0).
        point += eng::Vec2((box.x - anchor.x) * size.width * target->getScaleX(),
                           (box.y - anchor.y) * size.height * target->getScaleY());
    }
    hand->setPosition(toWorld(target, point));

    eng::Animation* tapping = eng::Animation::createWithFiles({"head_click1.png", "head_click2.png"}, kClickFrame);
    // Puts the first picture back when a round of the two frames ends, before the next one starts.
    tapping->setRestoreOriginalFrame(true);
    hand->runAction(eng::RepeatForever::create(eng::Animate::create(tapping)));
}

void HeadManager::removeClickHead() {
    if (EffectLayer* layer = EffectLayer::getInstance()) removeFirst(layer, kClickHead);
}

// --- circling hand ---

void HeadManager::addCircleHead(eng::Node* target) {
    EffectLayer* layer = EffectLayer::getInstance();
    if (target == nullptr || layer == nullptr) return;
    const eng::Vec2& p = target->getPosition();
    const float w = target->getContentSize().width, h = target->getContentSize().height;
    // Top first, then anticlockwise round to the top again.
    const eng::Vec2 offsets[] = {{0, h / 2},      {-w / 4, h / 4}, {-w / 2, 0},   {-w / 4, -h / 4},
                                 {0, -h / 2},     {w / 4, -h / 4}, {w / 2, 0},    {w / 4, h / 4}};
    std::vector<eng::Vec2> points;
    // The offsets are taken from the target's position, with its unscaled size. Every second point
    // is the middle of a straight side, so the path is a diamond: for 100 x 40 it runs (0, 20),
    // (-25, 10), (-50, 0) and on.
    for (const eng::Vec2& offset : offsets) points.push_back(toWorld(target, p + offset));

    eng::Sprite* hand = createMoveSprite(kCircleHead, points.front());
    layer->addChild(hand, kHeadZOrder);
    std::vector<eng::FiniteTimeAction*> lap;
    // Starts at 1 because the hand already stands on point 0; the last index, 8 % 8 = 0, closes
    // the lap. Eight legs of 0.1 s make 0.8 s.
    for (size_t i = 1; i <= points.size(); ++i)
        lap.push_back(eng::MoveTo::create(kCircleLeg, points[i % points.size()]));
    hand->runAction(eng::RepeatForever::create(eng::Sequence::create(lap)));
}

void HeadManager::removeCircleHead() {
    if (EffectLayer* layer = EffectLayer::getInstance()) removeFirst(layer, kCircleHead);
}

}  // namespace game
