#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ScrollView.h"
#include "tests/support/Harness.h"

using eng::ScrollView;
using eng::Size;
using eng::Vec2;

namespace {

void expectNear(Vec2 actual, Vec2 expected, float tol = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

struct DidScrollCounter : eng::ScrollViewDelegate {
    int calls = 0;
    void scrollViewDidScroll(ScrollView*) override { ++calls; }
};

// A 200 x 200 view at (100, 100) of a scaled holder, showing a 200 x 600 column: offsets run
// from (0, -400) (the top in view) to (0, 0) (the bottom in view). It starts at the top.
struct ScrollScene {
    test::Harness h;
    eng::Node* holder = nullptr;
    ScrollView* view = nullptr;
    DidScrollCounter delegate;

    explicit ScrollScene(bool bounce = false, float holderScale = 1.f) {
        holder = eng::Node::create();
        holder->setScale(holderScale);
        h.scene()->addChild(holder);
        view = ScrollView::create(Size(200, 200));
        view->setDirection(ScrollView::Direction::Vertical);
        view->setBounceable(bounce);
        view->setPosition(100, 100);
        view->setContentSize(Size(200, 600));
        view->setContentOffset(view->minContainerOffset());
        view->setDelegate(&delegate);
        holder->addChild(view);
    }
    // The window point of a point of the view's space.
    Vec2 at(float x, float y) const { return view->convertToWorldSpace(Vec2(x, y)); }
    // A slow drag: the finger rests before it lifts, so nothing is thrown.
    void slowDrag(Vec2 from, Vec2 to) {
        h.down(at(from.x, from.y));
        for (int i = 1; i <= 10; ++i) {
            h.step();
            Vec2 p = from.lerp(to, i / 10.f);
            h.move(at(p.x, p.y));
        }
        h.step(20);
        h.up(at(to.x, to.y));
    }
};

}  // namespace

TEST(ScrollView, OffsetRangeAndClamping) {
    ScrollScene s;
    expectNear(s.view->minContainerOffset(), Vec2(0, -400));
    expectNear(s.view->maxContainerOffset(), Vec2(0, 0));
    EXPECT_EQ(s.view->getContentSize(), Size(200, 600));  // the container's
    EXPECT_EQ(static_cast<eng::Node*>(s.view)->getContentSize(), Size(200, 200));  // the view's own

    struct Case {
        const char* what;
        bool bounce;
        Vec2 set, expected;
    };
    const Case cases[] = {
        {"inside", false, {0, -150}, {0, -150}},
        {"past the top, clamped", false, {0, -900}, {0, -400}},
        {"past the bottom, clamped", false, {0, 50}, {0, 0}},
        {"across the scrolling axis, clamped", false, {30, -100}, {0, -100}},
        {"with bounce an offset is taken as given", true, {0, 50}, {0, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.view->setBounceable(c.bounce);
        s.view->setContentOffset(c.set);
        expectNear(s.view->getContentOffset(), c.expected);
    }

    // Content shorter than the view rests at the top.
    s.view->setBounceable(false);
    s.view->setContentSize(Size(200, 50));
    s.view->setContentOffset(Vec2(0, 0));
    expectNear(s.view->getContentOffset(), Vec2(0, 150));
}

TEST(ScrollView, DraggingPastTheEnds) {
    struct Case {
        const char* what;
        bool bounce;
        float startOffset;   // -400: the top in view, 0: the bottom
        float dragBy;        // finger movement, up positive
        float duringDrag;    // the offset before release
        float afterRelease;  // once everything has settled
    };
    const Case cases[] = {
        {"within range", false, -400, 100, -300, -300},
        {"clamped without bounce", false, -400, -100, -400, -400},
        {"bounce: past the top by the inset at most, springs back", true, -400, -100, -440, -400},
        {"bounce: past the bottom, springs back", true, 0, 100, 40, 0},
        {"bounce: a small pull past the end", true, 0, 25, 25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollScene s(c.bounce);
        s.view->setContentOffset(Vec2(0, c.startOffset));
        s.h.down(s.at(100, 100));
        s.h.step();
        s.h.move(s.at(100, 100 + c.dragBy / 2));
        s.h.step();
        s.h.move(s.at(100, 100 + c.dragBy));
        EXPECT_NEAR(s.view->getContentOffset().y, c.duringDrag, 0.01f);
        s.h.step(30);  // the finger rests: nothing is thrown
        s.h.up(s.at(100, 100 + c.dragBy));
        s.h.advance(1.0);
        EXPECT_NEAR(s.view->getContentOffset().y, c.afterRelease, 0.01f);
        EXPECT_FALSE(s.view->isScrolling());
    }
}

TEST(ScrollView, AnimatedOffsetReachesItsTargetAfterTheDuration) {
    ScrollScene s;
    int before = s.delegate.calls;
    s.view->setContentOffsetInDuration(Vec2(0, -100), 0.5f);
    s.h.step(15);
    EXPECT_NEAR(s.view->getContentOffset().y, -250, 1.f);  // linear: halfway at half time
    EXPECT_TRUE(s.view->isScrolling());
    s.h.advance(0.25);
    EXPECT_EQ(s.view->getContentOffset(), Vec2(0, -100));
    EXPECT_FALSE(s.view->isScrolling());
    EXPECT_GE(s.delegate.calls - before, 30);
    s.h.step(10);
    EXPECT_EQ(s.view->getContentOffset(), Vec2(0, -100));

    // Without bounce the target is clamped; a touch inside stops a glide.
    s.view->setContentOffsetInDuration(Vec2(0, 300), 0.5f);
    s.h.step(5);
    s.h.down(s.at(100, 100));
    float held = s.view->getContentOffset().y;
    s.h.step(30);
    EXPECT_EQ(s.view->getContentOffset().y, held);
    s.h.up(s.at(100, 100));
    s.view->setContentOffsetInDuration(Vec2(0, 300), 0.2f);
    s.h.advance(0.2);
    EXPECT_EQ(s.view->getContentOffset(), Vec2(0, 0));
}

TEST(ScrollView, TakesOnlyTouchesBegunInsideWhileShown) {
    struct Case {
        const char* what;
        bool hideHolder;
        Vec2 press;  // view space
        bool scrolls;
    };
    const Case cases[] = {
        {"inside", false, {100, 100}, true},
        {"outside the view rectangle", false, {100, 230}, false},
        {"beside the view", false, {-20, 100}, false},
        {"hidden ancestor", true, {100, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollScene s(false, 1.5f);  // a scaled holder: the view rectangle scales with it
        s.holder->setVisible(!c.hideHolder);
        s.slowDrag(c.press, c.press + Vec2(0, 80));
        EXPECT_NEAR(s.view->getContentOffset().y, c.scrolls ? -320 : -400, 0.01f);
    }
}

TEST(ScrollView, DrivenByItsOwnerWithoutAListener) {
    ScrollScene s;
    ScrollView* view = s.view;
    view->setTouchEnabled(false);
    // The owner: a listener on the holder that forwards everything.
    auto* owner = eng::EventListenerTouchOneByOne::create();
    owner->onTouchBegan = [view](eng::Touch* t, eng::Event* e) {
        view->onTouchBegan(t, e);
        return true;
    };
    owner->onTouchMoved = [view](eng::Touch* t, eng::Event* e) { view->onTouchMoved(t, e); };
    owner->onTouchEnded = [view](eng::Touch* t, eng::Event* e) { view->onTouchEnded(t, e); };
    eng::Engine::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(owner, s.holder);

    s.slowDrag({100, 50}, {100, 150});
    EXPECT_NEAR(view->getContentOffset().y, -300, 0.01f);

    // A touch it did not begin is ignored, even when handed to it.
    eng::Touch stranger;
    stranger.id = 7;
    stranger.location = stranger.previousLocation = s.at(100, 100);
    view->onTouchMoved(&stranger, nullptr);
    stranger.location = s.at(100, 10);
    view->onTouchMoved(&stranger, nullptr);
    view->onTouchEnded(&stranger, nullptr);
    EXPECT_NEAR(view->getContentOffset().y, -300, 0.01f);

    // With its own listener on as well, each touch still counts once.
    view->setTouchEnabled(true);
    s.slowDrag({100, 50}, {100, 150});
    EXPECT_NEAR(view->getContentOffset().y, -200, 0.01f);

    // An owner that lost the end of a touch: the next touch of that finger starts afresh.
    view->setTouchEnabled(false);
    eng::Touch lost;
    lost.location = lost.startLocation = s.at(100, 20);
    EXPECT_TRUE(view->onTouchBegan(&lost, nullptr));
    s.slowDrag({100, 100}, {100, 150});
    EXPECT_NEAR(view->getContentOffset().y, -150, 0.01f);
}

TEST(ScrollView, FlickDeceleratesTheSameAtAnyFrameRate) {
    auto flick = [](double dt) {
        ScrollScene s;
        s.view->setContentSize(Size(200, 20000));
        s.view->setContentOffset(s.view->minContainerOffset());
        float start = s.view->getContentOffset().y;
        // 120 view units up in 0.1 s, released while moving.
        int moves = static_cast<int>(std::lround(0.1 / dt));
        s.h.down(s.at(100, 40));
        for (int i = 1; i <= moves; ++i) {
            s.h.step(1, dt);
            s.h.move(s.at(100, 40 + 120.f * i / moves));
        }
        s.h.up(s.at(100, 160));
        float released = s.view->getContentOffset().y;
        s.h.advance(0.2, dt);
        EXPECT_TRUE(s.view->isScrolling());
        s.h.advance(4.0, dt);
        EXPECT_FALSE(s.view->isScrolling());
        EXPECT_GT(s.view->getContentOffset().y, released + 50);  // it carried on after the release
        return s.view->getContentOffset().y - start;
    };
    float at60 = flick(1.0 / 60);
    float at30 = flick(1.0 / 30);
    float at120 = flick(1.0 / 120);
    EXPECT_NEAR(at30, at60, at60 * 0.05f);
    EXPECT_NEAR(at120, at60, at60 * 0.05f);
}

TEST(ScrollView, ClipsItsContentToTheViewThroughScaledAncestors) {
    test::Harness h(Size(100, 100));
    eng::Node* holder = eng::Node::create();
    holder->setScale(2.f);
    holder->setPosition(10, 10);
    h.scene()->addChild(holder);
    ScrollView* view = ScrollView::create(Size(20, 20));
    view->setPosition(5, 5);  // the view covers window (20, 20) to (60, 60)
    holder->addChild(view);
    eng::Image white(40, 40);
    std::fill(white.getMutableData(), white.getMutableData() + white.getDataSize(), 255);
    eng::Texture* texture = eng::Texture::createWithImage(white);
    eng::Sprite* content = eng::Sprite::createWithTexture(texture);
    content->setAnchorPoint(Vec2(0, 0));
    content->setPosition(-10, -10);  // spills over every side of the view
    view->addChild(content);
    EXPECT_EQ(content->getParent(), view->getContainer());

    auto redAt = [](const eng::Image& frame, int x, int yUp) {
        return frame.pixelAt(x, frame.getHeight() - 1 - yUp) >> 24;
    };
    eng::Renderer renderer;
    for (bool clipping : {true, false}) {
        SCOPED_TRACE(clipping);
        view->setClippingToBounds(clipping);
        renderer.renderScene(h.scene(), 100, 100);
        eng::Image frame = renderer.frameImage();
        EXPECT_EQ(redAt(frame, 21, 21), 255u);
        EXPECT_EQ(redAt(frame, 58, 58), 255u);
        EXPECT_EQ(redAt(frame, 15, 40), clipping ? 0u : 255u);
        EXPECT_EQ(redAt(frame, 40, 63), clipping ? 0u : 255u);
    }
}
