#pragma once

namespace game {

template <typename T>
class Singleton;

// The pointing hands that show the player what to do next, on the effect layer. The hands
// come with the story overlays; until then none is ever shown and removing one does nothing.
class HeadManager {
public:
    static HeadManager* getInstance();

    // The tap hand and the drag-guide hand go; the scene teardown calls both.
    void removeClickHead();
    void removeMoveHead();

private:
    friend class Singleton<HeadManager>;
    HeadManager() = default;
};

}  // namespace game
