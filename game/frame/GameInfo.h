#pragma once

namespace game {

// The window title the launch gives the game's window view.
inline constexpr const char* kGameTitle = "Lunavelle";

const char* gameTitle();

}  // namespace game
