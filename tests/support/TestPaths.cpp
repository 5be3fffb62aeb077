/*
 * Resolves the two test trees anew at each call: a non-empty environment variable wins, an unset
 * or empty one gives the compiled-in path.
 */
#include "tests/support/TestPaths.h"

#include <cstdlib>

namespace test {

namespace {

std::string fromEnvironment(const char* name, const char* builtIn) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : builtIn;
}

}  // namespace

std::string sourceDir() { return fromEnvironment("LUNAVELLE_SOURCE_DIR", LUNAVELLE_TEST_SOURCE_DIR); }
std::string buildDir() { return fromEnvironment("LUNAVELLE_BUILD_DIR", LUNAVELLE_TEST_BUILD_DIR); }

}  // namespace test
