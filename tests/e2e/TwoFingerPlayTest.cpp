// Every stage walkthrough played again with a resting second finger (TwoFingerRun): the stage
// still reaches its end on the stage map, the journal's step sounds come in the order the
// one-finger run played them, and no one-shot sound comes twice in one frame unless the
// one-finger run has it so. One case per walkthrough, a few seeds each.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/HostProcess.h"
#include "tests/e2e/TwoFingerPlay.h"

namespace {

using e2e::StageWalkthrough;

constexpr uint32_t kSeeds[] = {1, 2, 3, 4};

// "" when both lists match, else where they part, with a few sounds of each from there.
std::string firstDifference(const std::vector<std::string>& two, const std::vector<std::string>& alone) {
    size_t i = 0;
    while (i < two.size() && i < alone.size() && two[i] == alone[i]) ++i;
    if (i == two.size() && i == alone.size()) return "";
    auto from = [i](const std::vector<std::string>& sounds) {
        std::string text;
        for (size_t k = i; k < sounds.size() && k < i + 4; ++k) text += " " + sounds[k];
        return text.empty() ? std::string(" (the end)") : text;
    };
    return "sound " + std::to_string(i) + " of " + std::to_string(alone.size()) + ": two fingers" + from(two) +
           ", one finger" + from(alone);
}

struct Stage {
    const char* name;
    std::function<StageWalkthrough(const std::string& scratch)> walkthrough;
};

void PrintTo(const Stage& stage, std::ostream* out) { *out << stage.name; }

class TwoFingerPlay : public ::testing::TestWithParam<Stage> {
protected:
    e2e::ScratchDir scratch;
};

TEST_P(TwoFingerPlay, ARestingSecondFingerChangesNothing) {
    const StageWalkthrough walk = GetParam().walkthrough(scratch.path());
    ASSERT_FALSE(walk.text.empty());
    const e2e::StageRun alone = e2e::playStage(walk, nullptr);
    ASSERT_EQ(alone.error, "");
    ASSERT_TRUE(alone.backOnTheMap);
    for (uint32_t seed : kSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const e2e::StageRun two = e2e::playStage(walk, &seed);
        EXPECT_EQ(two.error, "") << two.log;
        EXPECT_TRUE(two.backOnTheMap) << "the stage did not come back to the map\n" << two.log;
        EXPECT_EQ(firstDifference(two.sounds.steps, alone.sounds.steps), "") << two.log;
        for (const std::string& sound : two.sounds.twiceInAFrame)
            EXPECT_EQ(alone.sounds.twiceInAFrame.count(sound), 1u) << sound << " twice in one frame\n" << two.log;
    }
}

const Stage kStages[] = {
    {"Treatment", [](const std::string&) { return e2e::treatmentWalkthrough(); }},
    {"Palace", [](const std::string&) { return e2e::palaceWalkthrough(); }},
    {"Challenge", [](const std::string&) { return e2e::challengeWalkthrough(); }},
    {"MakeUp", [](const std::string&) { return e2e::makeUpWalkthrough(); }},
    {"DressUpAndPhotoShow", [](const std::string& scratch) { return e2e::dressUpWalkthrough(scratch); }},
};

INSTANTIATE_TEST_SUITE_P(Walkthroughs, TwoFingerPlay, ::testing::ValuesIn(kStages),
                         [](const ::testing::TestParamInfo<Stage>& info) { return std::string(info.param.name); });

}  // namespace
