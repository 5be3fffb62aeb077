// The scripts shown to a newcomer, run as written: every headless script in README.md and the
// one `./play` prints when there is no display. Each must run to its end, write what it says it
// writes, and reach the scene it leads to. The command lines of the README's headless host
// section run as written too, from a folder whose build/ is the build tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/Script.h"
#include "tests/e2e/HostProcess.h"
#include "tests/e2e/TreeDump.h"
#include "tests/support/TestPaths.h"

namespace {

using e2e::ProcessResult;
using e2e::ScratchDir;

const std::string kHeadless = LUNAVELLE_HEADLESS_BIN;

// The indented code blocks of a Markdown text.
std::vector<std::string> codeBlocks(const std::string& markdown) {
    // Blank lines neither end a block nor enter it, so a script written with gaps comes out as one
    // block. Only a non-empty line without the four-space indent closes it.
    std::vector<std::string> blocks;
    std::stringstream lines(markdown);
    std::string block;
    auto finish = [&] {
        if (!block.empty()) blocks.push_back(block);
        block.clear();
    };
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("    ", 0) == 0)
            block += line.substr(4) + "\n";
        else if (!line.empty())
            finish();
    }
    // A block that runs to the end of the text has no following line to close it, so it is closed
    // here.
    finish();
    return blocks;
}

// The code blocks that are headless scripts: every line parses.
std::vector<std::string> scriptBlocks(const std::string& markdown) {
    std::vector<std::string> scripts;
    for (const std::string& block : codeBlocks(markdown)) {
        // An empty result from the parser means no error. The second condition drops a block that
        // parses but holds no command, which would otherwise run as a script that does nothing.
        std::vector<host::ScriptCommand> commands;
        if (host::parseScript(block, commands).empty() && !commands.empty()) scripts.push_back(block);
    }
    return scripts;
}

// The text of the section that `heading` ("## ...") opens, up to the next such heading.
std::string section(const std::string& markdown, const std::string& heading) {
    // The newlines on both sides make the heading match as a whole line, not as the start of a
    // longer one. A heading that is missing, or is the very first line of the text, gives "".
    const size_t from = markdown.find("\n" + heading + "\n");
    if (from == std::string::npos) return "";
    // The search starts one past the newline before the heading. From that newline itself it would
    // find this same heading and cut the section to nothing.
    const size_t to = markdown.find("\n## ", from + 1);
    return markdown.substr(from, to == std::string::npos ? std::string::npos : to - from);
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

// The script goes in on standard input, which "--script -" reads, and the scratch folder is the
// working directory. Relative names such as out/tree.json therefore land where the tests look for
// them.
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
        // Only a script that touches this map node is held to the checks on the treatment stage.
        // The flag makes the test fail if no script in the README does so any more, instead of
        // skipping these checks unnoticed.
        if (script.find("ditu/level#1") != std::string::npos) {
            reachedTheStage = true;
            const rapidjson::Document tree = e2e::readDump(dir / "out/tree.json");
            ASSERT_TRUE(tree.IsObject());
            EXPECT_NE(e2e::findInDump(tree, {"**", "ZhiLiaoView"}), nullptr)
                << "the script says it plays into the treatment stage";
            EXPECT_EQ(e2e::findInDump(tree, {"**", "ADChaYeView"}), nullptr) << "the house interstitial is closed";
            EXPECT_EQ(e2e::findInDump(tree, {"**", "duihua"}), nullptr) << "the opening comic is over";
            EXPECT_FALSE(e2e::visibleInDump(e2e::findInDump(tree, {"**", "zawu", "1"})))
                << "the tweezers took the first piece of debris to the plate";
        }
    }
    EXPECT_TRUE(reachedTheStage) << "the README's walk into the treatment stage is gone";
}

TEST(ReadmeExamples, ThePlayHintWithoutADisplayReachesTheMap) {
    const std::string play = e2e::readFile(test::sourceDir() + "/play");
    const size_t from = play.find("<<'SCRIPT'\n"), to = play.find("\nSCRIPT\n");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos && to > from) << "no script in ./play";
    // The opening marker is 11 characters long, newline included, and the length keeps the newline
    // before the closing SCRIPT. With from at 100 and to at 150 the text starts at 111 and takes
    // 40 characters, ending with the newline at 150.
    const std::string script = play.substr(from + 11, to - from - 10);
    ScratchDir dir;
    ProcessResult r = runScript(dir, script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const std::string& file : outputsOf(script)) EXPECT_TRUE(e2e::fileExists(dir / file)) << file;
    EXPECT_NE(e2e::readFile(dir / "out/tree.json").find("\"game::MapView\""), std::string::npos)
        << "the hint's script does not reach the map";
}

// Each command line gets its own scratch folder, laid out as the README's reader would have it:
// build/ links to the build tree and play.txt holds the section's last script.
TEST(ReadmeExamples, TheHeadlessHostsCommandLinesRunAsWritten) {
    const std::string readme = e2e::readFile(test::sourceDir() + "/README.md");
    const std::string headless = section(readme, "## The headless host");
    ASSERT_FALSE(headless.empty()) << "no headless host section";
    const std::vector<std::string> scripts = scriptBlocks(headless);
    ASSERT_FALSE(scripts.empty()) << "the section shows no script to save as play.txt";
    int lines = 0;
    for (const std::string& block : codeBlocks(headless)) {
        std::stringstream text(block);
        for (std::string line; std::getline(text, line);) {
            if (line.find("build/bin/lunavelle-headless") == std::string::npos) continue;
            SCOPED_TRACE(line);
            ++lines;
            ScratchDir dir;
            std::filesystem::create_directories(dir / "tmp");
            std::filesystem::create_directory_symlink(test::buildDir(), dir / "build");
            {
                // The stream is a temporary that closes at the end of this statement, so play.txt
                // is fully written before the shell starts.
                std::ofstream(dir / "play.txt") << scripts.back();
            }
            // The line goes through the shell unchanged, so pipes, quotes and redirections in it
            // work as they would when typed.
            ProcessResult r = e2e::runProcess("/bin/sh", {"-c", line}, "", dir.path(), {"TMPDIR=" + (dir / "tmp")});
            EXPECT_EQ(r.exitCode, 0) << r.err;
            if (line.find("--interactive") != std::string::npos) {
                EXPECT_NE(r.out.find("\"class\""), std::string::npos) << "the tree it dumped: " << r.out;
                // Compares the last four characters, the length of "end\n". The size check keeps
                // the unsigned subtraction from wrapping when the output is shorter, and the
                // comparison then simply fails.
                EXPECT_EQ(r.out.substr(r.out.size() >= 4 ? r.out.size() - 4 : 0), "end\n") << r.out;
            }
            // Only a line that names play.txt has to leave that script's files behind; for others
            // the empty script yields no names to check.
            for (const std::string& file : outputsOf(line.find("play.txt") != std::string::npos ? scripts.back() : ""))
                EXPECT_TRUE(e2e::fileExists(dir / file)) << file;
        }
    }
    // Without this count the loop could find no matching line and the test would pass having run
    // nothing.
    EXPECT_GE(lines, 2) << "the section's command lines are gone";
}

}  // namespace
