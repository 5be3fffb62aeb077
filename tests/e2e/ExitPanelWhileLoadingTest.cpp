// The back key pressed while a stage loads, played by the built headless host against the built
// promotion server: the exit panel stays the one panel up while the treatment is built behind
// it (its house interstitial is dropped, its banner waits), the panel's close closes it, no
// advert is opened, and the stage plays on from its opening comic.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/HostProcess.h"
#include "tests/e2e/TreeDump.h"

namespace {

using e2e::findInDump;
using e2e::readDump;

// The classes of the running scene's children that are advertising panels, bottom first.
std::vector<std::string> panelsUp(const rapidjson::Value& root) {
    std::vector<std::string> panels;
    for (const auto& child : root["children"].GetArray()) {
        const std::string cls = child["class"].GetString();
        if (cls.rfind("game::AD", 0) == 0 && child["visible"].GetBool()) panels.push_back(cls);
    }
    return panels;
}

TEST(ExitPanelWhileLoading, TheExitPanelsCloseClosesItAndTheStagePlaysOn) {
    e2e::ScratchDir dir;
    e2e::PromotionServer server(dir);
    ASSERT_FALSE(server.url().empty()) << e2e::readFile(dir / "server.log");
    std::filesystem::create_directories(dir / "tmp");

    const std::string script =
        "wait 6.0\n"
        "tap node **/start\n"
        "wait 5.2\n"
        "# The map's first entry, and at once the back key.\n"
        "tap node **/ditu/level#1\n"
        "wait 0.3\n"
        "key back\n"
        "# The treatment is built behind the curtain, and its interstitial is due.\n"
        "wait 4.5\n"
        "dump tree out/loaded.json\n"
        "tap node tuichu/*/zhuti/close\n"
        "wait 0.5\n"
        "dump tree out/closed.json\n"
        "# The opening comic: three bubbles, then the first tool strip slides in.\n"
        "wait 1.5\n"
        "tap node **/duihua/qipao#1\n"
        "wait 1.3\n"
        "tap node **/duihua/qipao#2\n"
        "wait 6.5\n"
        "tap node **/duihua/qipao#3\n"
        "wait 1.5\n"
        "dump tree out/playing.json\n"
        "dump journal out/journal.json\n";
    const e2e::ProcessResult run = e2e::runProcess(LUNAVELLE_HEADLESS_BIN,
                                                   {"--script", "-", "--size", "768x1024", "--seed", "1",
                                                    "--time", "1798372800", "--server", server.url()},
                                                   script, dir.path(), {"TMPDIR=" + (dir / "tmp")});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    rapidjson::Document loaded = readDump(dir / "out/loaded.json");
    ASSERT_TRUE(loaded.IsObject());
    EXPECT_EQ(panelsUp(loaded), std::vector<std::string>{"game::ADChaYeTuiChuView"})
        << "neither the stage's interstitial nor its banner with the exit panel";
    EXPECT_NE(findInDump(loaded, {"game::MainLayer", "game::ZhiLiaoView"}), nullptr);

    rapidjson::Document closed = readDump(dir / "out/closed.json");
    ASSERT_TRUE(closed.IsObject());
    EXPECT_EQ(panelsUp(closed), std::vector<std::string>{"game::ADBannerView"})
        << "the exit panel closed; the stage's banner came once it had gone";

    rapidjson::Document playing = readDump(dir / "out/playing.json");
    ASSERT_TRUE(playing.IsObject());
    const rapidjson::Value* stage = findInDump(playing, {"game::MainLayer", "game::ZhiLiaoView"});
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(e2e::visibleInDump(findInDump(*stage, {"game::ZhiLiaoToolView"}))) << "the stage plays on";

    rapidjson::Document journal = readDump(dir / "out/journal.json");
    ASSERT_TRUE(journal.IsArray());
    for (const auto& entry : journal.GetArray()) {
        const std::string kind = entry["kind"].GetString();
        if (kind == "java") {
            EXPECT_STRNE(entry["method"].GetString(), "onOpenOther") << "no advert was opened";
        } else if (kind == "http" && entry.HasMember("url")) {
            const std::string url = entry["url"].GetString();
            EXPECT_EQ(url.find("/v1/api/click"), std::string::npos) << "no click was reported";
        }
    }
}

}  // namespace
