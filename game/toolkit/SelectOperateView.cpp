/*
 * Turns the touches on a sticker frame into changes of the frame's parent, the sticker. The start
 * of a touch records its location and the sticker's scale and angle, and each move computes the
 * new pose from those records instead of from the previous move. Positions are compared in the
 * space of the sticker's parent, where the sticker's own position is given. Before a frame removes
 * itself or its sticker it tells the manager to forget it.
 */
#include "game/toolkit/SelectOperateView.h"

#include <cfloat>
#include <cmath>

#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/toolkit/SelectOperateManager.h"

namespace game {

namespace {

// A point of window space in the space the sticker's position is given in.
eng::Vec2 toStickerSpace(const eng::Node* sticker, const eng::Vec2& world) {
    const eng::Node* parent = sticker->getParent();
    return parent != nullptr ? parent->convertToNodeSpace(world) : world;
}

// The picture as the frame's only content, the frame sized to it.
void buildFrame(BaseView* frame, const char* picture) {
    // The central anchor makes the position set by the manager the middle of the frame, and lets
    // scaling grow it evenly on all sides.
    frame->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    eng::Sprite* sprite = eng::Sprite::create(picture);
    if (sprite == nullptr) return;
    frame->addChild(sprite);
    const eng::Size size = sprite->getContentSize();
    frame->setContentSize(size);
    sprite->setPosition(size.width / 2, size.height / 2);
}

// The ratio of the distances of `now` and `begin` from `centre` on one axis. A begin on the
// centre line gives 1 while the finger stays on it and an unbounded ratio once it leaves.
float axisRatio(float now, float begin, float centre) {
    // With the centre at 100, a begin at 150 and the finger now at 200, the ratio is 100 / 50 = 2.
    // Distances are absolute, so crossing to the other side of the centre does not flip the sign.
    const float num = std::fabs(now - centre);
    const float den = std::fabs(begin - centre);
    if (den == 0) return num == 0 ? 1.0f : FLT_MAX;
    return num / den;
}

// The sticker's scale for a scale gesture, kept within [kMinScale, kMaxScale].
void scaleSticker(eng::Node* sticker, float startScale, const eng::Vec2& touchBegin, const eng::Vec2& location) {
    const eng::Vec2 b = toStickerSpace(sticker, touchBegin);
    const eng::Vec2 n = toStickerSpace(sticker, location);
    const eng::Vec2 p = sticker->getPosition();
    const float rx = axisRatio(n.x, b.x, p.x);
    const float ry = axisRatio(n.y, b.y, p.y);
    // The axis with the larger ratio wins. From scale 1 around (100, 100), a drag from (150, 110)
    // to (175, 130) gives 1.5 and 3, so the product 3 is then cut to kMaxScale, 2.
    float scale = startScale * (ry > rx ? ry : rx);
    // The negated test also sends a NaN to the maximum, which a plain "greater than" would let
    // through; the unbounded ratio of axisRatio ends here too.
    if (!(scale < SelectOperateView::kMaxScale)) scale = SelectOperateView::kMaxScale;
    if (scale <= SelectOperateView::kMinScale) scale = SelectOperateView::kMinScale;
    sticker->setScale(scale);
}

float angleAt(const eng::Node* sticker, const eng::Vec2& world) {
    return clockwiseAngle(toStickerSpace(sticker, world), sticker->getPosition());
}

// Only the two end points count, not the path between them: 30 pixels on both axes is still a tap,
// 31 on one is not.
bool isTap(const eng::Vec2& from, const eng::Vec2& to) {
    return std::fabs(to.x - from.x) <= SelectOperateView::kTapSlop &&
           std::fabs(to.y - from.y) <= SelectOperateView::kTapSlop;
}

}  // namespace

float clockwiseAngle(const eng::Vec2& point, const eng::Vec2& centre) {
    // atan2 counts anticlockwise from the right with y upwards, so the sign is turned. A point
    // straight above the centre gives 90 and becomes 270; one straight below gives -90 and becomes
    // 90.
    const float radians = std::atan2(point.y - centre.y, point.x - centre.x);
    const float degrees = static_cast<float>(radians / M_PI * 180.0);
    return degrees > 0 ? 360 - degrees : -degrees;
}

// --- movable frame ---

void SelectOperateView::onRun() { buildFrame(this, "selectflag.png"); }

// Covers the ways a frame can go without a tap, such as its sticker being destroyed with it.
SelectOperateView::~SelectOperateView() { SelectOperateManager::getInstance()->forgetSelectOperate(this); }

float SelectOperateView::getRotation(const eng::Vec2& point) {
    eng::Node* sticker = getParent();
    return sticker != nullptr ? clockwiseAngle(point, sticker->getPosition()) : 0;
}

bool SelectOperateView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // The click node decides the whole gesture: set to the sticker it means moving, null means
    // scaling and rotating. Clearing it first keeps the choice of the previous touch from leaking
    // in.
    setClickNode(nullptr);
    touchBegin = touch->getLocation();
    eng::Node* sticker = getParent();
    if (sticker == nullptr) return true;
    startScale = sticker->getScale();
    startAngle = angleAt(sticker, touchBegin);
    if (getIsClickNode(sticker, touchBegin)) setClickNode(sticker);
    return true;
}

void SelectOperateView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (getParent() == nullptr) return;
    if (getClickNode() != nullptr) {
        onMove(touch);
    } else {
        onScale(touch);
        onRotation(touch);
    }
}

void SelectOperateView::onMove(eng::Touch* touch) {
    eng::Node* sticker = getParent();
    const eng::Vec2 p = toStickerSpace(sticker, touch->getLocation());
    // The sticker's position jumps to the finger itself; the offset at which it was grabbed is not
    // kept.
    sticker->setPosition(p);
    // On the edge counts as outside; once hidden the sticker stays hidden for the gesture.
    if (p.x <= leftBottom.x || p.x >= rightTop.x || p.y <= leftBottom.y || p.y >= rightTop.y)
        sticker->setVisible(false);
}

void SelectOperateView::onScale(eng::Touch* touch) {
    // startScale stays fixed during the gesture, so repeated moves do not multiply up.
    scaleSticker(getParent(), startScale, touchBegin, touch->getLocation());
}

void SelectOperateView::onRotation(eng::Touch* touch) {
    eng::Node* sticker = getParent();
    // The difference can be negative: a start at 350 and a finger at 10 give -340, which looks the
    // same as a turn of 20.
    sticker->setRotation(angleAt(sticker, touch->getLocation()) - startAngle);
}

void SelectOperateView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    eng::Node* sticker = getParent();
    if (sticker == nullptr) return;
    // Visibility is tested before the tap, so a sticker dragged out of the box is deleted even
    // when the finger comes back to where it began.
    if (!sticker->isVisible()) {
        SelectOperateManager::getInstance()->forgetSelectOperate(this);
        sticker->removeFromParent();  // the frame goes with it
    } else if (isTap(touchBegin, touch->getLocation())) {
        // The manager is told first, while this frame is certain to exist; the removal comes last
        // because it may destroy the frame.
        SelectOperateManager::getInstance()->forgetSelectOperate(this);
        removeFromParent();
    }
}

// --- fixed frame ---

void SelectOperateNoMoveView::onRun() { buildFrame(this, "selectflag_nomove.png"); }

SelectOperateNoMoveView::~SelectOperateNoMoveView() {
    SelectOperateManager::getInstance()->forgetSelectOperate(this);
}

bool SelectOperateNoMoveView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // No click node is set here, so a touch on the sticker itself scales and rotates it like a
    // touch elsewhere.
    touchBegin = touch->getLocation();
    eng::Node* sticker = getParent();
    if (sticker == nullptr) return true;
    startScale = sticker->getScale();
    startAngle = angleAt(sticker, touchBegin);
    return true;
}

void SelectOperateNoMoveView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    eng::Node* sticker = getParent();
    if (sticker == nullptr) return;
    scaleSticker(sticker, startScale, touchBegin, touch->getLocation());
    sticker->setRotation(angleAt(sticker, touch->getLocation()) - startAngle);
}

void SelectOperateNoMoveView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (getParent() == nullptr || !isTap(touchBegin, touch->getLocation())) return;
    SelectOperateManager::getInstance()->forgetSelectOperate(this);
    removeFromParent();
}

}  // namespace game
