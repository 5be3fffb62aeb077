#pragma once

#include "engine/base/Geometry.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"

namespace eng {
class Event;
class EventListenerTouchOneByOne;
class Menu;
class MenuItem;
class Ref;
struct Touch;
}  // namespace eng

namespace game {

class QzAppZhuAnNiuView;

// The persistent button bar, the second layer of the root scene. Top left, a settings button
// that fans out home, music, camera, common and map, with the floating promotion button under
// it; top right, the pulsing Next. Hidden on the splash and title. While the fan is open a tap
// anywhere outside the bar's buttons closes it and goes no further.
class ButtonLayer : public eng::Layer {
public:
    // Built on first use (the start-up asks first) and kept for the run.
    static ButtonLayer* getInstance();

    ~ButtonLayer() override;
    void onEnter() override;

    // Builds the bar: both menus in their corners below the unsafe top strip, the fan closed.
    virtual void onRun();

    // --- the settings fan ---
    virtual void onSetOn(eng::Ref* sender);
    // Closes the fan; clicks only for a real tap (a non-null sender).
    virtual void onSetOff(eng::Ref* sender);
    virtual void onHome(eng::Ref* sender);
    virtual void onMap(eng::Ref* sender);
    // The music-on icon: with a sender, sound goes off. Either way the icons follow the switch.
    virtual void onMusicOff(eng::Ref* sender);
    // The music-off icon: with a sender, sound comes on. Either way the icons follow the switch.
    virtual void onMusicOn(eng::Ref* sender);
    // The camera. The photo show calls it too.
    virtual void onSave(eng::Ref* sender);
    virtual void onCommon(eng::Ref* sender);
    virtual void onAchievement(eng::Ref* sender);

    // --- Next ---
    // Asks the stage of scenes 5 to 8 to advance; on every other scene opens the map.
    virtual void onNext(eng::Ref* sender);
    virtual void onLast(eng::Ref* sender);
    // Shows or hides Next; the appear burst plays only when a hidden Next comes up.
    virtual void setNextVisible(bool flag);

    // Called by the scene manager when a scene is built: bar, Next and map per scene, fan
    // closed, the promotion button told.
    virtual void changeScene();

    // The drag ghost slides both corners outwards while something is dragged, and back.
    virtual void onDropStartAction();
    virtual void onDropEndAction();

    // The bar's own listener: claims a touch only while the fan is open, and closes the fan
    // when that touch ends.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void onTouchCancelled(eng::Touch* touch, eng::Event* event);

    QzAppZhuAnNiuView* getPromoView() const { return promoView; }
    eng::Menu* getMenu() const { return menu; }
    eng::Menu* getNextMenu() const { return nextMenu; }
    eng::MenuItem* getNextItem() const { return nextItem; }
    eng::MenuItem* getAchievementItem() const { return achievementItem; }
    const eng::Vec2& getMenuPosition() const { return menuPosition; }

protected:
    // The column step v and row step u of the fan, from the settings button's size.
    float columnStep() const;
    float rowStep() const;

    eng::MenuItem* setOnItem = nullptr;
    eng::MenuItem* setOffItem = nullptr;
    eng::MenuItem* homeItem = nullptr;
    eng::MenuItem* musicOnItem = nullptr;
    eng::MenuItem* musicOffItem = nullptr;
    eng::MenuItem* nextItem = nullptr;
    eng::MenuItem* lastItem = nullptr;
    eng::MenuItem* saveItem = nullptr;
    eng::MenuItem* commonItem = nullptr;
    eng::MenuItem* mapItem = nullptr;
    eng::MenuItem* achievementItem = nullptr;
    QzAppZhuAnNiuView* promoView = nullptr;
    eng::Menu* menu = nullptr;
    eng::Menu* nextMenu = nullptr;
    float margin = 10.f;  // design pixels
    eng::Vec2 menuPosition;
    // The fit scale every item is drawn at, taken when the bar is built.
    float itemScale = 1.f;

private:
    eng::RefPtr<eng::EventListenerTouchOneByOne> touchListener;
};

}  // namespace game
