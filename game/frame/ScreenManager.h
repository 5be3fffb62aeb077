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
    // The curtain's timetable, in seconds from the change.
    static constexpr double kTeardownTime = 0.3;
    static constexpr double kPurgeTime = 0.8;
    static constexpr double kBuildTime = 1.3;
    static constexpr double kClearTime = 1.5;

    // Makes `scene` the current scene. The housekeeping runs at once: interstitial preload,
    // banner hidden, pop-up count reset, sticker frame closed, face snapshot when the make-up
    // scene is left, Next hidden, effect layer emptied (a curtain still running goes with its
    // pending steps). Without the curtain the main layer is emptied and the scene built at
    // once. With it, the curtain covers the window and, on its own timetable, the old scene
    // is torn down at 0.3 s, cached data purged at 0.8 s, the new scene built at 1.3 s and the
    // curtain cleared from 1.5 s to 3.0 s. A pending new trophy stops the change before the
    // scene is stored (the trophy pop-up takes over).
    void changeScene(CURRENTSCENE scene, bool withLoading);
    // Builds the scene named by currentScene: music, button bar, the scene's advertising calls
    // and its view as the main layer's current view. A number outside 1 to 10 builds no view.
    void loadingCallBack();
    // The scene asked for last; 0 before the first change. Set before the new view exists.
    CURRENTSCENE currentScene = static_cast<CURRENTSCENE>(0);

private:
    friend class Singleton<ScreenManager>;
    ScreenManager() = default;

    // 0.3 s into a change with the curtain: the old view and every top panel go, effects
    // stop, guide hands go, and a language change reaches the promotion side.
    void tearDownScene();
};

}  // namespace game
