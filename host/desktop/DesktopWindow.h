#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "host/desktop/FingerMap.h"
#include "host/desktop/FrameFit.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace host {

class GameHost;

// The desktop window: shows the engine's frames and turns SDL input into engine input.
// Mouse (left button) and touch-screen fingers are touches, Escape and Backspace the back
// key, minimising the background. The game's frame keeps the size it launched with: a
// resized window shows it scaled to fit with bars, and input is mapped back into it.
class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens a resizable window for a frame of `frame` pixels: of that size, or, on a display
    // too small for it, the largest of its aspect that fits the display's usable area.
    // Returns "" or what failed.
    std::string open(const eng::Size& frame, const std::string& title);
    void close();
    // The size the window really has (a window manager may change the one asked for).
    eng::Size size() const;

    // Serves every pending event; false once the window has been closed.
    bool handleEvents(GameHost& game);
    bool isMinimised() const { return _minimised; }
    // Shows the game's current frame (drawn here) and follows the engine's window title.
    void present(GameHost& game);

private:
    void handle(const SDL_Event& event, GameHost& game);
    // A point of the window (SDL's points, origin top-left) in the game's frame.
    eng::Vec2 toFrame(float x, float y) const;

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    int _textureWidth = 0;
    int _textureHeight = 0;
    std::string _title;
    FingerMap _fingers;
    bool _mouseDown = false;
    bool _backDown = false;
    bool _minimised = false;
    bool _closed = false;
};

}  // namespace host
