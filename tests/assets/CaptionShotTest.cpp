// The captions as a child sees them: the treatment's first tool tray and the palace care tray at
// 768 x 1024, each screen drawn once with the generated pictures and once with every tray tool
// swapped for its no-caption version (the picture generator's --no-captions). Inside each
// tool's picture, where its caption is written, the two screens differ; everywhere else they
// are the same, so the difference is the captions and nothing else.

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/stages/care/JinGongHuHuLiToolView.h"
#include "game/stages/care/JinGongHuLiView.h"
#include "game/stages/care/JinGongView.h"
#include "game/stages/care/ZhiLiaoToolView.h"
#include "game/stages/care/ZhiLiaoView.h"
#include "tests/support/GameHarness.h"
#include "tests/support/SceneQueries.h"
#include "tests/support/TestPaths.h"

namespace {

constexpr int kWidth = 768, kHeight = 1024;

// The tray tools' pictures drawn by the generator without their captions into `out`: a
// manifest of just those pictures, from the merged one.
void drawWithoutCaptions(const std::set<std::string>& names, const std::filesystem::path& out) {
    const std::string root = test::buildDir() + "/assets";
    auto text = eng::FileUtils::readFile(root + "/pictures.json");
    ASSERT_TRUE(text);
    rapidjson::Document merged;
    merged.Parse(text->c_str());
    rapidjson::Document some(rapidjson::kObjectType);
    rapidjson::Value list(rapidjson::kArrayType);
    for (const auto& entry : merged["pictures"].GetArray())
        if (names.count(entry["name"].GetString()))
            list.PushBack(rapidjson::Value(entry, some.GetAllocator()), some.GetAllocator());
    ASSERT_EQ(list.Size(), names.size());
    some.AddMember("pictures", list, some.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    some.Accept(writer);
    const std::filesystem::path manifest = out / "pictures.json";
    std::filesystem::create_directories(out);
    ASSERT_TRUE(eng::FileUtils::writeFileAtomically(manifest.string(), buffer.GetString()));
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(LUNAVELLE_MAKE_PICTURES) +
                                "' --captions '" + root + "/captions.json' --no-captions '" +
                                manifest.string() + "' '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

eng::Image screen(eng::Scene* scene) {
    eng::Renderer renderer;
    renderer.renderScene(scene, kWidth, kHeight);
    return renderer.frameImage();
}

// A node's picture in the screen's pixels (origin top-left): its box through its transform.
struct Box {
    int x0, y0, x1, y1;
    bool holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

Box screenBox(const eng::Node* node) {
    const eng::Size& s = node->getContentSize();
    const eng::Vec2 a = node->convertToWorldSpace({0, 0}), b = node->convertToWorldSpace({s.width, s.height});
    return {static_cast<int>(std::min(a.x, b.x)), kHeight - static_cast<int>(std::max(a.y, b.y)),
            static_cast<int>(std::max(a.x, b.x)), kHeight - static_cast<int>(std::min(a.y, b.y))};
}

struct TrayCase {
    const char* name;
    // Plays the stage up to its tray in place and gives the tray's tool groups' parent.
    std::function<eng::Node*(test::GameHarness&)> open;
};

// Taps the middle of the window every half second, as a child taps a story on, until the
// stage's view reaches `step` (at most 30 s); then lets `settle` seconds pass for its tray.
template <typename View>
bool tapUntilStep(test::GameHarness& h, View* view, int step, double settle) {
    if (view == nullptr) return false;
    for (double t = 0; t < 30 && view->step != step; t += 0.5) {
        h.advance(0.5);
        h.tap({384, 512});
    }
    h.advance(settle);
    return view->step == step;
}

// The opening comic until the tweezers' step; the strip has slid in 1 s later.
eng::Node* treatmentTray(test::GameHarness& h) {
    game::ScreenManager::getInstance()->changeScene(game::SCENE_ZHILIAO, false);
    h.step();
    auto* stage = test::childOf<game::ZhiLiaoView>(game::MainLayer::getInstance());
    if (!tapUntilStep(h, stage, 3, 1.0)) return nullptr;
    return stage->toolView->getUINode()->getChildByName("tool");
}

// The dialogue's bubble until the tweezers' step; the tray slides up in 0.5 s.
eng::Node* palaceTray(test::GameHarness& h) {
    game::ScreenManager::getInstance()->changeScene(game::SCENE_JINGONG, false);
    h.step();
    auto* care = test::childOf<game::JinGongHuLiView>(
        test::childOf<game::JinGongView>(game::MainLayer::getInstance()));
    if (!tapUntilStep(h, care, 39, 1.2)) return nullptr;
    return care->toolView->getUINode()->getChildByName("tool");
}

void PrintTo(const TrayCase& c, std::ostream* out) {
    *out << c.name;
}

class CaptionShot : public ::testing::TestWithParam<TrayCase> {};

TEST_P(CaptionShot, EveryTrayToolShowsItsCaptionAndNothingElseChanges) {
    test::GameHarness h({kWidth, kHeight});
    h.closeHouseInterstitialsAsTheyOpen();
    h.launch();
    h.advance(4.0);
    eng::Node* tools = GetParam().open(h);
    ASSERT_NE(tools, nullptr) << "the tray did not come";

    // The tools in view (a second page of the tray lies beyond the window's edge).
    std::vector<eng::Sprite*> sprites;
    std::set<std::string> names;
    for (eng::Node* group : tools->getChildren())
        for (eng::Node* tool : group->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(tool);
            if (sprite == nullptr || !sprite->isVisible()) continue;
            const Box box = screenBox(sprite);
            if (box.x0 < 0 || box.y0 < 0 || box.x1 > kWidth || box.y1 > kHeight) continue;
            sprites.push_back(sprite);
            names.insert(sprite->getFile());
        }
    ASSERT_GE(sprites.size(), 3u);
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("caption_shot_" + std::string(GetParam().name));
    std::filesystem::remove_all(scratch);
    ASSERT_NO_FATAL_FAILURE(drawWithoutCaptions(names, scratch));

    const eng::Image captioned = screen(h.scene());
    std::vector<eng::Image> originals;
    for (eng::Sprite* sprite : sprites) {
        eng::Image bare;
        ASSERT_TRUE(bare.initWithFile((scratch / sprite->getFile()).string())) << sprite->getFile();
        originals.push_back(sprite->getTexture()->readPixels());
        sprite->getTexture()->updateWithImage(bare);
    }
    const eng::Image uncaptioned = screen(h.scene());
    for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->getTexture()->updateWithImage(originals[i]);
    std::filesystem::remove_all(scratch);

    std::vector<Box> boxes;
    for (eng::Sprite* sprite : sprites) boxes.push_back(screenBox(sprite));
    std::vector<int> changedInside(sprites.size(), 0);
    int changedOutside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (captioned.pixelAt(x, y) == uncaptioned.pixelAt(x, y)) continue;
            bool inside = false;
            for (size_t i = 0; i < boxes.size(); ++i)
                if (boxes[i].holds(x, y)) {
                    ++changedInside[i];
                    inside = true;
                }
            if (!inside) ++changedOutside;
        }
    for (size_t i = 0; i < sprites.size(); ++i)
        EXPECT_GT(changedInside[i], 40) << sprites[i]->getFile() << " shows no caption";
    EXPECT_EQ(changedOutside, 0) << "pixels changed outside the tools";
}

INSTANTIATE_TEST_SUITE_P(Trays, CaptionShot,
                         ::testing::Values(TrayCase{"Treatment", treatmentTray},
                                           TrayCase{"Palace", palaceTray}),
                         [](const ::testing::TestParamInfo<TrayCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
