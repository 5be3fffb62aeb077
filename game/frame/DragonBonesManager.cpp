/*
 * Loads one skeleton set when the manager is first used, and builds views that play armatures at a
 * chosen scale and place. A view first gets its animation as a child, then the scale, then the
 * position, so both act on the whole figure.
 */
#include "game/frame/DragonBonesManager.h"

#include "engine/base/Create.h"
#include "engine/core/Engine.h"
#include "engine/skeleton/SkeletonFactory.h"
#include "game/frame/DragonBonesView.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/Singletons.h"

namespace game {

namespace {

constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;

}  // namespace

DragonBonesManager* DragonBonesManager::getInstance() { return Singleton<DragonBonesManager>::get(); }

DragonBonesManager::DragonBonesManager() { addInitFire(); }

void DragonBonesManager::addInitFire() {
    eng::SkeletonFactory& factory = eng::SkeletonFactory::getInstance();
    factory.loadSkeletonData("bnm_4/chongzi/chongzi_ske.json", "", 1.f);
    factory.loadTextureAtlasData("bnm_4/chongzi/chongzi_tex.json", "", 1.f);
}

DragonBonesView* DragonBonesManager::getActionNodeFromDragonBones(const std::string& name, ALIGNTYPE align,
                                                                  SCALETYPE scale, int playTimes) {
    DragonBonesView* view = eng::create<DragonBonesView>();
    if (view == nullptr) return nullptr;
    view->addDragonBonesAnimate(name, playTimes);

    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    ScreenManager* screen = ScreenManager::getInstance();
    switch (scale) {
        case SCALE_BIG:
            view->setScale(screen->getScreenBigScale(kDesignWidth, kDesignHeight));
            break;
        case SCALE_SMALL:
            view->setScale(screen->getScreenSmallScale(kDesignWidth, kDesignHeight));
            break;
        case SCALE_FULL:
            // In a window of 1536 x 1024 this gives 2 across and 1 down, a stretched figure;
            // SCALE_FULL_X would give 2 both ways.
            view->setScale(window.width / kDesignWidth, window.height / kDesignHeight);
            break;
        case SCALE_FULL_X:
            view->setScale(window.width / kDesignWidth);
            break;
        case SCALE_FULL_Y:
            view->setScale(window.height / kDesignHeight);
            break;
        default:
            break;
    }

    // The view's origin is taken as the middle of the design area, so half the design height times
    // the vertical scale is its distance from the window's edge. At scale 1.5 that is 768, and a
    // bottom-aligned view stands 768 above the bottom edge. The scale therefore has to be set
    // before this point.
    const float half = kDesignHeight / 2;
    view->setPosition(eng::Vec2(0, 0));
    switch (align) {
        case ALIGN_BOTTOM_CENTER:
            view->setPosition(eng::Vec2(window.width / 2, half * view->getScaleY()));
            break;
        case ALIGN_TOP_CENTER:
            view->setPosition(eng::Vec2(window.width / 2, window.height - half * view->getScaleY()));
            break;
        case ALIGN_CENTER:
            view->setPosition(eng::Vec2(window.width / 2, window.height / 2));
            break;
        default:
            break;
    }
    return view;
}

}  // namespace game
