// The headless script reader, and the runner driving a launched game in process.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/events/EventListener.h"
#include "engine/java/JavaBridge.h"
#include "engine/scene/Scene.h"
#include "host/common/GameHost.h"
#include "host/headless/Script.h"
#include "host/headless/ScriptRunner.h"
#include "tests/e2e/HostProcess.h"
#include "tests/e2e/InProcessPlay.h"

using host::parseScript;
using host::ScriptCommand;
using Kind = host::ScriptCommand::Kind;

namespace {

// Parses one line that must hold exactly one command. The expectations here don't end the test, so
// when nothing was parsed a default command is returned instead of reading `out[0]` of an empty
// vector, and the caller's own checks go on.
ScriptCommand parseOne(const std::string& line) {
    std::vector<ScriptCommand> out;
    std::string error = parseScript(line, out);
    EXPECT_EQ(error, "") << line;
    EXPECT_EQ(out.size(), 1u) << line;
    return out.empty() ? ScriptCommand{} : out[0];
}

// Each form of a command is parsed on its own, and the checks look at the fields that form fills.
// `c` is overwritten by each parse, so nothing carries over from one form to the next.
TEST(Script, ReadsEveryCommand) {
    ScriptCommand c = parseOne("wait 1.5");
    EXPECT_EQ(c.kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(c.seconds, 1.5);

    c = parseOne("  tap 384 512  ");
    EXPECT_EQ(c.kind, Kind::Tap);
    EXPECT_EQ(c.a, eng::Vec2(384, 512));
    // The text is kept without the blanks around it. The errors quote it after the line number.
    EXPECT_EQ(c.text, "tap 384 512");

    c = parseOne("tap node Title/start");
    EXPECT_EQ(c.kind, Kind::TapNode);
    EXPECT_EQ(c.path, "Title/start");
    // For a tap on a node `b` is an offset from the node, zero when the line gives none.
    EXPECT_EQ(c.b, eng::Vec2(0, 0));
    c = parseOne("tap node **/grass#2 0 -19.5");
    // The "#2" stays in the path; the parser doesn't split it off.
    EXPECT_EQ(c.path, "**/grass#2");
    EXPECT_EQ(c.b, eng::Vec2(0, -19.5f));

    c = parseOne("tap if node */ad/close");
    EXPECT_EQ(c.kind, Kind::TapNode);
    EXPECT_EQ(c.path, "*/ad/close");
    EXPECT_TRUE(c.ifAny);
    EXPECT_FALSE(parseOne("tap node */ad/close").ifAny);

    c = parseOne("drag 1 2 3.5 4 0.5");
    EXPECT_EQ(c.kind, Kind::Drag);
    EXPECT_EQ(c.a, eng::Vec2(1, 2));
    EXPECT_EQ(c.b, eng::Vec2(3.5f, 4));
    EXPECT_DOUBLE_EQ(c.seconds, 0.5);

    c = parseOne("drag node **/tool_1 300 400 1");
    EXPECT_EQ(c.kind, Kind::DragNode);
    EXPECT_EQ(c.path, "**/tool_1");
    // Here `b` is the window point the drag ends at, not an offset as in "tap node" and "move
    // node".
    EXPECT_EQ(c.b, eng::Vec2(300, 400));

    c = parseOne("down 5 6");
    EXPECT_EQ(c.kind, Kind::Down);
    // A third number names the finger, and finger 0 is taken without it.
    EXPECT_EQ(c.finger, 0);
    c = parseOne("up 5 6 2");
    EXPECT_EQ(c.kind, Kind::Up);
    EXPECT_EQ(c.finger, 2);
    EXPECT_EQ(parseOne("move 1 1 1").kind, Kind::Move);

    c = parseOne("down node **/tool/swab");
    EXPECT_EQ(c.kind, Kind::DownNode);
    EXPECT_EQ(c.path, "**/tool/swab");
    c = parseOne("move node **/wound 80 -6.5 1.5");
    EXPECT_EQ(c.kind, Kind::MoveNode);
    EXPECT_EQ(c.path, "**/wound");
    EXPECT_EQ(c.b, eng::Vec2(80, -6.5f));
    EXPECT_DOUBLE_EQ(c.seconds, 1.5);
    // A lone number after the path is the glide's time, with the offset left at zero; three
    // numbers are offset x, offset y and time.
    c = parseOne("move node **/wound 0.5");
    EXPECT_EQ(c.path, "**/wound");
    EXPECT_EQ(c.b, eng::Vec2(0, 0));
    c = parseOne("down if node **/tool/swab");
    EXPECT_EQ(c.kind, Kind::DownNode);
    EXPECT_EQ(c.path, "**/tool/swab");
    EXPECT_TRUE(c.ifAny);
    c = parseOne("move if node **/wound 80 -6.5 1.5");
    EXPECT_EQ(c.kind, Kind::MoveNode);
    EXPECT_EQ(c.path, "**/wound");
    EXPECT_EQ(c.b, eng::Vec2(80, -6.5f));
    EXPECT_TRUE(c.ifAny);
    // A bare "up" gets a kind of its own, since it has no point: the runner lifts the finger where
    // it last was.
    EXPECT_EQ(parseOne("up").kind, Kind::UpHere);
    c = parseOne("design 768x1024");
    EXPECT_EQ(c.kind, Kind::Design);
    EXPECT_EQ(c.b, eng::Vec2(768, 1024));

    EXPECT_EQ(parseOne("key back").kind, Kind::KeyBack);
    EXPECT_EQ(parseOne("background").kind, Kind::Background);
    EXPECT_EQ(parseOne("foreground").kind, Kind::Foreground);
    EXPECT_EQ(parseOne("quit").kind, Kind::Quit);

    c = parseOne("java onRewardVideoCloseComplete");
    EXPECT_EQ(c.kind, Kind::JavaCallback);
    EXPECT_EQ(c.name, "onRewardVideoCloseComplete");
    c = parseOne("java answer getSDPictures /tmp/my pictures/shot.png");
    EXPECT_EQ(c.kind, Kind::JavaAnswer);
    EXPECT_EQ(c.name, "getSDPictures");
    // The value is the whole rest of the line, so a path with a blank in it needs no quotes.
    EXPECT_EQ(c.value, "/tmp/my pictures/shot.png");
    EXPECT_EQ(parseOne("java answer getSDPictures").value, "");

    c = parseOne("shot out/title.png");
    EXPECT_EQ(c.kind, Kind::Shot);
    EXPECT_EQ(c.path, "out/title.png");
    EXPECT_EQ(parseOne("dump tree t.json").kind, Kind::DumpTree);
    c = parseOne("dump journal out/j.json");
    EXPECT_EQ(c.kind, Kind::DumpJournal);
    EXPECT_EQ(c.path, "out/j.json");
}

TEST(Script, SkipsBlanksAndCommentsButCountsTheirLines) {
    std::vector<ScriptCommand> out;
    ASSERT_EQ(parseScript("\n# start\n   \n\twait 1\r\n  # later\n\v \f\ntap 1 2", out), "");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].line, 4);
    EXPECT_EQ(out[1].line, 7);
}

// Covers missing, surplus and malformed arguments, unknown words, wrong case ("Wait 1"), negative
// or non-finite times, times that are too long, a coordinate beyond a float's range (1e40), a
// design size with a zero side and pictures not named .png.
TEST(Script, RefusesBadLinesNamingLineAndText) {
    const char* bad[] = {
        "wait",           "wait -1",         "wait 1 2",          "wait nan",        "wait inf",
        "wait 1s",        "tap 1",           "tap x 2",           "tap 1e40 2",      "tap node",
        "drag 1 2 3 4",   "drag 1 2 3 4 -1", "drag node a 1 2",   "down 1 2 -1",     "up 1 2 3 4",
        "move 1",         "key",             "key home",          "background now",  "quit 1",
        "java",           "java a b",        "java answer",       "shot",            "dump",
        "dump tree",      "dump stack x",    "fly away",          "Wait 1",          "down node",
        "move node a",    "move node a x",   "move node a 1 2 -1", "wait 1e9",     "drag 1 2 3 4 86401",
        "design",         "design 768",      "design 0x1024",     "design 768x1024 1", "tap if node",
        "tap if 1 2",     "move if node a",  "shot out/x.jpg",   "shot out/png",
    };
    for (const char* line : bad) {
        std::vector<ScriptCommand> out;
        // A good command and a comment come first, so the bad line is the third and its number
        // shows that comments are counted.
        std::string error = parseScript(std::string("wait 0\n# c\n") + line + "\nwait 1\n", out);
        // `rfind` from position 0 can match only at the start, so this checks that the error
        // begins with the line number and the line itself.
        EXPECT_EQ(error.rfind(std::string("line 3: ") + line + ": ", 0), 0u) << line << " gave: " << error;
        // The 2 stands for the ": " after the quoted line; anything longer means that a reason
        // follows it.
        EXPECT_GT(error.size(), std::string("line 3: ").size() + std::string(line).size() + 2) << line;
    }
}

TEST(Script, LeadingAnswersAreOnlyThoseBeforeAnyOtherCommand) {
    std::vector<ScriptCommand> out;
    ASSERT_EQ(parseScript("java answer getBannerHeight 90\n# c\njava answer getLanguage fr\nwait 1\n"
                          "java answer getCountry FR\n",
                          out),
              "");
    // The comment between the two answers doesn't end the leading run, but the wait does, so the
    // getCountry answer after it is left out.
    auto answers = host::ScriptRunner::leadingAnswers(out);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], std::make_pair(std::string("getBannerHeight"), std::string("90")));
    EXPECT_EQ(answers[1], std::make_pair(std::string("getLanguage"), std::string("fr")));
}

// A launched game with a scene of the test's own, every touch and key recorded with the frame
// it arrived in.
class ScriptRunnerTest : public ::testing::Test {
protected:
    // The frame is the engine's count when the event arrived. It lets the tests check when the
    // runner sent an input as well as where.
    struct Seen {
        std::string what;
        int finger;
        eng::Vec2 at;
        uint64_t frame;
    };

    // Builds the scene the node paths refer to and the listeners that fill `seen`. A failed launch
    // is fatal here, so googletest skips the test body and `panel` is not used while still null.
    void SetUp() override {
        ASSERT_TRUE(game.launch(e2e::launchSettings({400, 600}, 3, data.path())));
        eng::Engine& engine = eng::Engine::getInstance();
        eng::Scene* scene = eng::Scene::create();
        engine.runWithScene(scene);

        panel = eng::Node::create();
        panel->setName("panel");
        panel->setContentSize(eng::Size(100, 40));
        // With the anchor in the middle the position is the box's centre, so the panel covers
        // 150..250 x 280..320. The knob's position counts from the lower left corner, (150, 280).
        panel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        panel->setPosition(200, 300);
        eng::Node* knob = eng::Node::create();
        knob->setName("knob");
        knob->setContentSize(eng::Size(10, 10));
        knob->setPosition(0, 30);  // world box 150..160 x 310..320
        panel->addChild(knob);
        scene->addChild(panel);

        auto* touches = eng::EventListenerTouchOneByOne::create();
        // Makes a handler that stores an event under the given word. The handlers run after SetUp
        // has returned, so they hold `what` and `record` by copy; they reach `seen` through the
        // fixture.
        auto record = [this](const char* what) {
            return [this, what](eng::Touch* t, eng::Event*) {
                seen.push_back({what, t->getID(), t->getLocation(), eng::Engine::getInstance().getFrameCount()});
            };
        };
        // This handler has to return a bool, which those made by `record` don't, so it makes one,
        // calls it at once and then answers for itself. Returning true claims the touch, so that
        // its moves and its end are delivered too.
        touches->onTouchBegan = [this, record](eng::Touch* t, eng::Event* e) {
            record("began")(t, e);
            return true;
        };
        touches->onTouchMoved = record("moved");
        touches->onTouchEnded = record("ended");
        engine.getEventDispatcher().addEventListenerWithFixedPriority(touches, 1);

        auto* keys = eng::EventListenerKeyboard::create();
        // Only the back key is recorded. Finger 0 and the point (0, 0) are fillers, as a key has
        // neither.
        keys->onKeyPressed = [this](eng::KeyCode k, eng::Event*) {
            if (k == eng::KeyCode::Back) seen.push_back({"back pressed", 0, {}, frame()});
        };
        keys->onKeyReleased = [this](eng::KeyCode k, eng::Event*) {
            if (k == eng::KeyCode::Back) seen.push_back({"back released", 0, {}, frame()});
        };
        engine.getEventDispatcher().addEventListenerWithFixedPriority(keys, 1);
    }

    static uint64_t frame() { return eng::Engine::getInstance().getFrameCount(); }

    // Returns the parser's error, the runner's error, or "" on success. The whole script is parsed
    // first, so one bad line keeps every command from running. Each call makes a new runner on the
    // same game, so the frame count and `seen` carry on from the call before.
    std::string run(const std::string& script) {
        std::vector<ScriptCommand> commands;
        std::string error = parseScript(script, commands);
        if (!error.empty()) return error;
        return host::ScriptRunner(game).run(commands);
    }

    e2e::ScratchDir data;  // saved keys never go to the user's folder
    // Declared after `data`, so it is destroyed first and the folder object outlives the game that
    // writes there.
    host::GameHost game;
    eng::Node* panel = nullptr;
    // Events in order of arrival. Nothing clears it between runs, so indexes and sizes count from
    // the start of the test.
    std::vector<Seen> seen;
};

// The down is sent before any frame has passed, so it bears the count `start`. One frame then runs
// before the up, giving the game a frame in which the finger is down.
TEST_F(ScriptRunnerTest, TapIsDownAndUpOneFrameApart) {
    uint64_t start = frame();
    ASSERT_EQ(run("tap 10 20\n"), "");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].what, "began");
    EXPECT_EQ(seen[0].finger, 0);
    EXPECT_EQ(seen[0].at, eng::Vec2(10, 20));
    EXPECT_EQ(seen[0].frame, start);
    EXPECT_EQ(seen[1].what, "ended");
    EXPECT_EQ(seen[1].frame, start + 1);
}

TEST_F(ScriptRunnerTest, DragSpreadsItsMovesOverItsFrames) {
    uint64_t start = frame();
    // 0.05 s at 60 frames a second is three frames, so each move covers a third of the way, (20,
    // 10). A move follows each frame, and the up follows the last move with no further frame: one
    // down, three moves and one up make five events.
    ASSERT_EQ(run("drag 0 0 60 30 0.05\n"), "");  // three frames
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].what, "began");
    EXPECT_EQ(seen[0].frame, start);
    const eng::Vec2 moves[] = {{20, 10}, {40, 20}, {60, 30}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[1 + i].what, "moved");
        EXPECT_NEAR(seen[1 + i].at.x, moves[i].x, 1e-4);
        EXPECT_NEAR(seen[1 + i].at.y, moves[i].y, 1e-4);
        EXPECT_EQ(seen[1 + i].frame, start + 1 + i);
    }
    EXPECT_EQ(seen[4].what, "ended");
    EXPECT_EQ(seen[4].at, eng::Vec2(60, 30));
    EXPECT_EQ(frame(), start + 3);
}

TEST_F(ScriptRunnerTest, NodeTargetsAreWorldBoxCentres) {
    ASSERT_EQ(run("tap node panel\ndrag node panel/knob 0 0 0\ntap node */knob\n"), "");
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[0].at, eng::Vec2(200, 300));
    EXPECT_EQ(seen[2].at, eng::Vec2(155, 315));  // a drag of no time still takes one frame
    EXPECT_EQ(seen[3].at, eng::Vec2(0, 0));
    EXPECT_EQ(seen[5].at, eng::Vec2(155, 315));

    // Without "if", a missing node stops the script. The wait in front makes the failing line the
    // second, so the number in the error is really tested.
    std::string error = run("wait 0\ntap node panel/none\n");
    EXPECT_EQ(error, "line 2: tap node panel/none: no node at path \"panel/none\"");
}

// No finger touches outside the window on a phone: a line that would is refused, naming it,
// before anything reaches the game; the window's edges are inside.
TEST_F(ScriptRunnerTest, TouchesOutsideTheWindowAreRefused) {
    // The node has no size, so the centre of its box is its position, (-100, 300), left of the
    // window.
    eng::Node* away = eng::Node::create();
    away->setName("away");
    away->setPosition(-100, 300);
    eng::Engine::getInstance().getRunningScene()->addChild(away);
    struct Case {
        const char* line;
        const char* why;
    };
    // Both ends of a drag and the offsets count: the panel's centre (200, 300) plus (0, 301) gives
    // (200, 601), one pixel too high. "drag node panel 500 10" names an end point, while "move
    // node panel 300 0" adds to the centre and gives (500, 300).
    const Case cases[] = {
        {"tap 401 10", "the point (401, 10) lies outside the 400 x 600 window"},
        {"tap -0.5 10", "the point (-0.5, 10) lies outside the 400 x 600 window"},
        {"drag 10 10 10 700 0.1", "the point (10, 700) lies outside the 400 x 600 window"},
        {"down 10 601 1", "the point (10, 601) lies outside the 400 x 600 window"},
        {"up 3122 5", "the point (3122, 5) lies outside the 400 x 600 window"},
        {"tap node panel 0 301", "the point (200, 601) lies outside the 400 x 600 window"},
        {"tap node away", "the point (-100, 300) lies outside the 400 x 600 window"},
        {"down node away", "the point (-100, 300) lies outside the 400 x 600 window"},
        {"drag node panel 500 10 0.1", "the point (500, 10) lies outside the 400 x 600 window"},
        {"move node panel 300 0 0.1", "the point (500, 300) lies outside the 400 x 600 window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // "wait 0" passes no frame, so an unchanged count shows that the refused line passed none
        // either. The drag to (10, 700) starts inside the window, yet not even its down may
        // arrive: its end has to be checked before the finger goes down.
        const uint64_t start = frame();
        EXPECT_EQ(run(std::string("wait 0\n") + c.line + "\n"), std::string("line 2: ") + c.line + ": " + c.why);
        EXPECT_TRUE(seen.empty()) << "nothing reached the game";
        EXPECT_EQ(frame(), start);
    }
    ASSERT_EQ(run("tap 400 600\ntap 0 0\n"), "");
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(ScriptRunnerTest, AMissingNodeOfAnIfCommandOnlyLetsItsFramesPass) {
    uint64_t start = frame();
    ASSERT_EQ(run("tap if node panel/none\ndown if node panel/none\nmove if node panel/none 1 2 0.05\nup\n"
                  "tap if node panel/knob\n"),
              "");
    // The skipped tap still takes its one frame, the skipped down none and the skipped move its
    // three, so the script keeps its timing whether or not the node is there. The bare "up" finds
    // no finger down and sends nothing. The knob's tap thus begins at `start` + 4 and ends at
    // `start` + 5.
    ASSERT_EQ(seen.size(), 2u) << "only the knob's tap";
    EXPECT_EQ(seen[0].what, "began");
    EXPECT_EQ(seen[0].at, eng::Vec2(155, 315));
    EXPECT_EQ(seen[0].frame, start + 1 + 3);
    EXPECT_EQ(frame(), start + 5);
}

TEST_F(ScriptRunnerTest, AFingerPutDownOnANodeGlidesToOthersAndIsLiftedWhereItIs) {
    uint64_t start = frame();
    ASSERT_EQ(run("down node panel/knob\nmove node panel 10 -30 0.05\nwait 0.5\n"
                  "move node panel/knob 0\nup\n"),
              "");
    // One down, three moves for 0.05 s, one move for the glide of no time, and the up. The wait
    // between the glides sends nothing, and the finger stays down through it.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].what, "began");
    EXPECT_EQ(seen[0].at, eng::Vec2(155, 315));
    // To the panel's centre + (10, -30), from the knob.
    const eng::Vec2 glide[] = {{173.333f, 300}, {191.667f, 285}, {210, 270}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[1 + i].what, "moved");
        EXPECT_NEAR(seen[1 + i].at.x, glide[i].x, 1e-3);
        EXPECT_NEAR(seen[1 + i].at.y, glide[i].y, 1e-3);
        EXPECT_EQ(seen[1 + i].frame, start + 1 + i);
    }
    EXPECT_EQ(seen[4].at, eng::Vec2(155, 315)) << "a glide of no time still takes one frame";
    EXPECT_EQ(seen[5].what, "ended");
    EXPECT_EQ(seen[5].at, eng::Vec2(155, 315));

    EXPECT_EQ(run("move node panel/none 1\n"),
              "line 1: move node panel/none 1: no node at path \"panel/none\"");
}

TEST_F(ScriptRunnerTest, NodeOffsetsAfterADesignSizeScaleWithTheWindow) {
    // The 400 x 600 window fits a 200 x 400 frame 1.5 times (the smaller of 2 and 1.5).
    ASSERT_EQ(run("down node panel\nmove node panel 10 -20 0\ndesign 200x400\nmove node panel 10 -20 0\n"
                  "design 400x600\nmove node panel 10 -20 0\nup\ndesign 200x400\ntap node panel 10 -20\n"),
              "");
    // Down, three moves of one frame each, up, and the two events of the tap; the design lines
    // send nothing. A design size holds for the lines after it until the next one. Under 200x400
    // the offset (10, -20) grows to (15, -30), so the panel's centre leads to (215, 270); with no
    // design size, or one equal to the window, it stays as written.
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[1].at, eng::Vec2(210, 280));
    EXPECT_EQ(seen[2].at, eng::Vec2(215, 270));
    EXPECT_EQ(seen[3].at, eng::Vec2(210, 280));
    EXPECT_EQ(seen[5].at, eng::Vec2(215, 270)) << "a tap beside a node";
}

TEST_F(ScriptRunnerTest, FingersKeysAndTime) {
    double clockStart = eng::Engine::getInstance().getClock().now();
    uint64_t start = frame();
    ASSERT_EQ(run("down 1 2 3\nmove 4 5 3\nup 4 5 3\nkey back\nwait 1.5\nwait 0.01\n"), "");
    ASSERT_EQ(seen.size(), 5u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(seen[i].finger, 3);
    EXPECT_EQ(seen[3].what, "back pressed");
    EXPECT_EQ(seen[4].what, "back released");
    EXPECT_EQ(seen[4].frame, start);  // inputs between frames take none
    // 1.5 s is 90 frames, and 0.01 s, though shorter than a frame, still takes one. A plain "move"
    // to a point takes none, unlike a glide to a node.
    EXPECT_EQ(frame(), start + 91);
    // The engine's clock advances by a sixtieth of a second per frame, whatever real time the test
    // takes.
    EXPECT_NEAR(eng::Engine::getInstance().getClock().now() - clockStart, 91.0 / 60.0, 1e-4);
}

TEST_F(ScriptRunnerTest, QuitAndEngineEndStopTheScript) {
    uint64_t start = frame();
    // "quit" counts as success, so the error is empty; the 6 frames of the first wait pass and the
    // second wait is never begun.
    ASSERT_EQ(run("wait 0.1\nquit\nwait 1\n"), "");
    EXPECT_EQ(frame(), start + 6);

    // Ends the engine about three frames into a wait of 600. The runner has to notice this within
    // the wait, not just between commands: fewer than 10 frames may pass, and the tap after it
    // must not arrive.
    panel->scheduleOnce([](float) { eng::Engine::getInstance().end(); }, 0.05f, "end");
    ASSERT_EQ(run("wait 10\ntap 1 1\n"), "");
    EXPECT_LT(frame(), start + 6 + 10);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ScriptRunnerTest, BackgroundAndForegroundStopAndRestartAnimation) {
    ASSERT_EQ(run("background\n"), "");
    EXPECT_TRUE(game.isInBackground());
    EXPECT_FALSE(eng::Engine::getInstance().isAnimating());
    // The game is already in the background here. Going there twice is not counted, so a single
    // "foreground" brings it back.
    ASSERT_EQ(run("background\nforeground\n"), "");
    EXPECT_FALSE(game.isInBackground());
    EXPECT_TRUE(eng::Engine::getInstance().isAnimating());
}

}  // namespace

namespace {

// Asks the Java part for a string through the engine's bridge. The signature is the JNI one for a
// method that takes nothing and returns a String, so it suits getters without arguments only.
std::string callGetter(const std::string& method) {
    eng::JavaBridge& bridge = eng::JavaBridge::getInstance();
    return bridge.callStaticString(bridge.javaClass("ADView"), method, "()Ljava/lang/String;");
}

TEST_F(ScriptRunnerTest, InProcessJavaPartAnswersFromLaunchAndFiresCallbacksAtTheNextFrame) {
    host::LaunchSettings settings;
    settings.fixedClock = 1798372800;
    settings.dataDir = data.path();
    settings.javaAnswers = {{"getBannerHeight", "90"}, {"getCountry", "FR"}};
    // Launches again over the fixture's game, this time with answers in the settings.
    ASSERT_TRUE(game.launch(settings));
    EXPECT_EQ(game.javaMode(), host::JavaMode::Builtin);

    EXPECT_EQ(callGetter("getBannerHeight"), "90");
    EXPECT_EQ(callGetter("getCountry"), "FR");
    // Neither this getter nor the next was given an answer, so the built-in defaults come back:
    // "en" and an empty string.
    EXPECT_EQ(callGetter("getLanguage"), "en");
    EXPECT_EQ(callGetter("getSDPictures"), "");
    eng::JavaBridge& bridge = eng::JavaBridge::getInstance();
    EXPECT_TRUE(bridge.callStaticVoid(bridge.javaClass("ADView"), "showRewardVideo", "()V"));
    EXPECT_TRUE(bridge.callStaticVoid(bridge.javaClass("ADView"), "onOpenOther", "(Ljava/lang/String;)V", {"app"}));
    auto calls = eng::Journal::getInstance().find("java", "method", "getBannerHeight");
    ASSERT_FALSE(calls.empty());  // the game's start-up asks too
    // The last entry is the call made above through `callGetter`; those before it may come from
    // the launch.
    EXPECT_EQ(calls.back().get("result"), "90");

    // Answers given by a script replace those of the launch at once, with no frame in between.
    ASSERT_EQ(run("java answer getBannerHeight 120\njava answer getSDPictures /tmp/a b.png\n"), "");
    EXPECT_EQ(callGetter("getBannerHeight"), "120");
    EXPECT_EQ(callGetter("getSDPictures"), "/tmp/a b.png");

    int fired = 0;
    bridge.setCallbackHandler("onRewardVideoCloseComplete", [&fired] { ++fired; });
    uint64_t start = frame();
    ASSERT_EQ(run("java onRewardVideoCloseComplete\n"), "");
    // The command only queues the callback. The handler runs in the next frame, which the short
    // wait below provides.
    EXPECT_EQ(fired, 0);
    ASSERT_EQ(run("wait 0.01\n"), "");
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(frame(), start + 1);

    // A fresh launch forgets the answers of the last.
    settings.javaAnswers.clear();
    ASSERT_TRUE(game.launch(settings));
    // The launch's 90 and the script's 120 are both gone, which leaves the built-in default.
    EXPECT_EQ(callGetter("getBannerHeight"), "100");
}

TEST(Script, JavaNamesAreChecked) {
    std::vector<ScriptCommand> out;
    // The error has to offer the names that are known. The misspelt word lacks the last "s", so
    // the line quoted in the error can't satisfy this search by itself.
    EXPECT_NE(parseScript("java onBannerSucces\n", out).find("onBannerSuccess"), std::string::npos);
    // A method that gives no answer is refused here, and the error names one that does.
    EXPECT_NE(parseScript("java answer showBanner 1\n", out).find("getBannerHeight"), std::string::npos);
    EXPECT_EQ(parseScript("java onBannerSuccess\njava onInterstialSuccess\njava onRewardVideoClose\n"
                          "java onRewardVideoSuccess\njava answer getLanguage de\n",
                          out),
              "");
}

}  // namespace
