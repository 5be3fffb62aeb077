#pragma once

// For play-throughs run by the headless host's script runner in process: the launch settings
// on the fixed clock, script lines played on the launched game, and taps aimed at a node's
// centre or at a button of the button bar.

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "host/common/GameHost.h"

namespace eng {
class MenuItem;
class Node;
}  // namespace eng

namespace e2e {

constexpr double kFixedClock = 1798372800;

// A window of `window` pixels, `seed`, the fixed clock and the saved keys in `dataDir`.
host::LaunchSettings launchSettings(eng::Size window, uint32_t seed, const std::string& dataDir);
// Runs the lines on the launched game; a line the reader or the runner refuses fails the test.
void playScript(host::GameHost& game, const std::string& lines);
// "tap X Y" at the centre of the node's box on screen.
std::string tapAtCentre(const eng::Node* node);
// The bar's button showing `picture` ("mainbtn_next.png", in its menu or Next's); null when
// none does.
eng::MenuItem* barButton(const std::string& picture);

}  // namespace e2e
