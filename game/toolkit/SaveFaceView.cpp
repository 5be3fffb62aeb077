/*
 * Carries a character's look between views through DataManager. onSaveFace renders the face node
 * into a texture stored there, and showSnapshot later fits a stored texture into a node of another
 * layout. The outfit methods share one path: read the part's number, let paint build the picture
 * name from a prefix and that number, then optionally call sparkleOn. None of them keeps a number
 * in the view, so calling one again after the shared data changed is enough to refresh its part.
 */
#include "game/toolkit/SaveFaceView.h"

#include "engine/base/Ref.h"
#include "engine/core/Engine.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/DataManager.h"
#include "game/frame/ParManager.h"
#include "game/frame/ScreenManager.h"

namespace game {

namespace {
const std::string kBride = "cvb_5_huanzhuang/nv/st/cvb_";
const std::string kGroom = "cvb_5_huanzhuang/nan/st/cvb_";
const std::string kMakeUp = "cvb_4/cvb_zhuangban/cvb_";
}  // namespace

eng::Node* SaveFaceView::part(const std::string& path) {
    return uiNode(path);
}

// A node that exists but is not a sprite is refused too. The callers here ignore the result:
// sparkleOn looks the node up again by itself, so a missing part gets neither picture nor sparkle.
// With kMakeUp + "toufa" and number 3 the file is "cvb_4/cvb_zhuangban/cvb_toufa3.png".
bool SaveFaceView::paint(const std::string& path, const std::string& prefix, int number) {
    auto* sprite = dynamic_cast<eng::Sprite*>(part(path));
    if (sprite == nullptr) return false;
    sprite->setTexture(prefix + std::to_string(number) + ".png");
    return true;
}

void SaveFaceView::sparkleOn(const std::string& path, bool big) {
    if (eng::Node* node = part(path)) ParManager::getInstance()->addHuanZhuangParticle(node, big);
}

// --- snapshots ---

void SaveFaceView::onSaveFace() {
    eng::Node* face = part("face");
    // Leaving here keeps the snapshot stored earlier, because setSaveFace has not been called yet.
    if (face == nullptr) return;
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    eng::RenderTexture* snapshot =
        eng::RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
    if (snapshot == nullptr) return;
    // The shared data keeps one reference and lets go of the snapshot this one replaces.
    DataManager::getInstance()->setSaveFace(snapshot);

    // The target is as large as the window, so the face is drawn at its window position and the
    // rest of the texture stays empty around it.
    snapshot->begin();
    snapshot->visitNode(face);
    snapshot->end();

    // The face's position is in its parent's space and has to be converted before it is compared
    // with the window; without a parent it is used as it stands.
    eng::Vec2 world = face->getParent() != nullptr ? face->getParent()->convertToWorldSpace(face->getPosition())
                                                   : face->getPosition();
    // The anchor is a fraction of the window: a face at (192, 512) in a 768 x 1024 window gives
    // (0.25, 0.5). Positioning the snapshot later therefore places the face's own point, not the
    // texture's middle.
    if (window.width > 0 && window.height > 0)
        snapshot->getSprite()->setAnchorPoint(eng::Vec2(world.x / window.width, world.y / window.height));
    const ScreenManager* screen = ScreenManager::getInstance();
    const eng::Size& size = face->getContentSize();
    // The content size is the face's size on screen, not the texture's. showSnapshot divides the
    // target's box by it, so the face and not the whole window is what gets fitted.
    snapshot->setContentSize(
        eng::Size(size.width * screen->getScreenNodeScaleX(face), size.height * screen->getScreenNodeScaleY(face)));
    addChild(snapshot);
    snapshot->setPosition(-window.width, -window.height);
}

// With nothing stored it returns before touching the target, which then keeps the children its
// layout gave it.
void SaveFaceView::showSnapshot(eng::RenderTexture* snapshot, const std::string& path) {
    if (snapshot == nullptr) return;
    eng::Node* target = part(path);
    if (target == nullptr) return;
    // The snapshot may already be a child of the target or of another holder, and removing it
    // there drops a reference; the guard keeps it alive until addChild has taken it.
    eng::RefGuard keep(snapshot);
    target->removeAllChildren();
    // The scene flow has torn the previous holder down by now; never adopt a node twice.
    if (snapshot->getParent() != nullptr) snapshot->removeFromParentAndCleanup(false);
    target->addChild(snapshot);
    const eng::Size& box = target->getContentSize();
    const eng::Size& own = snapshot->getContentSize();
    snapshot->setPosition(box.width / 2, box.height / 2);
    // Each axis is scaled by itself: a box 300 x 200 and a snapshot 150 x 200 give 2 and 1. An
    // axis with no size gets 1 instead of a division by zero.
    snapshot->setScale(own.width > 0 ? box.width / own.width : 1.f, own.height > 0 ? box.height / own.height : 1.f);
}

// Each call writes to nodes no other call here names, so no part relies on another having been
// painted first.
void SaveFaceView::addZhuangBanCouple(bool hunShaSparkle) {
    addSaveFace();
    addSaveHunSha();
    addZhuangBanXiangLian(false);
    addZhuangBanXieZi(false);
    addZhuangBanYiFu(false);
    addZhuangBanShouChi(false);
    addZhuangBanTouShi(false);
    addZhuangBanTouFa(false);
    addZhuangBanHunSha(hunShaSparkle);
    addZhuangBanNanTouShi(false);
    addZhuangBanNanTouFa(false);
    addZhuangBanNanYiFu(false);
    addZhuangBanNanXieZi(false);
}

void SaveFaceView::addSaveFace() { showSnapshot(DataManager::getInstance()->getSaveFace(), "nv/face"); }
void SaveFaceView::addSaveHunSha() { showSnapshot(DataManager::getInstance()->getSaveHunSha(), "nv/hunsha"); }

// --- outfit parts ---

void SaveFaceView::addHuaZhuangYanJing(bool sparkle) {
    paint("face/yanjing", kMakeUp + "tongkong", DataManager::getInstance()->getZhuangBanYanJing());
    if (sparkle) sparkleOn("face/yanjing", false);
}

void SaveFaceView::addHuaZhuangTouFa(bool sparkle) {
    // The same stored hair number drives addZhuangBanTouFa, which takes its picture from the
    // bride's set instead of the make-up set.
    paint("toufa", kMakeUp + "toufa", DataManager::getInstance()->getZhuangBanTouFa());
    if (sparkle) sparkleOn("toufa", false);
}

void SaveFaceView::addZhuangBanTouFa(bool sparkle) {
    paint("nv/toufa", kBride + "toufa", DataManager::getInstance()->getZhuangBanTouFa());
    if (sparkle) sparkleOn("nv/toufa", false);
}

void SaveFaceView::addZhuangBanTouShi(bool sparkle) {
    // The picture name differs from the node name here, as it does for "nv/shouchi", which shows
    // "penghua" pictures.
    paint("nv/toushi", kBride + "huangguan", DataManager::getInstance()->getZhuangBanTouShi());
    if (sparkle) sparkleOn("nv/toushi", false);
}

void SaveFaceView::addZhuangBanXiangLian(bool sparkle) {
    paint("nv/xianglian", kBride + "xianglian", DataManager::getInstance()->getZhuangBanXiangLian());
    if (sparkle) sparkleOn("nv/xianglian", false);
}

void SaveFaceView::addZhuangBanYiFu(bool sparkle) {
    const int dress = DataManager::getInstance()->getZhuangBanYiFu();
    paint("nv/yifu", kBride + "yifu", dress);
    // Visibility is set both ways, because the dress before may have left the layer hidden or
    // shown. A picture is requested just for a shown layer: dress 1 paints the base alone, dress 2
    // adds the top, and dress 5 has all three.
    if (eng::Node* back = part("nv/yifu_hou")) {
        const bool shown = dress == 5 || dress == 9;
        back->setVisible(shown);
        if (shown) paint("nv/yifu_hou", kBride + "yifuhou", dress);
    }
    if (eng::Node* top = part("nv/yifu_shang")) {
        const bool shown = dress >= 2;
        top->setVisible(shown);
        if (shown) paint("nv/yifu_shang", kBride + "yifushang", dress);
    }
    if (sparkle) sparkleOn("nv/yifu", true);
}

void SaveFaceView::addZhuangBanHunSha(bool sparkle) {
    DataManager* data = DataManager::getInstance();
    // Veil and gloves have separate numbers but change together; the sparkle plays on the veil
    // alone.
    paint("nv/tousha", kBride + "tousha", data->getZhuangBanTouSha());
    paint("nv/shoutao", kBride + "shoutao", data->getZhuangBanShouTao());
    if (sparkle) sparkleOn("nv/tousha", false);
}

void SaveFaceView::addZhuangBanShouChi(bool sparkle) {
    paint("nv/shouchi", kBride + "penghua", DataManager::getInstance()->getZhuangBanShouChi());
    if (sparkle) sparkleOn("nv/shouchi", false);
}

void SaveFaceView::addZhuangBanXieZi(bool sparkle) {
    paint("nv/xiezi", kBride + "xiezi", DataManager::getInstance()->getZhuangBanXieZi());
    if (sparkle) sparkleOn("nv/xiezi", false);
}

void SaveFaceView::addZhuangBanNanTouFa(bool sparkle) {
    paint("nan/toufa", kGroom + "toufa", DataManager::getInstance()->getZhuangBanNanTouFa());
    if (sparkle) sparkleOn("nan/toufa", false);
}

void SaveFaceView::addZhuangBanNanTouShi(bool sparkle) {
    paint("nan/toushi", kGroom + "huangguan", DataManager::getInstance()->getZhuangBanNanTouShi());
    if (sparkle) sparkleOn("nan/toushi", false);
}

void SaveFaceView::addZhuangBanNanYiFu(bool sparkle) {
    const int suit = DataManager::getInstance()->getZhuangBanNanYiFu();
    paint("nan/yifu", kGroom + "yifu", suit);
    if (eng::Node* back = part("nan/yifu_hou")) {
        const bool shown = suit >= 1 && suit <= 4;
        back->setVisible(shown);
        if (shown) paint("nan/yifu_hou", kGroom + "yifuhou", suit);
    }
    // Unlike the bride's top layer, this one is repainted for every suit number, so each number
    // that can be stored needs a "yifushang" picture.
    paint("nan/yifu_shang", kGroom + "yifushang", suit);
    if (sparkle) sparkleOn("nan/yifu", true);
}

void SaveFaceView::addZhuangBanNanXieZi(bool sparkle) {
    paint("nan/xiezi", kGroom + "xiezi", DataManager::getInstance()->getZhuangBanNanXieZi());
    if (sparkle) sparkleOn("nan/xiezi", false);
}

}  // namespace game
