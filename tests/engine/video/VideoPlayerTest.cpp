/*
 * Runs one video through play, pause, resume, completion and stop on the harness clock, and checks
 * the events its listener hears and the frame it draws. The events gather in one vector across all
 * stages, so later checks build on earlier ones. The final replay has a listener take the node off
 * the scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/video/VideoPlayer.h"
#include "tests/engine/nodes/DrawTestUtil.h"
#include "tests/support/Harness.h"

using eng::VideoPlayer;
using Event = VideoPlayer::EventType;

TEST(VideoPlayer, ReportsPlayingThenCompletedAfterItsTime) {
    test::Harness h({200, 100});
    VideoPlayer* video = VideoPlayer::create();
    ASSERT_NE(video, nullptr);
    std::vector<Event> events;
    video->addEventListener([&](VideoPlayer* sender, Event e) {
        EXPECT_EQ(sender, video);
        events.push_back(e);
    });
    video->setURL("https://example.invalid/ad.mp4");
    video->setPlayDuration(2.0);
    video->setContentSize({200, 100});
    video->setPosition(100, 50);
    video->setName("video");
    h.scene()->addChild(video);
    video->play();
    // Playing is reported inside play() itself, before the clock has moved.
    EXPECT_EQ(events, std::vector<Event>{Event::Playing});
    EXPECT_TRUE(video->isPlaying());

    // The placeholder: a dark box with a light play mark in the middle.
    eng::Image frame = drawtest::renderFrame(drawtest::kMagenta);
    EXPECT_PIXEL(frame, 20, 80, (eng::Color4B{20, 20, 26, 255}), 6);
    EXPECT_PIXEL(frame, 100, 50, (eng::Color4B{230, 230, 230, 255}), 6);

    h.advance(1.0);
    video->pause();
    h.advance(5.0);  // paused time does not count
    video->resume();
    // That makes 1.0 + 0.9 = 1.9 s of the 2.0 s, so nothing completes yet; the next 0.15 s brings
    // it to 2.05.
    h.advance(0.9);
    EXPECT_EQ(events, (std::vector<Event>{Event::Playing, Event::Paused, Event::Playing}));
    h.advance(0.15);
    EXPECT_EQ(events, (std::vector<Event>{Event::Playing, Event::Paused, Event::Playing, Event::Completed}));
    EXPECT_FALSE(video->isPlaying());
    video->stop();  // nothing playing: nothing to report
    EXPECT_EQ(events.size(), 4u);

    // Stopped while playing; then a listener that removes the node on completion.
    video->play();
    video->stop();
    EXPECT_EQ(events.back(), Event::Stopped);
    video->addEventListener([&](VideoPlayer* sender, Event e) {
        events.push_back(e);
        if (e == Event::Completed) sender->removeFromParent();
    });
    video->play();
    h.advance(2.1);
    EXPECT_EQ(events.back(), Event::Completed);
    // The node may be gone after its removal, so the scene is searched by name and the pointer is
    // left alone.
    EXPECT_EQ(h.scene()->getChildByName("video"), nullptr);
}
