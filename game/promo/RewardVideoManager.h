#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {
class Node;
}

namespace game {

template <typename T>
class Singleton;
class ListIconView;

// Which video a close reports on: the Java part's network video or the house reward panel.
enum REWARDVIDEO_SOURCE : int32_t {
    REWARDVIDEO_NETWORK = 1,
    REWARDVIDEO_HOUSE = 2,
};

// One item locked behind a rewarded video: a list item's icon name and number, or a tool
// node's name and tag.
struct REWARDVIDEO_TYPE {
    std::string name;
    int index = 0;
    bool unlocked = false;
};

// Rewarded-video item locks. The lock table holds 101 entries, all locked at the start of a
// run; nothing is saved. A locked list item or tool carries a padlock badge
// "lock_rewardvideo" and cannot be picked or dragged; a tap on it is the open lock, and starts
// a video: the network one when the Java part has one ready (the waiting spinner "video_loading"
// goes onto the top layer and the music is muted), otherwise the house reward-video panel,
// while the Java part is asked to load one for next time. A completed close unlocks, 0.2 s
// later, every entry with the open lock's name and number: the badge goes, with the appear
// particle. An early close only takes the spinner away.
//
// The open lock belongs to the video started for it, and only that video's completed close
// unlocks it: a close of the network video leaves a lock waiting for the house panel alone,
// and the other way round. While a modal advertising panel is up, a tap starts no video.
// The open lock's name and number are taken at the tap, and the manager holds a reference to
// its node until the unlock, so neither a rebuilt list nor a freed cell can be acted on. The
// scene teardown forgets the open lock. A network video whose close never comes lets the child
// go after 60 s: the spinner goes, the music comes back and the lock is forgotten, with no
// reward (a close that comes later unlocks nothing).
class RewardVideoManager {
  public:
    static constexpr int kLockCount = 101;
    static constexpr double kUnlockDelay = 0.2;
    static constexpr double kVideoTimeout = 60;

    static RewardVideoManager* getInstance();

    // The list item or tool node whose video is under way; null when none.
    virtual eng::Node* getOpenLock() { return openLock.get(); }
    // Takes `node` (or none) as the open lock, keyed by its name and number as they are now,
    // waiting for the network video.
    virtual void setOpenLock(eng::Node* node);
    // Whether the Java part has a network rewarded video ready to show.
    virtual bool getRewardVideoSuccess() { return rewardVideoSuccess; }
    virtual void setRewardVideoSuccess(bool ready) { rewardVideoSuccess = ready; }

    // Fills the lock table.
    void initLock();

    // A tool node, keyed by its name and tag.
    bool getNodeIsLock(eng::Node* node);
    void addNodeLock(eng::Node* node);
    void onClickNodeLock(eng::Node* node, bool flag);
    // A list item, keyed by its icon name and number.
    bool getIconIsLock(ListIconView* item);
    void addIconLock(ListIconView* item);
    void onClickIconLock(ListIconView* item);

    // A video closed; `completed` when it was watched to the end.
    void onRewardVideoClose(bool completed, REWARDVIDEO_SOURCE video);
    // Unlocks every entry with this name and number.
    void setCurrentOpen(const std::string& name, int index);
    // The scene of the open lock is going: it is forgotten.
    void clearOpenLock();

    const std::vector<REWARDVIDEO_TYPE>& getRewardVideoList() const { return rewardVideoList; }

  protected:
    friend class Singleton<RewardVideoManager>;
    RewardVideoManager();
    virtual ~RewardVideoManager() = default;

  private:
    bool isLocked(const std::string& name, int index) const;
    // The padlock on `target` at (0.5 w, heightShare h) of its content size, unless one is on.
    void addBadge(eng::Node* target, float heightShare);
    void onClickLock(eng::Node* node);
    // The network video's close has not come within a minute.
    void letGo();
    // 0.2 s after a completed close: the key is unlocked, and the node, while in the scene,
    // loses its badge and shows the particle.
    static void unlock(const std::string& name, int index, eng::Node* node);

    std::vector<REWARDVIDEO_TYPE> rewardVideoList;
    eng::RefPtr<eng::Node> openLock;
    std::string openName;
    int openIndex = 0;
    REWARDVIDEO_SOURCE openVideo = REWARDVIDEO_NETWORK;  // the video the open lock waits for
    bool rewardVideoSuccess = false;
};

}  // namespace game
