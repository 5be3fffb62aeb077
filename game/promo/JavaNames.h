#pragma once

#include <string>

namespace game {

// The names the game reaches the application's Java part by. The package is the Java
// bridge's setting (the build's Java package, "org.lunavelle.game" unless it says otherwise),
// the same one the native callbacks are registered under.
struct JavaNames {
    // The class whose static methods the game calls.
    static constexpr const char* kADView = "ADView";

    // Its full name in the Java part's package, with slashes.
    static std::string adView();
};

}  // namespace game
