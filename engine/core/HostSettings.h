#pragma once

#include <map>
#include <string>

namespace eng {

// Named settings a host hands to the game, like an environment of its own: the hosts fill it
// from their command line before the launch, the game reads it. Unset names read as "".
//
// Names in use:
//   "server"  the promotion server's base URL (`--server URL`); unset: the game's default.
class HostSettings {
public:
    static constexpr const char* kServerUrl = "server";

    static HostSettings& getInstance();

    void set(const std::string& name, const std::string& value) { _values[name] = value; }
    void unset(const std::string& name) { _values.erase(name); }
    bool has(const std::string& name) const { return _values.count(name) != 0; }
    // The value of `name`, or `fallback` when it is not set.
    std::string get(const std::string& name, const std::string& fallback = "") const;
    void clear() { _values.clear(); }

private:
    std::map<std::string, std::string> _values;
};

}  // namespace eng
