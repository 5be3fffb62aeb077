#pragma once

#include <cstdint>

namespace eng {
class Node;
}

namespace game {

template <typename T>
class Singleton;

// The game's scenes; each is a view held by the main layer on the one root scene.
enum CURRENTSCENE : int32_t {
    SCENE_LOGO = 1,
    SCENE_HOME = 2,
    SCENE_MAP = 3,
    SCENE_ZHILIAO = 4,
    SCENE_JINGONG = 5,
    SCENE_TIAOZHAN = 6,
    SCENE_HUAZHUANG = 7,
    SCENE_ZHUANGBAN = 8,
    SCENE_ZHANSHI = 9,
    SCENE_TROPHY = 10,
};

// Switches scenes and holds the window-to-design ratios every view sizes itself with. No
// design resolution is set: coordinates are window pixels, and layouts made for a design size
// are scaled by these ratios.
class ScreenManager {
public:
    static ScreenManager* getInstance();

    // --- scale helpers; the window size is read at each call ---
    // The larger of window width / w and window height / h: covers the window.
    float getScreenBigScale(float w, float h) const;
    // The smaller of the two: fits inside the window.
    float getScreenSmallScale(float w, float h) const;
    float getScreenFullScaleX(float w) const;
    float getScreenFullScaleY(float h) const;
    // The node's scale on screen: its own times that of every ancestor.
    float getScreenNodeScaleX(const eng::Node* node) const;
    float getScreenNodeScaleY(const eng::Node* node) const;
    // Whether every ancestor of the node is visible; the node's own visibility is not asked.
    bool getScreenNodeVisible(const eng::Node* node) const;

    // --- scenes ---
    // Makes `scene` the current scene. For now the main layer is emptied and an empty view
    // stands for the scene; the curtain flag is not used yet.
    void changeScene(CURRENTSCENE scene, bool withLoading);
    // The scene asked for last; 0 before the first change.
    CURRENTSCENE currentScene = static_cast<CURRENTSCENE>(0);

private:
    friend class Singleton<ScreenManager>;
    ScreenManager() = default;
};

}  // namespace game
