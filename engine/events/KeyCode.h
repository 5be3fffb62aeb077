#pragma once

namespace eng {

enum class KeyCode {
    None = 0,
    Back,  // the phone's back key; Escape and Backspace on a desktop
    Enter,
    Space,
    Other,
};

}  // namespace eng
