// The built hosts, run as processes: the headless one on scripts with its files read back, the
// desktop one on SDL's dummy drivers.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/HostProcess.h"

using e2e::fileExists;
using e2e::ProcessResult;
using e2e::readFile;
using e2e::ScratchDir;

namespace {

const std::string kHeadless = LUNAVELLE_HEADLESS_BIN;
const std::string kDesktop = LUNAVELLE_DESKTOP_BIN;

// Runs the headless host in `dir` on `script` (standard input) with a fixed clock and the
// host's temporary folders inside `dir`/tmp.
ProcessResult headless(const ScratchDir& dir, const std::string& script, std::vector<std::string> args = {}) {
    std::filesystem::create_directories(dir / "tmp");
    args.insert(args.begin(), {"--script", "-", "--time", "1798372800"});
    return e2e::runProcess(kHeadless, args, script, dir.path(), {"TMPDIR=" + (dir / "tmp")});
}

// Width and height from a PNG's header; {0, 0} when the bytes are no PNG.
std::pair<int, int> pngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto word = [&](size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    };
    return {word(16), word(20)};
}

void expectNodeFields(const rapidjson::Value& node) {
    ASSERT_TRUE(node.IsObject());
    for (const char* key : {"class", "name"}) EXPECT_TRUE(node.HasMember(key) && node[key].IsString()) << key;
    for (const char* key : {"tag", "z", "opacity"}) EXPECT_TRUE(node.HasMember(key) && node[key].IsInt()) << key;
    EXPECT_TRUE(node.HasMember("rotation") && node["rotation"].IsNumber());
    EXPECT_TRUE(node.HasMember("visible") && node["visible"].IsBool());
    for (const char* key : {"pos", "anchor", "size", "scale"})
        EXPECT_TRUE(node.HasMember(key) && node[key].IsArray() && node[key].Size() == 2) << key;
    EXPECT_TRUE(node.HasMember("world") && node["world"].IsArray() && node["world"].Size() == 4);
    ASSERT_TRUE(node.HasMember("children") && node["children"].IsArray());
    for (const auto& child : node["children"].GetArray()) expectNodeFields(child);
}

TEST(HeadlessHost, ScriptOfInputsWritesShotTreeAndJournal) {
    ScratchDir dir;
    ProcessResult r = headless(dir,
                               "# a short play\n"
                               "wait 0.5\n"
                               "\n"
                               "tap 100 200\n"
                               "down 10 10 1\n"
                               "move 20 20 1\n"
                               "up 20 20 1\n"
                               "drag 10 10 200 300 0.25\n"
                               "key back\n"
                               "background\n"
                               "wait 0.1\n"
                               "foreground\n"
                               "shot out/title.png\n"
                               "dump tree out/tree.json\n"
                               "dump journal out/journal.json\n"
                               "quit\n"
                               "shot out/after-quit.png\n",
                               {"--size", "300x400", "--seed", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    EXPECT_EQ(pngSize(readFile(dir / "out/title.png")), std::make_pair(300, 400));
    EXPECT_FALSE(fileExists(dir / "out/after-quit.png"));

    rapidjson::Document tree;
    tree.Parse(readFile(dir / "out/tree.json").c_str());
    ASSERT_FALSE(tree.HasParseError());
    // No running scene is dumped as null; a scene is a window-sized node tree.
    if (!tree.IsNull()) {
        expectNodeFields(tree);
        EXPECT_EQ(tree["size"][0].GetDouble(), 300);
        EXPECT_EQ(tree["size"][1].GetDouble(), 400);
    }

    rapidjson::Document journal;
    journal.Parse(readFile(dir / "out/journal.json").c_str());
    ASSERT_FALSE(journal.HasParseError());
    ASSERT_TRUE(journal.IsArray());
    for (const auto& entry : journal.GetArray()) {
        EXPECT_TRUE(entry.HasMember("t") && entry["t"].IsNumber());
        EXPECT_TRUE(entry.HasMember("kind") && entry["kind"].IsString());
    }

    // The temporary data folder went with the run.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));
}

TEST(HeadlessHost, ScriptFromFileAndJavaAnswersBeforeLaunch) {
    ScratchDir dir;
    std::string script = dir / "play.txt";
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("java answer getBannerHeight 90\njava answer getLanguage en\nwait 0.1\n"
                   "java answer getCountry GB\ndump journal j.json\n",
                   f);
        std::fclose(f);
    }
    std::filesystem::create_directories(dir / "data");
    ProcessResult r = e2e::runProcess(kHeadless, {"--script", script, "--data", dir / "data"}, "", dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fileExists(dir / "j.json"));
    // A folder given by --data stays.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
}

struct FailingRun {
    const char* name;
    std::vector<std::string> args;
    const char* script;
    std::vector<std::string> messages;  // each must appear on standard error
};

TEST(HeadlessHost, BadScriptsAndOptionsFailNamingTheProblem) {
    const FailingRun runs[] = {
        {"unknown command", {}, "wait 1\nshot early.png\n\n# note\nfly away\n", {"line 5", "fly away", "unknown"}},
        {"bad argument", {}, "wait soon\n", {"line 1", "wait soon"}},
        {"missing node", {}, "wait 0.1\ntap node Title/start\n", {"line 2", "Title/start"}},
        {"missing node in a drag", {}, "drag node **/knob 10 10 0.5\n", {"line 1", "**/knob"}},
        {"bad size", {"--size", "0x100"}, "", {"--size"}},
        {"unknown option", {"--fullscreen"}, "", {"--fullscreen"}},
        {"missing script", {"--script", "no-such-file.txt"}, "",
         {"cannot read the script no-such-file.txt: No such file or directory"}},
        {"folder as script", {"--script", "/"}, "", {"cannot read the script /: it is a folder"}},
    };
    for (const FailingRun& run : runs) {
        SCOPED_TRACE(run.name);
        ScratchDir dir;
        std::vector<std::string> args = {"--time", "1798372800"};
        args.insert(args.end(), run.args.begin(), run.args.end());
        bool scriptGiven = false;
        for (const auto& a : run.args) scriptGiven = scriptGiven || a == "--script";
        if (!scriptGiven) args.insert(args.end(), {"--script", "-"});
        ProcessResult r = e2e::runProcess(kHeadless, args, run.script, dir.path());
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.exitCode, -1) << "crashed: " << r.err;
        for (const std::string& m : run.messages) EXPECT_NE(r.err.find(m), std::string::npos) << m << " in: " << r.err;
        // A script is read whole before it runs: nothing of a broken one happens.
        EXPECT_FALSE(fileExists(dir / "early.png"));
    }
}

TEST(HeadlessHost, JvmBackendDeliversCallbacksAndRefusesAnswers) {
    ScratchDir dir;
    ProcessResult r = headless(dir, "java onBannerSuccess\nwait 0.05\ndump journal j.json\n", {"--java", "jvm"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("in-process"), std::string::npos) << "the JVM did not start: " << r.err;
    rapidjson::Document journal;
    journal.Parse(readFile(dir / "j.json").c_str());
    // The game's own start-up calls come first; the callback is the last entry.
    ASSERT_TRUE(journal.IsArray() && journal.Size() >= 1) << readFile(dir / "j.json");
    const rapidjson::Value& callback = journal[journal.Size() - 1];
    EXPECT_STREQ(callback["kind"].GetString(), "java-callback");
    EXPECT_STREQ(callback["method"].GetString(), "onBannerSuccess");
    EXPECT_NEAR(callback["t"].GetDouble(), 1.0 / 60, 1e-3);  // it ran at the first frame

    // Refused by the script check, before the launch, like any other bad script.
    r = headless(dir, "wait 0.05\njava answer getLanguage fr\n", {"--java", "jvm"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.find("[java]"), std::string::npos) << "nothing was launched: " << r.err;
    EXPECT_NE(r.err.find("line 2: java answer getLanguage fr: "), std::string::npos) << r.err;
}

TEST(Hosts, HelpNeedsNoDisplay) {
    ScratchDir dir;
    for (const std::string& program : {kHeadless, kDesktop}) {
        SCOPED_TRACE(program);
        ProcessResult help = e2e::runProcess(program, {"--help"}, "", dir.path(), {"DISPLAY=", "WAYLAND_DISPLAY="});
        EXPECT_EQ(help.exitCode, 0) << help.err;
        EXPECT_NE(help.out.find("--size WxH"), std::string::npos);
        EXPECT_NE(help.out.find("--java"), std::string::npos);
        // Refused before anything starts, each naming what is wrong.
        const std::pair<std::vector<std::string>, std::string> refused[] = {
            {{"--size", "big"}, "--size"},
            {{"--size", "20000x20000"}, "from 1 to 8192"},
            {{"--bogus"}, "unknown option \"--bogus\""},
            // Even after --help (./play checks its arguments so before it starts anything).
            {{"--help", "--size", "1x"}, "--size"},
        };
        for (const auto& [args, said] : refused) {
            SCOPED_TRACE(args.front());
            ProcessResult bad = e2e::runProcess(program, args, "", dir.path(), {"DISPLAY=", "WAYLAND_DISPLAY="});
            EXPECT_EQ(bad.exitCode, 2);
            EXPECT_NE(bad.err.find(said), std::string::npos) << bad.err;
        }
    }
    // Headless-only options are not the desktop's.
    EXPECT_EQ(e2e::runProcess(kDesktop, {"--script", "-"}, "", dir.path()).exitCode, 2);
}

}  // namespace

namespace {

// The desktop host's whole loop (window, input, frames shown through an SDL texture, the JVM
// with the desktop Java part) on SDL's dummy video and audio drivers, asked for, which need no
// display. Once frames run (the launch check-in, sent from the frame loop, has reached the
// promotion server), SIGTERM reaches it as a window close.
TEST(DesktopHost, RunsFramesAndQuitsCleanlyOnClose) {
    ScratchDir dir, serverDir;
    e2e::PromotionServer server(serverDir);
    ASSERT_FALSE(server.url().empty()) << readFile(server.log());
    e2e::ChildProcess game;
    ASSERT_TRUE(game.start(kDesktop, {"--data", dir / "data", "--size", "360x640", "--server", server.url()}, "",
                           dir.path(), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}));
    EXPECT_TRUE(e2e::waitUntil([&] {
        return readFile(server.log()).find("POST /v1/api/checkCode") != std::string::npos || !game.running();
    })) << readFile(server.log());
    EXPECT_TRUE(game.running()) << game.err();
    ProcessResult r = game.stop();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
}

// A display that nothing serves: the host says which one it could not open and ends by itself
// (SDL's offscreen and dummy drivers are tried only when SDL_VIDEODRIVER asks for them).
TEST(DesktopHost, ADisplayNobodyServesIsNamedAndEndsTheRun) {
    ScratchDir dir;
    // Xvfb and X servers take the lowest free numbers; none serves this one.
    ProcessResult r = e2e::runProcess(kDesktop, {"--data", dir / "data"}, "", dir.path(),
                                      {"DISPLAY=:64999", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=dummy"},
                                      120);
    EXPECT_EQ(r.exitCode, 1) << "it ended by itself, with an error: " << r.err;
    EXPECT_NE(r.err.find("cannot open the display DISPLAY=:64999"), std::string::npos) << r.err;
    EXPECT_FALSE(fileExists(dir / "data/keys.json")) << "the game was not launched";
}

}  // namespace
