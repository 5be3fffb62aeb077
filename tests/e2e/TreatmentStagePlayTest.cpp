// ZhiLiaoView (treatment stage), played end to end by the headless host on the walkthrough in
// TreatmentStage.txt: from the map's first entry through the tools of both strips, the
// butterflies, the wound-care and the soup close-ups and the closing comic, back to the map
// with Next. The script's tree dumps and journal are read back here.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/HostProcess.h"

namespace {

const std::string kHeadless = LUNAVELLE_HEADLESS_BIN;

// The first node of a tree dump, depth first, on a path of steps from `node`: a step is a node
// name or a class name ("game::ZhiLiaoView"), "**" any number of steps; null when there is none.
const rapidjson::Value* findIn(const rapidjson::Value& node, const std::vector<std::string>& steps,
                               size_t i = 0) {
    if (i == steps.size()) return &node;
    if (steps[i] == "**") {
        if (const rapidjson::Value* found = findIn(node, steps, i + 1)) return found;
        for (const auto& child : node["children"].GetArray())
            if (const rapidjson::Value* found = findIn(child, steps, i)) return found;
        return nullptr;
    }
    for (const auto& child : node["children"].GetArray()) {
        if (steps[i] != child["name"].GetString() && steps[i] != child["class"].GetString()) continue;
        if (const rapidjson::Value* found = findIn(child, steps, i + 1)) return found;
    }
    return nullptr;
}

class TreatmentStagePlay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new e2e::ScratchDir;
        const char* source = std::getenv("LUNAVELLE_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const std::string script = e2e::readFile(std::string(source) + "/tests/e2e/TreatmentStage.txt");
        ASSERT_FALSE(script.empty());
        const e2e::ProcessResult r = e2e::runProcess(
            kHeadless, {"--size", "768x1024", "--seed", "1", "--time", "1798372800", "--script", "-"}, script,
            dir->path());
        exitCode = r.exitCode;
        errors = r.err;
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override { ASSERT_EQ(exitCode, 0) << errors; }

    // A tree dump the walkthrough wrote into out/.
    static rapidjson::Document dump(const std::string& name) {
        rapidjson::Document doc;
        doc.Parse(e2e::readFile((*dir) / ("out/" + name)).c_str());
        return doc;
    }
    // The stage view in a dump, then a node below it.
    static const rapidjson::Value* stage(const rapidjson::Value& tree) {
        return findIn(tree, {"game::MainLayer", "game::ZhiLiaoView"});
    }
    static const rapidjson::Value* at(const rapidjson::Value& tree, const std::vector<std::string>& steps) {
        const rapidjson::Value* view = stage(tree);
        return view != nullptr ? findIn(*view, steps) : nullptr;
    }
    static bool visible(const rapidjson::Value* node) {
        return node != nullptr && (*node)["visible"].GetBool();
    }
    static int opacity(const rapidjson::Value* node) {
        return node != nullptr ? (*node)["opacity"].GetInt() : -1;
    }

    static e2e::ScratchDir* dir;
    static int exitCode;
    static std::string errors;
};

e2e::ScratchDir* TreatmentStagePlay::dir = nullptr;
int TreatmentStagePlay::exitCode = -1;
std::string TreatmentStagePlay::errors;

TEST_F(TreatmentStagePlay, TheMapsFirstEntryOpensTheStageOnItsOpeningComic) {
    rapidjson::Document tree = dump("opening.json");
    ASSERT_NE(stage(tree), nullptr);
    EXPECT_NE(at(tree, {"game::ZhiLiaoManHuaView"}), nullptr);
    EXPECT_FALSE(visible(at(tree, {"game::ZhiLiaoToolView"})));
    EXPECT_FALSE(visible(findIn(tree, {"game::ButtonLayer", "**", "next"})));
}

TEST_F(TreatmentStagePlay, TheStripsToolsAndTheButterfliesCareForThePrince) {
    rapidjson::Document tree = dump("happy.json");
    for (const char* piece : {"1", "2"}) {
        SCOPED_TRACE(piece);
        EXPECT_FALSE(visible(at(tree, {"1", "zawu", piece}))) << "on the plate";
        EXPECT_EQ(opacity(at(tree, {"1", "zangwu", piece})), 0) << "dirt rubbed away";
        EXPECT_EQ(opacity(at(tree, {"1", "chuangketie", piece})), 0) << "plaster fallen off";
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
    ASSERT_NE(care, nullptr);
    EXPECT_EQ(opacity(findIn(*care, {"shangkou"})), 0) << "swabbed clean";
    EXPECT_EQ(opacity(findIn(*care, {"tool", "xiaodushui"})), 0);
    EXPECT_NE(findIn(*care, {"1_daoshang_zhen_animate"}), nullptr) << "the needle sews";

    rapidjson::Document closed = dump("woundcared.json");
    EXPECT_EQ(at(closed, {"game::ZhiLiaoDaoShangView"}), nullptr) << "closed after the gauze";
    EXPECT_FALSE(visible(at(closed, {"1", "daoshang"})));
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
        EXPECT_EQ(opacity(findIn(*soup, {"tang", layer})), 255) << layer;
    EXPECT_TRUE(visible(findIn(*soup, {"huo"}))) << "the fire is lit";
    for (const auto& ingredient : (*findIn(*soup, {"tool"}))["children"].GetArray())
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
    EXPECT_TRUE(visible(findIn(end, {"game::ButtonLayer", "**", "next"})));

    rapidjson::Document map = dump("map.json");
    EXPECT_NE(findIn(map, {"game::MainLayer", "game::MapView"}), nullptr);
    EXPECT_EQ(stage(map), nullptr);
}

TEST_F(TreatmentStagePlay, TheCloseUpsSoundsReachTheHost) {
    rapidjson::Document journal;
    journal.Parse(e2e::readFile((*dir) / "out/journal.json").c_str());
    ASSERT_TRUE(journal.IsArray());
    auto field = [](const rapidjson::Value& entry, const char* key) {
        return entry.HasMember(key) && entry[key].IsString() ? std::string(entry[key].GetString()) : "";
    };
    // Each looped sound: its file, its id, when it started and when it was stopped.
    struct Loop {
        std::string file, id;
        double started = -1, stopped = -1;
    };
    std::vector<Loop> loops;
    int popUpsIn = 0, popUpsOut = 0;
    for (const auto& entry : journal.GetArray()) {
        if (field(entry, "kind") != "sound") continue;
        EXPECT_EQ(field(entry, "missing"), "") << field(entry, "file");
        const std::string op = field(entry, "op");
        const std::string file = field(entry, "file");
        popUpsIn += op == "play" && file == "caidanchu.mp3";
        popUpsOut += op == "play" && file == "caidantui.mp3";
        if (op == "play" && field(entry, "loop") == "true")
            loops.push_back({file, field(entry, "id"), entry["t"].GetDouble()});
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
    const Expected expected[] = {{"cvb_1/fengxian.mp3", 2.0}, {"daoshui.mp3", 1.5}, {"daoshui.mp3", 1.5},
                                 {"cvb_1/sayan.mp3", 1.5},    {"cvb_1/sayan.mp3", 1.5}};
    ASSERT_EQ(loops.size(), 5u);
    for (size_t i = 0; i < loops.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loops[i].file, expected[i].file);
        EXPECT_NEAR(loops[i].stopped - loops[i].started, expected[i].seconds, 0.05);
    }
}

}  // namespace
