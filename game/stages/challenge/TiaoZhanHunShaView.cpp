/*
 * Plays the bridal-gown level as a chain of numbered steps: decodeStep starts each step's
 * animation or dialogue, and the touch handlers, which act according to the step, finish the
 * drawing and clamp steps. Progress is kept in the layout itself, where opacity 255 marks a
 * reached dot or the pattern held by the clamp, and a hidden dragging view marks a completed drop.
 * The gown node is the centre of the later steps, as the cut reveals it, stickers become its
 * children, and the final snapshot draws it together with them. At the end the level reports to
 * its parent, which then removes it.
 */
#include "game/stages/challenge/TiaoZhanHunShaView.h"

// Steps of the bridal-gown level:
//   52 dialogue, bubble 1                          -> the bubble sets 53
//   53 the pattern sheet comes in, the pen rocks   -> 54 on arrival
//   54 dialogue, bubble 2                          -> 55
//   55 the upper half's dots, drawn with the pen   -> 56 when the last dot is reached
//   56 dialogue, bubble 3                          -> 57
//   57 the lower half's dots                       -> 58; the pen vanishes
//   58 dialogue, bubble 4                          -> 59
//   59 the clamp comes in, the pattern is shown    -> 60 when it is dropped on the clamp
//   60 dialogue, bubble 5; the sheet leaves        -> 61
//   61 the cut: scissors, the piece flies onto the bride, the gown replaces her outfit
//                                                  -> 62 after 4 s
//   62 dialogue, bubble 6                          -> 63
//   63 the tool bar comes up; decoration           -> the bar's "sure" sets 64
//   64 bar and list leave; the king comes in       -> 65 when he has gone again
//   65 the bride steps back; stage end and the gown snapshot at 1.1 s; addWanCheng 2 s later

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/DataManager.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/SoundManager.h"
#include "game/stages/challenge/TiaoZhanGuanKaView.h"
#include "game/stages/challenge/TiaoZhanHunShaDuiHuaView.h"
#include "game/stages/challenge/TiaoZhanHunShaListView.h"
#include "game/stages/challenge/TiaoZhanHunShaToolView.h"
#include "game/toolkit/HeadManager.h"
#include "game/toolkit/SelectOperateManager.h"
#include "game/toolkit/StepEndView.h"

namespace game {

namespace {

constexpr float kOffScreen = 768;  // in the layout's units
constexpr double kMoveTime = 1.0;
// Waiting dots pulse between 150 and 250 and so never reach 255, which is what lets kDone stand
// for a dot the pen has reached. Raising the upper value to 255 would make dots count as drawn by
// themselves.
constexpr uint8_t kDotLow = 150;
constexpr uint8_t kDotHigh = 250;
constexpr uint8_t kDone = 255;
// Keeps the clamp's two pictures practically unseen without hiding them; they are brought up later
// by opacity alone.
constexpr uint8_t kEmpty = 1;
constexpr float kPenReach = 50;     // side of the pen tip's square, design pixels
constexpr float kClampReach = 100;  // side of the pattern's square
const eng::Vec2 kPenAnchor(0.25f, 0.28f);
const eng::Vec2 kPenTip(-0.11f, -0.2f);       // from the finger, in ghost sizes
const eng::Vec2 kPatternCentre(-0.3f, 0.3f);  // the same for the dragged pattern
constexpr float kBrideAside = 550;
constexpr float kBrideHome = 403;
// Slightly longer than the bride's 1 s move, so she stands at her home position when the snapshot
// is taken.
constexpr double kEndDelay = 1.1;
constexpr double kReportDelay = 2.0;

const char* const kScissors = "caijian_animate";

std::string numbered(const std::string& prefix, int n) { return prefix + std::to_string(n) + ".png"; }

// The bride's pictures in this level.
std::string bride(const std::string& stem, int n) { return numbered("cvb_3_1/cvb_st/" + stem, n); }

void setPicture(eng::Node* node, const std::string& file) {
    // dynamic_cast gives null for a null pointer as well as for a node that is not a sprite, so
    // callers may pass a failed lookup and nothing happens.
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) sprite->setTexture(file);
}

// The point at (fx, fy) ghost sizes from the finger.
eng::Vec2 ghostPoint(eng::Sprite* ghost, const eng::Vec2& finger, const eng::Vec2& f) {
    // `f` is a fraction of the ghost's size as scaled on screen. For a ghost of 100 by 200 at
    // scale 1.2, a finger at (300, 400) and kPenTip, the result is (300 - 13.2, 400 - 48) =
    // (286.8, 352).
    const eng::Size& size = ghost->getContentSize();
    return finger + eng::Vec2(f.x * size.width * ghost->getScaleX(), f.y * size.height * ghost->getScaleY());
}

// The children of a half are told apart by name: "dian" is a dot and "xian" a line. Their tags
// give the drawing order.
bool isDot(const eng::Node* node) { return node->getName() == "dian"; }

}  // namespace

eng::Node* TiaoZhanHunShaView::ui(const std::string& path) {
    return uiNode(path);
}

void TiaoZhanHunShaView::runAfter(double seconds, std::function<void()> work) {
    runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(work))));
}

// --- build ---

void TiaoZhanHunShaView::onRun() {
    addUIBgNode("cvb_csb/3_hunsha_bj.csb");
    eng::Node* layout = ReaderManager::getNodeFromStudio("cvb_csb/3_hunsha.csb", ALIGN_CENTER, SCALE_SMALL,
                                                         kDesignWidth, kDesignHeight);
    setUINode(layout);
    addChild(layout);

    // Both are built hidden before the first step, because steps 63 and 64 use the pointers
    // without testing them.
    toolView = eng::create<TiaoZhanHunShaToolView>();
    addChild(toolView);
    toolView->setVisible(false);
    listView = TiaoZhanHunShaListView::create();
    addChild(listView);
    listView->setVisible(false);

    for (const char* hidden : {"tuzhi", "tuzhi/tuzhi", "tuzhi/shang", "tuzhi/xia", "jiazi", "nv/hunsha"})
        if (eng::Node* node = ui(hidden)) node->setVisible(false);
    for (const char* empty : {"jiazi/chushi", "jiazi/caijian"})
        if (eng::Node* node = ui(empty)) node->setOpacity(kEmpty);

    addMoRenZhuangBan();
    // The delay leaves the dressed bride on view for a second before the first dialogue.
    runAfter(1.0, [this] { changeStep(52); });
}

// Dresses the bride from the shared data, so she looks as the player left her.
void TiaoZhanHunShaView::addMoRenZhuangBan() {
    DataManager* data = DataManager::getInstance();
    const int hair = data->getZhuangBanTouFa();
    setPicture(ui("nv/toufa"), bride("cvb_toufa", hair));
    // Only hair 3 and 4 have a back picture of their own. Hair 3 gives cvb_toufa3.png in front and
    // cvb_toufahou3.png behind; any other number uses cvb_toufa0.png behind.
    setPicture(ui("nv/toufa_hou"), hair == 3 || hair == 4 ? bride("cvb_toufahou", hair) : bride("cvb_toufa", 0));
    // An outfit number of 0 is replaced by 1 in the shared data itself, so code that reads it
    // later also sees 1.
    if (data->getZhuangBanYiFu() == 0) data->setZhuangBanYiFu(1);
    const int outfit = data->getZhuangBanYiFu();
    setPicture(ui("nv/yifu"), numbered("cvb_2/cvb_quanshen/cvb_yifushang", outfit));
    setPicture(ui("nv/yifu_hou"), numbered("cvb_2/cvb_quanshen/cvb_yifu", outfit));
}

// --- steps ---

void TiaoZhanHunShaView::addDuiHua(int tag) {
    auto* dialogue = eng::create<TiaoZhanHunShaDuiHuaView>();
    addChild(dialogue);
    dialogue->addDuiHua(tag);
}

void TiaoZhanHunShaView::decodeStep() {
    switch (step) {
        case 52:
            addDuiHua(1);
            break;
        case 53: {
            eng::Node* sheet = ui("tuzhi");
            if (sheet == nullptr) break;
            // The layout position is saved before the sheet is moved off to the side, as it is
            // where the slide ends.
            const eng::Vec2 home = sheet->getPosition();
            sheet->setVisible(true);
            sheet->setPositionX(kOffScreen);
            sheet->runAction(eng::Sequence::create(
                eng::EaseBackOut::create(eng::MoveTo::create(kMoveTime, home)), eng::CallFunc::create([this] {
                    if (eng::Node* pen = ui("tuzhi/bi")) EffectManager::getInstance()->playShake(pen);
                    // The step is set from the end of the slide, so the dialogue cannot open while
                    // the sheet is still moving.
                    changeStep(54);
                })));
            break;
        }
        case 54:
            addDuiHua(2);
            break;
        case 55:
            showHalf(ui("tuzhi/shang"));
            break;
        case 56:
            addDuiHua(3);
            // Takes away the dots only; the lines just drawn stay on the sheet until step 59
            // replaces both halves by the finished pattern.
            hideDots(ui("tuzhi/shang"));
            break;
        case 57:
            showHalf(ui("tuzhi/xia"));
            break;
        case 58:
            addDuiHua(4);
            hideDots(ui("tuzhi/xia"));
            break;
        case 59: {
            eng::Node* clamp = ui("jiazi");
            if (clamp == nullptr) break;
            const eng::Vec2 home = clamp->getPosition();
            clamp->setVisible(true);
            clamp->setPositionX(-kOffScreen);
            clamp->runAction(eng::Sequence::create(
                eng::EaseBackOut::create(eng::MoveTo::create(kMoveTime, home)), eng::CallFunc::create([this] {
                    // Runs when the clamp has arrived: the two drawn halves give way to one
                    // pattern node, which is the thing that can be dragged. If that node is
                    // missing, the callback ends here.
                    for (const char* half : {"tuzhi/shang", "tuzhi/xia"})
                        if (eng::Node* node = ui(half)) node->setVisible(false);
                    eng::Node* pattern = ui("tuzhi/tuzhi");
                    if (pattern == nullptr) return;
                    pattern->setVisible(true);
                    ParManager::getInstance()->addWanChengParticle(pattern, true);
                    HeadManager::getInstance()->addMoveHead(pattern, ui("jiazi/chushi"));
                })));
            break;
        }
        case 60: {
            addDuiHua(5);
            eng::Node* sheet = ui("tuzhi");
            if (sheet == nullptr) break;
            // Leaves at its own height while the dialogue is open, and is hidden only when the
            // slide is over.
            sheet->runAction(eng::Sequence::create(
                eng::EaseBackIn::create(eng::MoveTo::create(kMoveTime, eng::Vec2(kOffScreen, sheet->getPositionY()))),
                eng::Hide::create()));
            break;
        }
        case 61:
            runCut();
            break;
        case 62:
            addDuiHua(6);
            break;
        case 63:
            toolView->addComeAction(TOOL_COME_DOWN, true);
            break;
        case 64: {
            toolView->addExitAction(TOOL_EXIT_DOWN, true);
            // An item list that is still open goes away together with the tool bar.
            listView->setListVisible(false);
            auto* king = eng::create<TiaoZhanHunShaDuiHuaView>();
            addChild(king);
            king->addGuoWang();
            if (eng::Node* bride = ui("nv"))
                bride->runAction(eng::EaseBackOut::create(
                    eng::MoveTo::create(kMoveTime, eng::Vec2(kBrideAside, bride->getPositionY()))));
            break;
        }
        case 65: {
            if (eng::Node* bride = ui("nv"))
                bride->runAction(eng::EaseBackOut::create(
                    eng::MoveTo::create(kMoveTime, eng::Vec2(kBrideHome, bride->getPositionY()))));
            // Timed from the start of step 65: stage end and snapshot at 1.1 s, report at 3.1 s.
            // The report has to come after the snapshot, because the parent removes this view soon
            // afterwards.
            runAfter(kEndDelay, [this] {
                addChild(eng::create<StepEndView>());
                onSaveHunSha();
                runAfter(kReportDelay, [this] {
                    // The cast gives null when the parent is not the level select, and then
                    // nothing is reported.
                    if (auto* select = dynamic_cast<TiaoZhanGuanKaView*>(getParent())) select->addWanCheng("hunsha");
                });
            });
            break;
        }
        default:
            break;
    }
}

// --- the pattern ---

eng::Node* TiaoZhanHunShaView::drawnHalf() {
    // Outside the two drawing steps there is no half, and the touch handlers take null to mean
    // that there is nothing to draw or finish.
    if (step == 55) return ui("tuzhi/shang");
    if (step == 57) return ui("tuzhi/xia");
    return nullptr;
}

void TiaoZhanHunShaView::showHalf(eng::Node* half) {
    if (half == nullptr) return;
    half->setVisible(true);
    for (eng::Node* child : half->getChildren()) {
        if (!isDot(child)) {
            child->setVisible(false);
            continue;
        }
        child->setOpacity(kDotLow);
        // Hidden dots pulse as well, so a dot is already in motion when drawAt makes it visible.
        child->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::FadeTo::create(0.5, kDotHigh), eng::FadeTo::create(0.5, kDotLow))));
        // Only the first dot shows at the start; each dot reached then reveals the next, which
        // leads the player along the outline.
        child->setVisible(child->getTag() == 1);
    }
}

void TiaoZhanHunShaView::hideDots(eng::Node* half) {
    for (eng::Node* child : childrenOf(half))
        if (isDot(child)) child->setVisible(false);
}

void TiaoZhanHunShaView::drawAt(eng::Node* half, const eng::Vec2& tip) {
    for (eng::Node* dot : half->getChildren()) {
        // Dots already at 255 are skipped, so passing over one again neither repeats the sound nor
        // reveals anything anew.
        if (!isDot(dot) || dot->getOpacity() == kDone || !getIsClickNodeRect(dot, tip, kPenReach)) continue;
        SoundManager::getInstance()->playEffect("cvb_3_1/bi.mp3");
        // The pulse has to end before the opacity is fixed, or it would pull the value below 255
        // again and the dot would count as not drawn.
        dot->stopAllActions();
        dot->setOpacity(kDone);
        const int tag = dot->getTag();
        for (eng::Node* other : half->getChildren()) {
            if (other->getName() == "xian" && tag >= 2 && other->getTag() == tag - 1) other->setVisible(true);
            if (isDot(other) && other->getTag() == tag + 1) other->setVisible(true);
        }
    }
}

// --- touches ---

bool TiaoZhanHunShaView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    const eng::Vec2& at = touch->getLocation();
    if (step == 55 || step == 57) {
        eng::Node* pen = ui("tuzhi/bi");
        if (!getIsClickNode(pen, at)) return false;
        setDropNode(pen);
        onDropBegin(touch, "", false, 0, 1.2f, false);
        // Set after onDropBegin, which provides the dragging view. kPenTip is measured from the
        // finger with the pen held at this anchor, so the two constants have to be changed
        // together.
        getDropingView()->setAnchorPoint(kPenAnchor);
        return true;
    }
    if (step == 59) {
        eng::Node* pattern = ui("tuzhi/tuzhi");
        if (!getIsClickNode(pattern, at)) return false;
        setDropNode(pattern);
        onDropBegin(touch, "", false, 0, 1.2f, false);
        // The move head added in step 59 is no longer needed once the pattern is in hand.
        HeadManager::getInstance()->removeMoveHead();
        return true;
    }
    if (step == 63) {
        eng::Node* gown = ui("nv/hunsha");
        // While decorating, a touch on a sticker opens the operate frame for it again, limited to
        // the gown's own box. Where stickers overlap, the earliest child is taken. The touch is
        // still declined, as this view drags nothing in this step.
        for (eng::Node* sticker : childrenOf(gown)) {
            if (!getIsClickNode(sticker, at)) continue;
            const eng::Size& box = gown->getContentSize();
            SelectOperateManager::getInstance()->addSelectOperate(sticker, 0, 0, box.width, box.height);
            break;
        }
    }
    return false;
}

void TiaoZhanHunShaView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    eng::Node* dragged = getDropNode();
    eng::Sprite* ghost = getDropingView();
    // After the pattern has landed its ghost is hidden, so the remaining moves of that touch end
    // here and the clamp is not filled again.
    if (dragged == nullptr || ghost == nullptr || !ghost->isVisible()) return;
    const eng::Vec2& at = touch->getLocation();
    if (dragged == ui("tuzhi/bi")) {
        // Dots are tested at the pen's tip and not under the finger, which holds the pen further
        // up.
        if (eng::Node* half = drawnHalf()) drawAt(half, ghostPoint(ghost, at, kPenTip));
        onDropMove(touch);
        return;
    }
    if (dragged == ui("tuzhi/tuzhi") &&
        getIsClickNodeRect(ui("jiazi/pos"), ghostPoint(ghost, at, kPatternCentre), kClampReach)) {
        // Hiding the ghost is also the signal for onTouchEnded that the drop succeeded. The
        // clamp's own picture takes over the look of the pattern, and the step changes only when
        // the finger lifts.
        ghost->setVisible(false);
        if (eng::Node* held = ui("jiazi/chushi")) {
            held->setOpacity(kDone);
            ParManager::getInstance()->addWanChengParticle(held, true);
        }
        return;
    }
    onDropMove(touch);
}

void TiaoZhanHunShaView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    eng::Node* dragged = getDropNode();
    if (dragged == nullptr) return;
    if (dragged == ui("tuzhi/bi")) {
        // The half counts as finished when all its dots are at 255, which is tested when the
        // finger lifts. Lifting early loses nothing: the reached dots keep their 255 and the next
        // drag carries on from there.
        eng::Node* half = drawnHalf();
        bool drawn = half != nullptr;
        if (half != nullptr)
            for (eng::Node* dot : half->getChildren()) drawn = drawn && (!isDot(dot) || dot->getOpacity() == kDone);
        if (drawn && step == 57) {
            // The lower half is the last one, so the pen is made transparent; after the upper half
            // it stays for step 57.
            dragged->setOpacity(0);
            changeStep(58);
        } else if (drawn) {
            changeStep(56);
        }
    } else if (dragged == ui("tuzhi/tuzhi") && getDropingView() != nullptr && !getDropingView()->isVisible()) {
        // Reached only if the ghost was hidden over the clamp. The pattern on the sheet is made
        // transparent because the clamp now shows it; a drop anywhere else leaves step 59 running,
        // to be tried again.
        dragged->setOpacity(0);
        changeStep(60);
    }
    onDropEnd(touch);
}

// --- the cut ---

void TiaoZhanHunShaView::runCut() {
    // The three delays below all start now, so their times count from the beginning of the cut: at
    // 2 s the scissors end and the piece flies, at 3 s the gown replaces it, at 4 s the clamp has
    // left and step 62 begins.
    if (eng::Node* bride = ui("nv")) bride->setVisible(false);
    SoundManager::getInstance()->playLoopEffect("jiandao.mp3");
    eng::Node* scissors = ReaderManager::getActionNodeFromStudio("cvb_csb/3_hunsha_caijian_animate.csb", ALIGN_NONE,
                                                                 SCALE_NONE, true, kDesignWidth, kDesignHeight);
    // The name is how the scissors are found again and removed two seconds later.
    scissors->setName(kScissors);
    getUINode()->addChild(scissors);
    // The cut piece rises from opacity 1 to 255 for as long as the scissors run.
    if (eng::Node* piece = ui("jiazi/caijian")) piece->runAction(eng::FadeTo::create(2.0, kDone));

    runAfter(2.0, [this] {
        // The sound loops until it is stopped, so this has to match the file name started above.
        SoundManager::getInstance()->stopLoopEffect("jiandao.mp3");
        if (eng::Node* bride = ui("nv")) bride->setVisible(true);
        getUINode()->removeChildByName(kScissors);
        if (eng::Node* held = ui("jiazi/chushi")) held->setVisible(false);
        eng::Node* clamp = ui("jiazi");
        eng::Node* gown = ui("nv/hunsha");
        eng::Node* piece = ui("jiazi/caijian");
        if (clamp == nullptr || gown == nullptr || piece == nullptr) return;
        // The piece is moved in the clamp's space while the gown's position is in its own
        // parent's, so the target goes through world space. Using the gown's position directly
        // would send the piece to the wrong place.
        const eng::Vec2 place = clamp->convertToNodeSpace(gown->getParent()->convertToWorldSpace(gown->getPosition()));
        piece->runAction(eng::MoveTo::create(kMoveTime, place));
    });
    runAfter(3.0, [this] {
        // The flight started at 2 s takes 1 s, so the piece is just arriving; it is swapped for
        // the real gown at the same spot, and both parts of the old outfit go.
        if (eng::Node* piece = ui("jiazi/caijian")) piece->setVisible(false);
        if (eng::Node* gown = ui("nv/hunsha")) {
            gown->setVisible(true);
            ParManager::getInstance()->addHuanZhuangParticle(gown, true);
        }
        for (const char* outfit : {"nv/yifu", "nv/yifu_hou"})
            if (eng::Node* node = ui(outfit)) node->setVisible(false);
        if (eng::Node* clamp = ui("jiazi"))
            clamp->runAction(eng::EaseBackIn::create(
                eng::MoveTo::create(kMoveTime, eng::Vec2(-kOffScreen, clamp->getPositionY()))));
    });
    runAfter(4.0, [this] {
        // The clamp's slide out began at 3 s and also takes 1 s, so it is off to the side by now.
        if (eng::Node* clamp = ui("jiazi")) clamp->setVisible(false);
        changeStep(62);
    });
}

// --- decoration ---

void TiaoZhanHunShaView::addHunSha(int n) {
    eng::Node* gown = ui("nv/hunsha");
    if (gown == nullptr) return;
    // Number 0 brings back the default gown; 3, for example, loads cvb_hunsha3.png. Only the
    // texture changes, so stickers, being children of the gown, stay on it.
    setPicture(gown, n == 0 ? "cvb_3_1/cvb_st/cvb_hunshamoren.png" : bride("cvb_hunsha", n));
    ParManager::getInstance()->addHuanZhuangParticle(gown, true);
}

void TiaoZhanHunShaView::addSticker(const std::string& file) {
    eng::Node* gown = ui("nv/hunsha");
    if (gown == nullptr) return;
    eng::Sprite* sticker = eng::Sprite::create(file);
    const eng::Size& box = gown->getContentSize();
    // Children are placed in the gown's own space, so half its size is its middle. As a child the
    // sticker moves with the gown and appears in the snapshot.
    sticker->setPosition(box.width / 2, box.height / 2);
    gown->addChild(sticker);
    // The new sticker goes straight into the operate frame, with the gown's box as its limits.
    SelectOperateManager::getInstance()->addSelectOperate(sticker, 0, 0, box.width, box.height);
}

void TiaoZhanHunShaView::addHua(int n) {
    // Number 0 adds nothing, and stickers already on the gown stay.
    if (n > 0) addSticker(numbered("cvb_3_1/cvb_zhizuo/ui/cvb_hua", n));
}

void TiaoZhanHunShaView::addBaoShi(int n) {
    if (n > 0) addSticker(numbered("cvb_3_1/cvb_zhizuo/ui/cvb_zuanshi", n));
}

void TiaoZhanHunShaView::addShouTao(bool sparkle) {
    eng::Node* gloves = ui("nv/shoutao");
    if (gloves == nullptr) return;
    // The number comes from the shared data, so a new choice has to be stored there before this is
    // called. Unlike with the gown, 0 has no special case and loads cvb_shoutao0.png.
    setPicture(gloves, bride("cvb_shoutao", DataManager::getInstance()->getZhuangBanShouTao()));
    if (sparkle) ParManager::getInstance()->addHuanZhuangParticle(gloves, false);
}

void TiaoZhanHunShaView::addTouSha(bool sparkle) {
    eng::Node* veil = ui("nv/tousha");
    if (veil == nullptr) return;
    // Works like the gloves: the number must be in the shared data before the call.
    setPicture(veil, bride("cvb_tousha", DataManager::getInstance()->getZhuangBanTouSha()));
    if (sparkle) ParManager::getInstance()->addHuanZhuangParticle(veil, false);
}

void TiaoZhanHunShaView::addList(TIAOZHAN_LIST category) {
    if (listView != nullptr) listView->addList(category);
}

// --- the gown snapshot ---

void TiaoZhanHunShaView::onSaveHunSha() {
    eng::Node* gown = ui("nv/hunsha");
    if (gown == nullptr) return;
    // The texture is as large as the window, so the gown can be drawn at the place where it stands
    // on screen.
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    eng::RenderTexture* snapshot =
        eng::RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
    if (snapshot == nullptr) return;
    // The shared data keeps one reference and lets go of the snapshot this one replaces.
    DataManager::getInstance()->setSaveHunSha(snapshot);

    // Only the gown and its children are drawn between begin and end. Gloves and veil hang beside
    // it under "nv" and so are not part of the picture.
    snapshot->begin();
    snapshot->visitNode(gown);
    snapshot->end();

    // Moves the anchor of the window-sized picture to the gown's position, so that placing the
    // snapshot places the gown. In a 768 by 1024 window a gown at (384, 256) gives the anchor
    // (0.5, 0.25). The test avoids dividing by zero.
    const eng::Vec2 world = gown->getParent()->convertToWorldSpace(gown->getPosition());
    if (window.width > 0 && window.height > 0)
        snapshot->getSprite()->setAnchorPoint(eng::Vec2(world.x / window.width, world.y / window.height));
    const ScreenManager* screen = ScreenManager::getInstance();
    const eng::Size& size = gown->getContentSize();
    // The reported size is that of the gown on screen and not of the whole texture, so layout code
    // can treat the snapshot like the gown itself.
    snapshot->setContentSize(
        eng::Size(size.width * screen->getScreenNodeScaleX(gown), size.height * screen->getScreenNodeScaleY(gown)));
    addChild(snapshot);
    // A full window to the left and down, so the snapshot is a child of the level without covering
    // it.
    snapshot->setPosition(-window.width, -window.height);
}

}  // namespace game
