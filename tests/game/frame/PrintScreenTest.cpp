/*
 * Runs the screenshot panel inside a launched game and checks what reaches the disk and the Java
 * part. The fixture has an in-process Java side hand out numbered file paths, empties the main
 * layer and puts one touch-claiming view under the panel. A test opens the panel, taps its buttons
 * by name, advances the clock and compares call counts and files with figures taken beforehand.
 * The file and the hand-over come only as frames are stepped, so a check made straight after a
 * press sees neither yet.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/events/EventListener.h"
#include "engine/java/JavaBridge.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "game/frame/BaseView.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/MainLayer.h"
#include "game/frame/PrintScreenManager.h"
#include "game/frame/PrintScreenView.h"
#include "game/frame/UiLayer.h"
#include "game/promo/JavaNames.h"
#include "tests/support/ClaimingView.h"
#include "tests/support/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using game::PrintScreenManager;
using game::PrintScreenView;

// Claims every touch that reaches it: the scene under the panel.
using Scenery = test::ClaimingView;

class PrintScreen : public ::testing::Test {
protected:
    // The Java methods and the pictures folder are set up before the launch, the scenery after it:
    // the launch fills the main layer, and emptying that layer would take the scenery away too.
    explicit PrintScreen(eng::Size window = {768, 1024}) : h(window) {
        for (const char* method : {"showBanner", "hideBanner", "savePrintScreen", "sendEmailPrintScreen"})
            h.javaHas(method);
        pictures = h.storeDirectory() + "/pictures";
        // files() iterates over this folder, and a directory_iterator on a missing folder throws.
        fs::create_directories(pictures);
        givePaths();
        h.launch();
        // Only what the test puts there is on screen.
        game::MainLayer::getInstance()->removeAllChildren();
        scenery = eng::create<Scenery>();
        game::MainLayer::getInstance()->addUINode(scenery);
    }

    // Each call gives a new file in the pictures folder, as the Java part does.
    void givePaths() {
        // Adding the method again replaces the answer, so a test that broke it can call this to
        // mend it. The counter runs on over such calls, giving shot1.png, shot2.png and so on, so
        // no capture overwrites an earlier one.
        eng::JavaBridge::getInstance().inProcess().addMethod(
            game::JavaNames::adView(), "getSDPictures", "()Ljava/lang/String;",
            [this](const std::vector<std::string>&) { return pictures + "/shot" + std::to_string(++paths) + ".png"; });
    }
    // What the camera button does.
    PrintScreenView* open() {
        auto* view = eng::create<PrintScreenView>();
        game::UiLayer::getInstance()->addHideBannerUI(view);
        return view;
    }
    // A real tap at the button's centre on screen, so the press goes through the touch handling
    // that the panel has to win.
    void press(PrintScreenView* view, const char* button) { h.tap(h.nodeCentre(view->getUINode()->getChildByName(button))); }
    // Directory order is unspecified, so files()[0] means something only in tests where a single
    // file has been written.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(pictures)) names.push_back(entry.path().filename().string());
        return names;
    }

    test::GameHarness h;
    std::string pictures;
    // Also serves as the count of path requests: its growth tells how many captures asked for a
    // file.
    int paths = 0;
    Scenery* scenery = nullptr;
};

TEST_F(PrintScreen, PanelIsModalUntilClosed) {
    // Counts are compared with a baseline because the launch has hidden the banner already.
    int bannerHides = h.javaCallCount("hideBanner");
    PrintScreenView* view = open();
    EXPECT_EQ(h.soundsPlayed().back(), "printscreen/xiangji.mp3");
    EXPECT_EQ(h.javaCallCount("hideBanner"), bannerHides + 1);
    eng::Node* effects = game::EffectLayer::getInstance();
    // Looks at 0.15 s and at 0.25 s, on either side of the moment the flash ends and the effect
    // layer is hidden.
    h.advance(0.15);
    EXPECT_TRUE(effects->isVisible()) << "the flash is still on it";
    h.advance(0.1);
    EXPECT_FALSE(effects->isVisible());

    // Outside the buttons: swallowed, nothing happens; the bar and the scene get nothing.
    h.tap({20, 500});
    EXPECT_EQ(scenery->began, 0);
    EXPECT_EQ(view->getParent(), game::UiLayer::getInstance());
    EXPECT_TRUE(files().empty());

    int bannerAsks = h.javaCallCount("showBanner");
    press(view, "close");
    EXPECT_EQ(game::UiLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_TRUE(effects->isVisible());
    EXPECT_EQ(h.javaCallCount("showBanner"), bannerAsks + 1);
    EXPECT_TRUE(h.soundsPlayed().back() == "printscreen/xiangji.mp3") << "the buttons play nothing";
    // The same point as before, now claimed by the scenery, which shows that the open panel and
    // not the position kept the first tap from it.
    h.tap({20, 500});
    EXPECT_EQ(scenery->began, 1);
}

// Each request keeps the share type it was made with, however soon the next one follows.
TEST_F(PrintScreen, EveryRequestHandsOverWhatItAskedFor) {
    // All presses within one case share a single panel, hence one capture and one file, while each
    // press brings its own hand-over.
    struct Case {
        const char* name;
        std::vector<const char*> buttons;
        double gap;  // seconds between presses
        int saves, mails;
    } cases[] = {
        {"photo twice", {"photo", "photo"}, 0.5, 2, 0},
        {"photo then e-mail at once", {"photo", "email"}, 0.05, 1, 1},
        {"e-mail then photo at once", {"email", "photo"}, 0.05, 1, 1},
        {"three quick photos", {"photo", "photo", "photo"}, 0.05, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int saves = h.javaCallCount("savePrintScreen"), mails = h.javaCallCount("sendEmailPrintScreen");
        int asked = paths;
        size_t written = files().size();
        PrintScreenView* view = open();
        for (const char* button : c.buttons) {
            press(view, button);
            h.advance(c.gap);
        }
        // Lets the last press reach its hand-over. With three photos 0.05 s apart the presses fall
        // at 0, 0.05 and 0.10 s, the last hand-over is due at 0.40 s, and the clock stops at 0.15
        // + 0.35 = 0.50 s.
        h.advance(0.35);
        EXPECT_EQ(paths, asked + 1) << "one path per capture";
        EXPECT_EQ(files().size(), written + 1) << "one file per capture";
        EXPECT_EQ(h.javaCallCount("savePrintScreen") - saves, c.saves);
        EXPECT_EQ(h.javaCallCount("sendEmailPrintScreen") - mails, c.mails);
        press(view, "close");
    }
}

// The file is written off the main thread; the Java part is told 0.3 s after the press, with
// the file there.
TEST_F(PrintScreen, HandOverFollowsThreeTenthsOfASecondAfterThePress) {
    std::vector<size_t> filesWhenTold;
    // Takes the place of the fixture's plain answer and notes how many files exist at the moment
    // of the call; a 0 here would mean the Java part was told before the picture was on disk.
    eng::JavaBridge::getInstance().inProcess().addMethod(game::JavaNames::adView(), "savePrintScreen", "()V",
                                                         [&](const std::vector<std::string>&) {
                                                             filesWhenTold.push_back(files().size());
                                                             return std::string();
                                                         });
    PrintScreenView* view = open();
    press(view, "photo");
    EXPECT_TRUE(files().empty()) << "begun at the end of the next frame";
    // 0.25 s is short of the 0.3 s delay and the further 0.1 s passes it, so the two checks
    // bracket the hand-over.
    h.advance(0.25);
    EXPECT_EQ(h.javaCallCount("savePrintScreen"), 0);
    h.advance(0.1);
    EXPECT_EQ(h.javaCallCount("savePrintScreen"), 1);
    EXPECT_EQ(filesWhenTold, std::vector<size_t>{1u});

    eng::Image picture;
    ASSERT_TRUE(picture.initWithFile(pictures + "/" + files()[0]));
    EXPECT_EQ(picture.getWidth(), 768);
    EXPECT_EQ(picture.getHeight(), 1024);
}

// No path, or a file that cannot be written: nothing reaches the Java part, and the next press
// asks for a path again.
TEST_F(PrintScreen, WithoutAWrittenFileNothingIsHandedOver) {
    // The first two cases give no usable path; the third gives one inside a folder that is never
    // created, so the write itself fails.
    struct Case {
        const char* name;
        bool methodThere;
        std::string answer;
    } cases[] = {
        {"empty path", true, ""},
        {"no getSDPictures", false, ""},
        {"a folder that is not there", true, pictures + "/gone/shot.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::InProcessJava& java = eng::JavaBridge::getInstance().inProcess();
        if (c.methodThere)
            java.addMethod(game::JavaNames::adView(), "getSDPictures", "()Ljava/lang/String;",
                           [answer = c.answer](const std::vector<std::string>&) { return answer; });
        else
            java.removeMethod(game::JavaNames::adView(), "getSDPictures", "()Ljava/lang/String;");
        int saves = h.javaCallCount("savePrintScreen"), mails = h.javaCallCount("sendEmailPrintScreen");
        size_t written = files().size();

        PrintScreenView* view = open();
        // Both kinds of request are made on the failing capture, since each has its own Java
        // method that must stay uncalled.
        press(view, "photo");
        press(view, "email");
        h.advance(0.5);
        EXPECT_EQ(files().size(), written);
        EXPECT_EQ(h.javaCallCount("savePrintScreen"), saves);
        EXPECT_EQ(h.javaCallCount("sendEmailPrintScreen"), mails);

        // The next press asks again, and this time there is a folder.
        givePaths();
        // Pressed on the panel that is still open, so a failed capture must not be remembered as
        // done. The single new file and the single save also show that the two failed requests are
        // not handed over late.
        press(view, "photo");
        h.advance(0.5);
        EXPECT_EQ(files().size(), written + 1);
        EXPECT_EQ(h.javaCallCount("savePrintScreen"), saves + 1);
        press(view, "close");
    }
}

// Successive panels share one render target. Unless it is cleared, the marker drawn for the first
// panel would remain in the second picture, where the scene has nothing at that spot.
TEST_F(PrintScreen, EachCaptureStartsFromAClearPicture) {
    // Window point (32, 32) is row 1024 - 1 - 32 from the top.
    auto alphaAtMarker = [](const eng::Image& image) { return image.pixelAt(32, 1024 - 1 - 32) & 0xff; };

    eng::Sprite* marker = eng::Sprite::create("common/hei.png");  // 64 x 64, opaque
    marker->setPosition(32, 32);
    scenery->addChild(marker);
    PrintScreenView* first = open();
    EXPECT_EQ(alphaAtMarker(PrintScreenManager::getInstance()->getRenderTexture()->newImage()), 255u);
    press(first, "close");

    marker->removeFromParent();
    PrintScreenView* second = open();
    EXPECT_EQ(PrintScreenManager::getInstance()->getRenderTexture()->getParent(),
              second->getUINode()->getChildByName("png"))
        << "the one target moves to the new panel";
    press(second, "photo");
    h.advance(0.35);
    // The first panel was closed without a press, so the one file is the second capture, and the
    // check covers the saved picture as well as the target.
    ASSERT_EQ(files().size(), 1u);
    eng::Image saved;
    ASSERT_TRUE(saved.initWithFile(pictures + "/" + files()[0]));
    EXPECT_EQ(alphaAtMarker(saved), 0u) << "nothing of the earlier capture";
}

TEST_F(PrintScreen, AResizedWindowIsCapturedWhole) {
    // Opened once before the resize, so that a target kept at the old 768 x 1024 would show up in
    // the sizes below.
    press(open(), "close");
    eng::Engine::getInstance().setWindowSize(eng::Size(900, 1200));
    open();
    eng::RenderTexture* capture = PrintScreenManager::getInstance()->getRenderTexture();
    EXPECT_EQ(capture->getPixelsWide(), 900);
    EXPECT_EQ(capture->getPixelsHigh(), 1200);
}

// A 9:16 window instead of the 3:4 one, where the panel has to be stretched unevenly to fill the
// screen.
class PrintScreenTall : public PrintScreen {
protected:
    PrintScreenTall() : PrintScreen({1080, 1920}) {}
};

TEST_F(PrintScreenTall, FrameStretchesButtonsKeepTheirShape) {
    PrintScreenView* view = open();
    eng::Node* ui = view->getUINode();
    // With equal scales the buttons would keep their shape by themselves and the test would prove
    // nothing.
    ASSERT_NE(ui->getScaleX(), ui->getScaleY());
    for (const char* name : {"close", "email", "photo"}) {
        eng::Node* button = ui->getChildByName(name);
        eng::Rect box = button->getBoundingBox();
        // The bounding box is in the panel's space: it includes the button's own scale but not the
        // panel's. Multiplying by the panel's scales gives the shape seen on screen, which must
        // match the picture's own proportions.
        float onScreen = box.size.width * ui->getScaleX() / (box.size.height * ui->getScaleY());
        EXPECT_NEAR(onScreen, button->getContentSize().width / button->getContentSize().height, 1e-3) << name;
    }
    // The capture fills the frame exactly.
    auto worldBox = [](eng::Node* node) {
        // The frame and the capture hang under different parents, so their boxes can be compared
        // only once both corners are in world space.
        eng::Rect box = node->getBoundingBox();
        eng::Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
        eng::Vec2 high = node->getParent()->convertToWorldSpace(box.origin + eng::Vec2(box.size.width, box.size.height));
        return std::vector<float>{low.x, low.y, high.x, high.y};
    };
    std::vector<float> frame = worldBox(ui->getChildByName("core"));
    std::vector<float> capture = worldBox(PrintScreenManager::getInstance()->getRenderTexture());
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(capture[i], frame[i], 0.01) << i;
}

}  // namespace
