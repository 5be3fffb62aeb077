// ZhiLiaoView (treatment stage), played end to end by the headless host on the walkthrough in
// TreatmentStage.txt: from the map's first entry through the tools of both strips, the
// butterflies, the wound-care and the soup close-ups and the closing comic, back to the map
// with Next. The script's tree dumps and journal are read back here.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "tests/e2e/WalkthroughRun.h"

namespace {

using e2e::findInDump;

// Reads back what one scripted play left behind: the tests here send no input, they load the dumps
// and the journal the walkthrough wrote into out/ and check the nodes and sounds in them. A test
// loads a dump, finds the stage view in it by class, walks down from there by class or node name,
// and then judges visibility or opacity. The nodes found are pointers into the loaded document, so
// that document has to stay in a local variable for as long as they are used. File names and node
// paths must match the walkthrough and the scene.
class TreatmentStagePlay : public e2e::WalkthroughSuite<TreatmentStagePlay> {
public:
    static constexpr const char* kScript = "TreatmentStage.txt";

protected:
    // A tree dump the walkthrough wrote into out/.
    static rapidjson::Document dump(const std::string& name) { return run->dump("out/" + name); }
    // The stage view in a dump, then a node below it.
    static const rapidjson::Value* stage(const rapidjson::Value& tree) {
        return findInDump(tree, {"game::MainLayer", "game::ZhiLiaoView"});
    }
    // Null means either that the stage is not in the dump or that the node is not below it. Where
    // a test expects null for a closed view, it needs another check that the stage itself is still
    // there.
    static const rapidjson::Value* at(const rapidjson::Value& tree, const std::vector<std::string>& steps) {
        const rapidjson::Value* view = stage(tree);
        return view != nullptr ? findInDump(*view, steps) : nullptr;
    }
    static bool visible(const rapidjson::Value* node) { return e2e::visibleInDump(node); }
    static int opacity(const rapidjson::Value* node) { return e2e::opacityInDump(node); }
};

// While the comic plays, the tool strip and the Next button exist already but are hidden, so they
// are checked for visibility and not for absence.
TEST_F(TreatmentStagePlay, TheMapsFirstEntryOpensTheStageOnItsOpeningComic) {
    rapidjson::Document tree = dump("opening.json");
    ASSERT_NE(stage(tree), nullptr);
    EXPECT_NE(at(tree, {"game::ZhiLiaoManHuaView"}), nullptr);
    EXPECT_FALSE(visible(at(tree, {"game::ZhiLiaoToolView"})));
    EXPECT_FALSE(visible(findInDump(tree, {"game::ButtonLayer", "**", "next"})));
}

TEST_F(TreatmentStagePlay, TheStripsToolsAndTheButterfliesCareForThePrince) {
    rapidjson::Document tree = dump("happy.json");
    // The plate, the dirt, the plasters and the butterflies each come as a pair of nodes named 1
    // and 2, so one loop covers both of each.
    for (const char* piece : {"1", "2"}) {
        SCOPED_TRACE(piece);
        EXPECT_FALSE(visible(at(tree, {"1", "zawu", piece}))) << "on the plate";
        EXPECT_EQ(opacity(at(tree, {"1", "zangwu", piece})), 0) << "dirt rubbed away";
        EXPECT_EQ(opacity(at(tree, {"1", "chuangketie", piece})), 0) << "plaster fallen off";
        // The dump holds exactly 254 here, one short of full, unlike the lamp below with 255; the
        // two numbers are not interchangeable.
        EXPECT_EQ(opacity(at(tree, {"1", "hudie", piece})), 254) << "butterfly at the lamp";
    }
    EXPECT_EQ(opacity(at(tree, {"1", "jingyoudeng"})), 255);
    EXPECT_TRUE(visible(at(tree, {"1", "wangzi", "face", "zui_kaixin"})));
    EXPECT_FALSE(visible(at(tree, {"1", "wangzi", "face", "zui_tongku"})));
    EXPECT_FALSE(visible(at(tree, {"game::ZhiLiaoTool2View"}))) << "strip 2 has left";
}

TEST_F(TreatmentStagePlay, TheWoundIsCleanedStitchedAndDressedInItsCloseUp) {
    rapidjson::Document opened = dump("woundcare.json");
    EXPECT_NE(at(opened, {"game::ZhiLiaoDaoShangView"}), nullptr) << "opened by the needle";

    rapidjson::Document stitching = dump("stitching.json");
    const rapidjson::Value* care = at(stitching, {"game::ZhiLiaoDaoShangView", "1_daoshang"});
    // Fatal, because `care` is dereferenced in the lines that follow.
    ASSERT_NE(care, nullptr);
    EXPECT_EQ(opacity(findInDump(*care, {"shangkou"})), 0) << "swabbed clean";
    EXPECT_EQ(opacity(findInDump(*care, {"tool", "xiaodushui"})), 0);
    EXPECT_NE(findInDump(*care, {"1_daoshang_zhen_animate"}), nullptr) << "the needle sews";

    rapidjson::Document closed = dump("woundcared.json");
    EXPECT_EQ(at(closed, {"game::ZhiLiaoDaoShangView"}), nullptr) << "closed after the gauze";
    EXPECT_FALSE(visible(at(closed, {"1", "daoshang"})));
    // Finding the tick below the tool strip also shows that the stage is still open in this dump,
    // so the null above means that only the close-up has gone.
    EXPECT_NE(at(closed, {"game::ZhiLiaoToolView", "**", "yiyaozhen", "duigou"}), nullptr)
        << "the needle ticked";
}

TEST_F(TreatmentStagePlay, TheSoupIsCookedInItsCloseUpAndServed) {
    rapidjson::Document opened = dump("soup.json");
    EXPECT_NE(at(opened, {"game::ZhiLiaoJiTangView"}), nullptr) << "opened by the bowl";

    rapidjson::Document cooking = dump("cooking.json");
    const rapidjson::Value* soup = at(cooking, {"game::ZhiLiaoJiTangView", "1_jitang"});
    ASSERT_NE(soup, nullptr);
    for (const char* layer :
         {"jirou1", "jirou2", "jirou3", "shui", "you", "yan", "xiangliao", "mogu1", "mogu2"})
        EXPECT_EQ(opacity(findInDump(*soup, {"tang", layer})), 255) << layer;
    EXPECT_TRUE(visible(findInDump(*soup, {"huo"}))) << "the fire is lit";
    // Goes through whatever children the tool node has instead of a list of names, so an
    // ingredient added later must be used up in the walkthrough too.
    for (const auto& ingredient : (*findInDump(*soup, {"tool"}))["children"].GetArray())
        EXPECT_EQ(ingredient["opacity"].GetInt(), 0) << ingredient["name"].GetString() << " used";

    rapidjson::Document closed = dump("souped.json");
    EXPECT_EQ(at(closed, {"game::ZhiLiaoJiTangView"}), nullptr) << "closed after the pot was tapped";
    EXPECT_TRUE(visible(at(closed, {"game::ZhiLiaoToolView", "**", "tool1", "tang"}))) << "the soup is ready";
}

TEST_F(TreatmentStagePlay, TheStageEndsAndNextGoesBackToTheMap) {
    rapidjson::Document end = dump("end.json");
    EXPECT_NE(at(end, {"game::StepEndView"}), nullptr);
    EXPECT_EQ(opacity(at(end, {"1", "wangzi", "yifu"})), 255) << "dressed";
    EXPECT_FALSE(visible(at(end, {"1", "wangzi", "yifu_jiu"})));
    EXPECT_TRUE(visible(findInDump(end, {"game::ButtonLayer", "**", "next"})));

    rapidjson::Document map = dump("map.json");
    EXPECT_NE(findInDump(map, {"game::MainLayer", "game::MapView"}), nullptr);
    // The stage must be gone from the main layer, not merely hidden behind the map.
    EXPECT_EQ(stage(map), nullptr);
}

TEST_F(TreatmentStagePlay, TheCloseUpsSoundsReachTheHost) {
    rapidjson::Document journal = run->dump("out/journal.json");
    ASSERT_TRUE(journal.IsArray());
    // Gives an empty string when the key is absent or its value is not a string. RapidJSON's
    // operator[] must not be used for a missing member, and the entries do not all have the same
    // keys.
    auto field = [](const rapidjson::Value& entry, const char* key) {
        return entry.HasMember(key) && entry[key].IsString() ? std::string(entry[key].GetString()) : "";
    };
    // Each looped sound: its file, its id, when it started and when it was stopped.
    struct Loop {
        std::string file, id;
        // A loop that is never stopped keeps -1, so its length comes out negative and fails the
        // check at the end: started at 40 s, it would give -41.
        double started = -1, stopped = -1;
    };
    std::vector<Loop> loops;
    int popUpsIn = 0, popUpsOut = 0;
    for (const auto& entry : journal.GetArray()) {
        if (field(entry, "kind") != "sound") continue;
        EXPECT_EQ(field(entry, "missing"), "") << field(entry, "file");
        const std::string op = field(entry, "op");
        const std::string file = field(entry, "file");
        // The comparison adds 1 or 0, so these count the plays of each sound. The wound and soup
        // close-ups account for the two of each expected below.
        popUpsIn += op == "play" && file == "caidanchu.mp3";
        popUpsOut += op == "play" && file == "caidantui.mp3";
        if (op == "play" && field(entry, "loop") == "true")
            loops.push_back({file, field(entry, "id"), entry["t"].GetDouble()});
        // Stops are matched by id and not by file, since two loops of the same file are expected.
        // A stop whose id belongs to no loop changes nothing.
        if (op == "stop")
            for (Loop& loop : loops)
                if (loop.id == field(entry, "id")) loop.stopped = entry["t"].GetDouble();
    }
    EXPECT_EQ(popUpsIn, 2);
    EXPECT_EQ(popUpsOut, 2);
    // The sewing runs 2 s, each of the four pours 1.5 s.
    struct Expected {
        const char* file;
        double seconds;
    };
    // In the order the loops start, which is the order the journal lists them: the sewing first,
    // then the pours for the soup.
    const Expected expected[] = {{"cvb_1/fengxian.mp3", 2.0}, {"daoshui.mp3", 1.5}, {"daoshui.mp3", 1.5},
                                 {"cvb_1/sayan.mp3", 1.5},    {"cvb_1/sayan.mp3", 1.5}};
    // Fatal, since the loop below uses the same index for both lists and `expected` has only five
    // entries.
    ASSERT_EQ(loops.size(), 5u);
    for (size_t i = 0; i < loops.size(); ++i) {
        // Puts the index in the failure message; the file name alone would not tell the two equal
        // pours apart.
        SCOPED_TRACE(i);
        EXPECT_EQ(loops[i].file, expected[i].file);
        EXPECT_NEAR(loops[i].stopped - loops[i].started, expected[i].seconds, 0.05);
    }
}

}  // namespace
