#pragma once

namespace game {

// The start-up: builds the root scene that lives for the whole run with its four layers, the
// banner backdrop and the ambient particle, and starts the promotion side. Holds no state.
class GameMain {
public:
    void onRun();
};

}  // namespace game
