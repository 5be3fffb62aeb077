// QzYinSiView (privacy text in parts): the text cut at line ends, laid out a few parts a frame,
// and only the parts near the view kept as labels as it scrolls.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Label.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ScrollView.h"
#include "game/promo/QzYinSiManager.h"
#include "game/promo/QzYinSiView.h"
#include "tests/support/GameHarness.h"

namespace {

using game::QzYinSiView;

// The separator goes only between parts, never after the last one, so joining with a line end adds
// none at the end of the text.
std::string joined(const std::vector<std::string>& parts, const std::string& with) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? with : "") + parts[i];
    return out;
}

TEST(QzYinSiView, TextIsCutIntoPartsAtLineEnds) {
    const size_t limit = QzYinSiView::kPartBytes;
    // Four of these lines with their line ends are longer than one part, while any two of them fit
    // in one, so the second case gives two parts.
    const std::string line(limit / 3, 'a');
    const struct {
        const char* name;
        std::string text;
        size_t parts;
        bool atLineEnds;  // every cut is at a line end
    } cases[] = {
        {"one short line", "Hello\n", 1, true},
        {"lines that fill two parts", line + "\n" + line + "\n" + line + "\n" + line + "\n", 2, true},
        {"empty lines kept", "a\n\n\nb\n", 1, true},
        {"a line of words longer than a part", std::string(limit * 2, 'w').replace(limit / 2, 1, " ") + "\n", 3, false},
        {"a line without a space, in three-byte characters", std::string("\xe4\xb8\xad") + std::string(limit, 'x'), 2,
         false},
    };
    // The 'w' case is two limits long with its only space at limit / 2. A cut there leaves about
    // one and a half limits of unbroken letters, which need two more parts: three in all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> parts = QzYinSiView::splitParts(c.text);
        EXPECT_EQ(parts.size(), c.parts);
        for (const std::string& part : parts) EXPECT_LE(part.size(), limit);
        std::string all = joined(parts, ""), text = c.text;
        // The line end at a cut belongs to neither part, so line ends are dropped from both sides
        // before comparing. All other bytes must survive, in order.
        all.erase(std::remove(all.begin(), all.end(), '\n'), all.end());
        text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
        EXPECT_EQ(all, text) << "nothing lost";
        if (c.atLineEnds) EXPECT_EQ(joined(parts, "\n"), c.text) << "the parts give the text back";
    }
    const std::vector<std::string> cjk = QzYinSiView::splitParts(std::string("\xe4\xb8\xad") + std::string(limit, 'x'));
    EXPECT_EQ(cjk[0].substr(0, 3), "\xe4\xb8\xad") << "a character is never cut";
}

TEST(QzYinSiView, ALongTextIsLaidOutAFewPartsAFrameAndOnlyNearThePartsShown) {
    test::GameHarness h;
    h.launch();
    // 1,000 lines, about 60 parts.
    std::string text;
    for (int i = 1; i <= 1000; ++i) text += "Line " + std::to_string(i) + " of a long policy, in many words.\n";
    game::QzYinSiManager::getInstance()->yinSiInfo = text;
    const size_t parts = QzYinSiView::splitParts(text).size();
    // With fewer parts the layout could be over in a frame or two, and the spinner checks below
    // would prove little.
    ASSERT_GT(parts, 4 * QzYinSiView::kPartsPerFrame);

    auto* view = eng::create<QzYinSiView>();
    eng::RefGuard keep(view);
    h.scene()->addChild(view, 100);
    int frames = 0;
    // The scroll view appears only when the layout is done. The cap of 1,000 frames turns a layout
    // that never ends into a failed assertion instead of a hang.
    while (view->getChildByName("scroll_view") == nullptr && frames < 1000) {
        EXPECT_NE(view->getChildByName("loader_view"), nullptr) << "the spinner turns while the text is laid out";
        h.step();
        ++frames;
    }
    ASSERT_NE(view->getChildByName("scroll_view"), nullptr);
    // A lower bound: laying out too many parts at once would finish too soon. The + 1 leaves room
    // for one batch that no counted step stands for.
    EXPECT_GE(frames + 1, static_cast<int>(parts / QzYinSiView::kPartsPerFrame)) << "a few parts a frame";
    EXPECT_EQ(view->getChildByName("loader_view"), nullptr);

    eng::Node* ui = view->getUINode();
    // Collected afresh on each call, because labels come and go with scrolling. The list includes
    // "info", the label of the first part.
    auto labels = [&] {
        std::vector<eng::Label*> found;
        for (eng::Node* child : ui->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child)) found.push_back(label);
        return found;
    };
    auto* info = static_cast<eng::Label*>(ui->getChildByName("info"));
    EXPECT_EQ(info->getString().substr(0, 31), "Line 1 of a long policy, in man");
    const size_t shownAtTop = labels().size();
    EXPECT_LT(shownAtTop, parts / 2) << "the parts far below the view are not made";

    auto* scroll = static_cast<eng::ScrollView*>(view->getChildByName("scroll_view"));
    EXPECT_EQ(scroll->getContentOffset().y, scroll->minContainerOffset().y) << "the top of the text shows";
    // The smallest offset shows the top and the largest the end. One frame after the jump the
    // labels must already be swapped.
    scroll->setContentOffset(scroll->maxContainerOffset(), false);  // the end of the text
    h.step();
    const std::vector<eng::Label*> atEnd = labels();
    EXPECT_LT(atEnd.size(), parts / 2);
    EXPECT_NE(atEnd.back()->getString().find("Line 1000 "), std::string::npos) << "the last part shows";
    EXPECT_EQ(info->getParent(), ui) << "the first part keeps its label";
    bool firstPartsGone = true;
    for (eng::Label* label : atEnd)
        if (label != info && label->getString().find("Line 2 ") != std::string::npos) firstPartsGone = false;
    EXPECT_TRUE(firstPartsGone);
}

}  // namespace
