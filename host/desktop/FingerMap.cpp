/*
 * Keeps the fingers now down in a map keyed by device and finger together, so equal finger numbers
 * on two devices stay apart.
 */
#include "host/desktop/FingerMap.h"

#include <set>

namespace host {

int FingerMap::press(int64_t device, int64_t finger) {
    auto key = std::make_pair(device, finger);
    auto it = _ids.find(key);
    if (it != _ids.end()) return it->second;
    std::set<int> used;
    for (const auto& entry : _ids) used.insert(entry.second);
    // With 1 and 3 in use the search stops at 2; it starts at 1 because 0 is the mouse.
    int id = 1;
    while (used.count(id) != 0) ++id;
    _ids.emplace(key, id);
    return id;
}

int FingerMap::find(int64_t device, int64_t finger) const {
    auto it = _ids.find(std::make_pair(device, finger));
    return it == _ids.end() ? -1 : it->second;
}

int FingerMap::release(int64_t device, int64_t finger) {
    auto it = _ids.find(std::make_pair(device, finger));
    if (it == _ids.end()) return -1;
    int id = it->second;
    _ids.erase(it);
    return id;
}

}  // namespace host
