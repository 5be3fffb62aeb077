// DesktopWindow: the desktop host in a real window under a virtual X server. A resized window
// shows the whole frame, scaled with bars, and a click lands where the frame is drawn; a frame
// taller than the screen opens in a window that fits it. Skipped when Xvfb, xdotool or xwd is
// not installed.
//
// Nothing here is timed: the game runs on the wall clock, slower on a busy machine, so the test
// waits for what it checks (the title, then the map, compared with frames of a headless run),
// each wait bounded only so that a broken run ends.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "host/desktop/FrameFit.h"
#include "tests/e2e/HostProcess.h"

namespace {

using e2e::ChildProcess;
using e2e::ProcessResult;
using e2e::ScratchDir;
using e2e::waitUntil;

const std::string kHeadless = LUNAVELLE_HEADLESS_BIN;
const std::string kDesktop = LUNAVELLE_DESKTOP_BIN;
const eng::Size kFrame(540, 960);
const eng::Size kScreen(1280, 1024);

std::string onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return dir + "/" + program;
    return "";
}

// A root-window dump of the X server in the XWD format, 24 or 32 bits a pixel (lines may be
// padded beyond their pixels).
struct Screen {
    uint32_t width = 0, height = 0, stride = 0, bytesPerPixel = 4;
    uint32_t masks[3] = {};
    bool littleEndian = true;
    std::string pixels;

    bool read(const std::string& bytes) {
        auto card = [&](size_t i) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + i * 4;
            return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        };
        if (bytes.size() < 100) return false;
        const uint32_t headerSize = card(0), colours = card(19), w = card(4), h = card(5), line = card(12);
        const uint32_t bits = card(11);
        const size_t start = headerSize + size_t(colours) * 12;
        if (card(2) != 2 || (bits != 24 && bits != 32) || line < w * (bits / 8) ||
            bytes.size() < start + size_t(line) * h)
            return false;
        width = w;
        height = h;
        stride = line;
        bytesPerPixel = bits / 8;
        littleEndian = card(7) == 0;
        masks[0] = card(14);
        masks[1] = card(15);
        masks[2] = card(16);
        pixels = bytes.substr(start);
        return true;
    }
    // The 0-255 level of each of red, green and blue at a point (origin top-left).
    std::vector<int> at(int x, int y) const {
        if (x < 0 || y < 0 || uint32_t(x) >= width || uint32_t(y) >= height) return {-1, -1, -1};
        const auto* p = reinterpret_cast<const unsigned char*>(pixels.data()) + size_t(y) * stride + size_t(x) * bytesPerPixel;
        uint32_t word = 0;
        for (uint32_t i = 0; i < bytesPerPixel; ++i)
            word |= uint32_t(p[i]) << (8 * (littleEndian ? i : bytesPerPixel - 1 - i));
        std::vector<int> rgb;
        for (uint32_t mask : masks) {
            int shift = 0;
            while (mask != 0 && (mask & 1) == 0) mask >>= 1, ++shift;
            rgb.push_back(mask == 0 ? 0 : int(((word >> shift) & mask) * 255 / mask));
        }
        return rgb;
    }
    bool black(int x, int y) const {
        std::vector<int> c = at(x, y);
        return c[0] + c[1] + c[2] < 15;
    }
};

// Frames of a headless run at the game's frame size: the title once its start button is in,
// and the map the button leads to.
struct Reference {
    eng::Image title, map;
    eng::Vec2 start{-1, -1};  // the start button's centre in the frame, y up
    eng::Rect startBox;       // its box in the frame's pictures (top-left origin)
};

Reference headlessFrames(const ScratchDir& dir, const eng::Size& frame = kFrame) {
    Reference ref;
    const std::string size = std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height));
    ProcessResult r = e2e::runProcess(kHeadless, {"--size", size, "--java", "builtin", "--script", "-"},
                                      "wait 6\ndump tree title.json\nshot title.png\n"
                                      "tap node **/start\nwait 6\nshot map.png\n",
                                      dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    ref.title.initWithFile(dir / "title.png");
    ref.map.initWithFile(dir / "map.png");
    rapidjson::Document tree;
    tree.Parse(e2e::readFile(dir / "title.json").c_str());
    std::function<void(const rapidjson::Value&)> walk = [&](const rapidjson::Value& node) {
        if (!node.IsObject() || ref.start.x >= 0) return;
        if (std::string(node["name"].GetString()) == "start") {
            const rapidjson::Value& w = node["world"];
            ref.start = eng::Vec2((w[0].GetFloat() + w[2].GetFloat()) / 2, (w[1].GetFloat() + w[3].GetFloat()) / 2);
            ref.startBox = eng::Rect(w[0].GetFloat(), frame.height - w[3].GetFloat(), w[2].GetFloat() - w[0].GetFloat(),
                                     w[3].GetFloat() - w[1].GetFloat());
            return;
        }
        for (const rapidjson::Value& child : node["children"].GetArray()) walk(child);
    };
    if (tree.IsObject()) walk(tree);
    return ref;
}

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb = onPath("Xvfb");
        xdotool = onPath("xdotool");
        xwd = onPath("xwd");
        if (xvfb.empty() || xdotool.empty() || xwd.empty()) GTEST_SKIP() << "needs Xvfb, xdotool and xwd";
        // The server picks a free display itself and writes its number on standard output once
        // it accepts connections, so parallel runs never race for one.
        const std::string screen = std::to_string(int(kScreen.width)) + "x" + std::to_string(int(kScreen.height)) + "x24";
        ASSERT_TRUE(server.start(xvfb, {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"}, "", dir.path()));
        ASSERT_TRUE(waitUntil([this] {
            const std::string said = server.out();
            if (said.find('\n') == std::string::npos) return !server.running();
            display = ":" + said.substr(0, said.find('\n'));
            return true;
        })) << "Xvfb did not start";
        ASSERT_FALSE(display.empty()) << "Xvfb: " << server.err();
    }
    ProcessResult x(const std::string& program, const std::vector<std::string>& args) {
        return e2e::runProcess(program, args, "", dir.path(), {"DISPLAY=" + display}, 120);
    }
    Screen shot() {
        ProcessResult r = x(xwd, {"-root", "-silent", "-out", dir / "screen.xwd"});
        Screen screen;
        const std::string bytes = e2e::readFile(dir / "screen.xwd");
        EXPECT_TRUE(screen.read(bytes)) << "xwd: " << r.exitCode << " " << r.err << ", " << bytes.size() << " bytes";
        return screen;
    }
    // The window's place on the screen, top-left corner and size.
    std::vector<int> geometry() {
        ProcessResult r = x(xdotool, {"getwindowgeometry", "--shell", windowId});
        std::vector<int> g(4, -1);
        std::stringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            const std::string names[] = {"X=", "Y=", "WIDTH=", "HEIGHT="};
            for (int i = 0; i < 4; ++i)
                if (line.rfind(names[i], 0) == 0) g[i] = std::atoi(line.c_str() + names[i].size());
        }
        return g;
    }
    // Starts the desktop host on a frame of `size` and finds its window.
    void open(const std::string& size) {
        ASSERT_TRUE(game.start(kDesktop, {"--size", size, "--java", "builtin", "--data", dir / "data"}, "", dir.path(),
                               {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"}));
        ProcessResult search = x(xdotool, {"search", "--sync", "--onlyvisible", "--name", "Lunavelle"});
        std::stringstream(search.out) >> windowId;
        ASSERT_FALSE(windowId.empty()) << "no window: " << search.err << game.err();
    }
    // Resizes the window and waits until the server has it at that size.
    std::vector<int> resize(int width, int height) {
        x(xdotool, {"windowsize", windowId, std::to_string(width), std::to_string(height)});
        std::vector<int> g;
        waitUntil([&] {
            g = geometry();
            return g[2] == width && g[3] == height;
        });
        return g;
    }
    // How much of `frame`, drawn in the window at `g` as `fit` places it, the screen shows in
    // the frame's box `box` (top-left origin, frame pixels; all of it when empty): the share of
    // alike points among those of a grid where the frame is one colour around (so scaling
    // cannot blur them); 0 with too few such points.
    static double likeness(const Screen& screen, const std::vector<int>& g, const host::FrameFit& fit,
                           const eng::Image& frame, eng::Rect box = {}) {
        if (box.size.width <= 0) box = eng::Rect(0, 0, float(frame.getWidth()), float(frame.getHeight()));
        auto level = [&](int x, int y, int shift) { return int(frame.pixelAt(x, y) >> shift & 0xff); };
        auto flat = [&](int x, int y) {
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    for (int shift : {24, 16, 8})
                        if (std::abs(level(x + dx, y + dy, shift) - level(x, y, shift)) > 6) return false;
            return true;
        };
        int points = 0, alike = 0;
        for (int gy = 1; gy < 40; ++gy)
            for (int gx = 1; gx < 24; ++gx) {
                const int fx = int(box.origin.x + gx * box.size.width / 24);
                const int fy = int(box.origin.y + gy * box.size.height / 40);
                if (!flat(fx, fy)) continue;
                ++points;
                const std::vector<int> c = screen.at(g[0] + int(fit.left + (fx + 0.5f) * fit.scale),
                                                     g[1] + int(fit.top + (fy + 0.5f) * fit.scale));
                alike += std::abs(c[0] - level(fx, fy, 24)) < 40 && std::abs(c[1] - level(fx, fy, 16)) < 40 &&
                         std::abs(c[2] - level(fx, fy, 8)) < 40;
            }
        return points >= 40 ? double(alike) / points : 0;
    }
    // Nine points in ten alike, all over and in `part`.
    static bool shows(const Screen& screen, const std::vector<int>& g, const host::FrameFit& fit,
                      const eng::Image& frame, eng::Rect part = {}) {
        return likeness(screen, g, fit, frame) >= 0.9 &&
               (part.size.width <= 0 || likeness(screen, g, fit, frame, part) >= 0.9);
    }
    // Waits until the screen shows `frame`; the last screen taken.
    Screen waitToShow(const std::vector<int>& g, const host::FrameFit& fit, const eng::Image& frame,
                      eng::Rect part = {}) {
        Screen screen;
        waitUntil([&] {
            screen = shot();
            return shows(screen, g, fit, frame, part);
        });
        return screen;
    }

    ScratchDir dir;
    ChildProcess server, game;
    std::string xvfb, xdotool, xwd, display, windowId;
};

TEST_F(DesktopWindowTest, AResizedWindowShowsTheWholeFrameAndClicksLandWhereItIsDrawn) {
    const Reference ref = headlessFrames(dir);
    ASSERT_GE(ref.start.x, 0) << "no start button on the title";
    ASSERT_FALSE(ref.title.isEmpty() || ref.map.isEmpty());

    ASSERT_NO_FATAL_FAILURE(open("540x960"));

    std::vector<int> g = resize(800, 700);
    ASSERT_EQ(g[2], 800);
    ASSERT_EQ(g[3], 700);
    const host::FrameFit fit = host::FrameFit::of(kFrame, eng::Size(800, 700));
    // The title, its start button in, scaled into the middle of the window with a bar each side.
    Screen title = waitToShow(g, fit, ref.title, ref.startBox);
    ASSERT_TRUE(shows(title, g, fit, ref.title, ref.startBox)) << "the title did not come up (" << likeness(title, g, fit, ref.title) << " alike, its start button "
        << likeness(title, g, fit, ref.title, ref.startBox) << "): " << game.err();
    EXPECT_TRUE(title.black(g[0] + 20, g[1] + 350)) << "left bar";
    EXPECT_TRUE(title.black(g[0] + 780, g[1] + 350)) << "right bar";
    // Inside the drawn frame, near each of its corners, the title shows.
    for (const auto& [fx, fy] : {std::pair{0.03f, 0.03f}, {0.97f, 0.03f}, {0.03f, 0.97f}, {0.97f, 0.97f}})
        EXPECT_FALSE(title.black(g[0] + int(fit.left + fx * fit.width), g[1] + int(fit.top + fy * fit.height)))
            << fx << ", " << fy;

    // A click on the start button as drawn in the resized window starts the game: the curtain
    // falls and the map comes up.
    const int cx = int(fit.left + ref.start.x * fit.scale);
    const int cy = int(fit.top + (kFrame.height - ref.start.y) * fit.scale);
    x(xdotool, {"mousemove", "--window", windowId, std::to_string(cx), std::to_string(cy), "click", "1"});
    Screen map = waitToShow(g, fit, ref.map);
    EXPECT_TRUE(shows(map, g, fit, ref.map)) << "the map did not come up (" << likeness(map, g, fit, ref.map) << " alike; "
                                         << likeness(map, g, fit, ref.title) << " like the title): " << game.err();

    // Back at the launch size, the frame fills the window again (the map's banner strip along
    // the bottom is dark, so the check keeps to the top and the sides).
    g = resize(540, 960);
    ASSERT_EQ(g[2], 540);
    const host::FrameFit whole = host::FrameFit::of(kFrame, eng::Size(540, 960));
    Screen again = waitToShow(g, whole, ref.map);
    for (const auto& [px, py] : {std::pair{3, 3}, {536, 3}, {3, 480}, {536, 480}})
        EXPECT_FALSE(again.black(g[0] + px, g[1] + py)) << px << ", " << py;

    // Closed (SIGTERM reaches SDL as a quit), the game ends cleanly.
    ProcessResult r = game.stop();
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// A frame taller than the screen (1080 x 1920 on 1280 x 1024) opens in a window of the frame's
// aspect that fits the screen, the whole frame drawn in it, scaled as on a resize; the game
// still lays itself out for its 1080 x 1920 frame.
TEST_F(DesktopWindowTest, AFrameLargerThanTheScreenOpensInAWindowThatFits) {
    const eng::Size frame(1080, 1920);
    const Reference ref = headlessFrames(dir, frame);
    ASSERT_FALSE(ref.title.isEmpty());
    ASSERT_GE(ref.start.x, 0) << "no start button on the title";

    ASSERT_NO_FATAL_FAILURE(open("1080x1920"));
    std::vector<int> g;
    waitUntil([&] {
        g = geometry();
        return g[2] > 0;
    });
    ASSERT_GT(g[2], 0) << "no geometry for the window";
    EXPECT_LE(g[0] + g[2], kScreen.width);
    EXPECT_LE(g[1] + g[3], kScreen.height);
    EXPECT_GE(g[0], 0);
    EXPECT_GE(g[1], 0);
    EXPECT_EQ(g[3], int(kScreen.height)) << "as tall as the screen lets it";
    EXPECT_NEAR(float(g[2]) / g[3], frame.width / frame.height, 0.01f);

    const host::FrameFit fit = host::FrameFit::of(frame, eng::Size(float(g[2]), float(g[3])));
    Screen title = waitToShow(g, fit, ref.title, ref.startBox);
    EXPECT_TRUE(shows(title, g, fit, ref.title, ref.startBox))
        << "the whole title with its start button (" << likeness(title, g, fit, ref.title) << " alike): " << game.err();

    ProcessResult r = game.stop();
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
