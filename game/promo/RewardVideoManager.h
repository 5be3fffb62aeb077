#pragma once

#include <string>

namespace eng {
class Node;
}

namespace game {

template <typename T>
class Singleton;
class ListIconView;

// One item locked behind a rewarded video, keyed by a node or icon name and its number.
struct REWARDVIDEO_TYPE {
    std::string name;
    int index = 0;
    bool unlocked = false;
};

// Rewarded-video item locks. The lock table is not built yet: for now no item is locked, so
// nothing asks for a video, and a closed video unlocks nothing.
class RewardVideoManager {
public:
    static RewardVideoManager* getInstance();

    // Whether the Java part has a network rewarded video ready to show.
    virtual bool getRewardVideoSuccess() { return rewardVideoSuccess; }
    virtual void setRewardVideoSuccess(bool ready) { rewardVideoSuccess = ready; }

    // A node of a layout, keyed by its name and tag.
    bool getNodeIsLock(eng::Node* node);
    void addNodeLock(eng::Node* node);
    void onClickNodeLock(eng::Node* node, bool flag);
    // A list item, keyed by its icon name and number.
    bool getIconIsLock(ListIconView* item);
    void addIconLock(ListIconView* item);
    void onClickIconLock(ListIconView* item);

    // A video closed; `completed` when it was watched to the end.
    void onRewardVideoClose(bool completed);

protected:
    friend class Singleton<RewardVideoManager>;
    RewardVideoManager() = default;
    virtual ~RewardVideoManager() = default;

private:
    bool rewardVideoSuccess = false;
};

}  // namespace game
