#pragma once

#include <string>

namespace test {

// The trees a test program reads its fixtures and generated assets from:
// $LUNAVELLE_SOURCE_DIR and $LUNAVELLE_BUILD_DIR when set, otherwise the source and build
// trees the program was built from, so that a program started by hand finds them too.
std::string sourceDir();
std::string buildDir();

}  // namespace test
