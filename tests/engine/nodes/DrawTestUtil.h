#pragma once

// Helpers for drawing tests: pictures made on the fly, frames rendered from the running scene
// and colours read back at window points (origin bottom-left, y up).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace drawtest {

// A temporary folder removed with the object.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lunavelle-draw-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        if (made) _path = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

// A picture whose pixel (x, y), counted from the top-left, has the colour `at` gives.
inline eng::Image makeImage(int w, int h, const std::function<eng::Color4B(int x, int y)>& at) {
    eng::Image image(w, h);
    uint8_t* p = image.getMutableData();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, p += 4) {
            eng::Color4B c = at(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return image;
}

inline eng::Image solidImage(int w, int h, eng::Color4B c) {
    return makeImage(w, h, [c](int, int) { return c; });
}

// Quadrants of a picture, as seen on screen: top-left red, top-right green, bottom-left blue,
// bottom-right white.
constexpr eng::Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kMagenta{255, 0, 255, 255};
inline eng::Image quadrantImage(int w, int h) {
    return makeImage(w, h, [w, h](int x, int y) {
        bool left = x < w / 2, top = y < h / 2;
        return top ? (left ? kRed : kGreen) : (left ? kBlue : kWhite);
    });
}

inline std::string writePng(const TempDir& dir, const std::string& name, const eng::Image& image) {
    std::string path = dir.file(name);
    EXPECT_TRUE(image.saveToPNG(path)) << path;
    return path;
}

// The running scene drawn at the window size.
inline eng::Image renderFrame(eng::Color4B clear = kBlack) {
    eng::Renderer renderer;
    const eng::Size& win = eng::Engine::getInstance().getWinSize();
    renderer.renderScene(eng::Engine::getInstance().getRunningScene(), static_cast<int>(win.width),
                         static_cast<int>(win.height), clear);
    return renderer.frameImage();
}

// The colour at window point (x, y), y up.
// The picture's bytes, for comparing two pictures whole.
inline std::vector<uint8_t> pixelBytes(const eng::Image& image) {
    return std::vector<uint8_t>(image.getData(), image.getData() + image.getDataSize());
}

inline eng::Color4B colorAt(const eng::Image& frame, int x, int y) {
    uint32_t p = frame.pixelAt(x, frame.getHeight() - 1 - y);
    return {static_cast<uint8_t>(p >> 24), static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
            static_cast<uint8_t>(p)};
}

inline std::string describe(eng::Color4B c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

inline ::testing::AssertionResult near(eng::Color4B got, eng::Color4B want, int tolerance) {
    auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return ::testing::AssertionFailure() << "got " << describe(got) << ", want " << describe(want) << " +-"
                                             << tolerance;
    return ::testing::AssertionSuccess();
}

// Colour at a window point within a tolerance.
#define EXPECT_PIXEL(frame, x, y, want, tol) \
    EXPECT_TRUE(drawtest::near(drawtest::colorAt(frame, x, y), want, tol)) << "at (" << (x) << ", " << (y) << ")"

// Pixels inside a window box (x0, y0 inclusive, x1, y1 exclusive) that differ from `background`.
inline int inkCount(const eng::Image& frame, int x0, int y0, int x1, int y1, eng::Color4B background = kBlack) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!near(colorAt(frame, x, y), background, 40)) ++n;
    return n;
}

}  // namespace drawtest
