// The desktop host: the game in an SDL2 window, with sound through SDL2_mixer and the desktop
// Java part in an embedded JVM.

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "game/frame/GameInfo.h"
#include "host/common/GameHost.h"
#include "host/common/HostOptions.h"
#include "host/desktop/DesktopWindow.h"

namespace {

// A frame never advances the game by more than this, however long the host was held up
// (a window drag, a debugger): actions would otherwise jump.
constexpr double kMaxFrameSeconds = 0.1;

double seconds() { return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); }

int run(const host::HostOptions& options) {
    host::DesktopWindow window;
    std::string error = window.open(options.window, game::gameTitle());
    if (!error.empty()) {
        std::fprintf(stderr, "lunavelle: %s\n", error.c_str());
        return 1;
    }

    host::LaunchSettings settings;
    settings.window = options.window;  // the frame; the window shows it scaled to fit
    settings.java = options.java;
    settings.dataDir = options.dataDir;
    settings.serverUrl = options.serverUrl;
    settings.soundDevice = true;

    host::GameHost game;
    if (!game.launch(settings)) return 1;

    eng::Engine& engine = eng::Engine::getInstance();
    double last = seconds();
    double next = last;
    while (window.handleEvents(game) && !engine.isEnding()) {
        double now = seconds();
        double dt = std::min(now - last, kMaxFrameSeconds);
        last = now;
        game.frame(dt);
        if (engine.isEnding()) break;
        if (!window.isMinimised()) window.present(game);

        double interval = engine.getAnimationInterval() > 0 ? engine.getAnimationInterval() : 1.0 / 60.0;
        next += interval;
        now = seconds();
        if (next < now - interval) next = now;  // fell behind: start counting again
        if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000.0));
    }
    game.shutdown();
    return 0;
}

// Sanitizer builds draw the window with SDL's software renderer: the GL drivers are opened
// and closed at run time, and what they keep shows at exit as a leak of an unknown module,
// which no suppression can name.
void chooseWindowRenderer() {
#if defined(__SANITIZE_ADDRESS__)
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#endif
}

// SDL falls back on its offscreen driver when no display answers, and the game would then run
// with no window until killed. Unless SDL_VIDEODRIVER names a driver, only those that show a
// window are tried.
void chooseVideoDrivers() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && *asked != '\0') return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy") continue;
        drivers += (drivers.empty() ? "" : ",") + name;
    }
    // Above the environment, whose variable may be set but empty.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
}

// The display SDL was asked to open, as the environment names it.
std::string displayNamed() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && *asked != '\0') return std::string("of SDL_VIDEODRIVER=") + asked;
    std::string named;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            named += (named.empty() ? "" : " or ") + std::string(variable) + "=" + value;
    }
    return named.empty() ? "(neither DISPLAY nor WAYLAND_DISPLAY is set)" : named;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "lunavelle";
    host::HostOptions options = host::defaultHostOptions(host::HostKind::Desktop);
    std::string error = host::parseHostOptions(host::HostKind::Desktop, argc, argv, options);
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n(%s --help lists the options)\n", program.c_str(), error.c_str(),
                     program.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(host::hostUsage(host::HostKind::Desktop, program).c_str(), stdout);
        return 0;
    }

    chooseWindowRenderer();
    chooseVideoDrivers();
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // the frame is scaled to the window
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "%s: cannot open the display %s (SDL: %s)\n(without a display, use lunavelle-headless)\n",
                     program.c_str(), displayNamed().c_str(), SDL_GetError());
        return 1;
    }
    int status = run(options);
    SDL_Quit();
    return status;
}
