#include <gtest/gtest.h>

#include <thread>

#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/engine/nodes/DrawTestUtil.h"
#include "tests/support/Harness.h"

using namespace drawtest;
using eng::Color4B;
using eng::RenderTexture;
using eng::Sprite;
using eng::Vec2;

namespace {

Sprite* solidSprite(int w, int h, Color4B c) {
    return Sprite::createWithTexture(eng::Texture::createWithImage(solidImage(w, h, c)));
}

// Colour at window point (x, y) of a window-sized picture.
Color4B pictureAt(const eng::Image& picture, int x, int y) { return colorAt(picture, x, y); }

}  // namespace

// A node under a moved and scaled parent lands in the picture exactly where it is on screen,
// and the render target shown at the window's centre shows it there again.
TEST(RenderTexture, CaptureLandsWhereTheNodeIsOnScreen) {
    test::Harness h(eng::Size(200, 100));
    eng::Node* parent = eng::Node::create();
    parent->setPosition(100, 20);
    parent->setScale(2);
    h.scene()->addChild(parent);
    Sprite* red = solidSprite(10, 10, kRed);
    red->setPosition(5, 10);  // on screen: centre (110, 40), 20 x 20
    red->setRotation(0);
    parent->addChild(red);
    eng::Image onScreen = renderFrame();
    ASSERT_TRUE(near(colorAt(onScreen, 110, 40), kRed, 3));

    RenderTexture* rt = RenderTexture::create();
    ASSERT_NE(rt, nullptr);
    rt->retain();
    EXPECT_EQ(rt->getPixelsWide(), 200);
    EXPECT_EQ(rt->getContentSize(), eng::Size(200, 100));
    rt->begin();
    rt->visitNode(red);
    rt->end();
    eng::Image picture = rt->newImage();
    ASSERT_EQ(picture.getWidth(), 200);
    for (Vec2 p : {Vec2(101, 31), Vec2(118, 48), Vec2(110, 40)})
        EXPECT_TRUE(near(pictureAt(picture, int(p.x), int(p.y)), kRed, 3)) << p.x << ", " << p.y;
    for (Vec2 p : {Vec2(98, 40), Vec2(122, 40), Vec2(110, 28), Vec2(110, 52)})
        EXPECT_EQ(pictureAt(picture, int(p.x), int(p.y)).a, 0) << p.x << ", " << p.y;

    // Shown at the window's centre, the picture covers the window the right way up.
    parent->setVisible(false);
    rt->setPosition(100, 50);
    h.scene()->addChild(rt);
    eng::Image shown = renderFrame();
    EXPECT_PIXEL(shown, 110, 40, kRed, 3);
    EXPECT_PIXEL(shown, 110, 60, kBlack, 3);
    EXPECT_PIXEL(shown, 90, 40, kBlack, 3);
    rt->release();
}

// The snapshot recipe: capture a node, anchor the picture at the node's window position,
// give the render target the node's size on screen and fit it into another node.
TEST(RenderTexture, AnchoredSnapshotFitsIntoAnotherNode) {
    test::Harness h(eng::Size(200, 100));
    eng::Node* holder = eng::Node::create();
    holder->setScale(0.5f);
    holder->setPosition(20, 10);
    h.scene()->addChild(holder);
    Sprite* face = Sprite::createWithTexture(eng::Texture::createWithImage(quadrantImage(40, 40)));
    face->setPosition(100, 100);  // on screen: centre (70, 60), 20 x 20
    holder->addChild(face);

    RenderTexture* rt = RenderTexture::create();
    rt->beginWithClear(Color4B(0, 0, 0, 0));
    rt->visitNode(face);
    rt->end();
    Vec2 world = holder->convertToWorldSpace(face->getPosition());
    rt->getSprite()->setAnchorPoint(Vec2(world.x / 200.f, world.y / 100.f));
    rt->setContentSize(eng::Size(20, 20));
    face->setVisible(false);

    // The target: 60 x 60 at (150, 50); the snapshot is scaled to fill it.
    eng::Node* target = eng::Node::create();
    target->setContentSize(eng::Size(60, 60));
    target->setAnchorPoint(Vec2(0.5f, 0.5f));
    target->setPosition(150, 50);
    h.scene()->addChild(target);
    rt->setPosition(30, 30);
    rt->setScale(60.f / 20.f);
    target->addChild(rt);

    eng::Image frame = renderFrame();
    EXPECT_PIXEL(frame, 135, 65, kRed, 4);
    EXPECT_PIXEL(frame, 165, 65, kGreen, 4);
    EXPECT_PIXEL(frame, 135, 35, kBlue, 4);
    EXPECT_PIXEL(frame, 165, 35, kWhite, 4);
}

TEST(RenderTexture, ClearAndDrawWithoutClearing) {
    test::Harness h(eng::Size(50, 50));
    RenderTexture* rt = RenderTexture::create(20, 10);
    EXPECT_EQ(rt->getContentSize(), eng::Size(20, 10));
    EXPECT_EQ(rt->newImage().pixelAt(0, 0), 0u);  // starts transparent
    rt->clear(Color4B(0, 0, 255, 255));
    EXPECT_EQ(rt->newImage().pixelAt(19, 9), 0x0000FFFFu);
    Sprite* dot = solidSprite(2, 2, kRed);
    dot->setAnchorPoint(Vec2(0, 0));
    dot->setPosition(0, 0);  // window bottom-left: the picture's bottom row
    h.scene()->addChild(dot);
    rt->visitNode(dot);  // begins and ends by itself
    eng::Image picture = rt->newImage();
    EXPECT_EQ(picture.pixelAt(0, 9), 0xFF0000FFu);
    EXPECT_EQ(picture.pixelAt(0, 0), 0x0000FFFFu);  // the blue stays
    EXPECT_FALSE(rt->isDrawing());
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

// Saves begin at the frame end and are written on a worker thread: told on the main thread, in
// the order asked, at the first frame end after the files are there. Drawing into the target
// waits for the writes reading it, so a file holds the picture as it was at the frame end.
TEST(RenderTexture, SavesAreWrittenOffTheMainThreadAndToldInOrder) {
    test::Harness h(eng::Size(40, 30));
    TempDir dir;
    RenderTexture* rt = RenderTexture::create();
    rt->clear(Color4B(10, 20, 30, 128));
    std::vector<std::pair<bool, std::string>> reports;
    std::vector<std::thread::id> threads;
    auto report = [&](bool ok, const std::string& path) {
        reports.emplace_back(ok, path);
        threads.push_back(std::this_thread::get_id());
    };
    std::string good = dir.file("shot.png"), bad = dir.file("missing/folder/shot.png"), opaque = dir.file("opaque.png");
    rt->saveToFile(good, report);
    rt->saveToFile(bad, report);
    rt->saveToFile(opaque, false, report);
    EXPECT_FALSE(std::filesystem::exists(good));  // queued only
    EXPECT_TRUE(reports.empty());

    h.step();  // begun; the render target was autoreleased, the saves keep it until told
    EXPECT_TRUE(reports.empty()) << "told at a later frame end";
    rt->clear(Color4B(200, 0, 0, 255));  // waits for the writes
    h.step();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], std::make_pair(true, good));
    EXPECT_EQ(reports[1], std::make_pair(false, bad));
    EXPECT_EQ(reports[2], std::make_pair(true, opaque));
    for (std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    eng::Image saved;
    ASSERT_TRUE(saved.initWithFile(good));
    EXPECT_EQ(saved.getWidth(), 40);
    EXPECT_EQ(saved.getHeight(), 30);
    EXPECT_TRUE(near(colorAt(saved, 5, 5), Color4B(10, 20, 30, 128), 2)) << "the picture of the frame end";
    ASSERT_TRUE(saved.initWithFile(opaque));
    EXPECT_EQ(colorAt(saved, 5, 5).a, 255);

    h.step();
    EXPECT_EQ(reports.size(), 3u);  // each save runs once

    // A caller that needs the file at once waits for it.
    RenderTexture* next = RenderTexture::create();
    next->clear(kGreen);
    std::string later = dir.file("later.png");
    next->saveToFile(later, report);
    h.step();
    RenderTexture::finishSaves();
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[3], std::make_pair(true, later));
    ASSERT_TRUE(saved.initWithFile(later));
    EXPECT_PIXEL(saved, 5, 5, kGreen, 2);
}

TEST(Renderer, ScreenshotWritesTheWindow) {
    test::Harness h(eng::Size(64, 48));
    TempDir dir;
    Sprite* s = solidSprite(10, 10, kGreen);
    s->setPosition(10, 10);
    h.scene()->addChild(s);
    eng::Renderer renderer;
    std::string path = dir.file("screen.png");
    ASSERT_TRUE(renderer.saveScreenshot(path));
    eng::Image shot;
    ASSERT_TRUE(shot.initWithFile(path));
    EXPECT_EQ(shot.getWidth(), 64);
    EXPECT_EQ(shot.getHeight(), 48);
    EXPECT_PIXEL(shot, 10, 10, kGreen, 2);
    EXPECT_PIXEL(shot, 40, 40, kBlack, 2);
    EXPECT_FALSE(renderer.saveScreenshot(dir.file("no/such/dir.png")));
}
