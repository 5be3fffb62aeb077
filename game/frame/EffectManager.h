#pragma once

namespace eng {
class Node;
}

namespace game {

template <typename T>
class Singleton;

// Small fixed animations that views put on their nodes: tap squash, waiting rock, a tool's
// slide into view, the tick of a finished tool, blink, spinner, the puzzle-piece flourish, and
// two full-window effects on the effect layer (camera flash, black phase change). Every call
// starts an action sequence on the node it is given (or on a sprite of its own) and returns at
// once; nothing is remembered. Durations are seconds, angles degrees, positions in the node's
// parent space.
class EffectManager {
public:
    static EffectManager* getInstance();

    // Forever: rotate to -15 in 0.5, to +15 in 0.5.
    void playShake(eng::Node* node);
    // Stops the node's actions, then squashes it: (1.1 sx, 0.7 sy), (0.9 sx, 1.1 sy), (sx, sy),
    // 0.1 each. Pass the node's resting scale.
    void playToFlatToInit(eng::Node* node, float sx, float sy);
    // "daojuchuxian.mp3"; the node shows and slides back to where it is from 768 to the side
    // it stands on (from the right when x >= 384), then rocks.
    void addToolEffect(eng::Node* node);
    // Slides the node 768 out to the side it stands on in 1.0, then hides it.
    void removeToolEffect(eng::Node* node);
    // A tick "duigou" standing on the middle of the node's bottom edge, squashed in, with the
    // small done burst (silent).
    void addDuiGou(eng::Node* node);
    // The camera flash over the window, 0.2 s, with its click.
    void addPrintScreen();
    // Black over the window: in 0.5, held 1.0, out 0.5. Touches pass through it.
    void addZhuanChang();
    // Blinks forever: hidden for 1.5, 1.6 or 1.7 s (drawn once per call), shown for 0.1 s.
    void addZhaYan(eng::Node* node);
    // Grows to 1.2, then settles to 1.0 while turning a full circle; 1.3 s in all.
    void addPinTu(eng::Node* node);
    // Spins forever, 1.6 s a turn.
    void addXuanZhuanLoading(eng::Node* node);
    // From scale 0 to (sx, sy) in 0.5 with a back-out ease.
    void playBySmallToBig(eng::Node* node, float sx, float sy);
    // From (sx, sy) to 0 in 0.5 with a back-in ease.
    void playByBigToSmall(eng::Node* node, float sx, float sy);
    // Forever: one jump of 50 on the spot in 0.5.
    void playJump(eng::Node* node);
    // Stops the node's actions, shows it and grows it from 0 to 1 in 0.5 (back-out).
    void addToBigUI(eng::Node* node);
    // Stops the node's actions and shrinks it to 0 in 0.5 (back-in); it stays visible.
    void removeToBigUI(eng::Node* node);

private:
    friend class Singleton<EffectManager>;
    EffectManager() = default;
};

}  // namespace game
