// The start of the game as the headless host plays it: the splash, the loading curtain, and
// the title with its music, read back from tree dumps and the host-call journal.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/HostProcess.h"
#include "tests/e2e/TreeDump.h"

using e2e::ProcessResult;
using e2e::readDump;
using e2e::ScratchDir;

namespace {

const std::string kHeadless = LUNAVELLE_HEADLESS_BIN;
constexpr double kFrame = 1.0 / 60.0;

// The classes of the children of the root's child of class `layer`, "missing" without it.
std::vector<std::string> layerChildren(const rapidjson::Value& root, const std::string& layer) {
    for (const auto& child : root["children"].GetArray()) {
        if (layer != child["class"].GetString()) continue;
        std::vector<std::string> classes;
        for (const auto& inner : child["children"].GetArray()) classes.push_back(inner["class"].GetString());
        return classes;
    }
    return {"missing"};
}

using Names = std::vector<std::string>;

TEST(SceneFlow, SplashCurtainAndTitleWithItsMusic) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "tmp");
    ProcessResult r = e2e::runProcess(kHeadless, {"--script", "-", "--time", "1798372800"},
                                      "wait 0.4\n"
                                      "dump tree out/splash.json\n"
                                      "wait 0.6\n"
                                      "dump tree out/curtain.json\n"
                                      "wait 0.9\n"
                                      "dump tree out/built.json\n"
                                      "wait 1.7\n"
                                      "dump tree out/title.json\n"
                                      "dump journal out/journal.json\n",
                                      dir.path(), {"TMPDIR=" + (dir / "tmp")});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    struct Moment {
        const char* file;
        Names main;
        Names effect;
    };
    const Moment moments[] = {
        {"splash.json", {"game::LogoView"}, {}},                    // 0.4 s
        {"curtain.json", {}, {"game::LoadingView"}},                // 1.0 s: torn down behind the curtain
        // 1.9 s: built, with the title's bubbles under the curtain
        {"built.json", {"game::HomeView"}, {"eng::ParticleSystem", "game::LoadingView"}},
        {"title.json", {"game::HomeView"}, {"eng::ParticleSystem"}},  // 3.6 s: the curtain is gone
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.file);
        rapidjson::Document tree = readDump(dir / ("out/" + std::string(m.file)));
        ASSERT_TRUE(tree.IsObject());
        EXPECT_EQ(layerChildren(tree, "game::MainLayer"), m.main);
        EXPECT_EQ(layerChildren(tree, "game::EffectLayer"), m.effect);
    }

    // What reached the host, and when (seconds from the launch).
    rapidjson::Document journal = readDump(dir / "out/journal.json");
    ASSERT_TRUE(journal.IsArray());
    std::vector<double> hideBanner, stopAll, music;
    for (const auto& e : journal.GetArray()) {
        std::string kind = e["kind"].GetString();
        double t = e["t"].GetDouble();
        if (kind == "java" && std::string(e["method"].GetString()) == "hideBanner") hideBanner.push_back(t);
        if (kind == "java") {
            EXPECT_NE(std::string(e["method"].GetString()), "showBanner") << "the title shows no banner";
        }
        if (kind == "sound" && std::string(e["op"].GetString()) == "stopAll") stopAll.push_back(t);
        if (kind == "music") {
            music.push_back(t);
            EXPECT_EQ(std::string(e["op"].GetString()), "play");
            EXPECT_EQ(std::string(e["file"].GetString()), "sound/bg.mp3");
            EXPECT_EQ(std::string(e["loop"].GetString()), "true");
        }
    }
    auto at = [](const std::vector<double>& times, std::vector<double> expected) {
        if (times.size() != expected.size()) return false;
        for (size_t i = 0; i < times.size(); ++i)
            if (std::abs(times[i] - expected[i]) > kFrame + 1e-6) return false;
        return true;
    };
    // The launch's change to the splash and the splash itself, then the change to the title.
    EXPECT_TRUE(at(hideBanner, {0, 0, 0.5})) << hideBanner.size();
    EXPECT_TRUE(at(stopAll, {0.8})) << "the teardown, 0.3 s into the change";
    EXPECT_TRUE(at(music, {1.8})) << "the title's build, 1.3 s into the change; the splash has none";
}

}  // namespace
