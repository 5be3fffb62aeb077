#pragma once

// The challenge stage (scene 6) as the end-to-end tests play it: the headless host's script
// runner plays it in process by taps and drags on nodes found in the running scene, and every
// line is kept in a walkthrough that the built lunavelle-headless then replays as a process of
// its own. The stage is cut into the parts a play-through strings together: the way in from the
// stage map to the level select, one call per level that starts and ends on the level select
// (the level's heart shown), and the way out through Next and the ending comic to the map.
//
// Nothing here assumes what was played before: each part waits on what it sees (a bubble at
// rest, a view built, a heart shown) and picks only unlocked list items, so a longer
// play-through can call the parts as they are.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "host/common/GameHost.h"
#include "host/headless/ScriptRunner.h"
#include "tests/e2e/HostProcess.h"
#include "tests/e2e/InProcessPlay.h"
#include "tests/e2e/TreeDump.h"
#include "tests/support/SceneQueries.h"

namespace game {
class StepView;
class TiaoZhanGuanKaView;
class TiaoZhanView;
}  // namespace game

namespace e2e {

// --- the running scene ---

// The centre of the node's box in window points.
eng::Vec2 centre(const eng::Node* node);
// "X Y" with two decimals, as script lines write a point.
std::string point(eng::Vec2 at);
using test::tagged;
// The node at the path from the running scene; null when there is none.
eng::Node* findInScene(const std::string& path);
// A path from anywhere that finds this node: "**/parent/name#tag" for a tagged node, else
// "**/parent/name"; "" when that finds another node first.
std::string pathTo(const eng::Node* node);
// A tap on the node by its path, or at its centre where it has none ("tap ...\n").
std::string tapOn(const eng::Node* node);

using test::childOf;

// A script played on a launched game and kept, line by line, as the walkthrough it writes. One
// runner plays it all, as the built host plays the whole file. Waits that follow each other are
// kept as one line wherever that line comes to the same frames.
class Walkthrough {
public:
    explicit Walkthrough(host::GameHost& game) : _runner(game) {}

    // Runs the lines and keeps them; a line the reader or the runner refuses fails the test
    // with the lines.
    void play(const std::string& lines);
    // Lines for the replay alone (dumps into its folder), not run here.
    void keepForReplay(const std::string& lines);
    // Waits a tenth of a second at a time until `done`, at most `seconds`; then fails naming
    // `what` unless it is done.
    void waitUntil(const std::function<bool()>& done, double seconds, const std::string& what);
    // The script so far.
    std::string text();

    static std::string note(const std::string& text) { return "# " + text + "\n"; }
    static std::string tapAt(const eng::Node* node) { return "tap " + point(centre(node)) + "\n"; }
    static std::string wait(double seconds);

private:
    void keepWait(const std::string& line, int frames);
    void flushWait();

    host::ScriptRunner _runner;
    std::string _text;
    int _pendingFrames = 0;    // frames of the waits not yet written
    std::string _pendingLine;  // the line that writes them
};

// The challenge stage played on a game window of `window` points.
class ChallengeWalk {
public:
    ChallengeWalk(Walkthrough& script, eng::Size window) : _script(script), _window(window) {}

    // The title's start button: the stage map.
    void fromTheTitle();
    // From the stage map: its third entry, the house interstitial of the scene build, the
    // proposal comic's two bubbles, then the level select's story bubble; ends with the level
    // entries shown.
    void enterFromMap();
    // Each opens its entry on the level select, closes the house interstitial where one came
    // up, plays the level to its end by touches and waits until the level select shows its
    // heart again.
    void playGownLevel();
    void playGardenLevel();
    void playRobbersLevel();
    // Next on the level select with its three hearts: the ending comic, shown once the cover
    // has gone.
    void openEndingComic();
    // The ending comic's bubble tapped away, then the Next it shows: the stage map.
    void leaveEndingComic();

    game::TiaoZhanView* stage() const;
    game::TiaoZhanGuanKaView* select() const;
    // Whether the level select shows the heart on that entry ("hunsha", "xiufu", "qiangdao").
    bool heartShown(const std::string& entry) const;
    // Whether the button bar's Next shows.
    static bool nextShown();

private:
    // The entry tapped; once the level is built, the house interstitial closed if one is up.
    void openEntry(const std::string& entry);
    // The decoration ended by a tap on the tool at `done`: the king comes in (the level at
    // `kingStep`), speaks and leaves (the step after); then backOnTheSelect.
    void finishWithTheKing(game::StepView* level, const std::string& done, int kingStep,
                           const std::string& entry);
    // Waits for the level to end and the heart of its entry to show.
    void backOnTheSelect(const std::string& entry);

    Walkthrough& _script;
    eng::Size _window;
};

// The play-throughs' fixture: the game launched on a fixed clock and seed, the title's start
// button played to the stage map, and the replay of the walkthrough by the built host.
class ChallengePlayTest : public ::testing::Test {
protected:
    static constexpr double kClock = kFixedClock;

    explicit ChallengePlayTest(eng::Size window = {768, 1024}, uint32_t seed = 3)
        : window(window), seed(seed), challenge(script, window) {}

    // Launches the game and plays the title to the stage map.
    void SetUp() override;
    // Ends the game here and has lunavelle-headless play the walkthrough, with the same window,
    // seed and clock, and dump its tree at the end into `tree`; `replayDir` then holds the
    // dumps that the walkthrough asked for.
    void replay();
    // The level select's heart on `entry` shows in the dump (`tree` by default) of the replay.
    void expectHeartInReplay(const std::string& entry, const rapidjson::Value* dump = nullptr);

    const eng::Size window;
    const uint32_t seed;
    ScratchDir data;
    host::GameHost game;
    Walkthrough script{game};
    ChallengeWalk challenge;
    ScratchDir replayDir;
    rapidjson::Document tree;
};

}  // namespace e2e
