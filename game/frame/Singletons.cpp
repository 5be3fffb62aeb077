#include "game/frame/Singletons.h"

#include <vector>

namespace game {
namespace Singletons {

namespace {
std::vector<void (*)()>& drops() {
    static std::vector<void (*)()> list;
    return list;
}
}  // namespace

void remember(void (*drop)()) { drops().push_back(drop); }

void dropAll() {
    // A drop that makes another singleton on its way out leaves it for the next round.
    while (!drops().empty()) {
        std::vector<void (*)()> list;
        list.swap(drops());
        for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
    }
}

}  // namespace Singletons
}  // namespace game
