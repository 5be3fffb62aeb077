#include <gtest/gtest.h>

#include "engine/nodes/Label.h"
#include "tests/engine/nodes/DrawTestUtil.h"
#include "tests/support/Harness.h"

using namespace drawtest;
using eng::Label;
using eng::Size;
using eng::TextHAlignment;
using eng::TextVAlignment;

namespace {

// The label's box in window pixels.
struct Box {
    int x0, y0, x1, y1;
};
Box boxOf(const eng::Node* n) {
    eng::Rect r = n->getNodeToWorldTransform().apply(eng::Rect(eng::Vec2(), n->getContentSize()));
    return {int(r.getMinX()), int(r.getMinY()), int(std::ceil(r.getMaxX())), int(std::ceil(r.getMaxY()))};
}

}  // namespace

// Every script the game's text tables use is shaped and drawn: ink inside the label's box,
// none outside it.
TEST(Label, DrawsEveryScript) {
    test::Harness h(Size(400, 120));
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"Latin", "Wedding day"},
        {"Arabic", "مرحبا بالعالم"},
        {"Thai", "สวัสดีครับ"},
        {"Chinese", "婚礼的一天"},
        {"Japanese", "結婚式の日です"},
        {"Korean", "결혼식 날"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.scene()->removeAllChildren();
        Label* label = Label::createWithSystemFont(c.text, "", 32);
        ASSERT_NE(label, nullptr);
        label->setPosition(200, 60);
        h.scene()->addChild(label);
        Size size = label->getContentSize();
        EXPECT_GT(size.width, 40.f);
        EXPECT_GT(size.height, 20.f);
        EXPECT_LT(size.height, 90.f);
        EXPECT_EQ(label->getRenderedSize(), size);
        eng::Image frame = renderFrame();
        Box b = boxOf(label);
        int inside = inkCount(frame, b.x0, b.y0, b.x1, b.y1);
        int total = inkCount(frame, 0, 0, 400, 120);
        EXPECT_GT(inside, 80) << "no text drawn";
        EXPECT_EQ(inside, total) << "ink outside the label's box";
    }
}

// Arabic letters join: a word takes less room than its letters set apart, and the word is
// laid out right to left (its first letter at the right end).
TEST(Label, ArabicIsJoinedRightToLeft) {
    test::Harness h(Size(400, 120));
    Label* word = Label::createWithSystemFont("بببب", "", 40);
    Label* apart = Label::createWithSystemFont("ب ب ب ب", "", 40);
    Label* space = Label::createWithSystemFont("   ", "", 40);
    float joinedWidth = word->getContentSize().width;
    float apartWidth = apart->getContentSize().width - space->getContentSize().width;
    EXPECT_LT(joinedWidth, apartWidth * 0.9f);

    // "ا" (alef) never joins to the left: in "اب" alef stands at the right end of the word.
    Label* mixed = Label::createWithSystemFont("ا" "ببببب", "", 40);
    mixed->setPosition(200, 60);
    h.scene()->addChild(mixed);
    eng::Image frame = renderFrame();
    Box b = boxOf(mixed);
    int w = b.x1 - b.x0;
    // The tall stroke of the alef gives ink high up near the right edge only.
    int highRight = inkCount(frame, b.x1 - w / 5, b.y0 + (b.y1 - b.y0) * 6 / 10, b.x1, b.y1 - 4);
    int highLeft = inkCount(frame, b.x0, b.y0 + (b.y1 - b.y0) * 6 / 10, b.x0 + w / 5, b.y1 - 4);
    EXPECT_GT(highRight, highLeft + 10);
}

TEST(Label, AlignmentAndWrappingInATextArea) {
    test::Harness h(Size(300, 200));
    struct Case {
        const char* text;
        TextHAlignment halign;
        TextVAlignment valign;
        bool inkLeft, inkRight, inkTop, inkBottom;
    };
    const Case cases[] = {
        {"ab", TextHAlignment::Left, TextVAlignment::Top, true, false, true, false},
        {"ab", TextHAlignment::Right, TextVAlignment::Bottom, false, true, false, true},
        {"ab", TextHAlignment::Center, TextVAlignment::Center, false, false, false, false},
        // Right-to-left text follows the same visual alignment.
        {"مرحبا", TextHAlignment::Left, TextVAlignment::Top, true, false, true, false},
        {"مرحبا", TextHAlignment::Right, TextVAlignment::Top, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " h" + std::to_string(int(c.halign)) + " v" + std::to_string(int(c.valign)));
        h.scene()->removeAllChildren();
        Label* label = Label::createWithSystemFont(c.text, "", 24, Size(200, 120), c.halign, c.valign);
        EXPECT_EQ(label->getContentSize(), Size(200, 120));
        EXPECT_LT(label->getRenderedSize().width, 100.f);
        label->setPosition(150, 100);  // box 50..250 x 40..160
        h.scene()->addChild(label);
        eng::Image frame = renderFrame();
        EXPECT_EQ(inkCount(frame, 50, 40, 110, 160) > 0, c.inkLeft);
        EXPECT_EQ(inkCount(frame, 190, 40, 250, 160) > 0, c.inkRight);
        EXPECT_EQ(inkCount(frame, 50, 120, 250, 160) > 0, c.inkTop);
        EXPECT_EQ(inkCount(frame, 50, 40, 250, 80) > 0, c.inkBottom);
        EXPECT_GT(inkCount(frame, 50, 40, 250, 160), 30);
    }

    // A long text wraps at the area's width: the laid-out text grows in height, not width.
    Label* one = Label::createWithSystemFont("word", "", 24, Size(120, 0));
    Label* many = Label::createWithSystemFont("word word word word word word", "", 24, Size(120, 0));
    EXPECT_LE(many->getRenderedSize().width, 120.f);
    EXPECT_GT(many->getRenderedSize().height, one->getRenderedSize().height * 2.5f);
    EXPECT_EQ(many->getContentSize().width, 120.f);
    EXPECT_EQ(many->getContentSize().height, many->getRenderedSize().height);
}

TEST(Label, ContentSizeFollowsTheTextUnlessTold) {
    test::Harness h;
    Label* label = Label::createWithSystemFont("short", "DejaVu Sans", 20);
    Size small = label->getContentSize();
    label->setString("a much longer line of text");
    EXPECT_GT(label->getContentSize().width, small.width * 2);
    label->setSystemFontSize(40);
    EXPECT_GT(label->getContentSize().height, small.height * 1.6f);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size());

    label->setString("fixed box");
    label->setIgnoreContentAdaptWithSize(false);
    label->setContentSize(Size(300, 50));
    label->setString("some other text that is longer than before");
    EXPECT_EQ(label->getContentSize(), Size(300, 50));
    EXPECT_GT(label->getRenderedSize().height, 0.f);
    label->setIgnoreContentAdaptWithSize(true);
    EXPECT_EQ(label->getContentSize(), label->getRenderedSize());

    // Text colour, the node's colour and opacity all reach the pixels.
    h.scene()->removeAllChildren();
    Label* big = Label::createWithSystemFont("\u2588\u2588", "DejaVu Sans", 60);  // full blocks
    big->setTextColor(eng::Color4B(255, 255, 0, 255));
    big->setColor(eng::Color3B(255, 0, 255));
    big->setOpacity(255);
    big->setPosition(384, 512);
    h.scene()->addChild(big);
    EXPECT_PIXEL(renderFrame(), 384, 512, eng::Color4B(255, 0, 0, 255), 6);
}

TEST(Label, MissingFontFileFallsBack) {
    test::Harness h;
    Label* label = Label::createWithSystemFont("hello", "fonts/NoSuchFont.ttf", 24);
    EXPECT_GT(label->getContentSize().width, 20.f);
    label->setPosition(384, 512);
    h.scene()->addChild(label);
    EXPECT_GT(inkCount(renderFrame(), 300, 480, 470, 540), 30);
}
