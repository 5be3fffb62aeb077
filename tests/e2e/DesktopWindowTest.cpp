// DesktopWindow: the desktop host in a real window under a virtual X server. A resized window
// shows the whole frame, scaled with bars, and a click lands where the frame is drawn. Skipped
// when Xvfb, xdotool or xwd is not installed.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/desktop/FrameFit.h"
#include "tests/e2e/HostProcess.h"

namespace {

using e2e::ProcessResult;
using e2e::ScratchDir;

const std::string kHeadless = LUNAVELLE_HEADLESS_BIN;
const std::string kDesktop = LUNAVELLE_DESKTOP_BIN;
const eng::Size kFrame(540, 960);

std::string onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return dir + "/" + program;
    return "";
}

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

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

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb = onPath("Xvfb");
        xdotool = onPath("xdotool");
        xwd = onPath("xwd");
        if (xvfb.empty() || xdotool.empty() || xwd.empty()) GTEST_SKIP() << "needs Xvfb, xdotool and xwd";
        for (int n = 60; n < 100 && display.empty(); ++n)
            if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
                !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                display = ":" + std::to_string(n);
        ASSERT_FALSE(display.empty());
        server = std::thread([this] {
            e2e::runProcess(xvfb, {display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, "", dir.path(), {},
                            kServerSeconds);
        });
        const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
        for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) pause(0.05);
        ASSERT_TRUE(std::filesystem::exists(socket)) << "Xvfb did not start";
    }
    void TearDown() override {
        if (game.joinable()) game.join();
        if (server.joinable()) server.join();
    }
    ProcessResult x(const std::string& program, const std::vector<std::string>& args, double limit = 10) {
        return e2e::runProcess(program, args, "", dir.path(), {"DISPLAY=" + display}, limit);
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

    static constexpr double kServerSeconds = 22;  // outlives the game's run
    ScratchDir dir;
    std::string xvfb, xdotool, xwd, display, windowId;
    std::thread server, game;
};

// The start button's centre in the frame, from a headless run at the same size and time.
eng::Vec2 startButtonAt(const ScratchDir& dir) {
    ProcessResult r = e2e::runProcess(kHeadless, {"--size", "540x960", "--script", "-"},
                                      "wait 6\ndump tree title.json\n", dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    rapidjson::Document tree;
    tree.Parse(e2e::readFile(dir / "title.json").c_str());
    eng::Vec2 found(-1, -1);
    std::function<void(const rapidjson::Value&)> walk = [&](const rapidjson::Value& node) {
        if (!node.IsObject() || found.x >= 0) return;
        if (std::string(node["name"].GetString()) == "start") {
            const rapidjson::Value& w = node["world"];
            found = eng::Vec2((w[0].GetFloat() + w[2].GetFloat()) / 2, (w[1].GetFloat() + w[3].GetFloat()) / 2);
            return;
        }
        for (const rapidjson::Value& child : node["children"].GetArray()) walk(child);
    };
    if (tree.IsObject()) walk(tree);
    return found;
}

TEST_F(DesktopWindowTest, AResizedWindowShowsTheWholeFrameAndClicksLandWhereItIsDrawn) {
    const eng::Vec2 start = startButtonAt(dir);
    ASSERT_GE(start.x, 0) << "no start button on the title";

    game = std::thread([this] {
        ProcessResult r = e2e::runProcess(kDesktop, {"--size", "540x960", "--java", "builtin", "--data", dir / "data"},
                                          "", dir.path(), {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"}, 19);
        EXPECT_EQ(r.exitCode, 0) << r.err;
    });
    ProcessResult search = x(xdotool, {"search", "--sync", "--onlyvisible", "--name", "Lunavelle"}, 15);
    std::stringstream(search.out) >> windowId;
    ASSERT_FALSE(windowId.empty()) << "no window: " << search.err;

    x(xdotool, {"windowsize", windowId, "800", "700"});
    pause(6.5);  // the title has filled and its start button is in
    std::vector<int> g = geometry();
    ASSERT_EQ(g[2], 800);
    ASSERT_EQ(g[3], 700);
    const host::FrameFit fit = host::FrameFit::of(kFrame, eng::Size(800, 700));
    Screen title = shot();
    EXPECT_TRUE(title.black(g[0] + 20, g[1] + 350)) << "left bar";
    EXPECT_TRUE(title.black(g[0] + 780, g[1] + 350)) << "right bar";
    // Inside the drawn frame, near each of its corners, the title shows.
    for (const auto& [fx, fy] : {std::pair{0.03f, 0.03f}, {0.97f, 0.03f}, {0.03f, 0.97f}, {0.97f, 0.97f}})
        EXPECT_FALSE(title.black(g[0] + int(fit.left + fx * fit.width), g[1] + int(fit.top + fy * fit.height)))
            << fx << ", " << fy;
    const std::vector<int> titleCentre = title.at(g[0] + 400, g[1] + 350);

    // A click on the start button as drawn in the resized window starts the game: 2 s later the
    // curtain falls and the map comes up.
    const int cx = int(fit.left + start.x * fit.scale), cy = int(fit.top + (kFrame.height - start.y) * fit.scale);
    x(xdotool, {"mousemove", "--window", windowId, std::to_string(cx), std::to_string(cy), "click", "1"});
    pause(6);
    Screen map = shot();
    EXPECT_NE(map.at(g[0] + 400, g[1] + 350), titleCentre) << "the map did not come up";

    // Back at the launch size, the frame fills the window again (the map's banner strip along
    // the bottom is dark, so the check keeps to the top and the sides).
    x(xdotool, {"windowsize", windowId, "540", "960"});
    pause(1);
    g = geometry();
    ASSERT_EQ(g[2], 540);
    Screen again = shot();
    for (const auto& [px, py] : {std::pair{3, 3}, {536, 3}, {3, 480}, {536, 480}})
        EXPECT_FALSE(again.black(g[0] + px, g[1] + py)) << px << ", " << py;
}

}  // namespace
