// FrameFit: the desktop host's game frame shown in a window of another size.

#include <gtest/gtest.h>

#include "host/desktop/FrameFit.h"

TEST(FrameFit, TheFrameKeepsItsAspectCentredBetweenBars) {
    struct Case {
        const char* what;
        eng::Size window;
        float scale, left, top, width, height;
    };
    const eng::Size frame(540, 960);
    const Case cases[] = {
        {"the launch size", {540, 960}, 1, 0, 0, 540, 960},
        {"wider and lower: bars left and right", {800, 700}, 700.f / 960, (800 - 393.75f) / 2, 0, 393.75f, 700},
        {"narrower: bars above and below", {270, 960}, 0.5f, 0, 240, 270, 480},
        {"twice as large", {1080, 1920}, 2, 0, 0, 1080, 1920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::FrameFit fit = host::FrameFit::of(frame, c.window);
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
        EXPECT_FLOAT_EQ(fit.left, c.left);
        EXPECT_FLOAT_EQ(fit.top, c.top);
        EXPECT_FLOAT_EQ(fit.width, c.width);
        EXPECT_FLOAT_EQ(fit.height, c.height);
    }
}

TEST(FrameFit, WindowPointsLandWhereTheFrameIsDrawn) {
    const eng::Size frame(540, 960);
    host::FrameFit fit = host::FrameFit::of(frame, eng::Size(800, 700));
    // The frame's corners and centre as drawn in the window, back in the frame (y up).
    EXPECT_EQ(fit.toFrame(fit.left, fit.top, frame), eng::Vec2(0, 960));
    EXPECT_EQ(fit.toFrame(fit.left + fit.width, fit.top + fit.height, frame), eng::Vec2(540, 0));
    eng::Vec2 centre = fit.toFrame(400, 350, frame);
    EXPECT_FLOAT_EQ(centre.x, 270);
    EXPECT_FLOAT_EQ(centre.y, 480);
    // A point in the left bar touches the frame's left edge, at its height.
    eng::Vec2 bar = fit.toFrame(10, 350, frame);
    EXPECT_FLOAT_EQ(bar.x, 0);
    EXPECT_FLOAT_EQ(bar.y, 480);
    // A window of no size keeps the frame as it is, without dividing by zero.
    host::FrameFit none = host::FrameFit::of(frame, eng::Size(0, 0));
    EXPECT_EQ(none.toFrame(100, 100, frame), eng::Vec2(100, 860));
}

TEST(FrameFit, AWindowOpensAtTheFramesSizeOrTheLargestOfItsAspectThatFits) {
    struct Case {
        const char* what;
        eng::Size frame, room, window;
    };
    const Case cases[] = {
        {"fits: the frame's own size", {540, 960}, {1280, 1024}, {540, 960}},
        {"too tall: as tall as the room", {1080, 1920}, {1280, 1024}, {576, 1024}},
        {"too wide: as wide as the room", {2000, 500}, {1000, 800}, {1000, 250}},
        {"whole pixels, rounded down", {1080, 2340}, {1920, 1000}, {461, 1000}},
        {"exactly the room", {1280, 1024}, {1280, 1024}, {1280, 1024}},
        {"no room known: the frame's size", {1080, 1920}, {0, 0}, {1080, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const eng::Size window = host::FrameFit::windowFor(c.frame, c.room);
        EXPECT_FLOAT_EQ(window.width, c.window.width);
        EXPECT_FLOAT_EQ(window.height, c.window.height);
    }
}
