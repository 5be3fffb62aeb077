#pragma once

#include <vector>

namespace game {

template <typename T>
class Singleton;

// One card of the card album.
struct COLLECT_TYPE {
    int id = 0;         // 1 to 12
    int value = 0;      // 5 + 100 x (id - 1)
    bool open = false;  // the card has been won
};

// The card album's twelve cards.
class CollectionManager {
public:
    static CollectionManager* getInstance();

    // A copy of the card; an id not in the table gives a closed card with that id, value 0.
    COLLECT_TYPE getCollect(int id) const;
    // Called when a tool or a list cell is touched; no card is won that way.
    void openCollect();

    std::vector<COLLECT_TYPE> collects;  // ids 1 to 12 in order

private:
    friend class Singleton<CollectionManager>;
    CollectionManager();
};

}  // namespace game
