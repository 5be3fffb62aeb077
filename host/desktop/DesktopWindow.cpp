/*
 * Runs the SDL side of the desktop host: one window, one renderer and one streaming texture.
 * open() must succeed before present(). In the host's loop handleEvents() drains SDL's queue into
 * engine touches, back-key events and background changes, and present() then draws the frame and
 * copies it to the window. FrameFit serves both directions, placing the picture on screen and
 * mapping input points back into the frame. The down flags and the finger map make the engine see
 * an end only for a touch or key that began.
 */
#include "host/desktop/DesktopWindow.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/events/KeyCode.h"
#include "engine/render/Renderer.h"
#include "host/common/GameHost.h"

namespace host {

namespace {

eng::EventDispatcher& dispatcher() { return eng::Engine::getInstance().getEventDispatcher(); }

// These keys count as one back key and share _backDown.
bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }

}  // namespace

// Must run while SDL is still up, so the window has to go before SDL_Quit().
DesktopWindow::~DesktopWindow() { close(); }

std::string DesktopWindow::open(const eng::Size& frame, const std::string& title) {
    // A frame larger than the display opens smaller, scaled down as a resize would show it.
    SDL_Rect usable = {0, 0, 0, 0};
    // Filled only when SDL knows the usable area; windowFor() takes a room without size as no
    // limit.
    eng::Size room;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        room = eng::Size(static_cast<float>(usable.w), static_cast<float>(usable.h));
    eng::Size size = FrameFit::windowFor(frame, room);
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(size.width), static_cast<int>(size.height),
                               SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (_window == nullptr) return std::string("cannot open a window: ") + SDL_GetError();
    // The window manager's frame (title bar, borders) is known only once the window is there.
    int top = 0, left = 0, bottom = 0, right = 0;
    // Borders can push a window that just fitted off the display, so it is fitted again into what
    // they leave. A 1080x1920 frame in a 1920x1080 room first gives 607x1080; with a title bar of
    // 30 the room is 1920x1050 and the window becomes 590x1050. Where SDL cannot report borders,
    // the first size stays.
    if (room.width > 0 && SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) == 0 &&
        (size.width + left + right > room.width || size.height + top + bottom > room.height)) {
        size = FrameFit::windowFor(frame, eng::Size(room.width - left - right, room.height - top - bottom));
        SDL_SetWindowSize(_window, static_cast<int>(size.width), static_cast<int>(size.height));
        SDL_SetWindowPosition(_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    _title = title;
    // Any renderer will do: each frame is one texture upload and one copy.
    _renderer = SDL_CreateRenderer(_window, -1, 0);
    if (_renderer == nullptr) {
        // The error text is copied before close(), whose SDL calls could replace it.
        std::string error = std::string("cannot draw into the window: ") + SDL_GetError();
        close();
        return error;
    }
    return "";
}

// The texture goes first, because destroying the renderer frees its textures too, and the window
// last. Clearing the pointers lets close() run again, as the destructor does after a failed
// open().
void DesktopWindow::close() {
    if (_texture != nullptr) SDL_DestroyTexture(_texture);
    if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
    if (_window != nullptr) SDL_DestroyWindow(_window);
    _texture = nullptr;
    _renderer = nullptr;
    _window = nullptr;
    _textureWidth = _textureHeight = 0;
}

eng::Size DesktopWindow::size() const {
    int w = 0, h = 0;
    if (_window != nullptr) SDL_GetWindowSize(_window, &w, &h);
    return eng::Size(static_cast<float>(w), static_cast<float>(h));
}

// Works in window points, the unit of SDL's mouse events, and not in the renderer's pixels that
// present() uses.
eng::Vec2 DesktopWindow::toFrame(float x, float y) const {
    const eng::Size& frame = eng::Engine::getInstance().getWinSize();
    return FrameFit::of(frame, size()).toFrame(x, y, frame);
}

// Polling stops at the event that closes the window; later ones stay in the queue.
bool DesktopWindow::handleEvents(GameHost& game) {
    SDL_Event event;
    while (!_closed && SDL_PollEvent(&event) != 0) handle(event, game);
    return !_closed;
}

void DesktopWindow::handle(const SDL_Event& event, GameHost& game) {
    switch (event.type) {
        case SDL_QUIT:
            _closed = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    _closed = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    _minimised = true;
                    game.enterBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    // One return from the minimised state can bring several of these events, and
                    // the flag lets only the first call enterForeground().
                    if (_minimised) {
                        _minimised = false;
                        game.enterForeground();
                    }
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touch-screen fingers also arrive as a synthetic mouse; they are served below.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // A second press without a release between them would begin the same finger twice.
            if (_mouseDown) break;
            _mouseDown = true;
            dispatcher().dispatchTouchBegan(FingerMap::kMouse, toFrame(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Moves with the button up are mere hovering and have no touch to belong to.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
            dispatcher().dispatchTouchMoved(FingerMap::kMouse, toFrame(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (!_mouseDown) break;
            _mouseDown = false;
            dispatcher().dispatchTouchEnded(FingerMap::kMouse, toFrame(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touchpads move the mouse; only screens touched directly are fingers.
            if (SDL_GetTouchDeviceType(event.tfinger.touchId) != SDL_TOUCH_DEVICE_DIRECT) break;
            // SDL gives finger positions as fractions of the window: 0.5, 0.25 in an 800x600
            // window is the point 400, 150.
            const eng::Size window = size();
            const eng::Vec2 at = toFrame(event.tfinger.x * window.width, event.tfinger.y * window.height);
            if (event.type == SDL_FINGERDOWN) {
                dispatcher().dispatchTouchBegan(_fingers.press(event.tfinger.touchId, event.tfinger.fingerId), at);
            } else if (event.type == SDL_FINGERMOTION) {
                // A finger whose press was not seen has id -1, and its events are dropped.
                int id = _fingers.find(event.tfinger.touchId, event.tfinger.fingerId);
                if (id >= 0) dispatcher().dispatchTouchMoved(id, at);
            } else {
                // Releasing frees the id but still returns it, so the end carries the same id as
                // the began.
                int id = _fingers.release(event.tfinger.touchId, event.tfinger.fingerId);
                if (id >= 0) dispatcher().dispatchTouchEnded(id, at);
            }
            break;
        }
        case SDL_KEYDOWN:
            // Auto-repeat and a second back key are ignored. With Escape held, pressing Backspace
            // does nothing; the first of them to go up sends the release, and the other's is
            // dropped.
            if (!isBackKey(event.key.keysym.sym) || event.key.repeat != 0 || _backDown) break;
            _backDown = true;
            dispatcher().dispatchKeyPressed(eng::KeyCode::Back);
            break;
        case SDL_KEYUP:
            if (!isBackKey(event.key.keysym.sym) || !_backDown) break;
            _backDown = false;
            dispatcher().dispatchKeyReleased(eng::KeyCode::Back);
            break;
        default:
            break;
    }
}

void DesktopWindow::present(GameHost& game) {
    const std::string& title = eng::Engine::getInstance().getWindowTitle();
    // An empty engine title leaves the one given to open(), and comparing with _title avoids
    // setting the same title every frame.
    if (!title.empty() && title != _title) {
        _title = title;
        SDL_SetWindowTitle(_window, _title.c_str());
    }

    game.render();
    eng::Renderer& renderer = game.renderer();
    int w = renderer.frameWidth(), h = renderer.frameHeight();
    if (w <= 0 || h <= 0 || renderer.frameData() == nullptr) return;
    // The texture is kept between frames and made again only when the frame's size changes or an
    // earlier try failed.
    if (_texture == nullptr || w != _textureWidth || h != _textureHeight) {
        if (_texture != nullptr) SDL_DestroyTexture(_texture);
        // Cairo's premultiplied ARGB32 words are SDL's ARGB8888; shown as they are, unblended.
        _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (_texture == nullptr) {
            _textureWidth = _textureHeight = 0;
            return;
        }
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
        _textureWidth = w;
        _textureHeight = h;
    }
    // The stride is passed because rows in the frame's memory may be longer than their visible
    // pixels.
    SDL_UpdateTexture(_texture, nullptr, renderer.frameData(), renderer.frameStride());
    // Drawn in the renderer's own pixels, which a high-density display makes more than points.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(_renderer, &outW, &outH);
    const FrameFit fit = FrameFit::of(eng::Size(static_cast<float>(w), static_cast<float>(h)),
                                      eng::Size(static_cast<float>(outW), static_cast<float>(outH)));
    // Adding 0.5 before the cast rounds to the nearest pixel. A 1080x1920 frame on a 1920x1080
    // output has width 607.5 and left 656.25, drawn as 608 and 656.
    const SDL_Rect target = {static_cast<int>(fit.left + 0.5f), static_cast<int>(fit.top + 0.5f),
                             static_cast<int>(fit.width + 0.5f), static_cast<int>(fit.height + 0.5f)};
    // Clearing to black paints the bars, which the copy does not cover.
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    SDL_RenderCopy(_renderer, _texture, nullptr, &target);
    SDL_RenderPresent(_renderer);
}

}  // namespace host
