// The whole story, played end to end by the built headless host on the walkthrough in
// WholeStory.txt against the built promotion server on loopback: the splash, the title and
// the map's five entries in order, back on the map after each, the house adverts closed as
// they come. Played at 768 x 1024, 600 x 800, 540 x 960 and 1080 x 1920 with the in-process
// Java part, and with the desktop Java part in a JVM. Read back: what the player saw (tree
// dumps and screenshots, the choices worn, the face and gown snapshots where the dress-up
// draws them, the photo on disk), what reached the host (music per scene, Java calls), the
// server's reports, and the saved keys after a restart on the same data folder.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "tests/e2e/HostProcess.h"
#include "tests/support/SqliteQuery.h"
#include "tests/support/TestPaths.h"

namespace {

using e2e::ScratchDir;

const std::string kHeadless = LUNAVELLE_HEADLESS_BIN;
constexpr const char* kLaunchTime = "1798372800";
constexpr const char* kRestartTime = "1798459200";  // a day later

// --- reading tree dumps ---

using Tree = rapidjson::Document;
using Node = rapidjson::Value;

// The node at `path` as the headless host finds it: names joined by '/', "name#tag", '*' for
// any one step and "**" for any number (first match, depth first, in drawing order); a step
// may also be a class name ("game::MapView"). Null when there is none.
const Node* find(const Node& node, const std::vector<std::string>& steps, size_t i = 0) {
    if (i == steps.size()) return &node;
    const std::string& step = steps[i];
    if (step == "**") {
        if (const Node* found = find(node, steps, i + 1)) return found;
        for (const Node& child : node["children"].GetArray())
            if (const Node* found = find(child, steps, i)) return found;
        return nullptr;
    }
    const size_t hash = step.rfind('#');
    const std::string name = step.substr(0, hash);
    for (const Node& child : node["children"].GetArray()) {
        const bool named =
            step == "*" || child["name"].GetString() == name || child["class"].GetString() == name;
        if (!named ||
            (hash != std::string::npos && child["tag"].GetInt() != std::stoi(step.substr(hash + 1))))
            continue;
        if (const Node* found = find(child, steps, i + 1)) return found;
        // A plain name or tag takes the first match only, as in the game.
        if (step != "*" && name.find("::") == std::string::npos) return nullptr;
    }
    return nullptr;
}

const Node* find(const Node& root, const std::string& path) {
    std::vector<std::string> steps;
    size_t from = 0;
    for (size_t slash; (slash = path.find('/', from)) != std::string::npos; from = slash + 1)
        steps.push_back(path.substr(from, slash - from));
    steps.push_back(path.substr(from));
    return root.IsObject() ? find(root, steps) : nullptr;
}

bool visible(const Node* node) {
    return node != nullptr && (*node)["visible"].GetBool();
}

eng::Rect worldBox(const Node& node) {
    const Node& w = node["world"];
    return eng::Rect(w[0].GetFloat(), w[1].GetFloat(), w[2].GetFloat() - w[0].GetFloat(),
                     w[3].GetFloat() - w[1].GetFloat());
}

eng::Vec2 centre(const Node& node) {
    const eng::Rect box = worldBox(node);
    return {box.getMidX(), box.getMidY()};
}

// Where the node's anchor point is drawn in the window.
eng::Vec2 anchorInWindow(const Node& node) {
    const eng::Rect box = worldBox(node);
    return {box.origin.x + node["anchor"][0].GetFloat() * box.size.width,
            box.origin.y + node["anchor"][1].GetFloat() * box.size.height};
}

// The class of the view the main layer shows.
std::string shownView(const Tree& tree) {
    const Node* layer = find(tree, "game::MainLayer");
    if (layer == nullptr) return "";
    for (const Node& child : (*layer)["children"].GetArray()) return child["class"].GetString();
    return "";
}

// --- reading screenshots ---

// The window pixel (origin bottom-left) as 0xRRGGBBAA.
uint32_t pixel(const eng::Image& image, eng::Vec2 at) {
    return image.pixelAt(static_cast<int>(at.x), image.getHeight() - 1 - static_cast<int>(at.y));
}

// The largest difference of one colour channel.
int colourDistance(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift = 8; shift < 32; shift += 8)
        most = std::max(
            most, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    return most;
}

// The closest any pixel within `radius` of `at` comes to `colour`: a snapshot drawn at another
// scale moves a painted stroke by a pixel or two.
int closestNear(const eng::Image& image, eng::Vec2 at, uint32_t colour, int radius = 3) {
    int best = 255;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            best = std::min(best, colourDistance(pixel(image, at + eng::Vec2(dx, dy)), colour));
    return best;
}

// A snapshot the game keeps (a window-sized render target) as a later scene draws it: its
// inner sprite's world box holds the whole captured window, and the captured node's anchor
// point was captured at the sprite's anchor. `capturedAt` is where that anchor was drawn on
// the screenshot taken before; a point of that screenshot maps to where the snapshot draws it.
struct Snapshot {
    eng::Rect drawn;       // the inner sprite's world box
    eng::Size picture;     // the captured window
    eng::Vec2 anchor;      // the captured node's anchor point, in the captured window
    eng::Vec2 capturedAt;  // the same point on the screenshot before

    eng::Vec2 map(eng::Vec2 before) const {
        const eng::Vec2 inPicture = before - capturedAt + anchor;
        return {drawn.origin.x + inPicture.x * drawn.size.width / picture.width,
                drawn.origin.y + inPicture.y * drawn.size.height / picture.height};
    }
};

// The snapshot drawn below `holder` in `later`, the node it captured being `captured` in
// `before`.
bool snapshotOf(const Tree& later, const std::string& holder, const Tree& before, const std::string& captured,
                Snapshot& out) {
    const Node* sprite = find(later, holder + "/eng::RenderTexture/eng::Sprite");
    const Node* node = find(before, captured);
    if (sprite == nullptr || node == nullptr) return false;
    out.drawn = worldBox(*sprite);
    out.picture = eng::Size((*sprite)["size"][0].GetFloat(), (*sprite)["size"][1].GetFloat());
    out.anchor = eng::Vec2((*sprite)["anchor"][0].GetFloat() * out.picture.width,
                           (*sprite)["anchor"][1].GetFloat() * out.picture.height);
    out.capturedAt = anchorInWindow(*node);
    return true;
}

// --- the runs ---

struct Config {
    const char* name;
    const char* size;
    const char* java;
};

void PrintTo(const Config& config, std::ostream* out) {
    *out << config.size << " with the " << config.java << " Java part";
}

std::string printName(const ::testing::TestParamInfo<Config>& info) {
    return info.param.name;
}

class WholeStory : public ::testing::TestWithParam<Config> {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "tmp");
        std::filesystem::create_directories(dir / "pictures");
        ASSERT_FALSE(server.url().empty()) << e2e::readFile(server.log());
    }
    bool jvm() const { return std::string(GetParam().java) == "jvm"; }
    // Window pixels per design pixel: the window's fit to 768 x 1024.
    float designScale() const {
        const std::string size = GetParam().size;
        const float width = std::stof(size), height = std::stof(size.substr(size.find('x') + 1));
        return std::min(width / 768, height / 1024);
    }

    // The headless host on `script` in the scratch folder, on the data folder, against the server.
    e2e::ProcessResult play(const std::string& script, const char* time) {
        std::string text = script;
        // The in-process Java part names the picture file; the desktop one makes its own in
        // $HOME/Pictures/Lunavelle when XDG_PICTURES_DIR names no folder, HOME being the
        // scratch folder here (the account's home is never written).
        if (!jvm()) text = "java answer getSDPictures " + (dir / "pictures/story.png") + "\n" + text;
        return e2e::runProcess(kHeadless,
                               {"--size", GetParam().size, "--java", GetParam().java, "--time", time,
                                "--data", dir / "data", "--server", server.url(), "--script", "-"},
                               text, dir.path(),
                               {"TMPDIR=" + (dir / "tmp"), "HOME=" + (dir / "home"), "XDG_PICTURES_DIR="});
    }
    Tree tree(const std::string& name) const {
        Tree doc;
        doc.Parse(e2e::readFile(dir / ("out/" + name + ".json")).c_str());
        return doc;
    }
    eng::Image shot(const std::string& name) const {
        eng::Image image;
        EXPECT_TRUE(image.initWithFile(dir / ("out/" + name + ".png"))) << name;
        return image;
    }
    // The photo the photo show saved where the Java part was to put it.
    std::string photo() const {
        const std::string folder = jvm() ? dir / "home/Pictures/Lunavelle" : dir / "pictures";
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(folder, missing))
            if (entry.path().extension() == ".png") return entry.path().string();
        return "";
    }

    ScratchDir dir;
    ScratchDir serverDir;
    e2e::PromotionServer server{serverDir};
};

// A field of a journal entry as text ("" when absent).
std::string field(const Node& entry, const char* key) {
    return entry.HasMember(key) && entry[key].IsString() ? entry[key].GetString() : "";
}

TEST_P(WholeStory, FromTheSplashThroughEveryStageBackToTheMap) {
    const std::string script = e2e::readFile(test::sourceDir() + "/tests/e2e/WholeStory.txt");
    ASSERT_FALSE(script.empty());
    const e2e::ProcessResult run = play(script, kLaunchTime);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // --- the scenes, in order, each played to its end and back on the map ---
    struct Scene {
        const char* dump;
        const char* view;
    };
    const Scene scenes[] = {
        {"title", "game::HomeView"},
        {"map-first", "game::MapView"},
        {"treatment-end", "game::ZhiLiaoView"},
        {"map-after-treatment", "game::MapView"},
        {"palace-end", "game::JinGongView"},
        {"map-after-palace", "game::MapView"},
        {"challenge-select", "game::TiaoZhanView"},
        {"challenge-end", "game::TiaoZhanView"},
        {"map-after-challenge", "game::MapView"},
        {"makeup-painted", "game::HuaZhuangView"},
        {"map-after-makeup", "game::MapView"},
        {"dressup-start", "game::ZhuangBanView"},
        {"photo-start", "game::ZhanShiView"},
        {"map-end", "game::MapView"},
    };
    for (const Scene& scene : scenes) EXPECT_EQ(shownView(tree(scene.dump)), scene.view) << scene.dump;

    EXPECT_NE(find(tree("treatment-end"), "**/game::StepEndView"), nullptr) << "the treatment was finished";
    const Tree palace = tree("palace-end");
    const Node* queen = find(palace, "**/2_yaoshui_manhua/wanghou");
    ASSERT_NE(queen, nullptr) << "the potion comic";
    for (const Node& spot : (*queen)["children"].GetArray()) {
        if (std::string(spot["name"].GetString()) == "dian") {
            EXPECT_FALSE(spot["visible"].GetBool()) << "the potion healed the queen";
        }
    }
    const Tree select = tree("challenge-select");
    for (const char* level : {"hunsha", "xiufu", "qiangdao"})
        EXPECT_TRUE(visible(find(select, std::string("**/guanka/") + level + "/xin"))) << level << "'s heart";
    // What the child chose shows where the walkthrough's comments say: each dump's part wears the
    // picture of the item picked.
    struct Worn {
        const char* dump;
        const char* part;
        const char* picture;
    };
    const Worn choices[] = {
        {"gown-decorated", "**/3_hunsha/nv/hunsha", "cvb_3_1/cvb_st/cvb_hunsha3.png"},  // gown colour 3
        {"gown-decorated", "**/3_hunsha/nv/hunsha/eng::Sprite", "cvb_3_1/cvb_zhizuo/ui/cvb_hua3.png"},  // flower 3
        {"gown-decorated", "**/3_hunsha/nv/shoutao", "cvb_3_1/cvb_st/cvb_shoutao1.png"},  // gloves 1
        {"garden-decorated", "**/3_xiufu/penquan", "cvb_3_3/zhuangban/cvb_penquan3.png"},  // the fountain
        {"garden-decorated", "**/3_xiufu/qiang", "cvb_3_3/zhuangban/cvb_qiang1.png"},      // the paint
        {"garden-decorated", "**/3_xiufu/huashu", "cvb_3_3/zhuangban/cvb_huatan3.png"},    // the flower bed
        {"makeup-painted", "**/4/face/yanjing", "cvb_4/cvb_zhuangban/cvb_tongkong3.png"},
        {"makeup-painted", "**/4/toufa", "cvb_4/cvb_zhuangban/cvb_toufa3.png"},
        {"photo-start", "**/6/nv/toushi", "cvb_5_huanzhuang/nv/st/cvb_huangguan3.png"},  // her crown
        {"photo-start", "**/6/nv/yifu", "cvb_5_huanzhuang/nv/st/cvb_yifu3.png"},         // her dress
        {"photo-start", "**/6/nan/yifu", "cvb_5_huanzhuang/nan/st/cvb_yifu3.png"},       // his suit
        {"photo-start", "**/6/nan/toushi", "cvb_5_huanzhuang/nan/st/cvb_huangguan0.png"},  // no crown
        {"photo-zoomed", "**/6_bj/bj/eng::Sprite", "cvb_5/cvb_changjing3.jpg"},           // background 3
    };
    for (const Worn& worn : choices) {
        const Tree dump = tree(worn.dump);
        const Node* part = find(dump, worn.part);
        ASSERT_NE(part, nullptr) << worn.dump << ": " << worn.part;
        EXPECT_STREQ((*part)["picture"].GetString(), worn.picture) << worn.dump << ": " << worn.part;
    }

    const Tree ending = tree("challenge-end");
    EXPECT_NE(find(ending, "**/game::TiaoZhanManHuaView"), nullptr) << "the ending comic";
    EXPECT_TRUE(visible(find(ending, "**/next")));

    // --- what reached the host ---
    const Tree calls = tree("journal");
    ASSERT_TRUE(calls.IsArray());
    std::vector<std::string> music, java;
    for (const Node& entry : calls.GetArray()) {
        if (field(entry, "kind") == "music" && field(entry, "op") == "play")
            music.push_back(field(entry, "file"));
        if (field(entry, "kind") == "java") java.push_back(field(entry, "method"));
    }
    // Every scene starts the game's music. The swamp and the robbers' level play their own, and
    // each challenge level brings the game's back as it ends.
    const std::string bg = "sound/bg.mp3", swamp = "sound/bg1.mp3";
    const std::vector<std::string> perScene = {
        bg,                    // the title
        bg,    bg,             // the map, the treatment
        bg,    bg, swamp, bg,  // the map, the palace, its swamp, its potion comic
        bg,    bg,             // the map, the challenge
        bg,    bg,             // the ends of the bridal-gown and garden levels
        swamp, bg,             // the robbers' level (the swamp's music too), its end
        bg,    bg,             // the map, the make-up
        bg,    bg, bg,         // the map, the dress-up, the photo show
        bg,                    // the map at the end
    };
    EXPECT_EQ(music, perScene);
    auto calledOnce = [&](const char* method) { return std::count(java.begin(), java.end(), method) == 1; };
    EXPECT_TRUE(calledOnce("showReview")) << "the first dress-up of the run asks for a review";
    EXPECT_TRUE(calledOnce("savePrintScreen")) << "the photo handed to the gallery";

    // --- the face and the gown, carried into the dress-up where the bride wears them ---
    // The gown is compared with the level's last look before "sure" (the stage end's sparkles
    // come later); the bride stands where the snapshot finds her.
    const Tree makeUp = tree("makeup-painted"), dressUp = tree("dressup-start"),
               gownEnd = tree("gown-decorated");
    const eng::Image madeUp = shot("makeup-painted"), dressed = shot("dressup-start"),
                     gown = shot("gown-decorated");
    Snapshot face, gownSnapshot;
    ASSERT_TRUE(snapshotOf(dressUp, "**/nv/face", makeUp, "**/game::HuaZhuangView/*/face", face));
    ASSERT_TRUE(snapshotOf(dressUp, "**/nv/hunsha", gownEnd, "**/game::TiaoZhanHunShaView/*/nv/hunsha",
                           gownSnapshot));
    const float scale = designScale();
    // Points of a part, as offsets from its centre in design pixels: the lips across, both
    // cheeks, the gown's skirt. Sparkles come and go over the scenes, so most points, not all,
    // must keep their colour where the snapshot is drawn.
    const std::vector<eng::Vec2> lipsAcross = {{-30, 0}, {-15, 0}, {0, 0}, {15, 0}, {30, 0}};
    const std::vector<eng::Vec2> cheeks = {{-130, 0}, {-110, 0}, {-90, 0}, {90, 0}, {110, 0}, {130, 0}};
    const std::vector<eng::Vec2> skirt = {{0, -150}, {-90, -120}, {90, -120},
                                          {0, -200}, {-60, -180}, {60, -180}};
    struct Carried {
        int kept = 0, points = 0;
        std::string misses;
    };
    auto carry = [&](Carried& tally, const Tree& before, const char* part,
                     const std::vector<eng::Vec2>& offsets, const eng::Image& shotBefore,
                     const Snapshot& snapshot, const eng::Image& after) {
        const Node* node = find(before, part);
        ASSERT_NE(node, nullptr) << part;
        for (const eng::Vec2& offset : offsets) {
            const eng::Vec2 at = centre(*node) + offset * scale;
            const eng::Vec2 drawn = snapshot.map(at);
            ++tally.points;
            if (closestNear(after, drawn, pixel(shotBefore, at)) <= 24) {
                ++tally.kept;
                continue;
            }
            char text[160];
            std::snprintf(text, sizeof text, " %s%+g%+g: %08x at %.0f,%.0f for %08x;", part, offset.x,
                          offset.y, pixel(after, drawn), drawn.x, drawn.y, pixel(shotBefore, at));
            tally.misses += text;
        }
    };
    auto mostKept = [](const Carried& tally) { return tally.kept * 5 >= tally.points * 4; };
    Carried faceInDressUp, gownInDressUp;
    carry(faceInDressUp, makeUp, "**/face/kouhong", lipsAcross, madeUp, face, dressed);
    carry(faceInDressUp, makeUp, "**/face/saihong", cheeks, madeUp, face, dressed);
    carry(gownInDressUp, gownEnd, "**/nv/hunsha", skirt, gown, gownSnapshot, dressed);
    EXPECT_TRUE(mostKept(faceInDressUp)) << "the made-up face:" << faceInDressUp.misses;
    EXPECT_TRUE(mostKept(gownInDressUp)) << "the gown:" << gownInDressUp.misses;

    // --- the photo: the whole window, the made-up face where the photo show composed it (the
    // photo leaves out the banner's raise of the scene) ---
    const std::string photoFile = photo();
    ASSERT_FALSE(photoFile.empty()) << "no photo in the pictures folder";
    eng::Image picture;
    ASSERT_TRUE(picture.initWithFile(photoFile));
    EXPECT_EQ(std::to_string(picture.getWidth()) + "x" + std::to_string(picture.getHeight()),
              GetParam().size);
    Snapshot inPhoto;
    const Tree zoomed = tree("photo-zoomed");
    ASSERT_TRUE(snapshotOf(zoomed, "**/game::ZhanShiView/*/nv/face", makeUp, "**/game::HuaZhuangView/*/face",
                           inPhoto));
    const Node* raised = find(zoomed, "game::MainLayer");
    ASSERT_NE(raised, nullptr);
    inPhoto.drawn.origin.y -= (*raised)["pos"][1].GetFloat();
    Carried faceInPhoto;
    carry(faceInPhoto, makeUp, "**/face/kouhong", lipsAcross, madeUp, inPhoto, picture);
    carry(faceInPhoto, makeUp, "**/face/saihong", cheeks, madeUp, inPhoto, picture);
    EXPECT_TRUE(mostKept(faceInPhoto)) << "the made-up face in the photo:" << faceInPhoto.misses;

    // --- the server's reports ---
    const std::string savedKeys = e2e::readFile(dir / "data/keys.json");
    rapidjson::Document keys;
    keys.Parse(savedKeys.c_str());
    ASSERT_TRUE(keys.IsObject()) << savedKeys;
    ASSERT_TRUE(keys.HasMember("qzad_mac_ip"));
    const std::string installId = keys["qzad_mac_ip"].GetString();
    EXPECT_FALSE(keys["sound_flag"].GetBool()) << "the music switched off at the end";
    const auto shown =
        test::query(server.db(), "SELECT advert_id, mac_ip FROM reports WHERE endpoint = 'advertSuccess'");
    std::set<std::string> adverts;
    for (const auto& row : shown) {
        adverts.insert(row[0]);
        EXPECT_EQ(row[1], installId) << "every report names the install";
    }
    EXPECT_TRUE(adverts.count("201") == 1 || adverts.count("202") == 1) << "a house banner was shown";
    EXPECT_TRUE(adverts.count("101") == 1 || adverts.count("102") == 1) << "a house interstitial was shown";
    EXPECT_EQ(test::query(server.db(), "SELECT 1 FROM reports WHERE endpoint = 'checkCode'").size(), 1u);

    // --- a restart on the same data folder, a day later ---
    const e2e::ProcessResult again = play(
        "wait 6.0\ntap node **/start\nwait 5.2\ntap node **/set_on\nwait 0.6\ndump tree out/restart.json\n"
        "dump journal out/restart-journal.json\n",
        kRestartTime);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const Tree restart = tree("restart"), restartCalls = tree("restart-journal");
    EXPECT_EQ(shownView(restart), "game::MapView");
    EXPECT_TRUE(visible(find(restart, "**/music_off"))) << "the fan offers to switch the music back on";
    EXPECT_FALSE(visible(find(restart, "**/music_on")));
    ASSERT_TRUE(restartCalls.IsArray());
    // The music is started at volume 0 (or silenced in the same moment), and no effect plays.
    std::vector<const Node*> musicCalls;
    for (const Node& entry : restartCalls.GetArray()) {
        const std::string kind = field(entry, "kind");
        if (kind == "music") musicCalls.push_back(&entry);
        if (kind == "sound") {
            EXPECT_NE(field(entry, "op"), "play") << field(entry, "file") << " while the sound is off";
        }
        EXPECT_NE(kind, "store") << "nothing new to save: " << field(entry, "key");
    }
    ASSERT_FALSE(musicCalls.empty());
    for (size_t i = 0; i < musicCalls.size(); ++i) {
        const Node& call = *musicCalls[i];
        if (field(call, "op") != "play" || field(call, "volume") == "0") continue;
        ASSERT_LT(i + 1, musicCalls.size());
        EXPECT_EQ(field(*musicCalls[i + 1], "op"), "volume");
        EXPECT_EQ(field(*musicCalls[i + 1], "volume"), "0") << "the music stays silent";
        EXPECT_EQ((*musicCalls[i + 1])["t"].GetDouble(), call["t"].GetDouble());
    }
    // The promotion client names the install by the saved id, not a new one of the later clock.
    int named = 0;
    for (const Node& entry : restartCalls.GetArray())
        if (field(entry, "kind") == "http" && field(entry, "body").find("mac_ip=") != std::string::npos) {
            EXPECT_NE(field(entry, "body").find("mac_ip=" + installId), std::string::npos)
                << field(entry, "body");
            ++named;
        }
    EXPECT_GT(named, 0) << "the advert feeds asked for the install";
}

INSTANTIATE_TEST_SUITE_P(Hosts, WholeStory,
                         ::testing::Values(Config{"At768x1024", "768x1024", "builtin"},
                                           Config{"At600x800", "600x800", "builtin"},
                                           Config{"At540x960", "540x960", "builtin"},
                                           Config{"At1080x1920", "1080x1920", "builtin"},
                                           Config{"InAJvm", "768x1024", "jvm"}),
                         printName);

}  // namespace
