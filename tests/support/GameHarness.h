#pragma once

#include <string>
#include <vector>

#include "engine/core/Journal.h"
#include "tests/support/Harness.h"

namespace test {

// A whole game for a test: the engine harness, the generated asset tree as the file root, the
// in-process Java part, a key-value store in a fresh temporary folder, the audio journal and
// every game singleton dropped before and after. launch() runs the game's launch callback.
class GameHarness : public Harness {
public:
    explicit GameHarness(eng::Size window = {768, 1024});
    ~GameHarness();

    // The engine's launch callback: start-up and the first scene.
    void launch();
    // The process ends and starts again on the same saved keys and Java part: every singleton
    // and the engine go, the store is read again from its file, and the game launches.
    void relaunch();

    // Makes the Java part's ADView answer `method` (signature "()Ljava/lang/String;").
    void javaAnswers(const std::string& method, const std::string& result);
    // Makes the Java part's ADView have a void method (signature "()V", or the given one).
    void javaHas(const std::string& method, const std::string& signature = "()V");
    // Every ADView method the game called, in order.
    std::vector<std::string> javaCalls() const;
    // How often the game called ADView's `method`.
    int javaCallCount(const std::string& method) const;
    // The sound files played, in order.
    std::vector<std::string> soundsPlayed() const;
    // Lets a house interstitial asked for by a scene build come up (0.35 s), taps the close
    // button of each one on the root scene as a player would and lets it go (0.35 s more).
    // Returns how many were closed.
    int closeHouseInterstitials();
    // From now on, for this harness, every house interstitial (not the exit panel) goes at the
    // end of the frame it opened in, as if closed at once: for tests of the stages under it.
    void closeHouseInterstitialsAsTheyOpen();

    const std::string& storeDirectory() const { return _storeDir; }

private:
    void resetServices();
    std::string _storeDir;
};

}  // namespace test
