#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"

namespace host {

// Which Java bridge backend a host launches the game with: the in-process stand-in, or the
// desktop Java part in an embedded JVM.
enum class JavaMode { Builtin, Jvm };

enum class HostKind { Desktop, Headless };

// The command line of a host. Options a host does not take are refused by the parser.
struct HostOptions {
    eng::Size window;
    JavaMode java = JavaMode::Builtin;
    std::string dataDir;    // key-value store folder; "" for the host's default
    std::string serverUrl;  // promotion server base URL; "" leaves the game's default
    // Headless only.
    uint32_t seed = 1;
    std::optional<double> epochSeconds;  // fixed clock start; unset: now, in whole seconds
    std::string script;                  // "-" is standard input
    bool interactive = false;            // commands read and answered one line at a time
    bool help = false;
};

// The defaults of a host (540 x 960 and the JVM on the desktop, 768 x 1024 and the
// in-process Java part headless).
HostOptions defaultHostOptions(HostKind kind);

// Reads "--name VALUE" or "--name=VALUE" options into `out` (which starts from the defaults).
// Returns "" or a message naming the bad option.
std::string parseHostOptions(HostKind kind, int argc, const char* const* argv, HostOptions& out);

std::string hostUsage(HostKind kind, const std::string& program);

}  // namespace host
