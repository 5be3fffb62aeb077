// The scripts shown to a newcomer, run as written: every headless script in README.md and the
// one `./play` prints when there is no display. Each must run to its end, write what it says it
// writes, and reach the scene it leads to.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/Script.h"
#include "tests/e2e/HostProcess.h"
#include "tests/support/TestPaths.h"

namespace {

using e2e::ProcessResult;
using e2e::ScratchDir;

const std::string kHeadless = LUNAVELLE_HEADLESS_BIN;

// The indented code blocks of a Markdown text that are headless scripts: every line parses.
std::vector<std::string> scriptBlocks(const std::string& markdown) {
    std::vector<std::string> blocks;
    std::stringstream lines(markdown);
    std::string block;
    auto finish = [&] {
        std::vector<host::ScriptCommand> commands;
        if (!block.empty() && host::parseScript(block, commands).empty() && !commands.empty())
            blocks.push_back(block);
        block.clear();
    };
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("    ", 0) == 0)
            block += line.substr(4) + "\n";
        else if (!line.empty())
            finish();
    }
    finish();
    return blocks;
}

// The files a script writes with `shot` and `dump`.
std::vector<std::string> outputsOf(const std::string& script) {
    std::vector<std::string> files;
    std::stringstream lines(script);
    for (std::string line; std::getline(lines, line);)
        for (const std::string verb : {"shot ", "dump tree ", "dump journal "})
            if (line.rfind(verb, 0) == 0) files.push_back(line.substr(verb.size()));
    return files;
}

ProcessResult runScript(const ScratchDir& dir, const std::string& script) {
    std::filesystem::create_directories(dir / "tmp");
    return e2e::runProcess(kHeadless, {"--script", "-", "--time", "1798372800"}, script, dir.path(),
                           {"TMPDIR=" + (dir / "tmp")});
}

TEST(ReadmeExamples, EveryScriptRunsAndReachesItsScene) {
    const std::vector<std::string> scripts = scriptBlocks(e2e::readFile(test::sourceDir() + "/README.md"));
    ASSERT_FALSE(scripts.empty()) << "README.md shows no script";
    bool reachedTheStage = false;
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        ScratchDir dir;
        ProcessResult r = runScript(dir, script);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        for (const std::string& file : outputsOf(script)) EXPECT_TRUE(e2e::fileExists(dir / file)) << file;
        if (script.find("ditu/level#1") != std::string::npos) {
            reachedTheStage = true;
            EXPECT_NE(e2e::readFile(dir / "out/tree.json").find("\"game::ZhiLiaoView\""), std::string::npos)
                << "the script says it plays into the treatment stage";
        }
    }
    EXPECT_TRUE(reachedTheStage) << "the README's walk into the treatment stage is gone";
}

TEST(ReadmeExamples, ThePlayHintWithoutADisplayReachesTheMap) {
    const std::string play = e2e::readFile(test::sourceDir() + "/play");
    const size_t from = play.find("<<'SCRIPT'\n"), to = play.find("\nSCRIPT\n");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos && to > from) << "no script in ./play";
    const std::string script = play.substr(from + 11, to - from - 10);
    ScratchDir dir;
    ProcessResult r = runScript(dir, script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const std::string& file : outputsOf(script)) EXPECT_TRUE(e2e::fileExists(dir / file)) << file;
    EXPECT_NE(e2e::readFile(dir / "out/tree.json").find("\"game::MapView\""), std::string::npos)
        << "the hint's script does not reach the map";
}

}  // namespace
