/*
 * Takes a photo through a real JVM and follows it to disk: the Java part names the path, the game
 * writes the picture there, and the Java part reports it kept. The test then reads the file back
 * and checks its size and one known pixel.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/base/Create.h"
#include "engine/core/Journal.h"
#include "engine/java/JavaBridge.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "game/frame/BaseView.h"
#include "game/frame/MainLayer.h"
#include "game/frame/PrintScreenView.h"
#include "game/frame/UiLayer.h"
#include "tests/support/GameHarness.h"

namespace {

namespace fs = std::filesystem;

std::string jarPath() {
    // The environment variable wins only when it is set and not empty; otherwise the path fixed at
    // build time is used.
    const char* jar = std::getenv("LUNAVELLE_JAVA_JAR");
    return jar != nullptr && jar[0] != '\0' ? jar : LUNAVELLE_JAVA_JAR_DEFAULT;
}

// The desktop Java part keeps pictures under $XDG_PICTURES_DIR/Lunavelle; the folder is set
// before the JVM starts.
class PrintScreenJvm : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A writable array is needed, because mkdtemp replaces the six X characters in place.
        char pattern[] = "/tmp/lunavelle-shots-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        scratch = pattern;
        ::setenv("XDG_PICTURES_DIR", scratch.c_str(), 1);
    }
    static void TearDownTestSuite() {
        // Passing an error code keeps remove_all from throwing, so a failed clean-up does not fail
        // the suite.
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }

    test::GameHarness h;
    static std::string scratch;
};

std::string PrintScreenJvm::scratch;

TEST_F(PrintScreenJvm, PhotoIsWrittenWhereTheJavaPartSaysAndKept) {
    ASSERT_TRUE(eng::JavaBridge::getInstance().useJvm(jarPath())) << jarPath();
    h.launch();
    // Clears the splash away so that it can't cover the marker in the picture.
    game::MainLayer::getInstance()->removeAllChildren();
    auto* scenery = eng::create<game::BaseView>();
    eng::Sprite* marker = eng::Sprite::create("common/hei.png");  // 64 x 64, opaque
    marker->setPosition(32, 32);
    scenery->addChild(marker);
    game::MainLayer::getInstance()->addUINode(scenery);

    auto* panel = eng::create<game::PrintScreenView>();
    game::UiLayer::getInstance()->addHideBannerUI(panel);
    // Capturing works on the process's output descriptor, so text printed from inside the JVM is
    // caught too.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(h.tapNode("**/photo"));
    h.advance(0.4);
    std::string said = testing::internal::GetCapturedStdout();

    auto asked = eng::Journal::getInstance().find("java", "method", "getSDPictures");
    ASSERT_EQ(asked.size(), 1u);
    const std::string path = asked[0].get("result");
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(scratch) / "Lunavelle");
    EXPECT_EQ(eng::Journal::getInstance().find("java", "method", "savePrintScreen").size(), 1u);
    EXPECT_NE(said.find("screenshot kept at " + path), std::string::npos) << said;

    eng::Image picture;
    ASSERT_TRUE(picture.initWithFile(path)) << path;
    EXPECT_EQ(picture.getWidth(), 768);
    EXPECT_EQ(picture.getHeight(), 1024);
    // Image rows count from the top and scene y from the bottom, so the marker's centre at y 32 is
    // row 1024 - 1 - 32 = 991.
    EXPECT_EQ(picture.pixelAt(32, 1024 - 1 - 32), 0x000000ffu) << "the marker, opaque black";
}

}  // namespace
