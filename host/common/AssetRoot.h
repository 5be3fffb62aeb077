#pragma once

#include <string>

namespace host {

// The folder of the running program (resolved through /proc/self/exe), or "" when unknown.
std::string executableDirectory();

// The asset root a host uses: the build's "assets" folder next to its "bin" folder
// (build/bin/lunavelle reads build/assets). "" when there is none.
std::string findAssetRoot();

}  // namespace host
