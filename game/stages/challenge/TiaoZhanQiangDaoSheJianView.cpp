/*
 * Two loops meet where an arrow arrives. In the first, addChuXian picks one living robber, pops it
 * out, sends it back and calls itself again, so at most one is out at a time. The second is touch:
 * a quiver arrow dragged onto the empty bow loads it, dragging the bow turns it, and letting go
 * shoots at the robber the aim selects. A robber's state is kept on its node: opacity tells
 * hiding, moving and exposed apart, the visible flag lasts until it has vanished, and tag 0 marks
 * it killed.
 */
#include "game/stages/challenge/TiaoZhanQiangDaoSheJianView.h"

// The fight: robbers come out one after another for as long as any lives; the player reloads
// from the quiver, aims and shoots. The level's step is 77 throughout; when the last robber has
// vanished the ring grows and the level gets step 78.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/NodePath.h"
#include "engine/widgets/ProgressBar.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/stages/challenge/TiaoZhanQiangDaoView.h"
#include "game/toolkit/HeadManager.h"

namespace game {

namespace {

// Opacity doubles as the robber's state. 254 looks the same as 255 but compares differently, so a
// robber on the move is drawn in full and still cannot be hit.
constexpr uint8_t kHiding = 0;
constexpr uint8_t kMoving = 254;
constexpr uint8_t kExposed = 255;
constexpr double kPopTime = 0.5;
constexpr double kExposedTime = 5.0;
constexpr double kHitFlight = 0.2;
constexpr double kMissFlight = 0.4;
// A bar at 100 takes five hits: 80, 60, 40, 20, 0.
constexpr float kDamage = 20;  // percent of the health bar
constexpr double kDeathFade = 0.5;
constexpr double kRingGrowth = 1.0;
constexpr double kRingWait = 2.0;
const eng::Vec2 kDragCentre(-0.3f, 0.3f);  // the dragged arrow's centre from the finger, in ghost sizes

// The aims, in degrees, at which each robber can be hit, bounds included.
struct AIM_WINDOW {
    int tag;
    float from, to;
};
// The windows of robbers 1 and 3 can overlap because only one robber is exposed at a time: -30
// hits whichever of the two is out, -21 only robber 3, and 0 hits none.
const AIM_WINDOW kWindows[] = {{1, -36, -22}, {2, 2, 22}, {3, -36, -20}};

// Multiplying by this turns radians into degrees, dividing turns degrees into radians.
constexpr double kDegrees = 180.0 / 3.14159265358979323846;

int randomNumber() { return eng::Engine::getInstance().getRandom().next(); }

// A node's position is in its parent's space, so the parent converts it; for the loaded arrow this
// takes in the bow's rotation.
eng::Vec2 worldOf(const eng::Node* node) {
    const eng::Node* parent = node->getParent();
    return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

void setPicture(eng::Node* node, const std::string& file) {
    // A null node, or one that is not a sprite, fails the cast and is left alone, so callers can
    // pass a lookup result unchecked.
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) sprite->setTexture(file);
}

bool isRobber(const eng::Node* node) { return node->getName() == "qiangdao"; }

}  // namespace

eng::Node* TiaoZhanQiangDaoSheJianView::ui(const char* path) {
    return uiNode(path);
}

// --- build ---

void TiaoZhanQiangDaoSheJianView::onRun() {
    addUIBgNode("cvb_csb/3_qiangdao_shejian_bj.csb");
    eng::Node* layout = ReaderManager::getActionNodeFromStudio("cvb_csb/3_qiangdao_shejian.csb", ALIGN_BOTTOM_CENTER,
                                                               SCALE_SMALL, true, 768, 1024);
    // Set before the calls below, which find their nodes through the UI node.
    setUINode(layout);
    addChild(layout);

    if (eng::Node* ring = ui("jiezhi")) ring->setVisible(false);
    addWuJian();
    addChuXian();
}

// --- the bow ---

void TiaoZhanQiangDaoSheJianView::addWuJian() {
    // Changes only the bow's look to unloaded; jianNum and the number picture are left to the
    // caller.
    for (const char* shown : {"nu/nu_guan", "nu/lun_guan"})
        if (eng::Node* part = ui(shown)) part->setVisible(true);
    for (const char* hidden : {"nu/jian", "nu/nu_kai", "nu/lun_kai"})
        if (eng::Node* part = ui(hidden)) part->setVisible(false);
}

void TiaoZhanQiangDaoSheJianView::addZhuangJian() {
    SoundManager* sound = SoundManager::getInstance();
    sound->playEffect("cvb_3_2/lagong.mp3");
    sound->playEffect("cvb_3_2/shangtang.mp3");
    for (const char* hidden : {"nu/nu_guan", "nu/lun_guan"})
        if (eng::Node* part = ui(hidden)) part->setVisible(false);
    for (const char* shown : {"nu/jian", "nu/nu_kai", "nu/lun_kai"})
        if (eng::Node* part = ui(shown)) part->setVisible(true);
    // Set before showCount(), which draws the number from it.
    jianNum = kFullLoad;
    showCount();
}

void TiaoZhanQiangDaoSheJianView::showCount() {
    // The pictures are numbered one above the count: no arrows shows cvb_shuzi1.png, three arrows
    // cvb_shuzi4.png.
    setPicture(ui("shuzi/shuliang"), "cvb_3_2/cvb_zhandou/cvb_shuzi" + std::to_string(jianNum + 1) + ".png");
}

// --- the robbers ---

void TiaoZhanQiangDaoSheJianView::setBarsVisible(int tag, bool visible) {
    // The bars are siblings of the robbers in the UI node, tied to them only by an equal tag.
    for (eng::Node* child : getUINode()->getChildren())
        if (child->getName() == "xuetiao" && child->getTag() == tag) child->setVisible(visible);
}

void TiaoZhanQiangDaoSheJianView::addChuXian() {
    std::vector<eng::Node*> candidates;
    for (eng::Node* child : getUINode()->getChildren()) {
        // A killed robber stays visible during its fade, so the tag test is what keeps it from
        // being picked or having its opacity reset.
        if (isRobber(child) && child->isVisible() && child->getTag() > 0) {
            child->setOpacity(kHiding);
            candidates.push_back(child);
        }
        if (child->getName() == "xuetiao") child->setVisible(false);
    }
    // With no candidate no new sequence starts, which ends the loop.
    if (candidates.empty()) return;
    if (randomNumber() % 2 == 0) SoundManager::getInstance()->playEffect("cvb_3_2/xiao.mp3");
    // The cast to unsigned keeps the index in range even for a negative number.
    eng::Node* robber = candidates[static_cast<size_t>(randomNumber()) % candidates.size()];
    // Read while the robber is still in its hiding place and kept for the way back, since the way
    // out ends at the parent's origin.
    const eng::Vec2 hiding = robber->getPosition();
    robber->setOpacity(kMoving);
    // One appearance lasts 0.5 + 5 + 0.5 = 6 s, and the next robber is picked only at its end. A
    // kill does not stop this sequence: it runs on for the dead robber and so brings out the next
    // one.
    robber->runAction(eng::Sequence::create(
        eng::EaseBackOut::create(eng::MoveTo::create(kPopTime, eng::Vec2())), eng::CallFunc::create([this, robber] {
            robber->setOpacity(kExposed);
            setBarsVisible(robber->getTag(), true);
        }),
        eng::DelayTime::create(kExposedTime), eng::CallFunc::create([this, robber] {
            // Changed before the move back starts, so an arrow arriving from now on does no
            // damage.
            robber->setOpacity(kMoving);
            setBarsVisible(robber->getTag(), false);
        }),
        eng::EaseBackIn::create(eng::MoveTo::create(kPopTime, hiding)), eng::CallFunc::create([this] { addChuXian(); })));
}

void TiaoZhanQiangDaoSheJianView::addSiWang() {
    // Called after the fade and the Hide, so the robber just killed no longer counts; another one
    // still visible means the fight goes on.
    for (eng::Node* child : getUINode()->getChildren())
        if (isRobber(child) && child->isVisible()) return;
    SoundManager::getInstance()->playEffect("kaishi.mp3");
    if (eng::Node* frame = ui("jiezhi")) frame->setVisible(true);
    if (eng::Node* ring = ui("jiezhi/jiezhi")) {
        ring->setScale(0);
        ring->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(kRingGrowth, 1.f)));
    }
    // The wait of 1 + 2 = 3 s runs on the level, not on this view. The step is tested when the
    // wait ends, so a level that has moved on is not sent to 78.
    if (auto* level = dynamic_cast<TiaoZhanQiangDaoView*>(getParent()))
        level->runAction(eng::Sequence::create(eng::DelayTime::create(kRingGrowth + kRingWait),
                                               eng::CallFunc::create([level] {
                                                   if (level->step == 77) level->changeStep(78);
                                               })));
}

// --- shots ---

eng::Node* TiaoZhanQiangDaoSheJianView::findTarget(float aim) {
    for (eng::Node* child : getUINode()->getChildren()) {
        // A hit needs both a fully exposed robber and an aim in its window: 14 degrees hits robber
        // 2 when it is out, but misses while it is still popping up.
        if (!isRobber(child) || !child->isVisible() || child->getOpacity() != kExposed) continue;
        for (const AIM_WINDOW& window : kWindows)
            if (window.tag == child->getTag() && aim >= window.from && aim <= window.to) return child;
    }
    return nullptr;
}

void TiaoZhanQiangDaoSheJianView::addFaShe() {
    --jianNum;
    showCount();
    // Spending the last arrow closes the bow and hides nu/jian, but a hidden node keeps its
    // texture and position, which are read below.
    if (jianNum <= 0) addWuJian();
    SoundManager::getInstance()->playEffect("cvb_3_2/fashejian.mp3");

    // The arrow leaves from where the loaded one lies on screen, in this view's own space (the
    // scene is raised while a banner shows).
    eng::Node* bow = ui("nu");
    eng::Node* nocked = ui("nu/jian");
    if (bow == nullptr || nocked == nullptr) return;
    auto* loaded = dynamic_cast<eng::Sprite*>(nocked);
    eng::Sprite* arrow =
        loaded != nullptr && loaded->getTexture() != nullptr ? eng::Sprite::createWithTexture(loaded->getTexture())
                                                             : eng::Sprite::create();
    if (arrow == nullptr) return;
    addChild(arrow);
    const eng::Vec2 start = convertToNodeSpace(worldOf(nocked));
    arrow->setPosition(start);

    const float aim = bow->getRotation();
    if (eng::Node* robber = findTarget(aim)) {
        eng::Node* shenti = eng::requireNodeByPath(robber, "shenti");
        const eng::Vec2 body = convertToNodeSpace(worldOf(shenti != nullptr ? shenti : robber));
        // Rotation is measured clockwise from straight up, so x goes first: a body 100 right and
        // 100 up gives 45 degrees. The arrow heads for the body itself, so its angle may differ
        // from the bow's aim.
        arrow->setRotation(static_cast<float>(std::atan2(body.x - start.x, body.y - start.y) * kDegrees));
        arrow->runAction(eng::Sequence::create(eng::MoveTo::create(kHitFlight, body),
                                               eng::CallFunc::create([this, arrow, robber] { onArrive(arrow, robber); })));
        return;
    }
    // A miss flies on the bow's line, far enough to leave any window in its flight.
    arrow->setRotation(aim);
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    // In a 768 x 1024 window this is 3584, well past the diagonal of 1280.
    const float reach = 2 * (window.width + window.height);
    const double r = aim / kDegrees;
    // Sine gives x and cosine y, so an aim of 0 flies straight up.
    const eng::Vec2 end = start + eng::Vec2(static_cast<float>(std::sin(r)), static_cast<float>(std::cos(r))) * reach;
    arrow->runAction(eng::Sequence::create(eng::MoveTo::create(kMissFlight, end), eng::RemoveSelf::create()));
}

void TiaoZhanQiangDaoSheJianView::onArrive(eng::Node* arrow, eng::Node* robber) {
    SoundManager::getInstance()->playEffect("cvb_3_2/canjiao.mp3");
    // The robber may have started back, or been killed by an earlier arrow, during the 0.2 s
    // flight; this arrow is then just removed.
    if (robber->getOpacity() == kExposed) {
        const int tag = robber->getTag();
        bool dead = false;
        for (eng::Node* child : getUINode()->getChildren()) {
            if (child->getName() != "xuetiao" || child->getTag() != tag) continue;
            if (auto* bar = dynamic_cast<eng::ProgressBar*>(eng::requireNodeByPath(child, "bar"))) {
                const float left = bar->getPercent() - kDamage;
                bar->setPercent(std::max(left, 0.f));
                // When several bars share the tag, each loses its share and one at 0 is enough to
                // kill.
                dead = dead || left <= 0;
            }
        }
        if (dead) {
            setBarsVisible(tag, false);
            // Tag 0 takes the robber out of the next draw, and its appearance sequence, still
            // running, no longer reaches these bars. Opacity 254 stops further hits at once,
            // before the fade has begun.
            robber->setTag(0);
            robber->setOpacity(kMoving);
            robber->runAction(eng::Sequence::create(eng::FadeTo::create(kDeathFade, 0), eng::Hide::create(),
                                                    eng::CallFunc::create([this] { addSiWang(); })));
        }
    }
    arrow->removeFromParent();
}

// --- touches ---

bool TiaoZhanQiangDaoSheJianView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    setClickNode(nullptr);
    auto* level = dynamic_cast<TiaoZhanQiangDaoView*>(getParent());
    if (level == nullptr || level->step != 77) return false;
    const eng::Vec2 at = touch->getLocation();
    eng::Node* bow = ui("nu");
    // The bow is tested first and takes the touch even when unloaded, so it can be turned without
    // an arrow.
    if (getIsClickNode(bow, at)) {
        setClickNode(bow);
        return true;
    }
    // A reload can start only when no arrow is left.
    if (jianNum >= 1) return false;
    for (eng::Node* arrow : childrenOf(ui("nudai/jian"))) {
        if (!getIsClickNode(arrow, at)) continue;
        HeadManager::getInstance()->removeMoveHead();
        setDropNode(arrow);
        onDropBegin(touch, "", false, 0, 1.2f, false);
        return true;
    }
    return false;
}

void TiaoZhanQiangDaoSheJianView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 at = touch->getLocation();
    eng::Node* bow = ui("nu");
    if (bow != nullptr && getClickNode() == bow) {
        const eng::Vec2 pivot = worldOf(bow);
        // With the finger level with the pivot or below it the last aim stays; above it the
        // divisor is positive. A finger 50 right and 200 up gives about 14 degrees.
        if (at.y <= pivot.y) return;
        const float aim = static_cast<float>(std::atan((at.x - pivot.x) / (at.y - pivot.y)) * kDegrees);
        bow->setRotation(std::clamp(aim, -kMaxAim, kMaxAim));
        return;
    }
    // A hidden copy means that this drag has already loaded the bow, so its later moves stop here.
    eng::Node* arrow = getDropNode();
    eng::Sprite* ghost = getDropingView();
    if (arrow == nullptr || arrow->getParent() == nullptr || arrow->getParent()->getName() != "jian" ||
        ghost == nullptr || !ghost->isVisible())
        return;
    // For a copy of 100 x 50 at scale 1.2 the centre lies 36 left of the finger and 18 above it.
    const eng::Size& size = ghost->getContentSize();
    const eng::Vec2 centre = at + eng::Vec2(kDragCentre.x * size.width * ghost->getScaleX(),
                                            kDragCentre.y * size.height * ghost->getScaleY());
    if (getIsClickNode(bow, centre)) {
        // Loading happens while the finger is still down. Without hiding the copy, each further
        // move over the bow would load it again.
        ghost->setVisible(false);
        addZhuangJian();
        return;
    }
    onDropMove(touch);
}

void TiaoZhanQiangDaoSheJianView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    // The null test is needed because ui() can give null too, and two nulls would compare equal.
    if (getClickNode() != nullptr && getClickNode() == ui("nu")) {
        setClickNode(nullptr);
        if (jianNum < 1)
            SoundManager::getInstance()->playEffect("cvb_3_2/kongjian.mp3");
        else
            addFaShe();
    }
    // Also ends a drag whose arrow has already gone into the bow.
    if (getDropNode() != nullptr) onDropEnd(touch);
}

}  // namespace game
