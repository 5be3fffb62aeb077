#include "tests/e2e/BeautyWalks.h"

#include <gtest/gtest.h>

#include "engine/scene/NodePath.h"
#include "engine/widgets/MenuItem.h"
#include "game/frame/ButtonLayer.h"
#include "game/frame/MainLayer.h"
#include "game/frame/MapView.h"
#include "game/stages/beauty/ZhanShiToolView.h"
#include "game/stages/beauty/ZhanShiView.h"
#include "tests/e2e/InProcessPlay.h"
#include "tests/support/SceneQueries.h"

namespace e2e {

namespace {

// --- the make-up stage ---

const char* const kToTheMakeUp = R"(
# The title, its start button, and the stage map.
wait 6.0
tap node **/start
wait 5.2
# The fourth entry of the map: the make-up stage, behind the curtain.
tap node **/level#4
wait 3.5
# No network interstitial is ready, so the stage opens a house one; the player closes it once
# it has slid in.
tap node */ad_chaye/zhuti/close
wait 0.1
# The bride's opening line comes after 1.5 s; a tap on it sends it off and the tool strip
# comes up from below.
wait 2.0
tap node **/duihua/qipao#1
wait 1.2
)";

// A tap on a tool of the strip or a cell of the list, and time for the list to slide and glide.
std::string tapTool(const std::string& tool) { return "tap node **/tool/" + tool + "\nwait 1.2\n"; }
std::string choose(int item) { return "tap node **/quyu/**/item" + std::to_string(item) + "\nwait 0.5\n"; }

// Where the tool's tip lies from the finger once its ghost has grown (1.2 x its picture):
// above and left of the finger, so the finger stays off the part it paints.
eng::Vec2 tipOffset(const std::string& tool) {
    if (tool == "tool2/meimao") return {-0.8f * 36 * 1.2f, 0.8f * 150 * 1.2f};   // the pencil
    if (tool == "tool2/jiemao") return {-0.8f * 50 * 1.2f, 0.8f * 140 * 1.2f};   // the lash brush
    if (tool == "tool1/kouhong") return {-0.5285014f * 140 * 1.2f, 1.0877877f * 140 * 1.2f};
    return {-0.3f * 60 * 1.2f, 0.3f * 150 * 1.2f};  // the blush brush, from the brush or the pot
}

// A drag from the tool that ends with its tip `dx` right of the face part's centre, found by
// path on the running scene; then time for the ghost to fly home.
std::string stroke(const std::string& tool, const std::string& part, float dx) {
    eng::Node* node = eng::findNodeByPath(game::MainLayer::getInstance()->getUINode(), "**/face/" + part);
    EXPECT_NE(node, nullptr) << part;
    if (node == nullptr) return "";
    const eng::Size& size = node->getContentSize();
    const eng::Vec2 end = node->convertToWorldSpace(eng::Vec2(size.width / 2 + dx, size.height / 2)) - tipOffset(tool);
    return "drag node **/tool/" + tool + " " + std::to_string(end.x) + " " + std::to_string(end.y) + " 0.8\nwait 0.8\n";
}

// "tap X Y" at the centre of the bar's button with that picture.
std::string tapBar(const std::string& picture) {
    if (const eng::MenuItem* item = barButton(picture)) return tapAtCentre(item);
    ADD_FAILURE() << "no bar button " << picture;
    return "";
}

// --- the dress-up stage and the photo show ---

template <typename View>
View* showing() {
    return dynamic_cast<View*>(game::MainLayer::getInstance()->getUINode());
}

std::string tapNext() { return tapAtCentre(game::ButtonLayer::getInstance()->getNextItem()); }

}  // namespace

void MakeUpWalk::enterFromTitle() { _script.play(kToTheMakeUp); }

void MakeUpWalk::makeUp() {
    // The eyes tool opens the eye list at the right: the third eyes. The hair: the third too.
    _script.play(tapTool("tool2/yanjing") + choose(3));
    _script.play(tapTool("tool2/toufa") + choose(3));
    // The eyebrow pencil opens the eyebrow colours as it is touched: the brows drawn in the
    // default colour, then in the third over their right half.
    _script.play(stroke("tool2/meimao", "meimao", -60) + choose(3) + stroke("tool2/meimao", "meimao", 60));
    // The eyelash brush along the lashes.
    _script.play(stroke("tool2/jiemao", "jiemao", -40) + stroke("tool2/jiemao", "jiemao", 40));
    // The blush pot opens the blush colours and drags its brush: the third blush on both cheeks.
    _script.play(stroke("tool1/saihong_ping", "saihong", 0) + choose(3));
    _script.play(stroke("tool1/saihong_ping", "saihong", -110) + stroke("tool1/saihong", "saihong", 110));
    // The lipstick: the first colour, then across the lips.
    _script.play(stroke("tool1/kouhong", "kouhong", 0) + choose(1));
    _script.play(stroke("tool1/kouhong", "kouhong", -28) + stroke("tool1/kouhong", "kouhong", 0) +
                 stroke("tool1/kouhong", "kouhong", 28));
}

void MakeUpWalk::pressNext() { _script.play(tapBar("mainbtn_next.png") + "wait 2.5\n"); }

void MakeUpWalk::reachMap() { _script.play("wait 2.0\n"); }

void DressUpWalk::enterFromTitle() {
    _script.play(
        "wait 6.0\n"
        "tap node **/kaichang/start\n"
        "wait 5.1\n");
    auto* map = showing<game::MapView>();
    ASSERT_NE(map, nullptr);
    // The map's entries share their name and differ by tag: the fifth is tapped at its centre.
    // Its curtain has gone 4.5 s after the tap.
    _script.play(tapAtCentre(test::tagged(map->getUINode(), "level", 5)) + "wait 4.8\n");
}

void DressUpWalk::dress() {
    _script.play(
        "# The bride: a crown and a dress from the lists of her bar.\n"
        "tap node **/5_nv_ui/tool/tool1/toushi\n"
        "wait 0.8\n"
        "tap node **/quyu/**/item3\n"
        "wait 0.3\n"
        "tap node **/5_nv_ui/tool/tool1/lianyiqun\n"
        "wait 0.8\n"
        "tap node **/quyu/**/item3\n"
        "wait 0.5\n"
        "# Over to the groom: he slides in and Next comes up.\n"
        "tap node **/5_ui/tool/tool1/nan\n"
        "wait 1.2\n"
        "# His suit, and no crown: the clear cell of his headwear.\n"
        "tap node **/5_nan_ui/tool/tool1/yifu\n"
        "wait 0.8\n"
        "tap node **/quyu/**/item3\n"
        "wait 0.3\n"
        "tap node **/5_nan_ui/tool/tool1/toushi\n"
        "wait 0.8\n"
        "tap node **/quyu/**/item0\n"
        "wait 0.5\n");
}

void DressUpWalk::toPhotoShow() {
    // The photo show comes 3 s after Next and its curtain has gone 3 s after that.
    _script.play(tapNext() + "wait 6.2\n");
}

void DressUpWalk::takePhoto() {
    auto* photoShow = showing<game::ZhanShiView>();
    ASSERT_NE(photoShow, nullptr);
    eng::Node* backgrounds = photoShow->toolView->getUINode()->getChildByName("tool")->getChildByName("tool1");
    // The background buttons share their name and differ by tag: the third is tapped at its centre.
    _script.play("# Background 3, a mirrored groom and the bride moved to the left.\n" +
                 tapAtCentre(test::tagged(backgrounds, "beijing", 3)) +
                 "wait 0.6\n"
                 "tap node **/6/nan\n"
                 "wait 0.2\n"
                 "drag node **/6/nv 200 700 0.5\n"
                 "wait 0.2\n"
                 "# The scene's camera opens the photo overlay; the shutter opens the picture panel.\n"
                 "tap node **/6/zhaoxiang\n"
                 "wait 0.3\n"
                 "drag node **/6_zhaoxiang/dian 980 1300 0.4\n"
                 "wait 0.2\n"
                 "tap node **/6_zhaoxiang/zhaoxiang\n"
                 "wait 0.3\n");
}

void DressUpWalk::savePhoto() {
    _script.play(
        "# Into the picture folder, then close the panel and go back.\n"
        "tap node **/printscreen/photo\n"
        "wait 0.5\n"
        "tap node **/printscreen/close\n"
        "wait 0.3\n"
        "tap node **/6_zhaoxiang/fanhui\n"
        "wait 0.3\n");
}

void DressUpWalk::leave() { _script.play(tapNext() + "wait 1.5\n"); }

}  // namespace e2e
