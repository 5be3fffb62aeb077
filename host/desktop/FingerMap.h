#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

namespace host {

// Gives touch-screen fingers the small ids the engine dispatches: the mouse is finger 0;
// each finger down takes the lowest free id from 1 and keeps it until it goes up.
class FingerMap {
public:
    static constexpr int kMouse = 0;

    // The id of a finger going down (a finger already down keeps its id).
    int press(int64_t device, int64_t finger);
    // The id of a finger that is down, or -1 when it is unknown.
    int find(int64_t device, int64_t finger) const;
    // The id of a finger going up, which becomes free; -1 when it is unknown.
    int release(int64_t device, int64_t finger);
    void clear() { _ids.clear(); }
    size_t size() const { return _ids.size(); }

private:
    std::map<std::pair<int64_t, int64_t>, int> _ids;
};

}  // namespace host
