/*
 * Checks a paged tool tray: where its pages slide, when a swipe turns a page, and when a touch
 * becomes a tool drag. A small tray subclass builds three pages and forwards drag events to the
 * base class, which does the paging. The tests place the tray on a page, wait for its slide to
 * end, then send touches in window pixels and read the position of the node holding the pages.
 * Page p is in view when that node sits at -(p - 1) x 768.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"
#include "game/frame/MainLayer.h"
#include "game/frame/ScreenManager.h"
#include "game/toolkit/MoveToolView.h"
#include "tests/game/toolkit/ToolkitFixture.h"

namespace {

// Three pages of one 100 x 100 tool each, at (300, 100) on its page, over a backing along the
// bottom 250 units. Accepts a drag of any tool.
class PagedTray : public game::MoveToolView {
public:
    void onRun() override {
        eng::Node* ui = eng::create<eng::Node>();
        ui->setContentSize(eng::Size(768, 1024));
        eng::Node* bg = eng::create<eng::Node>();
        bg->setContentSize(eng::Size(768, 250));
        ui->addChild(bg, 0, "bg");
        eng::Node* pages = eng::create<eng::Node>();
        ui->addChild(pages, 1, "tool");
        for (int n = 1; n <= 3; ++n) {
            eng::Node* page = eng::create<eng::Node>();
            // Pages lie side by side, so the tests expect page 2 at 768 and page 3 at 1536.
            page->setPositionX((n - 1) * kPageWidth);
            pages->addChild(page, 0, "tool" + std::to_string(n));
            eng::Node* tool = eng::create<eng::Node>();
            tool->setContentSize(eng::Size(100, 100));
            tool->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            tool->setPosition(300, 100);
            page->addChild(tool, 0, "t" + std::to_string(n));
        }
        setUINode(ui);
        addChild(ui);
        setMaxPage(3);
        // Current and last page start equal, which is why the first placing reports no page
        // change.
        setCurrentPage(1);
        setLastPage(1);
    }
    bool onToolDropBegan(eng::Touch* touch) override {
        // The touched node becomes the dragged one before the drag begins. The move and end
        // handlers look at this node and forward nothing when there is none.
        setDropNode(getClickNode());
        onDropBegin(touch, "", false, 0, 1.2f, false);
        return true;
    }
    void onToolDropMoved(eng::Touch* touch) override {
        if (getDropNode() != nullptr) onDropMove(touch);
    }
    void onToolDropEnded(eng::Touch* touch) override {
        if (getDropNode() != nullptr) onDropEnd(touch);
    }
    // Counts calls, so a test can tell a real page change from placing the same page again.
    void decodePage() override { ++pagesReported; }

    eng::Node* pages() { return getUINode()->getChildByName("tool"); }
    eng::Node* dots() { return pageDots; }
    int pagesReported = 0;
};

// A 700-pixel window: a page flips on a swipe of more than 100 pixels.
class MoveToolViewTest : public toolkit_test::ToolkitTest {
protected:
    // At 700 pixels, a seventh of the width is exactly 100. The slide from the last page takes
    // about 1.25 s, so waiting 1.3 s gives every test a resting tray on page 1.
    MoveToolViewTest() : ToolkitTest(eng::Size(700, 1024)) {
        tray = add(eng::create<PagedTray>());
        tray->initPage(false);
        h.advance(1.3);
    }
    // A point of the tray's design space in window pixels.
    eng::Vec2 at(float x, float y) const { return tray->getUINode()->convertToWorldSpace(eng::Vec2(x, y)); }
    // Placing with true uses the quick slide, which is over within 0.25 s.
    void showPage(int page) {
        tray->setCurrentPage(page);
        tray->initPage(true);
        h.advance(0.25);
    }
    PagedTray* tray = nullptr;
};

TEST_F(MoveToolViewTest, PlacingPagesStartsFromTheLastAndDrawsCentredDots) {
    EXPECT_EQ(tray->getDropType(), game::TOOL_DROP_SWIPE);
    EXPECT_FLOAT_EQ(tray->pages()->getPositionX(), 0);
    EXPECT_EQ(tray->pagesReported, 0) << "page 1 was reported already";

    showPage(2);
    EXPECT_EQ(tray->pagesReported, 1);
    // Placing with false jumps to page 3 at -(3 - 1) x 768 = -1536, then slides to page 2 at -768.
    // The count stays at 1 because page 2 was already reported.
    tray->initPage(false);
    EXPECT_FLOAT_EQ(tray->pages()->getPositionX(), -1536) << "from the last page";
    h.advance(1.25);
    EXPECT_FLOAT_EQ(tray->pages()->getPositionX(), -768);
    EXPECT_EQ(tray->pagesReported, 1);

    ASSERT_EQ(tray->dots()->getChildren().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const eng::Node* dot = tray->dots()->getChildren()[i];
        // Three dots 30 apart take 90 units, so the row starts at (768 - 90) / 2 = 339 and the
        // dots sit at 354, 384 and 414.
        EXPECT_FLOAT_EQ(dot->getPositionX(), 15 + 30 * i + (768 - 90) / 2.0f);
        EXPECT_FLOAT_EQ(dot->getPositionY(), i == 1 ? 12 : 10) << "the current page's dot is the taller one";
    }
}

TEST_F(MoveToolViewTest, ASwipeOfMoreThanASeventhFlipsOnePage) {
    struct Case {
        const char* what;
        int from;
        float dx;  // window pixels
        int to;
    };
    const Case cases[] = {
        {"exactly a seventh", 1, -100, 1},
        {"a little more", 1, -101, 2},
        {"a long one flips one page only", 1, -600, 2},
        {"right from the middle", 2, 101, 1},
        {"right on the first page", 1, 300, 1},
        {"left on the last page", 3, -300, 3},
        {"a swipe that starts on a tool", 2, -150, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showPage(c.from);
        // The case's label picks the start point, so rewording it can change the test. The tool
        // spans x 250 to 350 and y 50 to 150 on its page; the other start, (500, 200), misses it.
        const bool onTool = std::string(c.what).find("tool") != std::string::npos;
        const eng::Vec2 start = onTool ? at(300, 100) : at(500, 200);
        h.down(start);
        // The move covers half the swipe and the release the rest, so the release point decides.
        // From page 2 with dx 101, the pages stand at 50.5 - 768 = -717.5 before the release.
        h.move(start + eng::Vec2(c.dx / 2, 0));
        EXPECT_NEAR(tray->pages()->getPositionX(), c.dx / 2 - (c.from - 1) * 768.0f, 1e-3) << "follows the finger";
        h.up(start + eng::Vec2(c.dx, 0));
        EXPECT_EQ(tray->getCurrentPage(), c.to);
        h.advance(0.25);
        EXPECT_FLOAT_EQ(tray->pages()->getPositionX(), (1 - c.to) * 768.0f);
        EXPECT_EQ(tray->getLastPage(), c.to);
    }
}

TEST_F(MoveToolViewTest, PullingAToolUpStartsADragAndSnapsThePagesBack) {
    // The pull distance scales with the screen. One pixel beyond it starts the drag, even though
    // this touch first moved the pages sideways.
    const float pull = 60 * game::ScreenManager::getInstance()->getScreenSmallScale(768, 1024);
    const eng::Vec2 start = at(300, 100);
    h.down(start);
    h.move(start + eng::Vec2(-40, 0));
    EXPECT_NEAR(tray->pages()->getPositionX(), -40, 1e-3);
    h.move(start + eng::Vec2(-40, pull + 1));
    ASSERT_NE(toolkit_test::ghost(), nullptr) << "the drag began";
    EXPECT_EQ(tray->getClickNode(), nullptr);
    h.advance(0.1);
    EXPECT_GT(tray->pages()->getPositionX(), -40);
    EXPECT_LT(tray->pages()->getPositionX(), 0);
    // A 300-pixel sideways move would turn the page as a swipe. During a drag it must leave both
    // the pages and the page number alone.
    h.move(start + eng::Vec2(-300, pull + 20));
    h.advance(0.15);
    EXPECT_FLOAT_EQ(tray->pages()->getPositionX(), 0) << "the drag does not move the pages";
    h.up(start + eng::Vec2(-300, pull + 20));
    EXPECT_EQ(tray->getCurrentPage(), 1);
}

}  // namespace
