/*
 * Checks particle systems from the definition file to the pixels: a test writes a property list to
 * a temporary folder, loads it with ParticleSystem::create, puts the system in a scene and steps
 * whole frames of 1/60 s. definition() supplies a calm base set of keys, so a case states only the
 * keys it is about. Results are mostly read as particle counts and positions, and for blending
 * from a rendered frame. Loading always goes through real files, so broken definitions, odd
 * numbers and picture lookup are covered on the same path as good ones.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/core/Warning.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/Harness.h"

using eng::ParticleSystem;
using eng::Vec2;

namespace {

namespace fs = std::filesystem;

// A white square picture.
void writeWhitePicture(const fs::path& path, int side) {
    // The picture may go into a subfolder that does not exist yet, such as "fx".
    fs::create_directories(path.parent_path());
    eng::Image image(side, side);
    uint8_t* px = image.getMutableData();
    // Sets the alpha bytes as well as the colours, so the picture is opaque.
    for (size_t i = 0; i < image.getDataSize(); ++i) px[i] = 255;
    EXPECT_TRUE(image.saveToPNG(path.string()));
}

// Takes y counted from the bottom, while image rows count from the top: in a frame 64 high, yUp 32
// reads row 31. Red is the highest byte of the packed pixel.
uint8_t redAt(const eng::Image& frame, int x, int yUp) {
    return static_cast<uint8_t>(frame.pixelAt(x, frame.getHeight() - 1 - yUp) >> 24);
}

// A folder of particle definitions for one test, with the white picture "dot.png" they name;
// removed afterwards.
struct DefinitionDir {
    // The process id keeps test programs running at the same time apart, and the counter keeps
    // folders within one process apart.
    fs::path dir;
    DefinitionDir() {
        static int serial = 0;
        dir = fs::temp_directory_path() /
              ("lunavelle-particles-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        fs::create_directories(dir);
        writeWhitePicture(dir / "dot.png", 4);
    }
    ~DefinitionDir() {
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not let happen.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Returns the full path to hand to ParticleSystem::create. A file of the same name is
    // overwritten, which lets loops reuse "p.plist" for each case. The stream is a temporary, so
    // the file is flushed and closed before the path is returned.
    std::string write(const std::string& name, const std::string& content) const {
        fs::path p = dir / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << content;
        return p.string();
    }
};

// A definition: a still, endless emitter of 60 particles a second living 10 s, with keys
// replaced or added by `keys` (a value of "-" drops the key).
std::string definition(const std::map<std::string, std::string>& keys = {}) {
    // Speed and gravity are 0, so particles stay where they are born unless a case says otherwise,
    // and start and finish colours are equal, so age does not change them. The map keeps keys
    // sorted, which makes the text the same on each run.
    std::map<std::string, std::string> d = {
        {"maxParticles", "100"},     {"particleLifespan", "10"},  {"particleLifespanVariance", "0"},
        {"emissionRate", "60"},      {"duration", "-1"},          {"emitterType", "0"},
        {"angle", "90"},             {"angleVariance", "0"},      {"speed", "0"},
        {"speedVariance", "0"},      {"gravityx", "0"},           {"gravityy", "0"},
        {"startParticleSize", "8"},  {"finishParticleSize", "-1"}, {"startColorRed", "1"},
        {"startColorGreen", "1"},    {"startColorBlue", "1"},     {"startColorAlpha", "1"},
        {"finishColorRed", "1"},     {"finishColorGreen", "1"},   {"finishColorBlue", "1"},
        {"finishColorAlpha", "1"},   {"blendFuncSource", "770"},  {"blendFuncDestination", "771"},
        {"textureFileName", "dot.png"},
    };
    // Only the exact value "-" drops a key; "-1" is an ordinary value and is stored.
    for (const auto& [k, v] : keys) {
        if (v == "-") d.erase(k);
        else d[k] = v;
    }
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    // The picture name is the one text value; the others are written as numbers even when a test
    // passes "nan" or "abc". Values go in unescaped, so they must not contain markup characters.
    for (const auto& [k, v] : d) {
        if (k == "textureFileName") out += "  <key>" + k + "</key><string>" + v + "</string>\n";
        else out += "  <key>" + k + "</key><real>" + v + "</real>\n";
    }
    return out + "</dict>\n</plist>\n";
}

// The tolerance applies to each axis on its own, not to the distance.
void expectNear(Vec2 a, Vec2 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

}  // namespace

// Counts equal the particles emitted only because none dies in time: the shortest life here is 5 s
// and the longest run is 60 frames, 1 s.
TEST(ParticleSystem, EmitsAtItsRateUpToItsMaximum) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> keys;
        int frames;
        int expected;
    };
    // At 30 a second, 60 frames give 30 particles. Without a rate, 50 particles over a life of 5 s
    // make 10 a second, so 60 frames give 10.
    const Case cases[] = {
        {"one a frame at 60 a second", {}, 30, 30},
        {"half as many at 30 a second", {{"emissionRate", "30"}}, 60, 30},
        {"never more than the maximum", {{"maxParticles", "20"}}, 60, 20},
        {"rate from maximum / life when absent", {{"emissionRate", "-"}, {"maxParticles", "50"}, {"particleLifespan", "5"}},
         60, 10},
    };
    DefinitionDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness for each case starts with an empty scene, so no earlier system is left in
        // it.
        test::Harness h;
        ParticleSystem* ps = ParticleSystem::create(dir.write("p.plist", definition(c.keys)));
        h.scene()->addChild(ps);
        h.step(c.frames);
        EXPECT_EQ(ps->getParticleCount(), c.expected);
        EXPECT_TRUE(ps->isActive());
    }
}

TEST(ParticleSystem, LifetimeDurationAndAutoRemove) {
    DefinitionDir dir;
    // Six frames of emission, one particle each, living half a second.
    std::string file = dir.write("burst.plist", definition({{"duration", "0.1"}, {"particleLifespan", "0.5"}}));
    for (bool autoRemove : {false, true}) {
        SCOPED_TRACE(autoRemove);
        test::Harness h;
        ParticleSystem* ps = ParticleSystem::create(file);
        EXPECT_EQ(ps->getDuration(), 0.1f);
        ps->setAutoRemoveOnFinish(autoRemove);
        // Auto-removal takes the system off its parent, which could drop the last reference. This
        // one keeps `ps` valid for the checks afterwards and is balanced by the release at the end
        // of the loop.
        ps->retain();
        h.scene()->addChild(ps);
        h.advance(0.3);
        // At 0.3 s emission, which lasts 0.1 s, is over, but no particle has reached 0.5 s. The
        // system must stay on its parent while they live, even with auto-removal on.
        EXPECT_FALSE(ps->isActive());
        EXPECT_EQ(ps->getParticleCount(), 6);
        EXPECT_EQ(ps->getParent(), h.scene());
        h.advance(0.4);
        // At 0.7 s the last particle, born at about 0.1 s and dead by about 0.6 s, is gone too,
        // and only now may the system be removed.
        EXPECT_EQ(ps->getParticleCount(), 0);
        EXPECT_EQ(ps->getParent(), autoRemove ? nullptr : h.scene());

        // A reset starts the duration again.
        if (!autoRemove) {
            // Only the system that kept its place in the scene is still stepped, so only it can
            // start again.
            ps->resetSystem();
            EXPECT_TRUE(ps->isActive());
            // Three of the six emitting frames, so stopSystem() cuts emission short rather than
            // coming after its natural end. Six frames in all are also well under the 0.5 s life.
            h.step(3);
            EXPECT_EQ(ps->getParticleCount(), 3);
            ps->stopSystem();
            h.step(3);
            EXPECT_EQ(ps->getParticleCount(), 3);  // stopped: no more, the living ones stay
        }
        ps->release();
    }
}

TEST(ParticleSystem, PositionTypesWhenTheEmitterOrItsParentMoves) {
    using Type = ParticleSystem::PositionType;
    // Free particles stay put in the window, Relative ones follow the parent but not the emitter's
    // own move, and Grouped ones follow both.
    struct Case {
        Type type;
        bool moveParent;
        Vec2 expected;  // the particle's window position after the move
    };
    // Emitted at (150, 100); then the emitter or its parent moves 30 to the right.
    const Case cases[] = {
        {Type::Free, false, {150, 100}},     {Type::Free, true, {150, 100}},
        {Type::Relative, false, {150, 100}}, {Type::Relative, true, {180, 100}},
        {Type::Grouped, false, {180, 100}},  {Type::Grouped, true, {180, 100}},
    };
    DefinitionDir dir;
    // With a maximum of one and a life of 10 s, index 0 is the same particle before and after the
    // move.
    std::string file = dir.write("one.plist", definition({{"maxParticles", "1"}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << (c.moveParent ? " parent" : " emitter"));
        test::Harness h;
        eng::Node* parent = eng::Node::create();
        parent->setPosition(100, 100);
        h.scene()->addChild(parent);
        ParticleSystem* ps = ParticleSystem::create(file);
        ps->setPositionType(c.type);
        ps->setPosition(50, 0);
        parent->addChild(ps);
        h.step();
        ASSERT_EQ(ps->getParticleCount(), 1);
        // Particle positions are in the system's own space, so they are converted before
        // comparing. A Free particle's own position therefore has to change when the emitter
        // moves: at 30 to the right it must read -30 to stay at 150.
        expectNear(ps->convertToWorldSpace(ps->getParticlePosition(0)), Vec2(150, 100), 1e-3f);
        eng::Node* moved = c.moveParent ? parent : static_cast<eng::Node*>(ps);
        moved->setPosition(moved->getPosition() + Vec2(30, 0));
        // The check follows one more frame, so the system has been updated after the move.
        h.step();
        expectNear(ps->convertToWorldSpace(ps->getParticlePosition(0)), c.expected, 1e-3f);
    }
}

TEST(ParticleSystem, GravityAndRadiusModesMoveParticles) {
    // Distances are for 30 frames, 0.5 s. `keys` holds only what differs from the still base
    // definition.
    struct Case {
        const char* what;
        std::map<std::string, std::string> keys;
        // Where the first particle is after 30 frames, measured from the emitter.
        std::function<void(Vec2)> check;
    };
    // Speed 100 gives 50. Gravity gives 100 * 0.25 / 2 = 12.5, and the tolerance of 0.5 allows for
    // adding it up frame by frame. For the radial case speed alone gives 5 and the push about 25
    // more, so the bound of 25 cannot be met without it. The radius falls from 40 to 0 in 1 s,
    // hence 20 halfway. At 180 degrees a second the turn is 90, with the radius still 40.
    const Case cases[] = {
        {"speed along the angle", {{"speed", "100"}, {"angle", "0"}},
         [](Vec2 p) { expectNear(p, Vec2(50, 0), 0.01f); }},
        {"gravity pulls", {{"gravityy", "-100"}},
         [](Vec2 p) { expectNear(p, Vec2(0, -12.5f), 0.5f); }},  // half g t squared
        {"radial acceleration pushes outwards", {{"speed", "10"}, {"angle", "0"}, {"radialAcceleration", "200"}},
         [](Vec2 p) { EXPECT_GT(p.x, 5 + 20); }},
        {"radius mode shrinks from the maximum to the minimum radius",
         {{"emitterType", "1"}, {"maxRadius", "40"}, {"minRadius", "0"}, {"particleLifespan", "1"}},
         [](Vec2 p) { EXPECT_NEAR(p.length(), 20, 0.5f); }},
        {"radius mode turns", {{"emitterType", "1"}, {"maxRadius", "40"}, {"minRadius", "-1"}, {"angle", "0"},
                               {"rotatePerSecond", "180"}},
         [](Vec2 p) { expectNear(p, Vec2(0, -40), 0.5f); }},  // a quarter turn from (-40, 0)
    };
    DefinitionDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        std::map<std::string, std::string> keys = c.keys;
        // One particle only, so index 0 is the one born in the first frame; the shortest life, 1
        // s, outlasts the 30 frames.
        keys["maxParticles"] = "1";
        ParticleSystem* ps = ParticleSystem::create(dir.write("m.plist", definition(keys)));
        // Away from the origin on purpose: positions are measured from the emitter, so (300, 300)
        // must not appear in the results.
        ps->setPosition(300, 300);
        h.scene()->addChild(ps);
        h.step(30);
        ASSERT_EQ(ps->getParticleCount(), 1);
        c.check(ps->getParticlePosition(0));
    }
}

TEST(ParticleSystem, MissingOrBrokenDefinitionGivesAnEmptySystemAndOneWarning) {
    DefinitionDir dir;
    struct Case {
        const char* what;
        std::string file;
    };
    // The first 200 characters end inside the dictionary, before any closing tag for it. The array
    // case is well formed but has no keys to read.
    const Case cases[] = {
        {"missing", (dir.dir / "nowhere.plist").string()},
        {"truncated", dir.write("truncated.plist", definition().substr(0, 200))},
        {"not XML", dir.write("text.plist", "maxParticles = 100\n")},
        {"no dictionary", dir.write("array.plist", "<plist><array><real>1</real></array></plist>")},
        {"empty", dir.write("empty.plist", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        // Must be in place before create, which is where the definition is read and the warning
        // given.
        eng::WarningCatcher caught;
        ParticleSystem* ps = ParticleSystem::create(c.file);
        std::string err = caught.text();
        ASSERT_NE(ps, nullptr);
        EXPECT_NE(err.find(c.file), std::string::npos) << err;
        // The first line break must be the last character, which means a single line. For empty
        // text both sides would be npos, so it is the check above, which looks for the file name,
        // that demands a warning at all.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
        // The empty system must also survive being in a scene and stepped, without emitting.
        h.scene()->addChild(ps);
        h.step(30);
        EXPECT_EQ(ps->getParticleCount(), 0);
        EXPECT_FALSE(ps->isActive());
    }
}

// Text like "1e30" parses as a number but does not fit an int, and converting it directly is
// undefined in C++, so values must be limited before the conversion. Infinite, negative and
// unreadable ones have to end at a usable value too.
TEST(ParticleSystem, UnreasonableNumbersAreTamed) {
    DefinitionDir dir;
    test::Harness h;
    eng::WarningCatcher quiet;
    ParticleSystem* ps = ParticleSystem::create(dir.write(
        "wild.plist", definition({{"maxParticles", "1e30"}, {"emissionRate", "-5"}, {"particleLifespan", "nan"},
                                  {"startParticleSize", "inf"}, {"duration", "abc"}, {"positionType", "1e30"},
                                  {"blendFuncSource", "-1e20"}, {"emitterType", "3e38"}})));
    // Too many particles are cut to the limit, while the negative rate, the nan life and the
    // infinite size become 0. The unreadable duration reads as endless, and the position type and
    // blend factor fall back to Free and One.
    EXPECT_EQ(ps->getTotalParticles(), ParticleSystem::kMaxTotalParticles);
    EXPECT_EQ(ps->getEmissionRate(), 0.f);
    EXPECT_EQ(ps->getLife(), 0.f);
    EXPECT_EQ(ps->getStartSize(), 0.f);
    EXPECT_EQ(ps->getDuration(), ParticleSystem::kDurationInfinity);
    EXPECT_EQ(ps->getPositionType(), ParticleSystem::PositionType::Free);
    EXPECT_EQ(ps->getBlendFunc().src, eng::BlendFactor::One);
    // The duration is endless but the rate is 0, so ten frames emit nothing despite the huge
    // maximum.
    h.scene()->addChild(ps);
    h.step(10);
    EXPECT_EQ(ps->getParticleCount(), 0);
}


TEST(ParticleSystem, PictureIsFoundBesideTheDefinitionOrThroughTheSearchPaths) {
    DefinitionDir dir;
    writeWhitePicture(dir.dir / "fx" / "dot.png", 4);
    writeWhitePicture(dir.dir / "shared" / "pics" / "spark.png", 4);
    test::Harness h;
    // The search paths belong to a singleton, so they are reset after the loop. The loop uses
    // EXPECT, which carries on after a failure, so the reset is still reached.
    eng::FileUtils::getInstance().addSearchPath((dir.dir / "shared").string());
    struct Case {
        const char* what;
        std::string texture;
        bool found;
    };
    const Case cases[] = {
        {"beside the definition", "dot.png", true},
        {"through the search paths", "pics/spark.png", true},
        {"nowhere", "none.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::WarningCatcher caught;
        // The definition lies in "fx", next to the picture written there. "pics/spark.png" exists
        // only under "shared", so only the search path can find it.
        ParticleSystem* ps = ParticleSystem::create(dir.write("fx/p.plist", definition({{"textureFileName", c.texture}})));
        std::string err = caught.text();
        EXPECT_EQ(ps->getTexture() != nullptr, c.found);
        // A warning naming the picture must appear exactly when it is not found; a found picture
        // must not be mentioned.
        EXPECT_EQ(err.find(c.texture) != std::string::npos, !c.found) << err;
    }
    eng::FileUtils::getInstance().setSearchPaths({});
}

TEST(ParticleSystem, AdditiveBlendingBrightensTheFrame) {
    DefinitionDir dir;
    struct Case {
        const char* src;
        const char* dst;
        int expectedRed;  // over a background of 100, a particle of half white
    };
    // Half white is 0.5 * 255, about 128. Added to the background of 100 it gives 228; covering
    // it, the particle is opaque and leaves 128.
    const Case cases[] = {
        {"770", "1", 100 + 128},  // additive: adds light
        {"770", "771", 128},      // alpha blending: covers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.src) + "/" + c.dst);
        test::Harness h(eng::Size(64, 64));
        ParticleSystem* ps = ParticleSystem::create(dir.write(
            "p.plist", definition({{"blendFuncSource", c.src},
                                   {"blendFuncDestination", c.dst},
                                   {"maxParticles", "1"},
                                   {"startParticleSize", "16"},
                                   {"startColorRed", "0.5"},
                                   {"startColorGreen", "0.5"},
                                   {"startColorBlue", "0.5"},
                                   {"finishColorRed", "0.5"},
                                   {"finishColorGreen", "0.5"},
                                   {"finishColorBlue", "0.5"}})));
        ps->setPosition(32, 32);
        h.scene()->addChild(ps);
        // One frame is enough to emit the single particle, which is 16 wide and covers about 24 to
        // 40 on each axis, so (5, 5) stays plain background.
        h.step();
        eng::Renderer renderer;
        renderer.renderScene(h.scene(), 64, 64, {100, 100, 100, 255});
        eng::Image frame = renderer.frameImage();
        EXPECT_NEAR(redAt(frame, 32, 32), c.expectedRed, 2);
        EXPECT_EQ(redAt(frame, 5, 5), 100);  // away from the particle
    }
}
