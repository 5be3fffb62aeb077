#pragma once

// The stage walkthroughs played again as a child plays them with a thumb resting on the
// screen: before each drag of finger 0, finger 1 goes down on a resting place of the stage
// picked by a seed, and it lifts within 0.3 s after the drag's release: before it, with it or
// after it, by the seed.
//
// A resting place is a node of the stage that a touch neither picks up nor taps into action:
// shown and touchable at the centre of its box, on screen, and clear of the dragged node, of
// its siblings (its fellow pieces, figures or butterflies, which a touch picks up; in a step
// tray only the step's own tool drags, so there the other tools are resting places), of the
// tools of free-play trays, of item lists, of story bubbles, of "next" and "sure" buttons and
// of everything above the stage (the button bar, the advert panels).

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "host/common/GameHost.h"
#include "host/headless/Script.h"

namespace e2e {

// A stage walkthrough as one finger plays it, and what it is played on.
struct StageWalkthrough {
    std::string name;
    eng::Size window;
    uint32_t seed = 1;
    std::vector<std::pair<std::string, std::string>> javaAnswers;
    std::string text;
};

// The walkthroughs of the five stages, each from the title back to the stage map: the
// treatment and the palace from their files, the challenge (three levels), the make-up and the
// dress-up with the photo show played once in process to write theirs. `scratch` is a folder
// for the photo the dress-up saves.
StageWalkthrough treatmentWalkthrough();
StageWalkthrough palaceWalkthrough();
StageWalkthrough challengeWalkthrough();
StageWalkthrough makeUpWalkthrough();
StageWalkthrough dressUpWalkthrough(const std::string& scratch);

// Launches `game` for the walkthrough on the saved keys in `dataDir`, every game singleton of
// an earlier game in this process dropped first; false when it does not launch.
bool launchFor(host::GameHost& game, const StageWalkthrough& walk, const std::string& dataDir);

// What the journal heard since the launch that a resting thumb must not change.
struct StageSounds {
    // Every sound played, in order, but the clicks of taps ("click_btn.mp3", "doudou.mp3"),
    // which a lifted thumb may add.
    std::vector<std::string> steps;
    // The one-shot sounds played more than once within one frame.
    std::set<std::string> twiceInAFrame;
};

// One play of a walkthrough on a fresh game.
struct StageRun {
    std::string error;  // "" or the line that failed
    bool backOnTheMap = false;
    StageSounds sounds;
    std::string log;  // where the resting finger went at each drag and when it lifted
};

// Plays the walkthrough alone (no seed) or with a resting finger picked by `seed`.
StageRun playStage(const StageWalkthrough& walk, const uint32_t* seed);

// Plays walkthroughs on one launched game, with a resting finger when given a seed.
//
// Whether a touch takes hold of something shows only once it is down: a resting finger whose
// down brought up a drag ghost, or made a view other than a tool tray hold a node (a press),
// was no resting finger. The run stops there; playStage then plays again from the start with
// that place ruled out at that drag, and the seed picks another.
class TwoFingerRun {
public:
    static constexpr int kThumb = 1;
    static constexpr int kLiftWithin = 18;  // frames after the release: 0.3 s
    using Place = std::pair<int, std::string>;  // a drag's line, a node's path

    TwoFingerRun(host::GameHost& game, const uint32_t* seed, const std::set<Place>& ruledOut);

    // Plays the lines. Returns "" or the first line the runner refused.
    std::string play(const std::string& text);
    // The place where the resting finger took hold of something; empty when it never did.
    const std::optional<Place>& grip() const { return _grip; }
    const std::string& log() const { return _log; }

private:
    static constexpr size_t kNoCommand = static_cast<size_t>(-1);

    // Finger 1 down on a resting place for the drag that command `drag` begins, its lift
    // planned; false when it took hold of something.
    bool restThumb(const std::vector<host::ScriptCommand>& commands, size_t drag);
    void thumbUp();

    host::GameHost& _game;
    const bool _withThumb;
    const std::set<Place>& _ruledOut;
    std::mt19937 _random;
    int _frames = 0;
    bool _thumbDown = false;
    eng::Vec2 _thumbAt;
    int _liftAfterFrame = -1;              // the frame after which it lifts
    size_t _liftAfterCommand = kNoCommand;  // or the command after which it lifts
    std::optional<Place> _grip;
    std::string _log;
};

}  // namespace e2e
