// JinGongView (palace stage), played end to end by the headless host on the walkthrough in
// PalaceStage.txt: from the map's second entry through the care close-up, the palace comic,
// the swamp game, the potion pop-up and the potion comic, back to the map.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "tests/e2e/WalkthroughRun.h"

namespace {

using e2e::findInDump;

// Both stage tests read the files of a single run that they reach through the static `run`, so no
// test plays anything itself. A dump is parsed afresh at each call, and the nodes found in it are
// pointers into that document. The names passed to `dump` have to match the ones the walkthrough
// script writes under out/.
class PalaceStage : public e2e::WalkthroughSuite<PalaceStage> {
public:
    static constexpr const char* kScript = "PalaceStage.txt";

protected:
    // A dump of the walkthrough's out/ folder.
    static rapidjson::Document dump(const std::string& name) { return run->dump("out/" + name + ".json"); }
    // The node at `path` below the main layer's palace view, e.g. "JinGongHuLiView/2/banshen".
    static const rapidjson::Value* palace(const rapidjson::Document& tree, const std::string& path) {
        // The path is cut at its slashes and appended to the two fixed steps:
        // "JinGongHuLiView/2/banshen" searches MainLayer, JinGongView, JinGongHuLiView, 2,
        // banshen. An empty path adds no step and so finds the stage itself. The result belongs to
        // `tree` and must not outlive it.
        std::vector<std::string> steps = {"MainLayer", "JinGongView"};
        size_t from = 0;
        // Without the test for an empty path, the first pass would add an empty step, as 0 <= 0
        // holds.
        while (from <= path.size() && !path.empty()) {
            const size_t slash = path.find('/', from);
            // For the last piece `slash` is npos, and substr cuts the oversized count at the end
            // of the path.
            steps.push_back(path.substr(from, slash - from));
            // Leaving here matters: npos + 1 wraps to 0, and the loop would start over from the
            // first piece.
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        return findInDump(tree, steps);
    }
    // An absent button and a hidden one both give false.
    static bool nextShown(const rapidjson::Document& tree) {
        const rapidjson::Value* next = findInDump(tree, {"ButtonLayer", "Menu", "next"});
        return next != nullptr && (*next)["visible"].GetBool();
    }
    // The kinds whose group the find panel shows.
    static std::vector<std::string> panelKinds(const rapidjson::Document& tree) {
        std::vector<std::string> kinds;
        const rapidjson::Value* ui = palace(tree, "JinGongZhaoZeView/tool/2_zhaoze_ui");
        // With no panel in the tree the list is empty, the same answer as for a panel whose groups
        // are all hidden. The backdrop "bg" is never counted as a kind.
        if (ui == nullptr) return kinds;
        for (const auto& group : (*ui)["children"].GetArray())
            if (group["visible"].GetBool() && std::string(group["name"].GetString()) != "bg")
                kinds.push_back(group["name"].GetString());
        return kinds;
    }
    static int opacity(const rapidjson::Value* node) { return e2e::opacityInDump(node); }
    static bool visible(const rapidjson::Value* node) { return e2e::visibleInDump(node); }
};

TEST_F(PalaceStage, TheCareCloseUpPlaysThroughEveryToolAndPicker) {
    rapidjson::Document care = dump("care");
    const rapidjson::Value* stage = palace(care, "");
    ASSERT_NE(stage, nullptr) << "the map's second entry opens the palace";
    // Asserted rather than expected, because the next line indexes the first child.
    ASSERT_EQ((*stage)["children"].Size(), 1u);
    EXPECT_STREQ((*stage)["children"][0]["class"].GetString(), "game::JinGongHuLiView");
    EXPECT_FALSE(visible(palace(care, "JinGongHuLiView/JinGongHuHuLiToolView"))) << "the tray waits for the dialogue";
    EXPECT_FALSE(nextShown(care));

    rapidjson::Document foam = dump("foam");
    for (int tag = 1; tag <= 5; ++tag)
        EXPECT_EQ(opacity(palace(foam, "JinGongHuLiView/2/banshen/ximiannai/paomo#" + std::to_string(tag))), 255);
    for (int tag = 1; tag <= 4; ++tag)
        EXPECT_EQ(opacity(palace(foam, "JinGongHuLiView/2/banshen/zamei/zamei#" + std::to_string(tag))), 0);
    EXPECT_FALSE(visible(palace(foam, "JinGongHuLiView/2/banshen/zangwu"))) << "the dirt goes with the foam";

    rapidjson::Document slices = dump("slices");
    EXPECT_EQ(opacity(palace(slices, "JinGongHuLiView/2/banshen/mianmo")), 255);
    for (int tag = 1; tag <= 2; ++tag)
        EXPECT_EQ(opacity(palace(slices, "JinGongHuLiView/2/banshen/shuiguopian/huanggua#" + std::to_string(tag))), 255);
    EXPECT_TRUE(visible(palace(slices, "JinGongHuLiView/2/banshen/yanpi"))) << "eyes shut under the slices";

    // Two dumps catch the peel: midway mianmo has given way to mianmo2, and afterwards mianmo3 is
    // hidden as well.
    rapidjson::Document peeling = dump("peeling");
    EXPECT_FALSE(visible(palace(peeling, "JinGongHuLiView/2/banshen/mianmo")));
    EXPECT_TRUE(visible(palace(peeling, "JinGongHuLiView/2/banshen/mianmo2"))) << "0.3 s into the peel";
    rapidjson::Document peeled = dump("peeled");
    EXPECT_FALSE(visible(palace(peeled, "JinGongHuLiView/2/banshen/mianmo3")));
    EXPECT_LT((*palace(peeled, "JinGongHuLiView/JinGongHuHuLiToolView/2_ui/tool"))["pos"][0].GetDouble(), 0)
        << "the second page slides in";

    // The temporary document lives until the end of the full expression, so the pointer found in
    // it is still valid when its opacity is read.
    EXPECT_EQ(opacity(palace(dump("cream"), "JinGongHuLiView/2/banshen/face_liang")), 255);
    EXPECT_NE(palace(dump("hairpicker"), "JinGongHuLiView/JinGongHuLiTouFaView"), nullptr);

    rapidjson::Document fullBody = dump("fullbody");
    EXPECT_EQ(palace(fullBody, "JinGongHuLiView/JinGongHuLiTouFaView"), nullptr) << "closed";
    EXPECT_FALSE(visible(palace(fullBody, "JinGongHuLiView/2/banshen")));
    EXPECT_TRUE(visible(palace(fullBody, "JinGongHuLiView/2/quanshen")));
    // Hair style 3 has its own back hair.
    const rapidjson::Value* back = palace(fullBody, "JinGongHuLiView/2/quanshen/toufa_hou");
    ASSERT_NE(back, nullptr);
    // Sizes are dumped as width, then height, so index 1 is the height.
    EXPECT_EQ((*back)["size"][1].GetDouble(), 420);

    rapidjson::Document end = dump("stageend");
    EXPECT_NE(palace(end, "JinGongHuLiView/StepEndView"), nullptr);
    const rapidjson::Value* outfits = palace(end, "JinGongHuLiView/JinGongHuLiYiFuView");
    ASSERT_NE(outfits, nullptr) << "the outfit picker stays, slid aside";
    EXPECT_EQ((*outfits)["pos"][0].GetDouble(), 150);
    EXPECT_NE(palace(end, "JinGongHuLiView/JinGongHuLiYiFuView/2_yifu/yifu#2/duigou"), nullptr);
}

TEST_F(PalaceStage, TheSwampGivesEachKindOneTurnThenThePotionAndItsComic) {
    const std::vector<std::string> expected = {"chong", "hudie", "cao", "hua", "mogu"};
    for (size_t turn = 0; turn < expected.size(); ++turn) {
        SCOPED_TRACE(turn + 1);
        rapidjson::Document tree = dump("turn" + std::to_string(turn + 1));
        // Comparing whole lists checks that exactly one group is shown and that it is this turn's:
        // for turn 2, the third pass, the dump is turn3 and the list must be just "cao".
        EXPECT_EQ(panelKinds(tree), std::vector<std::string>{expected[turn]});
        EXPECT_EQ(palace(tree, "JinGongZhaoZeView/JinGongZhaoZeYaoShuiView"), nullptr);
    }

    rapidjson::Document potion = dump("potion");
    EXPECT_NE(palace(potion, "JinGongZhaoZeView/JinGongZhaoZeYaoShuiView"), nullptr);
    EXPECT_TRUE(panelKinds(potion).empty()) << "the last panel has gone";
    EXPECT_FALSE(nextShown(potion));
    EXPECT_TRUE(nextShown(dump("potionnext")));

    rapidjson::Document comic = dump("potioncomic");
    const rapidjson::Value* queen = palace(comic, "JinGongYaoShuiManHuaView/2_yaoshui_manhua/wanghou");
    ASSERT_NE(queen, nullptr);
    for (const auto& spot : (*queen)["children"].GetArray()) {
        // GetString returns a character pointer; the std::string makes this a comparison of text
        // instead of addresses. Children with other names may be visible or not.
        if (std::string(spot["name"].GetString()) == "dian") {
            EXPECT_FALSE(spot["visible"].GetBool());
        }
    }
    EXPECT_TRUE(nextShown(comic));

    rapidjson::Document map = dump("map");
    EXPECT_NE(findInDump(map, {"MainLayer", "MapView"}), nullptr) << "Next at the end goes back to the map";
}

TEST_F(PalaceStage, WhatTheHostHeard) {
    rapidjson::Document journal = run->dump("out/journal.json");
    ASSERT_TRUE(journal.IsArray());
    std::vector<std::string> music;
    int puffs = 0, errorSounds = 0, showers = 0, showerStops = 0, opened = 0, closed = 0;
    std::vector<std::string> showerIds;
    for (const auto& e : journal.GetArray()) {
        const std::string kind = e["kind"].GetString();
        if (kind == "music") music.push_back(e["file"].GetString());
        // Entries of other kinds stop here, before "op" is read from them.
        if (kind != "sound") continue;
        const std::string op = e["op"].GetString();
        // Sound entries may come without a file, and rapidjson's operator[] must not be asked for
        // a missing member.
        const std::string file = e.HasMember("file") ? e["file"].GetString() : "";
        if (op == "play" && file == "cvb_2/xiangshui.mp3") ++puffs;
        if (op == "play" && file == "cvb_2/dianjicuowu.mp3") ++errorSounds;
        if (op == "play" && file == "caidanchu.mp3") ++opened;
        if (op == "play" && file == "caidantui.mp3") ++closed;
        if (op == "play" && file == "pentou.mp3") {
            EXPECT_STREQ(e["loop"].GetString(), "true");
            // Ids are gathered in journal order, so a stop counts only when its play came earlier,
            // and stops of other sounds are ignored. The search below does not end at a match: the
            // count relies on each play having its own id. Plays 7 and 9 followed by stops 7 and 9
            // give 2 and 2.
            showerIds.push_back(e["id"].GetString());
            ++showers;
        }
        if (op == "stop")
            for (const std::string& id : showerIds)
                if (id == e["id"].GetString()) ++showerStops;
    }
    // The stage's own music: the swamp's, then back for the potion comic; then the map's.
    const std::vector<std::string> tail(music.end() - 3, music.end());
    // Only the last three music entries are compared, whatever played before them. The same file
    // twice in a row means it was journalled once for the comic and again for the map.
    EXPECT_EQ(tail, (std::vector<std::string>{"sound/bg1.mp3", "sound/bg.mp3", "sound/bg.mp3"}));
    EXPECT_EQ(puffs, 6);
    EXPECT_EQ(errorSounds, 1) << "the flower tapped in the mushrooms' turn";
    // Keeps the next check from passing on 0 == 0 when no shower was ever started.
    EXPECT_GT(showers, 0);
    EXPECT_EQ(showerStops, showers) << "the shower's loop stops at every release";
    EXPECT_EQ(opened, 1) << "one hair picker";
    EXPECT_EQ(closed, 1);
}

}  // namespace
