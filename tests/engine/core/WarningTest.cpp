// eng::warn: one tagged line per warning, and the catcher a test holds to see them.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Warning.h"

namespace {

TEST(Warning, CatchersNestAndTakeEveryThreadsWarningsInOrder) {
    eng::WarningCatcher outer;
    // Caught by the outer catcher, as is the one after the inner scope: the inner catcher takes
    // over only while it lives.
    eng::warn("render", "first");
    {
        eng::WarningCatcher inner;
        eng::warnf("layout", "layout \"%s\": node %d", "a.csb", 3);
        // Joining before the text is read makes the worker's warning complete and places it after
        // the layout one, so the whole text can be compared exactly.
        std::thread([] { eng::warn("promo", "from a worker"); }).join();
        EXPECT_EQ(inner.text(), "warning [layout]: layout \"a.csb\": node 3\nwarning [promo]: from a worker\n");
    }
    eng::warn("audio", "last");
    const std::vector<eng::Warning> seen = outer.warnings();
    ASSERT_EQ(seen.size(), 2u) << "the inner catcher's warnings are its own";
    EXPECT_EQ(seen[0].line(), "warning [render]: first");
    EXPECT_EQ(seen[1].module, "audio");
    EXPECT_EQ(outer.count("warning ["), 2u);
}

// No catcher is alive here: those of the test above ended with their scopes.
TEST(Warning, WithoutACatcherALineGoesToStandardError) {
    testing::internal::CaptureStderr();
    eng::warn("store", "cannot write saved settings to /x");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning [store]: cannot write saved settings to /x\n");
}

}  // namespace
