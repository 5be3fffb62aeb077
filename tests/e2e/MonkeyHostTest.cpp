// lunavelle-headless --interactive: commands answered one line at a time, as the random player
// (tools/monkey.py) drives it.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/HostProcess.h"

using e2e::ProcessResult;
using e2e::ScratchDir;

namespace {

const std::string kHeadless = LUNAVELLE_HEADLESS_BIN;

// Feeds `input` to a fresh headless process and waits for its result. The fixed flags go in front
// of the test's own `args`, and TMPDIR points inside the scratch directory, so the folder has to
// exist before the start.
ProcessResult interactive(const ScratchDir& dir, const std::string& input, std::vector<std::string> args = {}) {
    std::filesystem::create_directories(dir / "tmp");
    args.insert(args.begin(), {"--interactive", "--time", "1798372800"});
    return e2e::runProcess(kHeadless, args, input, dir.path(), {"TMPDIR=" + (dir / "tmp")});
}

// A closing newline adds no empty entry: "ok\nend\n" gives two lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The top edge of the banner backdrop in the tree dump on `out`'s lines [begin, end).
float bannerTop(const std::vector<std::string>& out, size_t begin, size_t end) {
    // A result of -1 stands both for a dump that does not parse and for a tree without the
    // backdrop.
    std::string json;
    for (size_t i = begin; i < end; ++i) json += out[i] + "\n";
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    EXPECT_FALSE(doc.HasParseError()) << json.substr(0, 200);
    if (doc.HasParseError() || !doc.IsObject()) return -1;
    for (const auto& layer : doc["children"].GetArray())
        if (std::string(layer["name"].GetString()) == "banner_bg") return layer["world"][3].GetFloat();
    return -1;
}

TEST(MonkeyHost, EveryLineIsAnsweredAndAFailureDoesNotEndTheGame) {
    ScratchDir dir;
    // Errors name the input line counted from 1, blank lines and notes included, so adding a line
    // above "fly away" changes the expected messages.
    ProcessResult r = interactive(dir,
                                  "java answer getBannerHeight 90\n"
                                  "wait 0.5\n"
                                  "dump tree -\n"
                                  "fly away\n"
                                  "tap node no/such/node\n"
                                  "\n"
                                  "# a note\n"
                                  "tap 10 10\n"
                                  "dump tree t.json\n"
                                  "quit\n"
                                  "shot late.png\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> out = lines(r.out);
    // Two answers, at least one line of dump and the eight closing lines make 11, which also keeps
    // the subtraction below from wrapping.
    ASSERT_GE(out.size(), 11u) << r.out;
    EXPECT_EQ(out[0], "ok");
    EXPECT_EQ(out[1], "ok");
    // The dump comes before its status line.
    size_t dumpEnd = out.size() - 8;
    EXPECT_EQ(out[2], "{");
    EXPECT_EQ(out[dumpEnd - 1], "}");
    const std::vector<std::string> tail(out.begin() + static_cast<long>(dumpEnd), out.end());
    // From the dump's own "ok" on: two refusals, then "ok" for the blank line, the note, the tap
    // and the dump to a file, and "end" for quit.
    const std::vector<std::string> expected = {
        "ok",
        "error: line 4: fly away: unknown command \"fly\"",
        "error: line 5: tap node no/such/node: no node at path \"no/such/node\"",
        "ok",
        "ok",
        "ok",
        "ok",
        "end",
    };
    EXPECT_EQ(tail, expected);
    EXPECT_TRUE(e2e::fileExists(dir / "t.json"));
    EXPECT_FALSE(e2e::fileExists(dir / "late.png")) << "nothing is read after quit";

    // The answer given before the first command was there at the launch: the backdrop stands
    // at its height.
    ProcessResult plain = interactive(dir, "wait 0.5\ndump tree -\n");
    std::vector<std::string> plainOut = lines(plain.out);
    // One "ok", the dump, its "ok" and "end": the dump lies between the first line and the last
    // two.
    ASSERT_GE(plainOut.size(), 4u);
    // With 90 answered the top edge stands 10 lower than without an answer. Two missing backdrops
    // would not pass, as -1 + 10 is not -1.
    EXPECT_FLOAT_EQ(bannerTop(out, 2, dumpEnd) + 10, bannerTop(plainOut, 1, plainOut.size() - 2));
}

TEST(MonkeyHost, EndOfInputEndsTheGameAndScriptIsRefused) {
    ScratchDir dir;
    ProcessResult r = interactive(dir, "wait 0.1\n");
    // Running out of input closes the game as quit does, with "end" and exit code 0.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "ok\nend\n");

    r = interactive(dir, "", {"--script", "play.txt"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--interactive reads its commands from standard input"), std::string::npos) << r.err;

    // The refusal comes as an answer on standard output, unlike the bad flags above, which are
    // reported on standard error with exit code 2.
    r = interactive(dir, "java answer getCountry GB\n", {"--java", "jvm"});
    EXPECT_NE(r.out.find("error: line 1: java answer getCountry GB: answers are for the in-process"),
              std::string::npos)
        << r.out;
}

}  // namespace
