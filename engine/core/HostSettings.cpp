/*
 * Looks settings up in one process-wide map and returns a copy of the value or of the fallback.
 */
#include "engine/core/HostSettings.h"

namespace eng {

HostSettings& HostSettings::getInstance() {
    static HostSettings settings;
    return settings;
}

std::string HostSettings::get(const std::string& name, const std::string& fallback) const {
    auto it = _values.find(name);
    return it == _values.end() ? fallback : it->second;
}

}  // namespace eng
