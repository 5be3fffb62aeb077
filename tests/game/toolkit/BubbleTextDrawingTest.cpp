// The story texts drawn in a bubble: right-to-left joined Arabic and Thai with its marks must
// come out as ink inside the bubble's text box, on a phone-sized window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/base/Create.h"
#include "engine/nodes/Label.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/frame/LanguageManager.h"
#include "game/stages/care/JinGongDuiHuaView.h"
#include "game/toolkit/DuiHuaView.h"
#include "tests/game/toolkit/StoryStages.h"
#include "tests/support/TestPaths.h"

namespace {

// Dark pixels (the text colour is #2b2b2b on a white bubble) inside the node's box on screen.
int inkInside(const eng::Image& frame, const eng::Node* node) {
    // Two opposite corners are converted, and the minimum and maximum below put them in order even
    // if a transform flips the box.
    const eng::Size& size = node->getContentSize();
    eng::Vec2 a = node->convertToWorldSpace({0, 0});
    eng::Vec2 b = node->convertToWorldSpace({size.width, size.height});
    // The edges are rounded outwards and then clipped to the frame: a box from 10.3 to 20.2 covers
    // columns 10 to 20, as x1 is exclusive. A box wholly off the frame leaves the loops empty and
    // gives 0.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x))));
    const int x1 = std::min(frame.getWidth(), static_cast<int>(std::ceil(std::max(a.x, b.x))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y))));
    const int y1 = std::min(frame.getHeight(), static_cast<int>(std::ceil(std::max(a.y, b.y))));
    int ink = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // World y runs up while the rows are stored top first, so in a frame 1920 high y = 0
            // reads row 1919. Each pixel takes four bytes.
            const uint8_t* p = frame.getData() + ((frame.getHeight() - 1 - y) * frame.getWidth() + x) * 4;
            // The text colour is 43 in each channel. Blended over white, a glyph's edge pixel
            // passes below 110 once the text covers a little over two thirds of it, so faint edges
            // are left out.
            if (p[0] < 110 && p[1] < 110 && p[2] < 110) ++ink;
        }
    }
    return ink;
}

TEST(BubbleTextDrawing, ArabicAndThaiLinesAreDrawnInTheBubble) {
    for (game::LANGUAGE_TYPE language : {game::LANGUAGE_ARABIC, game::LANGUAGE_THAI}) {
        SCOPED_TRACE(game::LanguageManager::getFileWord(language));
        test::GameHarness h({1080, 1920});
        storytest::bootToTitle(h);
        // The language is chosen before the dialogue is built, so that the line it adds is the one
        // getInfo returns in the check below.
        game::LanguageManager::getInstance()->setCurrentLanguage(language);
        auto* dialogue = eng::create<game::JinGongDuiHuaView>();
        storytest::addStage(eng::create<storytest::OtherView>())->addChild(dialogue);
        dialogue->addDuiHua(1);
        // The bubble must have reached its resting opacity before the frame is taken, or a partial
        // fade would shift the colours that inkInside compares with its limit.
        h.advance(0.6);

        eng::Node* bubble = game::DuiHuaView::getBubble(dialogue->getUINode(), 1);
        ASSERT_EQ(bubble->getOpacity(), game::DuiHuaView::kResting);
        auto* text = dynamic_cast<eng::Label*>(bubble->getChildren().front());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), game::LanguageManager::getInstance()->getInfo("6"));

        eng::Renderer renderer;
        renderer.renderScene(h.scene(), 1080, 1920);
        const eng::Image withText = renderer.frameImage();
        // Kept for a look by eye, beside the tests' own build files.
        const std::filesystem::path pictures = test::buildDir() + "/tests/pictures";
        // With an error code passed in, create_directories reports failure without throwing, so a
        // missing picture folder can't end the test.
        std::error_code ignored;
        std::filesystem::create_directories(pictures, ignored);
        withText.saveToPNG((pictures / (std::string("bubble_") + game::LanguageManager::getFileWord(language) + ".png")).string());
        // Counted before the string is cleared, because inkInside reads the label's size at the
        // time of the call.
        const int ink = inkInside(withText, text);

        text->setString("");
        renderer.renderScene(h.scene(), 1080, 1920);
        EXPECT_EQ(inkInside(renderer.frameImage(), text), 0) << "the bubble itself has no ink";
        EXPECT_GT(ink, 1500) << "the line is drawn";
    }
}

}  // namespace
