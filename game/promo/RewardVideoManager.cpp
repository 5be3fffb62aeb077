/*
 * Keeps the table of items locked behind a rewarded video, puts padlock badges on them and unlocks
 * them. A tap on a locked item goes to onClickLock, which remembers the item as the open lock and
 * starts a network video or, when none is loaded, the house panel. onRewardVideoClose then
 * compares the reported source with the remembered one and, after a completed video, has unlock()
 * change the table and remove the badge. At most one item is the open lock at a time.
 */
#include "game/promo/RewardVideoManager.h"

#include <utility>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "game/frame/ParManager.h"
#include "game/frame/Singletons.h"
#include "game/frame/UiLayer.h"
#include "game/promo/QzSDKManager.h"
#include "game/promo/RewardVideoLoadingView.h"
#include "game/promo/RewardVideoLockView.h"
#include "game/promo/SDKManager.h"
#include "game/toolkit/ListIconView.h"

namespace game {

namespace {

// Must equal the name that addLockPng gives the view, since addBadge and unlock find the badge by
// it.
constexpr const char* kBadgeName = "lock_rewardvideo";
constexpr const char* kSpinnerName = "video_loading";
constexpr int kVideoTimeoutTag = 0x52564d;  // the wait for a network video's close, on the root scene
// Shares of the target's height, measured from its bottom: a list cell 100 high gets the badge at
// 40, another node of that height at 20.
constexpr float kCellBadgeHeight = 0.4f;
constexpr float kToolBadgeHeight = 0.2f;

// The locked items: a list's icon name and the numbers locked in it.
struct LockRow {
    const char* name;
    std::vector<int> indices;
};

// These lists stand before kLocks because its rows copy them, and such objects are initialised in
// the order they are defined in the file.
const std::vector<int> kEven4 = {2, 4, 6, 8};
const std::vector<int> kEven3 = {2, 4, 6};

const LockRow kLocks[] = {
    {"icon_hunsha_yanse", kEven4},  // bridal gown
    {"icon_hunsha_hua", kEven4},
    {"icon_hunsha_baoshi", {4, 6, 8}},
    {"icon_hunsha_shoutao", kEven4},
    {"icon_hunsha_tousha", kEven4},
    {"icon_qiangdao_zuanshi", {2, 4}},  // ring decoration
    {"icon_qiangdao_zhihuan", {2}},
    {"icon_qiangdao_wenzhang", {2, 4}},
    {"icon_qiangdao_baoshi", {2, 4}},
    {"icon_huazhuang_yanjing", kEven4},  // make-up
    {"icon_huazhuang_meimao", kEven4},
    {"icon_huazhuang_jiemao", kEven4},
    {"icon_huazhuang_saihong", kEven4},
    {"icon_huazhuang_kouhong", kEven4},
    {"icon_zhuangban_toufa", kEven4},         // make-up, hair
    {"icon_zhuangban_nv_lianyiqun", kEven4},  // dress-up, bride
    {"icon_zhuangban_nv_shouchi", kEven4},
    {"icon_zhuangban_nv_toushi", kEven4},
    {"icon_zhuangban_nv_xianglian", kEven4},
    {"icon_zhuangban_nv_xiezi", kEven4},
    {"icon_zhuangban_nan_xiezi", kEven4},  // dress-up, groom
    {"icon_zhuangban_nan_toufa", kEven4},
    {"icon_zhuangban_nan_toushi", kEven4},
    {"icon_zhuangban_nan_yifu", kEven4},
    {"icon_xiufu_youxi", kEven3},  // garden repair
    {"icon_xiufu_zhuangshi", kEven3},
    {"icon_xiufu_diaosu", kEven3},
    {"icon_xiufu_penquan", kEven3},
    {"icon_xiufu_huashu", kEven3},
};

eng::Scene* rootScene() {
    return eng::Engine::getInstance().getRunningScene();
}

}  // namespace

RewardVideoManager* RewardVideoManager::getInstance() {
    return Singleton<RewardVideoManager>::get();
}

RewardVideoManager::RewardVideoManager() {
    initLock();
}

// Makes one entry for each name and number, all locked at first: the row {4, 6, 8} becomes three
// entries.
void RewardVideoManager::initLock() {
    for (const LockRow& row : kLocks)
        for (int index : row.indices) rewardVideoList.push_back({row.name, index, false});
}

// Name and number are copied now, so the unlock does not depend on what the node shows later. A
// list cell is known by its icon name and number, another node by its name and tag. The source
// goes back to the network, so a caller that opened the house panel must set openVideo after this
// call.
void RewardVideoManager::setOpenLock(eng::Node* node) {
    openLock = node;
    openName.clear();
    openIndex = 0;
    openVideo = REWARDVIDEO_NETWORK;
    if (node == nullptr) return;
    if (auto* item = dynamic_cast<ListIconView*>(node)) {
        openName = item->getIconName();
        openIndex = item->getIconNum();
    } else {
        openName = node->getName();
        openIndex = node->getTag();
    }
}

void RewardVideoManager::clearOpenLock() {
    setOpenLock(nullptr);
}

// --- the table ---

bool RewardVideoManager::isLocked(const std::string& name, int index) const {
    // A pair that is not in the table counts as open: "icon_hunsha_baoshi" 4 is locked at first,
    // while 2 has no entry and is free.
    for (const REWARDVIDEO_TYPE& entry : rewardVideoList)
        if (entry.name == name && entry.index == index) return !entry.unlocked;
    return false;
}

void RewardVideoManager::setCurrentOpen(const std::string& name, int index) {
    for (REWARDVIDEO_TYPE& entry : rewardVideoList)
        if (entry.name == name && entry.index == index) entry.unlocked = true;
}

bool RewardVideoManager::getNodeIsLock(eng::Node* node) {
    return node != nullptr && isLocked(node->getName(), node->getTag());
}

bool RewardVideoManager::getIconIsLock(ListIconView* item) {
    return item != nullptr && isLocked(item->getIconName(), item->getIconNum());
}

// --- badges ---

void RewardVideoManager::addBadge(eng::Node* target, float heightShare) {
    // A cell that gets a second picture keeps its one badge.
    if (target->getChildByName(kBadgeName) != nullptr) return;
    auto* badge = eng::create<RewardVideoLockView>();
    if (badge == nullptr) return;
    badge->addLockPng();
    const eng::Size& size = target->getContentSize();
    badge->setPosition(size.width * 0.5f, size.height * heightShare);
    target->addChild(badge);
}

// The lock test is false for null, so addBadge gets a real node.
void RewardVideoManager::addIconLock(ListIconView* item) {
    if (getIconIsLock(item)) addBadge(item, kCellBadgeHeight);
}

void RewardVideoManager::addNodeLock(eng::Node* node) {
    if (getNodeIsLock(node)) addBadge(node, kToolBadgeHeight);
}

// --- the unlock flow ---

void RewardVideoManager::onClickIconLock(ListIconView* item) {
    onClickLock(item);
}

void RewardVideoManager::onClickNodeLock(eng::Node* node, bool) {
    onClickLock(node);
}

void RewardVideoManager::onClickLock(eng::Node* node) {
    QzSDKManager* presenter = QzSDKManager::getInstance();
    // A touch that began before a modal advertising panel came up starts nothing under it.
    if (presenter->getModalOpen()) return;
    SDKManager* sdk = SDKManager::getInstance();
    // No network video is loaded: ask for one and offer the house panel now. If that panel is
    // refused, nothing is remembered and the tap has no further effect.
    if (!sdk->isRewardVideoLoader()) {
        sdk->addRewardVideo();
        if (!presenter->showRewardVideos()) return;
        setOpenLock(node);
        openVideo = REWARDVIDEO_HOUSE;
        return;
    }
    // The open lock and the spinner are in place before the video starts, so that its close finds
    // both.
    setOpenLock(node);
    if (UiLayer* top = UiLayer::getInstance()) {
        if (auto* spinner = eng::create<RewardVideoLoadingView>()) {
            spinner->setName(kSpinnerName);
            top->addChild(spinner);
        }
    }
    sdk->showRewardVideo();
    // If the Java part never reports the close, the child is let go after a while.
    if (eng::Scene* root = rootScene()) {
        // A wait left from an earlier video would end the new one's wait too soon.
        root->stopActionByTag(kVideoTimeoutTag);
        eng::Action* wait = eng::Sequence::create(eng::DelayTime::create(kVideoTimeout),
                                                  eng::CallFunc::create([] { getInstance()->letGo(); }));
        wait->setTag(kVideoTimeoutTag);
        root->runAction(wait);
    }
}

// Ends the wait as a network close without a reward. The open lock is dropped just when it still
// belongs to a network video; one set meanwhile for the house panel stays.
void RewardVideoManager::letGo() {
    SDKManager::getInstance()->onRewardVideoClose(false, REWARDVIDEO_NETWORK);
    if (openVideo == REWARDVIDEO_NETWORK) clearOpenLock();
}

void RewardVideoManager::onRewardVideoClose(bool completed, REWARDVIDEO_SOURCE video) {
    eng::Scene* root = rootScene();
    if (video == REWARDVIDEO_NETWORK) {
        // The wait and the spinner go on each network close, completed or not, before it is
        // decided whether there is anything to unlock.
        if (root != nullptr) root->stopActionByTag(kVideoTimeoutTag);
        if (UiLayer* top = UiLayer::getInstance()) top->removeChildByName(kSpinnerName, true);
    }
    // The source must match too: a network video that closes late, while the open lock waits for
    // the house panel, unlocks nothing.
    if (!completed || openLock == nullptr || video != openVideo) return;

    // The unlock takes the open lock with it, so that a second close or the next tap cannot
    // change what it unlocks.
    eng::RefPtr<eng::Node> node = std::move(openLock);
    // Copied first, because clearOpenLock empties both members.
    const std::string name = openName;
    const int index = openIndex;
    clearOpenLock();
    // Without a running scene no delayed action can run, so the unlock happens at once.
    if (root == nullptr) {
        unlock(name, index, node.get());
        return;
    }
    // The captured RefPtr keeps the node alive through the delay, even if its own screen has let
    // go of it.
    root->runAction(eng::Sequence::create(
        eng::DelayTime::create(kUnlockDelay),
        eng::CallFunc::create([node, name, index] { unlock(name, index, node.get()); })));
}

// The table is changed first and needs no node, so the item is open even when there is no node to
// update. The particles are added just to a node that is still running in a scene.
void RewardVideoManager::unlock(const std::string& name, int index, eng::Node* node) {
    getInstance()->setCurrentOpen(name, index);
    if (node == nullptr) return;
    node->removeChildByName(kBadgeName, true);
    if (node->isRunning()) ParManager::getInstance()->addChuXianParticle(node);
}

}  // namespace game
