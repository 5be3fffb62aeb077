#pragma once

#include "engine/base/Geometry.h"
#include "game/frame/BaseView.h"

namespace game {

// The clockwise angle, in degrees in [0, 360), of `point` around `centre`.
float clockwiseAngle(const eng::Vec2& point, const eng::Vec2& centre);

// The movable sticker frame; always a child of its sticker. A drag that begins on the sticker
// moves it (leaving the box hides it, and a release while hidden deletes it), any other drag
// scales and rotates it around its anchor, and a tap closes the frame. Claims every touch.
class SelectOperateView : public BaseView {
public:
    static constexpr float kTapSlop = 30;  // window pixels, either axis
    static constexpr float kMinScale = 0.5f;
    static constexpr float kMaxScale = 2;

    ~SelectOperateView() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

    // The bounding box, in the space of the sticker's parent.
    virtual eng::Vec2 getLeftBottom() { return leftBottom; }
    virtual void setLeftBottom(const eng::Vec2& point) { leftBottom = point; }
    virtual eng::Vec2 getRightTop() { return rightTop; }
    virtual void setRightTop(const eng::Vec2& point) { rightTop = point; }

    // The clockwise angle of a point of the sticker's parent space around the sticker.
    using eng::Node::getRotation;
    float getRotation(const eng::Vec2& point);
    void onMove(eng::Touch* touch);
    void onScale(eng::Touch* touch);
    void onRotation(eng::Touch* touch);

protected:
    // Every touch it follows moves, scales or turns the sticker: no second one joins in.
    bool isGestureLive() override { return true; }

private:
    float startScale = 0;
    eng::Vec2 touchBegin;
    float startAngle = 0;
    eng::Vec2 leftBottom;
    eng::Vec2 rightTop;
};

// The fixed twin of the frame: scales and rotates its sticker, never moves it; a tap closes it.
class SelectOperateNoMoveView : public BaseView {
public:
    ~SelectOperateNoMoveView() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onRun() override;

protected:
    // Every touch it follows scales and turns the sticker: no second one joins in.
    bool isGestureLive() override { return true; }

private:
    float startScale = 0;
    eng::Vec2 touchBegin;
    float startAngle = 0;
};

}  // namespace game
