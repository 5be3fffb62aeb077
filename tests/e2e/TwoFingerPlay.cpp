/*
 * Builds stage walkthroughs as script text, then replays that text on a freshly launched game,
 * optionally with finger 1 resting on the stage during finger 0's drags. playStage drives the
 * replay: it launches a game, lets a TwoFingerRun play the commands one at a time, and reads the
 * map state and the journal's sounds before shutting down. Before a drag, restThumb gathers
 * candidate nodes, draws one from the seeded generator, touches it and plans the lift, which the
 * frame step or the command loop later carries out through thumbUp. When the touch takes hold of
 * something, the attempt is dropped and its place joins a set that the next attempt's run reads.
 */
#include "tests/e2e/TwoFingerPlay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/MainLayer.h"
#include "game/frame/MapView.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/Singletons.h"
#include "game/toolkit/DuiHuaView.h"
#include "game/toolkit/ListView.h"
#include "game/toolkit/ManHuaView.h"
#include "game/toolkit/StepToolView.h"
#include "host/common/TreeDump.h"
#include "host/headless/Script.h"
#include "host/headless/ScriptRunner.h"
#include "tests/e2e/BeautyWalks.h"
#include "tests/e2e/ChallengePlay.h"
#include "tests/e2e/HostProcess.h"
#include "tests/e2e/InProcessPlay.h"
#include "tests/support/TestPaths.h"

namespace e2e {

namespace {

using Kind = host::ScriptCommand::Kind;

// Around a piece, in design pixels: the stages catch pieces in squares of up to 100 around
// the finger.
constexpr float kPieceCatch = 60;

// --- the walkthroughs ---

StageSounds journalSounds() {
    // Entries with the same time and file count as one frame's plays, so a file enters
    // twiceInAFrame at its second play there. The click sounds are left out of steps but still
    // counted per frame.
    StageSounds sounds;
    std::map<std::pair<double, std::string>, int> perFrame;
    for (const eng::Journal::Entry& entry : eng::Journal::getInstance().entries()) {
        if (entry.kind != "sound" || entry.get("op") != "play") continue;
        const std::string& file = entry.get("file");
        if (file != "click_btn.mp3" && file != "doudou.mp3") sounds.steps.push_back(file);
        // The loop test comes first, so looped plays do not raise the count.
        if (entry.get("loop") != "true" && ++perFrame[{entry.t, file}] == 2) sounds.twiceInAFrame.insert(file);
    }
    return sounds;
}


// A missing or empty file fails the test without stopping it here; the walkthrough still comes
// back, with empty text.
StageWalkthrough fromFile(const std::string& name, const std::string& file) {
    StageWalkthrough walk{name, {768, 1024}, 1, {}, ""};
    walk.text = readFile(test::sourceDir() + "/tests/e2e/" + file);
    EXPECT_FALSE(walk.text.empty()) << file;
    return walk;
}

// Plays `parts` on a game launched for `walk` and keeps what they played as its text.
StageWalkthrough written(StageWalkthrough walk, const std::function<void(Walkthrough&)>& parts) {
    // Declared before the game so that the folder outlives it: locals are destroyed in reverse
    // order.
    ScratchDir data;
    host::GameHost game;
    EXPECT_TRUE(launchFor(game, walk, data.path()));
    Walkthrough script(game);
    parts(script);
    walk.text = script.text();
    game.shutdown();
    return walk;
}

// --- resting places ---

bool isUnder(const eng::Node* node, const eng::Node* ancestor) {
    // A node counts as under itself, and a null node is under nothing.
    for (const eng::Node* n = node; n != nullptr; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// Looks from the node itself upwards and stops at the nearest BaseView. The result is null when
// that view is not a T, even if a T stands further up.
template <typename T>
T* viewOf(eng::Node* node) {
    for (eng::Node* n = node; n != nullptr; n = n->getParent())
        if (auto* view = dynamic_cast<game::BaseView*>(n)) return dynamic_cast<T*>(view);
    return nullptr;
}

// What a resting finger keeps clear of: boxes no resting place may have its centre in, and
// subtrees that hold none.
struct KeepClear {
    // Tested against the candidate's centre, in window coordinates, whichever branch of the tree
    // the candidate is in.
    std::vector<eng::Rect> boxes;
    // Tested by ancestry, so a candidate inside one is refused wherever its centre lies.
    std::vector<const eng::Node*> subtrees;

    // The node's subtree, and its box grown by `margin` on every side (some pieces are
    // caught by a square around the finger, larger than the piece).
    void node(const eng::Node* n, float margin = 0) {
        // A hidden node still rules out its subtree but adds no box, since it covers nothing on
        // screen. With a margin of 60, a visible 100 x 50 box becomes 220 x 170.
        subtrees.push_back(n);
        if (!n->isVisible()) return;
        const eng::Rect box = host::worldBox(n);
        boxes.emplace_back(box.origin.x - margin, box.origin.y - margin, box.size.width + 2 * margin,
                           box.size.height + 2 * margin);
    }
    bool covers(const eng::Node* n, eng::Vec2 at) const {
        for (const eng::Node* root : subtrees)
            if (isUnder(n, root)) return true;
        for (const eng::Rect& box : boxes)
            if (box.containsPoint(at)) return true;
        return false;
    }
};

// Visits a parent before its children, which gives the lists built from it a repeatable order; the
// seeded pick in restThumb indexes into such a list. Visitors should only collect, as the child
// lists are being walked while they run.
void forEachNode(eng::Node* root, const std::function<void(eng::Node*)>& visit) {
    if (root == nullptr) return;
    visit(root);
    for (eng::Node* child : root->getChildren()) forEachNode(child, visit);
}

// The tools of a tray's groups.
std::vector<eng::Node*> toolsOf(game::ToolView* tray) {
    // Tools sit two levels below the UI node's "tool" child: first the groups, then their tools. A
    // tray without a UI node or without that child yields an empty list.
    std::vector<eng::Node*> tools;
    eng::Node* groups = tray->getUINode() != nullptr ? tray->getUINode()->getChildByName("tool") : nullptr;
    if (groups == nullptr) return tools;
    for (eng::Node* group : groups->getChildren())
        for (eng::Node* tool : group->getChildren()) tools.push_back(tool);
    return tools;
}

// Collects the obstacles in three passes: the stage's own controls, the dragged node with its
// siblings, and the touchable pictures of the other layers. `dragged` may be null, which skips the
// second pass.
KeepClear whatToKeepClearOf(eng::Node* dragged) {
    KeepClear clear;
    eng::Node* stage = game::MainLayer::getInstance();
    forEachNode(stage, [&](eng::Node* n) {
        if (auto* list = dynamic_cast<game::ListView*>(n)) {
            // The list's subtree is barred even while hidden; a box is added only for the table of
            // a visible list, so stage nodes behind it are refused too.
            clear.subtrees.push_back(list);
            if (list->getTableView() != nullptr && list->isVisible()) clear.node(list->getTableView());
        } else if (dynamic_cast<game::DuiHuaView*>(n) != nullptr || dynamic_cast<game::ManHuaView*>(n) != nullptr) {
            // Only the subtree is barred, with no box, so a stage node whose centre lies behind a
            // bubble can still be chosen.
            clear.subtrees.push_back(n);
        } else if (auto* tray = dynamic_cast<game::ToolView*>(n)) {
            // A step tray bars just its "next" and "sure" tools, while any other tray bars each of
            // its tools.
            const bool stepTray = dynamic_cast<game::StepToolView*>(tray) != nullptr;
            for (eng::Node* tool : toolsOf(tray))
                if (!stepTray || tool->getName() == "next" || tool->getName() == "sure") clear.node(tool);
        }
    });
    if (dragged != nullptr) {
        // World boxes are in window pixels, so the design-pixel margin is scaled to the window
        // before it is added.
        const float margin = kPieceCatch * game::ScreenManager::getInstance()->getScreenSmallScale(768, 1024);
        clear.node(dragged, margin);
        if (dragged->getParent() != nullptr && viewOf<game::StepToolView>(dragged) == nullptr)
            for (eng::Node* sibling : dragged->getParent()->getChildren()) clear.node(sibling, margin);
    }
    // Above the stage: whatever shows on the button bar and the advert panels, by the pictures
    // they are made of (their layouts' roots span the window).
    for (eng::Node* layer : eng::Engine::getInstance().getRunningScene()->getChildren()) {
        // The stage was handled above and the effect layer is passed over. In the remaining layers
        // only childless nodes count, because a container's box could span the window and rule out
        // every place.
        if (layer == stage || layer == game::EffectLayer::getInstance()) continue;
        forEachNode(layer, [&](eng::Node* n) {
            const eng::Rect box = host::worldBox(n);
            if (n->getChildren().empty() && game::BaseView::getIsClickNode(n, box.center())) clear.boxes.push_back(box);
        });
    }
    return clear;
}

// The stage's resting places for a drag of `dragged`, in drawing order.
std::vector<eng::Node*> restingPlaces(eng::Node* dragged) {
    // The obstacles are gathered once, before the walk, and hold for all candidates.
    const KeepClear clear = whatToKeepClearOf(dragged);
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    std::vector<eng::Node*> places;
    forEachNode(game::MainLayer::getInstance(), [&](eng::Node* n) {
        // Nameless nodes are skipped, and so are the dragged node, its ancestors and its
        // descendants.
        if (n->getName().empty() || (dragged != nullptr && (isUnder(n, dragged) || isUnder(dragged, n)))) return;
        const eng::Vec2 at = host::worldBox(n).center();
        // The centre must lie at least one pixel inside the window on each side.
        if (at.x < 1 || at.y < 1 || at.x > window.width - 1 || at.y > window.height - 1) return;
        if (!game::BaseView::getIsClickNode(n, at) || clear.covers(n, at)) return;
        places.push_back(n);
    });
    return places;
}

// The smallest touchable stage node under a window point: what a finger down there drags.
eng::Node* nodeAt(eng::Vec2 at) {
    // With a 200 x 200 panel (40000) and a 50 x 50 piece on it (2500) both under the point, the
    // piece is returned. On equal areas the first one visited stays, and the result is null when
    // nothing touchable is there.
    eng::Node* found = nullptr;
    float area = 0;
    forEachNode(game::MainLayer::getInstance(), [&](eng::Node* n) {
        const eng::Rect box = host::worldBox(n);
        if (!box.containsPoint(at) || !game::BaseView::getIsClickNode(n, at)) return;
        const float a = box.size.width * box.size.height;
        if (found == nullptr || a < area) {
            found = n;
            area = a;
        }
    });
    return found;
}

// Builds the path from the node upwards, leaving out the main layer: a node b in a nameless node
// in a gives "/a/?/b". Same-named siblings share a path, so ruling out one rules out the other. A
// null node gives an empty path.
std::string pathOf(const eng::Node* node) {
    std::string path;
    for (const eng::Node* n = node; n != nullptr && n != game::MainLayer::getInstance(); n = n->getParent())
        path = "/" + (n->getName().empty() ? std::string("?") : n->getName()) + path;
    return path;
}

// The node each view of the scene holds, but the tool trays, whose held tool is only a tap
// candidate that gives way.
std::map<game::BaseView*, eng::Node*> heldNodes() {
    // restThumb compares two of these maps, taken before and after the touch. Views holding
    // nothing are left out, so a new hold, a released one and a changed one each make the maps
    // differ.
    std::map<game::BaseView*, eng::Node*> held;
    forEachNode(eng::Engine::getInstance().getRunningScene(), [&](eng::Node* n) {
        auto* view = dynamic_cast<game::BaseView*>(n);
        if (view != nullptr && dynamic_cast<game::ToolView*>(view) == nullptr && view->getClickNode() != nullptr)
            held[view] = view->getClickNode();
    });
    return held;
}

// The frames a command takes, as the runner steps them.
int framesOf(const host::ScriptCommand& cmd) {
    // restThumb sums these to time the lift, so they must agree with what the runner really steps.
    // A glide takes at least one frame even when its seconds round to none; downs, ups and other
    // commands take none.
    switch (cmd.kind) {
        case Kind::Wait: return host::ScriptRunner::framesFor(cmd.seconds);
        case Kind::Tap:
        case Kind::TapNode: return 1;
        case Kind::MoveNode:
        case Kind::Drag:
        case Kind::DragNode: return std::max(1, host::ScriptRunner::framesFor(cmd.seconds));
        default: return 0;
    }
}

// DownNode is taken as finger 0 without a check, as UpHere is for the release; plain Down and Up
// carry a finger number that must be 0.
bool fingerZeroDown(const host::ScriptCommand& cmd) {
    return cmd.kind == Kind::DownNode || (cmd.kind == Kind::Down && cmd.finger == 0);
}
bool fingerZeroUp(const host::ScriptCommand& cmd) {
    return cmd.kind == Kind::UpHere || (cmd.kind == Kind::Up && cmd.finger == 0);
}

}  // namespace

StageWalkthrough treatmentWalkthrough() { return fromFile("treatment", "TreatmentStage.txt"); }

StageWalkthrough palaceWalkthrough() { return fromFile("palace", "PalaceStage.txt"); }

StageWalkthrough challengeWalkthrough() {
    // The calls follow the game's own order, each starting on the screen the one before left, so
    // they cannot be rearranged.
    return written({"challenge", {768, 1024}, 3, {}, ""}, [](Walkthrough& script) {
        ChallengeWalk walk(script, {768, 1024});
        walk.fromTheTitle();
        walk.enterFromMap();
        walk.playGownLevel();
        walk.playGardenLevel();
        walk.playRobbersLevel();
        walk.openEndingComic();
        walk.leaveEndingComic();
    });
}

StageWalkthrough makeUpWalkthrough() {
    return written({"make-up", MakeUpWalk::window(), MakeUpWalk::kSeed, {}, ""}, [](Walkthrough& script) {
        MakeUpWalk walk(script);
        walk.enterFromTitle();
        walk.makeUp();
        walk.pressNext();
        walk.reachMap();
    });
}

// The photo path is kept in the walkthrough's Java answers, so replays through launchFor get the
// same answer as the recording. The scratch folder must therefore last until the replays are over.
StageWalkthrough dressUpWalkthrough(const std::string& scratch) {
    return written({"dress-up", DressUpWalk::window(), DressUpWalk::kSeed,
                    {{"getSDPictures", scratch + "/photo.png"}}, ""},
                   [](Walkthrough& script) {
                       DressUpWalk walk(script);
                       walk.enterFromTitle();
                       walk.dress();
                       walk.toPhotoShow();
                       walk.takePhoto();
                       walk.savePhoto();
                       walk.leave();
                   });
}

// --- the run ---

bool launchFor(host::GameHost& game, const StageWalkthrough& walk, const std::string& dataDir) {
    game::Singletons::dropAll();
    // The walkthrough's window and seed go into the settings, so a replay starts under the same
    // conditions as the recording.
    host::LaunchSettings settings = launchSettings(walk.window, walk.seed, dataDir);
    settings.javaAnswers = walk.javaAnswers;
    return game.launch(settings);
}

// Without a seed no finger rests, so the first attempt is final. With one, each attempt reseeds
// the generator and repeats the same picks up to the drag where a place was newly ruled out.
StageRun playStage(const StageWalkthrough& walk, const uint32_t* seed) {
    constexpr int kTries = 30;  // resting places found to take hold, ruled out one by one
    std::set<TwoFingerRun::Place> ruledOut;
    StageRun run;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        ScratchDir data;
        host::GameHost game;
        if (!launchFor(game, walk, data.path())) {
            run.error = "the game did not launch";
            return run;
        }
        TwoFingerRun fingers(game, seed, ruledOut);
        run.error = fingers.play(walk.text);
        run.log = fingers.log();
        // No grip means the attempt counts, whether it finished or failed with an error. The map
        // and the journal are read while the game is still up.
        if (!fingers.grip()) {
            run.backOnTheMap = dynamic_cast<game::MapView*>(game::MainLayer::getInstance()->getUINode()) != nullptr;
            run.sounds = journalSounds();
            game.shutdown();
            return run;
        }
        // The next attempt has one place fewer at that drag: a draw of 37 picks index 7 out of 10
        // places, but index 1 out of the 9 left.
        ruledOut.insert(*fingers.grip());
        game.shutdown();
    }
    run.error = "no resting places left after " + std::to_string(kTries) + " tries";
    return run;
}

// Keeps references to the game and the ruled-out set, so both must outlive the run.
TwoFingerRun::TwoFingerRun(host::GameHost& game, const uint32_t* seed, const std::set<Place>& ruledOut)
    : _game(game), _withThumb(seed != nullptr), _ruledOut(ruledOut) {
    if (seed != nullptr) _random.seed(*seed);
}

std::string TwoFingerRun::play(const std::string& text) {
    std::vector<host::ScriptCommand> all;
    const std::string error = host::parseScript(text, all);
    if (!error.empty()) return error;
    // Screenshots and dumps are dropped because the replay compares none of them. Indexes from
    // here on refer to this shorter list, while each command keeps its script line for the log and
    // the ruled-out places.
    std::vector<host::ScriptCommand> commands;
    for (const host::ScriptCommand& cmd : all)
        if (cmd.kind != Kind::Shot && cmd.kind != Kind::DumpTree && cmd.kind != Kind::DumpJournal)
            commands.push_back(cmd);

    host::ScriptRunner runner(_game);
    // Counting frames here lets the thumb lift in the middle of a wait or glide. The planned frame
    // is absolute: a thumb put down at frame 100 with a lift of 8 goes up once frame 108 has run.
    runner.setFrameStep([this](double dt) {
        _game.frame(dt);
        ++_frames;
        if (_liftAfterFrame >= 0 && _frames >= _liftAfterFrame) thumbUp();
    });

    for (size_t i = 0; i < commands.size(); ++i) {
        const host::ScriptCommand& cmd = commands[i];
        const bool drags = cmd.kind == Kind::Drag || cmd.kind == Kind::DragNode || fingerZeroDown(cmd);
        if (_withThumb && drags) {
            thumbUp();  // the resting finger of the drag before lifts now at the latest
            // An empty result here does not mean the script was finished; the caller has to check
            // grip().
            if (!restThumb(commands, i)) return "";
        }
        const std::string failed = runner.run({cmd});
        if (!failed.empty()) return failed;
        // Runs after the command itself, so finger 0's release reaches the game before the
        // thumb's. With no lift planned the index is kNoCommand, which no command has.
        if (i == _liftAfterCommand) thumbUp();
        if (eng::Engine::getInstance().isEnding()) break;
    }
    // The script may end before a planned late lift, so the finger is raised here.
    thumbUp();
    return "";
}

// Picks the place, plans the lift and only then touches, since a grip shows only after the touch.
// It returns true with no finger down when no place is left, and the drag is then played with one
// finger.
bool TwoFingerRun::restThumb(const std::vector<host::ScriptCommand>& commands, size_t drag) {
    const host::ScriptCommand& cmd = commands[drag];
    // The frames from finger 0's down to its release, and the command that releases.
    int length = framesOf(cmd);
    size_t release = drag;
    // A drag begun by a down lasts over the commands up to finger 0's up; a Drag or DragNode is
    // complete in itself and leaves release equal to drag.
    if (fingerZeroDown(cmd)) {
        for (release = drag + 1; release < commands.size() && !fingerZeroUp(commands[release]); ++release)
            length += framesOf(commands[release]);
    }
    eng::Node* dragged = cmd.kind == Kind::DownNode || cmd.kind == Kind::DragNode
                             ? eng::findNodeByPath(eng::Engine::getInstance().getRunningScene(), cmd.path)
                             : nodeAt(cmd.a);
    std::vector<eng::Node*> places;
    // Places are ruled out per script line, so one that took hold at this drag stays available at
    // others.
    for (eng::Node* place : restingPlaces(dragged))
        if (_ruledOut.count({cmd.line, pathOf(place)}) == 0) places.push_back(place);
    if (places.empty()) return true;
    eng::Node* place = places[_random() % places.size()];
    const int mode = static_cast<int>(_random() % 3);
    // Frames from now (the commands between take none but their waits and glides).
    int lift = length;  // with the release
    // For a length of 10 and a draw of 25, the lift is 1 + 25 % 9 = 8, two frames before the
    // release. In mode 2 the same draw gives 10 + 1 + 25 % 18 = 18, eight frames after it. A drag
    // shorter than two frames has no earlier frame to offer, so mode 0 then lifts with the
    // release.
    if (mode == 0 && length >= 2) lift = 1 + static_cast<int>(_random() % (length - 1));  // before it
    if (mode == 2) lift = length + 1 + static_cast<int>(_random() % kLiftWithin);         // after it

    // Kept for the lift, which must end the touch at the point where it began even if the node has
    // moved since.
    _thumbAt = host::worldBox(place).center();
    // The logged number is relative to the release: -2 means two frames before it, 0 with it.
    _log += "line " + std::to_string(cmd.line) + ": " + pathOf(dragged) + " dragged, resting on " + pathOf(place) +
            ", lifting " + std::to_string(lift - length) + " frames after the release\n";
    // Must be taken before the touch, or a hold it causes would be in both maps and go unnoticed.
    const std::map<game::BaseView*, eng::Node*> held = heldNodes();
    eng::Engine::getInstance().getEventDispatcher().dispatchTouchBegan(kThumb, _thumbAt);
    _thumbDown = true;
    if (game::EffectLayer::getInstance()->getChildByName("drop_view") != nullptr || heldNodes() != held) {
        // The thumb is left down here, because play stops at once and playStage shuts this game
        // down.
        _grip = Place{cmd.line, pathOf(place)};
        return false;
    }
    // A lift with the release of a down..up drag comes right after its up.
    if (lift == length && release != drag)
        _liftAfterCommand = release;
    else
        _liftAfterFrame = _frames + lift;
    return true;
}

// May be called at any time: it cancels both planned lifts and sends a touch end only if the thumb
// is down, so a finger lifted by plan is not lifted again by the next drag or the end of the
// script.
void TwoFingerRun::thumbUp() {
    _liftAfterFrame = -1;
    _liftAfterCommand = kNoCommand;
    if (!_thumbDown) return;
    _thumbDown = false;
    eng::Engine::getInstance().getEventDispatcher().dispatchTouchEnded(kThumb, _thumbAt);
}

}  // namespace e2e
