/*
 * Drives the challenge stage of a running game with script lines, and keeps what it ran as text
 * for a separate headless process to replay. The stage steps look up nodes in the live scene, turn
 * them into tap lines and hand those to the walkthrough, which parses, runs and then records them.
 * Consecutive waits are held back and merged before they reach the text, so whatever reads or
 * extends the text must flush them first. The steps follow the game's own order, title, map, level
 * select, ending comic and map again, and check or wait for the state they need. The fixture
 * launches the game before the first step and shuts it down before the replay starts.
 */
#include "tests/e2e/ChallengePlay.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/MenuItem.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/LoadingView.h"
#include "game/frame/MainLayer.h"
#include "game/frame/MapView.h"
#include "game/frame/ScreenManager.h"
#include "game/stages/challenge/TiaoZhanGuanKaView.h"
#include "game/stages/challenge/TiaoZhanManHuaView.h"
#include "game/stages/challenge/TiaoZhanQiuHunManHuaView.h"
#include "game/stages/challenge/TiaoZhanView.h"
#include "game/toolkit/DuiHuaView.h"
#include "host/headless/Script.h"
#include "tests/e2e/HouseAdvertPlay.h"

namespace e2e {

namespace {

using game::DuiHuaView;

const std::string kHeadless = LUNAVELLE_HEADLESS_BIN;

std::string note(const std::string& text) {
    return Walkthrough::note(text);
}
std::string wait(double seconds) {
    return Walkthrough::wait(seconds);
}

// No scene-change curtain is up.
bool curtainGone() {
    return childOf<game::LoadingView>(game::EffectLayer::getInstance()) == nullptr;
}

// The resting bubble of the dialogue or comic of that class under `parent`; null while none
// rests.
template <typename View>
eng::Node* restingBubble(eng::Node* parent) {
    // Both lookups run afresh on each call, so a wait condition can poll this while the view is
    // still being built.
    auto* view = childOf<View>(parent);
    return view != nullptr ? DuiHuaView::getRestingBubble(view->getUINode()) : nullptr;
}

}  // namespace

// --- the running scene ---

eng::Vec2 centre(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    // The middle is taken in the node's own coordinates and then converted, so the position and
    // scale of its ancestors are accounted for.
    return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

// Adding 0.0f turns a negative zero into a positive one: -0.004 becomes -0.4, rounds to -0, stays
// -0 after the division and ends as 0, written "0.00".
std::string point(eng::Vec2 at) {
    // Rounded first, so that no "-0.00" is written.
    auto hundredths = [](float v) { return std::round(v * 100) / 100 + 0.0f; };
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f", hundredths(at.x), hundredths(at.y));
    return text;
}

eng::Node* findInScene(const std::string& path) {
    return eng::findNodeByPath(eng::Engine::getInstance().getRunningScene(), path);
}

// Also gives "" when the node or its parent has no name, or when there is no parent, since the
// path is built from both names.
std::string pathTo(const eng::Node* node) {
    if (node->getName().empty() || node->getParent() == nullptr || node->getParent()->getName().empty())
        return "";
    std::string path = "**/" + node->getParent()->getName() + "/" + node->getName();
    if (node->getTag() != eng::Node::kInvalidTag) path += "#" + std::to_string(node->getTag());
    // The path is resolved against the scene as it is now. Two siblings with the same name and no
    // tags share one path, and the one that the search does not reach first gets "".
    return findInScene(path) == node ? path : "";
}

// The fallback writes the centre as it is at this moment, so call this once the node has come to
// rest; a path is looked up when the line runs.
std::string tapOn(const eng::Node* node) {
    const std::string path = pathTo(node);
    return path.empty() ? Walkthrough::tapAt(node) : "tap node " + path + "\n";
}

// --- the walkthrough ---

std::string Walkthrough::wait(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "wait %.2f\n", seconds);
    return text;
}

// Parses and runs the whole block before keeping any of it: either assertion returns early, so
// refused lines never reach the text.
void Walkthrough::play(const std::string& lines) {
    std::vector<host::ScriptCommand> commands;
    ASSERT_EQ(host::parseScript(lines, commands), "") << lines;
    ASSERT_EQ(_runner.run(commands), "") << lines;
    std::istringstream in(lines);
    size_t next = 0;
    for (std::string line; std::getline(in, line);) {
        // Commands come in the order of their lines, so one index is enough to pair them. A line
        // that matches no command, such as a "# " note, falls through and is kept as written.
        if (next < commands.size() && commands[next].text == line) {
            const host::ScriptCommand& command = commands[next++];
            if (command.kind == host::ScriptCommand::Kind::Wait) {
                // Waits go to the pending line instead of the text, so that the next one can still
                // be merged with them.
                keepWait(line, host::ScriptRunner::framesFor(command.seconds));
                continue;
            }
        }
        // A held wait comes before this line in time, so it has to be written first.
        flushWait();
        _text += line + "\n";
    }
}

void Walkthrough::keepForReplay(const std::string& lines) {
    flushWait();
    _text += lines;
}

void Walkthrough::waitUntil(const std::function<bool()>& done, double seconds, const std::string& what) {
    // The condition is tested before each step, so one that already holds adds no wait. The limit
    // counts seconds of script time, not of the wall clock.
    for (double t = 0; t < seconds && !done(); t += 0.1) {
        play(wait(0.1));
        // An assertion that fails inside play() returns from play() alone; without this check the
        // loop would go on stepping after the failure.
        if (::testing::Test::HasFatalFailure()) return;
    }
    // Tested once more after the loop, so a condition that comes true on the last step still
    // counts.
    ASSERT_TRUE(done()) << what << " (not within " << seconds << " s)";
}

// Writes out the held wait as well, so a wait played after this call starts a line of its own.
std::string Walkthrough::text() {
    flushWait();
    return _text;
}

void Walkthrough::keepWait(const std::string& line, int frames) {
    // Merging works on frame counts, since the replay has to advance by exactly as many frames as
    // were run here.
    if (_pendingFrames > 0) {
        // One line for both, where its seconds as written come to the same frames.
        const std::string joined = wait((_pendingFrames + frames) / host::ScriptRunner::kFramesPerSecond);
        // Two decimals may not express the sum exactly, so the joined line is read back and
        // accepted when it gives the same frames. The 5 skips "wait ", leaving "0.20" of "wait
        // 0.20".
        if (host::ScriptRunner::framesFor(std::atof(joined.c_str() + 5)) == _pendingFrames + frames) {
            _pendingFrames += frames;
            // Drops the newline that wait() adds, because flushWait() puts one on.
            _pendingLine = joined.substr(0, joined.size() - 1);
            return;
        }
    }
    // The waits could not be joined, or none was held: the old one is written out and the new one
    // takes its place.
    flushWait();
    _pendingFrames = frames;
    _pendingLine = line;
}

void Walkthrough::flushWait() {
    if (!_pendingLine.empty()) _text += _pendingLine + "\n";
    _pendingLine.clear();
    _pendingFrames = 0;
}

// --- the challenge stage ---

game::TiaoZhanView* ChallengeWalk::stage() const {
    // Looked up on every call and not stored, so it follows the stage as it is built and removed.
    return childOf<game::TiaoZhanView>(game::MainLayer::getInstance());
}

game::TiaoZhanGuanKaView* ChallengeWalk::select() const {
    return childOf<game::TiaoZhanGuanKaView>(stage());
}

// False as well while there is no level select or the entry has no heart node, so it can be asked
// at any point of a play-through.
bool ChallengeWalk::heartShown(const std::string& entry) const {
    if (select() == nullptr) return false;
    eng::Node* heart = eng::findNodeByPath(select()->getUINode(), "guanka/" + entry + "/xin");
    return heart != nullptr && heart->isVisible();
}

bool ChallengeWalk::nextShown() {
    return game::ButtonLayer::getInstance()->getNextItem()->isVisible();
}

void ChallengeWalk::fromTheTitle() {
    // Fixed waits are used here: 6 s before the start button is tapped, then 5.2 s for what it
    // opens. The check that the map is there is made by enterFromMap().
    _script.play(note("The title's start button opens the stage map.") + wait(6.0) + "tap node **/start\n" +
                 wait(5.2));
}

void ChallengeWalk::enterFromMap() {
    ASSERT_NE(dynamic_cast<game::MapView*>(game::MainLayer::getInstance()->getUINode()), nullptr)
        << "not on the stage map";
    ASSERT_NO_FATAL_FAILURE(_script.waitUntil(curtainGone, 6, "the map's curtain lifts"));
    _script.play(closeHouseInterstitial());
    _script.play(note("The map's third entry: the challenge stage, behind the curtain.") +
                 "tap node **/level#3\n");
    // Both conditions are needed: the stage may already exist while the curtain still covers it.
    ASSERT_NO_FATAL_FAILURE(_script.waitUntil([this] { return stage() != nullptr && curtainGone(); }, 8,
                                              "the challenge stage with the curtain gone"));
    _script.play(closeHouseInterstitial());
    ASSERT_EQ(game::ScreenManager::getInstance()->currentScene, game::SCENE_TIAOZHAN);
    ASSERT_NE(childOf<game::TiaoZhanQiuHunManHuaView>(stage()), nullptr) << "no proposal comic";

    // The number only labels the notes and failure messages; the bubble to tap is whichever one
    // rests at that time.
    for (int tag = 1; tag <= 2; ++tag) {
        const std::string bubble = "bubble " + std::to_string(tag);
        _script.play(note("The proposal comic, " + bubble + "."));
        ASSERT_NO_FATAL_FAILURE(_script.waitUntil(
            [this] { return restingBubble<game::TiaoZhanQiuHunManHuaView>(stage()) != nullptr; }, 6,
            "the proposal comic's " + bubble));
        // The tap line is built after the wait has succeeded, so there is a bubble to point at.
        // The 0.6 s gives it time to react before the next pass looks for a resting one.
        _script.play(tapOn(restingBubble<game::TiaoZhanQiuHunManHuaView>(stage())) + wait(0.6));
    }
    ASSERT_NO_FATAL_FAILURE(_script.waitUntil([this] { return select() != nullptr; }, 3, "the level select"));

    _script.play(note("The level select's story bubble is tapped away; the entries fade in."));
    ASSERT_NO_FATAL_FAILURE(_script.waitUntil(
        [this] {
            eng::Node* bubble = select()->getUINode()->getChildByName("duihua");
            // Being visible is not enough: the bubble must also have reached its resting opacity
            // before it is tapped.
            return bubble->isVisible() && bubble->getOpacity() == DuiHuaView::kResting;
        },
        4, "the story bubble"));
    _script.play("tap node **/duihua\n");
    // Full opacity marks the end of the fade-in. A failure here is still recorded, and callers
    // notice it through ASSERT_NO_FATAL_FAILURE.
    _script.waitUntil([this] { return select()->getUINode()->getChildByName("guanka")->getOpacity() == 255; },
                      3, "the level entries");
}

void ChallengeWalk::openEntry(const std::string& entry) {
    ASSERT_NE(select(), nullptr) << "not on the level select";
    _script.play(note("The level select's entry \"" + entry + "\".") + "tap node **/guanka/" + entry + "\n");
    // A built level is a child of the level select named after its entry; backOnTheSelect()
    // watches the same child disappear.
    ASSERT_NO_FATAL_FAILURE(_script.waitUntil([&] { return select()->getChildByName(entry) != nullptr; }, 2,
                                              "the level " + entry));
    // The cover has gone 1 s after the level's build, the house interstitial has come up.
    _script.play(wait(1.1));
    _script.play(closeHouseInterstitial());
}

void ChallengeWalk::backOnTheSelect(const std::string& entry) {
    // The heart may show from an earlier round: the level's removal under the cover is what
    // says this round has ended; the heart and the select's touches follow 1 s later.
    _script.play(note("The level's end and its snapshot, then back on the level select with its heart."));
    ASSERT_NO_FATAL_FAILURE(_script.waitUntil([&] { return select()->getChildByName(entry) == nullptr; }, 9,
                                              "the level select removes the level"));
    _script.play(wait(1.1));
    ASSERT_TRUE(heartShown(entry)) << entry;
}

void ChallengeWalk::openEndingComic() {
    ASSERT_TRUE(nextShown());
    ASSERT_EQ(findInScene("**/next"), game::ButtonLayer::getInstance()->getNextItem())
        << "another node is called next";
    _script.play(note("Next: the ending comic.") + "tap node **/next\n");
    _script.waitUntil([this] { return childOf<game::TiaoZhanManHuaView>(stage()) != nullptr; }, 2,
                      "the ending comic");
    _script.play(wait(1.0));  // the cover goes
}

void ChallengeWalk::leaveEndingComic() {
    _script.play(note("The couple come in; their bubble is tapped away and Next shows."));
    ASSERT_NO_FATAL_FAILURE(
        _script.waitUntil([this] { return restingBubble<game::TiaoZhanManHuaView>(stage()) != nullptr; }, 6,
                          "the ending comic's bubble"));
    // The resting bubble is looked up again here, after the wait, because the tap line needs the
    // node itself.
    _script.play(tapOn(restingBubble<game::TiaoZhanManHuaView>(stage())));
    _script.waitUntil(nextShown, 2, "Next after the ending comic");
    ASSERT_EQ(findInScene("**/next"), game::ButtonLayer::getInstance()->getNextItem())
        << "another node is called next";
    _script.play(note("Next: back to the stage map behind the curtain.") + "tap node **/next\n");
    _script.waitUntil(
        [] {
            // The map must be the main layer's view and also be uncovered, as the next step
            // touches it.
            return dynamic_cast<game::MapView*>(game::MainLayer::getInstance()->getUINode()) != nullptr &&
                   curtainGone();
        },
        6, "the stage map with the curtain gone");
    _script.play(closeHouseInterstitial());
}

// --- the fixture ---

void ChallengePlayTest::SetUp() {
    // A failed launch returns here, so no script line is played on a game that is not running.
    ASSERT_TRUE(game.launch(launchSettings(window, seed, data.path())));
    challenge.fromTheTitle();
}

void ChallengePlayTest::replay() {
    const std::string walkthrough = script.text();
    game.shutdown();
    std::filesystem::create_directories(replayDir / "tmp");
    {
        // The inner block closes the file, and so flushes it, before the host process opens it.
        std::ofstream file(replayDir / "walkthrough.txt");
        file << walkthrough << "dump tree out/tree.json\n";
    }
    char size[32];
    // Written without decimals, as in "768x1024" for the default window.
    std::snprintf(size, sizeof size, "%.0fx%.0f", window.width, window.height);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%.0f", kClock);
    // The script name is relative to the replay folder, as are the dump paths inside the script,
    // which is why the results are read from there below.
    const ProcessResult r = runProcess(
        kHeadless,
        {"--size", size, "--seed", std::to_string(seed), "--time", clock, "--script", "walkthrough.txt"}, "",
        replayDir.path(), {"TMPDIR=" + (replayDir / "tmp")});
    ASSERT_EQ(r.exitCode, 0) << r.err << "\n" << walkthrough;
    tree.Parse(readFile(replayDir / "out/tree.json").c_str());
    // A missing or broken dump does not parse to an object, so it fails here and not in a later
    // lookup.
    ASSERT_TRUE(tree.IsObject());
}

void ChallengePlayTest::expectHeartInReplay(const std::string& entry, const rapidjson::Value* dump) {
    // Without a dump of its own this reads `tree`, which replay() fills, so replay() must have run
    // first.
    const rapidjson::Value* heart = findInDump(dump != nullptr ? *dump : tree, {"**", "guanka", entry, "xin"});
    ASSERT_NE(heart, nullptr) << entry;
    EXPECT_TRUE((*heart)["visible"].GetBool()) << entry << "\n" << script.text();
}

}  // namespace e2e
