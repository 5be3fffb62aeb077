// ZhiLiaoView (treatment stage) on a layout whose butterflies "hudie" were renamed: the stage
// names the missing node once, with its layout file, and is played on by taps and drags without
// it, still drawn.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Warning.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "tests/engine/nodes/DrawTestUtil.h"
#include "tests/game/stages/care/TreatmentFixture.h"

namespace {

using treatment_test::childOf;

class TreatmentRenamedNodeTest : public treatment_test::TreatmentFixture {
  protected:
    // The stage built again from a scratch asset folder that holds only its layout, with the
    // butterflies renamed; everything else is found in the game's own assets.
    TreatmentRenamedNodeTest() {
        eng::FileUtils& files = eng::FileUtils::getInstance();
        const std::string assets = files.getDefaultRoot();
        std::string layout = files.getContents("cvb_csb/1.csb").value_or("");
        const std::string name = "\"name\": \"hudie\"";
        const size_t at = layout.find(name);
        EXPECT_NE(at, std::string::npos) << "the layout has its butterflies";
        if (at != std::string::npos) layout.replace(at, name.size(), "\"name\": \"hudie_old\"");
        std::filesystem::create_directories(scratch.file("cvb_csb"));
        std::ofstream(scratch.file("cvb_csb/1.csb")) << layout;

        std::vector<std::string> paths = {assets};
        for (const std::string& p : files.getSearchPaths())
            paths.push_back(p.front() == '/' ? p : assets + "/" + p);
        files.setDefaultRoot(scratch.path());
        files.setSearchPaths(paths);

        game::ScreenManager::getInstance()->changeScene(game::SCENE_ZHILIAO, false);
        h.step();
        stage = childOf<game::ZhiLiaoView>(game::MainLayer::getInstance());
    }

    // Lines of the layout warnings about missing nodes.
    std::vector<std::string> missingNodes() const {
        std::vector<std::string> lines;
        for (const eng::Warning& w : caught.warnings())
            if (w.line().find("no node") != std::string::npos) lines.push_back(w.line());
        return lines;
    }

    drawtest::TempDir scratch;
    eng::WarningCatcher caught;
};

TEST_F(TreatmentRenamedNodeTest, NamesTheNodeOnceAndPlaysOnWithoutIt) {
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(ui("hudie_old"), nullptr);
    ASSERT_EQ(missingNodes().size(), 1u) << caught.text();
    EXPECT_NE(missingNodes()[0].find("\"hudie\""), std::string::npos) << missingNodes()[0];
    EXPECT_NE(missingNodes()[0].find("cvb_csb/1.csb"), std::string::npos) << missingNodes()[0];

    // The comic, then the tweezers clear the debris onto the plate.
    clearDebris();
    ASSERT_EQ(stage->step, 4);

    // The lamp, which leads to the butterfly game of step 12.
    stage->changeStep(10);
    h.advance(1.1);
    grab(tool1("jingyoudeng"));
    workAt(stage->toolView, h.nodeCentre(ui("jingyoudeng")), -0.3f, 0.3f);
    release();
    ASSERT_EQ(stage->step, 11);
    h.advance(2.2);
    ASSERT_EQ(stage->step, 12);

    // The butterflies the game cannot find: tapped, and dragged onto the lamp, by two fingers.
    for (eng::Node* butterfly : ui("hudie_old")->getChildren()) {
        h.tap(h.nodeCentre(butterfly));
        h.down(h.nodeCentre(butterfly));
        h.down(h.nodeCentre(ui("wangzi")), 1);
        h.advance(0.3);
        h.move(h.nodeCentre(ui("jingyoudeng")));
        h.move(h.nodeCentre(ui("jingyoudeng")), 1);
        h.step();
        h.up(h.nodeCentre(ui("jingyoudeng")), 1);
        h.up(h.nodeCentre(ui("jingyoudeng")));
        h.advance(0.3);
    }
    EXPECT_EQ(stage->step, 12) << "no butterfly reached the lamp";

    // The steps that work on the butterflies go by without them.
    stage->changeStep(13);
    h.advance(3.2);
    EXPECT_EQ(stage->step, 15);
    EXPECT_TRUE(ui("wangzi/face/zui_kaixin")->isVisible());
    EXPECT_EQ(missingNodes().size(), 1u) << "warned once for the whole stage:\n" << caught.text();

    // The rest of the stage is drawn: the prince goes from the frame with the layout hidden.
    const eng::Vec2 prince = h.nodeCentre(ui("wangzi/yifu"));
    const eng::Image shown = drawtest::renderFrame();
    stage->getUINode()->setVisible(false);
    const eng::Image hidden = drawtest::renderFrame();
    EXPECT_NE(
        drawtest::describe(drawtest::colorAt(shown, static_cast<int>(prince.x), static_cast<int>(prince.y))),
        drawtest::describe(
            drawtest::colorAt(hidden, static_cast<int>(prince.x), static_cast<int>(prince.y))));
}

}  // namespace
