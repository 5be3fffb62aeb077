#pragma once

#include <iosfwd>

#include "host/common/GameHost.h"

namespace host {

// The headless host driven one command at a time: each line read from `in` is run at once and
// answered on `out` by one status line, after any dump it wrote there ("dump tree -"):
//   ok             the line ran (blank and comment lines too)
//   error: WHY     it was refused or failed; the game goes on
//   end            the game has ended (itself, or by quit); nothing more is read
// `java answer` lines before any other command are kept for the launch, which happens at the
// first other command. Returns the exit status: 0, or 1 when the game does not launch.
int runInteractive(const LaunchSettings& settings, std::istream& in, std::ostream& out);

}  // namespace host
