// ZhuangBanView (dress-up stage) with its switch and category bars: the figures drawn from the
// shared data at entry, the bride / groom switch and its slide, the bars opening the list,
// and Next ending the stage in the photo show.

#include <string>
#include <vector>

#include "engine/widgets/MenuItem.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/DataManager.h"
#include "game/frame/MapView.h"
#include "game/stages/beauty/ZhanShiView.h"
#include "game/stages/beauty/ZhuangBanListIconView.h"
#include "game/stages/beauty/ZhuangBanListView.h"
#include "game/stages/beauty/ZhuangBanNanToolView.h"
#include "game/stages/beauty/ZhuangBanNvToolView.h"
#include "game/stages/beauty/ZhuangBanToolView.h"
#include "game/stages/beauty/ZhuangBanView.h"
#include "game/toolkit/StepEndView.h"
#include "tests/game/stages/beauty/DressUpFixture.h"

namespace {

using dressup_test::at;
using dressup_test::fileOf;
using game::DataManager;
using game::ZhuangBanView;

// Start of a figure's picture paths; the part and its number complete it, so dress 0 of the bride
// is kBride + "yifu0.png".
const std::string kBride = "cvb_5_huanzhuang/nv/st/cvb_";
const std::string kGroom = "cvb_5_huanzhuang/nan/st/cvb_";

class DressUpStageTest : public dressup_test::BeautyTest {
  protected:
    // Has to come before the button helpers, since they reach the bars through `stage`. Data that
    // the figures are to be drawn from must be set before it.
    void enterStage() {
        enter(game::SCENE_ZHUANGBAN);
        stage = dressup_test::current<ZhuangBanView>();
        ASSERT_NE(stage, nullptr);
    }
    // This and the next two helpers look up the same path in different bars. toushi and xiezi
    // exist on both the bride's and the groom's bar, so the bar decides which button is meant.
    eng::Node* switchButton(const char* name) {
        return at(stage->toolView, std::string("tool/tool1/") + name);
    }
    eng::Node* brideButton(const char* name) {
        return at(stage->nvToolView, std::string("tool/tool1/") + name);
    }
    eng::Node* groomButton(const char* name) {
        return at(stage->nanToolView, std::string("tool/tool1/") + name);
    }
    void tap(eng::Node* node) { h.tap(h.nodeCentre(node)); }
    // Each sound from index `from` on is tested as a list of its own, so two clicks count as two.
    // Callers take the size of the sound log just before a tap and pass it here.
    int clicksSince(size_t from) {
        std::vector<std::string> sounds = h.soundsPlayed();
        int n = 0;
        for (size_t i = from; i < sounds.size(); ++i) n += dressup_test::played({sounds[i]}, "click_btn.mp3");
        return n;
    }
    eng::MenuItem* next() { return game::ButtonLayer::getInstance()->getNextItem(); }

    ZhuangBanView* stage = nullptr;
};

TEST_F(DressUpStageTest, EntryDrawsBothFiguresFromTheSharedDataInTheBridalGown) {
    // Choices left by an earlier visit and the make-up and challenge stages.
    DataManager* data = DataManager::getInstance();
    // Not 0, so that the reset to 0 checked after entry can be told from a value left alone.
    data->setZhuangBanYiFu(5);
    data->setZhuangBanTouShi(3);
    data->setZhuangBanTouFa(7);
    data->setZhuangBanTouSha(2);
    data->setZhuangBanShouTao(0);
    data->setZhuangBanNanTouShi(0);
    // One number drives two pictures of the suit, yifu6.png and yifushang6.png.
    data->setZhuangBanNanYiFu(6);
    enterStage();

    EXPECT_EQ(data->getZhuangBanYiFu(), 0) << "the dress is reset";
    EXPECT_EQ(data->getZhuangBanTouShi(), 3) << "every other choice stays";
    // Parts not set above, such as the bride's xiezi or the groom's toufa, show the number the
    // data already holds, here 1. File names do not follow the node names throughout: toushi shows
    // a huangguan picture and shouchi a penghua one.
    const struct {
        const char* path;
        std::string file;
    } parts[] = {
        {"nv/yifu", kBride + "yifu0.png"},         {"nv/toushi", kBride + "huangguan3.png"},
        {"nv/toufa", kBride + "toufa7.png"},       {"nv/xianglian", kBride + "xianglian0.png"},
        {"nv/xiezi", kBride + "xiezi1.png"},       {"nv/shouchi", kBride + "penghua0.png"},
        {"nv/tousha", kBride + "tousha2.png"},     {"nv/shoutao", kBride + "shoutao0.png"},
        {"nan/toushi", kGroom + "huangguan0.png"}, {"nan/toufa", kGroom + "toufa1.png"},
        {"nan/yifu", kGroom + "yifu6.png"},        {"nan/yifu_shang", kGroom + "yifushang6.png"},
        {"nan/xiezi", kGroom + "xiezi1.png"},
    };
    for (const auto& part : parts) EXPECT_EQ(fileOf(at(stage, part.path)), part.file) << part.path;
    // With dress 0 the hunsha node carries the gown, and the two extra dress layers stay hidden.
    EXPECT_FALSE(at(stage, "nv/yifu_hou")->isVisible());
    EXPECT_FALSE(at(stage, "nv/yifu_shang")->isVisible());
    EXPECT_FALSE(at(stage, "nan/yifu_hou")->isVisible()) << "suit 6 has no back layer";
    EXPECT_TRUE(at(stage, "nv/hunsha")->isVisible());
    EXPECT_FALSE(dressup_test::played(h.soundsPlayed(), "huanzhuang_duan.mp3")) << "no sparkle at entry";

    EXPECT_TRUE(at(stage, "nv")->isVisible());
    EXPECT_FALSE(at(stage, "nan")->isVisible());
    EXPECT_TRUE(stage->toolView->isVisible());
    EXPECT_TRUE(stage->nvToolView->isVisible());
    EXPECT_FALSE(stage->nanToolView->isVisible());
    EXPECT_FALSE(stage->listView->isVisible());
    EXPECT_FALSE(next()->isVisible());
    // The strip offers just the figure that is not on show: nan while the bride is visible.
    EXPECT_FALSE(switchButton("nv")->isVisible());
    EXPECT_TRUE(switchButton("nan")->isVisible());
    h.advance(0.25);
    EXPECT_LT(switchButton("nan")->getRotation(), 0.f) << "both switch buttons rock";
    EXPECT_LT(switchButton("nv")->getRotation(), 0.f);
}

TEST_F(DressUpStageTest, SwitchSlidesTheFiguresSwapsTheBarsAndBringsNextOnce) {
    enterStage();
    eng::Node* bride = at(stage, "nv");
    eng::Node* groom = at(stage, "nan");
    // Both figures rest on the same spot; the slides are measured from it and have to end on it.
    const eng::Vec2 home = bride->getPosition();
    ASSERT_EQ(groom->getPosition(), home);

    size_t sounds = h.soundsPlayed().size();
    tap(switchButton("nan"));
    EXPECT_EQ(clicksSince(sounds), 2) << "the strip's click and the switch's own";
    EXPECT_TRUE(next()->isVisible());
    EXPECT_TRUE(dressup_test::played(h.soundsPlayed(), "chuxian.mp3", sounds))
        << "Next appears with its burst";
    EXPECT_TRUE(stage->nanToolView->isVisible());
    EXPECT_FALSE(stage->nvToolView->isVisible()) << "the bars change at once";
    EXPECT_TRUE(switchButton("nv")->isVisible());
    EXPECT_FALSE(switchButton("nan")->isVisible());
    EXPECT_TRUE(groom->isVisible());
    EXPECT_GT(groom->getPositionX(), home.x + 600) << "the groom comes from the right";

    h.advance(0.8);
    EXPECT_LT(bride->getPositionX(), home.x) << "the bride leaves to the left";
    tap(switchButton("nv"));  // still sliding: the switch takes no touches
    EXPECT_TRUE(stage->nanToolView->isVisible());
    EXPECT_TRUE(switchButton("nv")->isVisible());

    // About 1.1 s after the tap the slide is over. The bride, who left to the left, is already
    // back at home, so it is her hidden state and not her position that keeps her off the screen.
    h.advance(0.3);
    EXPECT_EQ(groom->getPosition(), home);
    EXPECT_EQ(bride->getPosition(), home);
    EXPECT_FALSE(bride->isVisible());
    EXPECT_GT(switchButton("nv")->getNumberOfRunningActions(), 0u) << "the switch buttons keep rocking";

    // A new mark in the sound log, so that the burst from the first switch is not counted again
    // below.
    sounds = h.soundsPlayed().size();
    tap(switchButton("nv"));
    h.advance(1.1);
    EXPECT_TRUE(bride->isVisible());
    EXPECT_FALSE(groom->isVisible());
    EXPECT_EQ(bride->getPosition(), home);
    EXPECT_TRUE(stage->nvToolView->isVisible());
    EXPECT_FALSE(stage->nanToolView->isVisible());
    EXPECT_TRUE(next()->isVisible()) << "Next stays";
    EXPECT_FALSE(dressup_test::played(h.soundsPlayed(), "chuxian.mp3", sounds)) << "no second burst";
}

TEST_F(DressUpStageTest, CategoryButtonsOpenTheirListsAndRockUntilTheNextTapOnTheBar) {
    enterStage();
    const struct {
        bool groom;
        const char* button;
        // Category number, compared with the icon style of every cell in the opened list.
        int list;
        size_t cells;
    } cases[] = {
        {false, "toushi", 1, 9},     {false, "xiezi", 3, 9},     {false, "shouchi", 4, 9},
        {false, "lianyiqun", 7, 13}, {false, "xianglian", 9, 9}, {true, "toufa", 10, 9},
        {true, "yifu", 11, 9},       {true, "xiezi", 12, 9},     {true, "toushi", 13, 9},
    };
    // The button tapped before on the same bar, or null when there is none. After toushi, for
    // example, the tap on xiezi must leave toushi unrotated and without running actions.
    eng::Node* rocking = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // True for the first groom case alone; the later ones find his bar already showing. The
        // bride's last button is forgotten because its bar has gone.
        if (c.groom && !stage->nanToolView->isVisible()) {
            tap(switchButton("nan"));
            h.advance(1.1);
            rocking = nullptr;
            EXPECT_FALSE(stage->listView->isVisible()) << "the switch closes the list";
        }
        eng::Node* button = c.groom ? groomButton(c.button) : brideButton(c.button);
        const size_t sounds = h.soundsPlayed().size();
        tap(button);
        EXPECT_EQ(clicksSince(sounds), 2);
        h.advance(0.7);
        ASSERT_TRUE(stage->listView->isVisible());
        EXPECT_EQ(stage->listView->getPosition(), eng::Vec2(0, 0)) << "slid in";
        const auto& cells = stage->listView->getIconViews();
        ASSERT_EQ(cells.size(), c.cells);
        for (game::ListIconView* cell : cells) EXPECT_EQ(cell->getIconStyle(), c.list);
        EXPECT_NE(button->getRotation(), 0.f) << "the tapped button rocks";
        if (rocking != nullptr) {
            EXPECT_EQ(rocking->getRotation(), 0.f) << "the button tapped before is back home";
            EXPECT_EQ(rocking->getNumberOfRunningActions(), 0u);
        }
        rocking = button;
    }
}

TEST_F(DressUpStageTest, NextSendsListAndBarsAwayAndOpensThePhotoShow) {
    enterStage();
    // Next is hidden until the first switch. Opening a list as well gives Next something to send
    // away besides the bars.
    tap(switchButton("nan"));
    h.advance(1.1);
    tap(groomButton("yifu"));
    h.advance(0.7);
    ASSERT_TRUE(stage->listView->isVisible());

    tap(next());
    EXPECT_FALSE(next()->isVisible()) << "hidden at once";
    EXPECT_NE(dressup_test::childOf<game::StepEndView>(stage), nullptr);
    // The waits add up from the tap on Next: at about 0.7 s the bars are gone but the scene is
    // unchanged, at 3.1 s the current scene is the photo show, and at 4.5 s its view exists.
    h.advance(0.7);
    EXPECT_FALSE(stage->listView->isVisible());
    EXPECT_FALSE(stage->toolView->isVisible());
    EXPECT_FALSE(stage->nvToolView->isVisible());
    EXPECT_FALSE(stage->nanToolView->isVisible());
    EXPECT_EQ(game::ScreenManager::getInstance()->currentScene, game::SCENE_ZHUANGBAN);

    h.advance(2.4);
    EXPECT_EQ(game::ScreenManager::getInstance()->currentScene, game::SCENE_ZHANSHI) << "3 s after Next";
    h.advance(1.4);
    EXPECT_NE(dressup_test::current<game::ZhanShiView>(), nullptr) << "built behind the curtain";
    EXPECT_TRUE(next()->isVisible()) << "the photo show has Next from the start";
}

TEST_F(DressUpStageTest, TheMapButtonPressedJustBeforeThePhotoShowWins) {
    enterStage();
    tap(switchButton("nan"));
    h.advance(1.1);
    tap(next());
    h.advance(2.8);
    // Calls the handler directly at about 2.8 s, while the change due 3 s after Next is still
    // pending. The wait that follows runs past that moment, so a pending change that still went
    // through would show up as SCENE_ZHANSHI.
    game::ButtonLayer::getInstance()->onMap(nullptr);  // the stage view goes 0.3 s later
    h.advance(3.0);
    EXPECT_EQ(game::ScreenManager::getInstance()->currentScene, game::SCENE_MAP);
    EXPECT_NE(dressup_test::current<game::MapView>(), nullptr);
}

}  // namespace
