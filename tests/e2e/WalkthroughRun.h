#pragma once

// A suite of end-to-end tests over one walkthrough kept in tests/e2e: the built
// lunavelle-headless plays it once for the whole suite, at 768 x 1024 with seed 1 on the fixed
// clock, in a scratch folder; each test then reads back the dumps it wrote there.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/HostProcess.h"
#include "tests/e2e/TreeDump.h"
#include "tests/support/TestPaths.h"

namespace e2e {

// One run of the host on a walkthrough script.
struct WalkthroughRun {
    // Plays tests/e2e/`script`; the calling test fails when the script is missing or empty.
    void play(const std::string& script) {
        const std::string text = readFile(test::sourceDir() + "/tests/e2e/" + script);
        ASSERT_FALSE(text.empty());
        const ProcessResult r = runProcess(
            LUNAVELLE_HEADLESS_BIN, {"--size", "768x1024", "--seed", "1", "--time", "1798372800", "--script", "-"},
            text, dir.path());
        exitCode = r.exitCode;
        errors = r.err;
    }
    // The JSON file the walkthrough wrote at `file` in its folder ("out/journal.json").
    rapidjson::Document dump(const std::string& file) const { return readDump(dir / file); }

    ScratchDir dir;
    int exitCode = -1;
    std::string errors;
};

// The suite's fixture: `Suite` names its walkthrough in a static kScript. Every test stops at
// once when the run did not end with status 0, with what the host wrote to standard error.
template <typename Suite>
class WalkthroughSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run = new WalkthroughRun;
        run->play(Suite::kScript);
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    void SetUp() override { ASSERT_EQ(run->exitCode, 0) << run->errors; }

    static WalkthroughRun* run;
};

template <typename Suite>
WalkthroughRun* WalkthroughSuite<Suite>::run = nullptr;

}  // namespace e2e
