#pragma once

// The make-up stage entered as the scene manager builds it, with the helpers its tests share:
// the face parts, the strip's tools, the strip brought up and a paint tool's tip put on a point.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/scene/NodePath.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/DataManager.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/stages/beauty/HuaZhuangListView.h"
#include "game/stages/beauty/HuaZhuangToolView.h"
#include "game/stages/beauty/HuaZhuangView.h"
#include "game/toolkit/ListIconView.h"
#include "tests/game/toolkit/StoryStages.h"
#include "tests/support/SceneQueries.h"

namespace makeup_test {

using test::childOf;

inline std::string file(eng::Node* node) { return test::pictureOf(node); }

// Pixel (x, y), y up from the bottom row, of a picture file or an image.
inline uint32_t pixel(const eng::Image& image, eng::Vec2 at) {
    return image.pixelAt(static_cast<int>(at.x), image.getHeight() - 1 - static_cast<int>(at.y));
}
inline eng::Image picture(const std::string& name) {
    eng::Image image;
    EXPECT_TRUE(image.initWithFile(eng::FileUtils::getInstance().fullPathForFilename(name))) << name;
    return image;
}

inline bool samePixels(const eng::Image& a, const eng::Image& b) {
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight() && !a.isEmpty() &&
           std::equal(a.getData(), a.getData() + a.getDataSize(), b.getData());
}

class MakeUpStage {
public:
    explicit MakeUpStage(eng::Size window = {768, 1024}) : h(window) {
        storytest::bootToTitle(h);
        enter();
    }

    void enter() {
        game::ScreenManager::getInstance()->changeScene(game::SCENE_HUAZHUANG, false);
        h.step();
        stage = childOf<game::HuaZhuangView>(game::MainLayer::getInstance());
        ASSERT_NE(stage, nullptr);
    }
    eng::Sprite* part(const std::string& name) {
        return dynamic_cast<eng::Sprite*>(eng::findNodeByPath(stage->getUINode(), "face/" + name));
    }
    eng::Node* tool(const std::string& name) {
        return eng::findNodeByPath(stage->toolView->getUINode(), "tool/*/" + name);
    }
    // The dialogue shows at 1.5 s and is dismissed; the strip has slid in.
    void openStrip() {
        h.advance(2.1);
        h.tap({384, 512});
        h.advance(1.1);
    }
    // Where the tip of the dragged tool lies from the finger, by the ghost's size and scale.
    eng::Vec2 tipOffset(const std::string& tool) {
        eng::Sprite* ghost = stage->toolView->getDropingView();
        const eng::Size& size = ghost->getContentSize();
        const float sx = ghost->getScaleX();
        const float sy = ghost->getScaleY();
        if (tool == "kouhong") return {-0.5285014f * size.height * sy, 1.0877877f * size.height * sy};
        if (tool == "saihong" || tool == "saihong_ping") return {-0.3f * size.width * sx, 0.3f * size.height * sy};
        return {-0.8f * size.width * sx, 0.8f * size.height * sy};
    }
    // Moves the finger of a running drag so that the tool's tip lands on `at`.
    void paintAt(const std::string& tool, eng::Vec2 at) {
        finger = at - tipOffset(tool);
        h.move(finger);
        h.step();
    }
    // Touches the tool and lets its ghost grow to full size.
    void grab(const std::string& name) {
        h.down(h.nodeCentre(tool(name)));
        h.advance(0.6);
    }
    void release() {
        h.up(finger);
        h.advance(0.7);
    }
    // The bar's button showing `picture` ("mainbtn_next.png", "mainbtn_map.png").
    static eng::Node* barButton(const std::string& picture) {
        game::ButtonLayer* bar = game::ButtonLayer::getInstance();
        for (eng::Menu* menu : {bar->getMenu(), bar->getNextMenu()})
            for (eng::Node* child : menu->getChildren())
                if (auto* item = dynamic_cast<eng::MenuItemImage*>(child))
                    if (file(item->getNormalImage()) == picture) return item;
        return nullptr;
    }
    // The list's cell of item `number` (0 the clear cell), null when the list holds none.
    game::ListIconView* cell(int number) {
        for (game::ListIconView* item : stage->listView->getIconViews())
            if (item->getIconNum() == number) return item;
        return nullptr;
    }
    // Taps the cell once the list has slid in and glided back to its start.
    void choose(int number) {
        h.tap(h.nodeCentre(cell(number)));
        h.step();
    }
    // How often a sound file of that name was played.
    int played(const std::string& name) const {
        const std::vector<std::string> sounds = h.soundsPlayed();
        return static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [&](const std::string& s) {
            return s == name || (s.size() > name.size() && s.compare(s.size() - name.size() - 1, name.size() + 1,
                                                                      "/" + name) == 0);
        }));
    }

    test::GameHarness h;
    game::HuaZhuangView* stage = nullptr;
    game::DataManager* data = game::DataManager::getInstance();
    eng::Vec2 finger;
};

class MakeUpTest : public ::testing::Test, public MakeUpStage {};

}  // namespace makeup_test
