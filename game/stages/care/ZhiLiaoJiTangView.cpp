// The soup, step by step (each ingredient slides in at its step, from the nearer side):
//   23  the chicken reaches the pot; its release sets 24
//   24  the water reaches the pot and pours; 1.5 s after the hit, 25
//   25  the matches reach the firewood and light the fire; their release sets 26
//   26  the oil pours; 1.5 s later, 27
//   27  the salt pours; 1.5 s later, 28
//   28  the spices pour; 1.5 s later, 29
//   29  the mushrooms reach the pot; their release sets 30
//   30  the finished soup fades in over 4 s, then 31
//   31  the bowl slides in; a touch that began on the pot sets 32 at its release
//   32  the pot empties into the bowl; 1 s later the close-up closes: stage 33
#include "game/stages/care/ZhiLiaoJiTangView.h"

#include <array>

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/stages/care/ZhiLiaoStripWork.h"
#include "game/stages/care/ZhiLiaoView.h"
#include "game/toolkit/HeadManager.h"

namespace game {

namespace {

constexpr double kPouring = 1.5;
constexpr double kCooking = 4.0;
constexpr float kBowlTravel = 768;  // design units, not scaled by the screen
constexpr double kBowlSlide = 0.5;
constexpr double kServing = 1.0;

enum class Work {
    Drop,   // the pieces jump into the pot; the next step comes at the release
    Light,  // the fire shows; the next step comes at the release
    Grow,   // pours; the pot layer rises from the bottom; the next step comes 1.5 s after the hit
    Fade,   // pours; the pot layer fades in; the next step comes 1.5 s after the hit
};

struct Ingredient {
    const char* name;  // under "tool"
    GAME_STEP step;    // the one step it can be picked up at; its task sets step + 1
    float fx, fy;      // the working point, in the ghost's scaled size
    const char* target;
    Work work;
    const char* sound;                  // played once (Drop), or looped while it pours
    const char* animation;              // the pouring animation
    std::array<const char*, 3> layers;  // its layers of "tang"
};

const Ingredient kIngredients[] = {
    {"jirou", 23, -0.3f, 0.3f, "guo", Work::Drop, "cvb_1/rushui.mp3", "", {"jirou1", "jirou2", "jirou3"}},
    {"shui",
     24,
     -0.8f,
     0.38f,
     "guo",
     Work::Grow,
     "daoshui.mp3",
     "cvb_csb/1_jitang_shui_animate.csb",
     {"shui"}},
    {"huochai", 25, -0.8f, 0.8f, "chai", Work::Light, "", "", {}},
    {"you", 26, -0.8f, 0.38f, "guo", Work::Grow, "daoshui.mp3", "cvb_csb/1_jitang_you_animate.csb", {"you"}},
    {"yan",
     27,
     -0.8f,
     0.38f,
     "guo",
     Work::Fade,
     "cvb_1/sayan.mp3",
     "cvb_csb/1_jitang_yan_animate.csb",
     {"yan"}},
    {"xiangliao",
     28,
     -0.8f,
     0.38f,
     "guo",
     Work::Fade,
     "cvb_1/sayan.mp3",
     "cvb_csb/1_jitang_xiangliao_animate.csb",
     {"xiangliao"}},
    {"mogu", 29, -0.3f, 0.3f, "guo", Work::Drop, "cvb_1/rushui.mp3", "", {"mogu1", "mogu2"}},
};

const Ingredient* ingredientFor(const eng::Node* node) {
    if (node == nullptr || node->getParent() == nullptr || node->getParent()->getName() != "tool")
        return nullptr;
    for (const Ingredient& entry : kIngredients)
        if (node->getName() == entry.name) return &entry;
    return nullptr;
}

const Ingredient* ingredientAt(GAME_STEP step) {
    for (const Ingredient& entry : kIngredients)
        if (entry.step == step) return &entry;
    return nullptr;
}

bool pours(const Ingredient& ingredient) {
    return ingredient.work == Work::Grow || ingredient.work == Work::Fade;
}

// The ingredient's work once it has reached its target in the close-up `view`.
void deliver(ZhiLiaoJiTangView* view, const Ingredient& ingredient) {
    auto ui = [view](const std::string& path) { return view->uiNode(path); };
    switch (ingredient.work) {
        case Work::Drop:
            SoundManager::getInstance()->playEffect(ingredient.sound);
            for (const char* name : ingredient.layers) {
                if (name == nullptr) continue;
                eng::Node* layer = ui(std::string("tang/") + name);
                if (layer == nullptr) continue;
                layer->setOpacity(255);
                layer->runAction(eng::JumpBy::create(0.5, eng::Vec2(), 100, 1));
            }
            break;
        case Work::Light:
            if (eng::Node* fire = ui("huo")) fire->setVisible(true);
            break;
        case Work::Grow:
        case Work::Fade: {
            // The pour runs on its animation, which goes when the next step comes.
            const std::string sound = ingredient.sound;
            const GAME_STEP next = ingredient.step + 1;
            SoundManager::getInstance()->playLoopEffect(sound);
            eng::Node* pouring = ReaderManager::getActionNodeFromStudio(
                ingredient.animation, ALIGN_NONE, SCALE_NONE, false, ZhiLiaoView::kDesignWidth,
                ZhiLiaoView::kDesignHeight);
            view->getUINode()->addChild(pouring);
            auto poured = [view, pouring, sound, next] {
                SoundManager::getInstance()->stopLoopEffect(sound);
                view->changeStep(next);
                pouring->removeFromParentAndCleanup(true);
            };
            pouring->runAction(
                eng::Sequence::create(eng::DelayTime::create(kPouring), eng::CallFunc::create(poured)));
            eng::Node* layer = ui(std::string("tang/") + ingredient.layers[0]);
            if (layer == nullptr) break;
            if (ingredient.work == Work::Grow) {
                layer->setOpacity(255);
                layer->setScaleY(0);
                layer->runAction(eng::ScaleTo::create(kPouring, layer->getScaleX(), 1));
            } else {
                layer->runAction(eng::FadeTo::create(kPouring, 255));
            }
            break;
        }
    }
}

}  // namespace

eng::Node* ZhiLiaoJiTangView::ui(const std::string& path) {
    return uiNode(path);
}

// --- build ---

void ZhiLiaoJiTangView::onRun() {
    addGrayLayer();
    eng::Node* layout =
        ReaderManager::getNodeFromStudio("cvb_csb/1_jitang.csb", ALIGN_CENTER, SCALE_SMALL,
                                         ZhiLiaoView::kDesignWidth, ZhiLiaoView::kDesignHeight);
    setUINode(layout);
    addChild(layout);
    for (const char* hidden : {"wan", "wan/tang", "huo"})
        if (eng::Node* node = ui(hidden)) node->setVisible(false);
    for (eng::Node* layer : childrenOf(ui("tang"))) layer->setOpacity(1);
    for (eng::Node* ingredient : childrenOf(ui("tool"))) ingredient->setVisible(false);
    changeStep(23);
}

// --- steps ---

void ZhiLiaoJiTangView::decodeStep() {
    if (const Ingredient* next = ingredientAt(step)) {
        if (eng::Node* tool = ui(std::string("tool/") + next->name))
            EffectManager::getInstance()->addToolEffect(tool);
        return;
    }
    switch (step) {
        case 30: {
            eng::Node* soup = ui("tang/tang_hao");
            if (soup == nullptr) break;
            soup->runAction(eng::Sequence::create(eng::FadeTo::create(kCooking, 255),
                                                  eng::CallFunc::create([this] { changeStep(31); })));
            break;
        }
        case 31: {
            eng::Node* bowl = ui("wan");
            if (bowl == nullptr) break;
            const eng::Vec2 home = bowl->getPosition();
            bowl->setVisible(true);
            bowl->setPositionX(home.x - kBowlTravel);
            bowl->runAction(eng::EaseBackOut::create(eng::MoveTo::create(kBowlSlide, home)));
            HeadManager::getInstance()->addGuideHead(ui("guo"), HEAD_BOTTOM_LEFT);
            break;
        }
        case 32: {
            for (eng::Node* layer : childrenOf(ui("tang")))
                layer->runAction(eng::FadeTo::create(kServing, 0));
            if (eng::Node* served = ui("wan/tang")) {
                served->setVisible(true);
                served->setOpacity(0);
                served->runAction(eng::FadeTo::create(kServing, 255));
            }
            runAction(eng::Sequence::create(eng::DelayTime::create(kServing),
                                            eng::CallFunc::create([this] { close(); })));
            break;
        }
        default:
            break;
    }
}

void ZhiLiaoJiTangView::close() {
    auto* stage = dynamic_cast<ZhiLiaoView*>(getParent());
    if (stage == nullptr) return;
    stage->removeSUINode(this, ADD_UI_WHOLE, [stage] { stage->changeStep(33); });
}

// --- the ingredients and the pot ---

bool ZhiLiaoJiTangView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    setClickNode(nullptr);
    if (const Ingredient* ingredient = ingredientAt(step)) {
        eng::Node* node = ui(std::string("tool/") + ingredient->name);
        if (getIsClickNode(node, touch->getLocation())) {
            setDropNode(node);
            onDropBegin(touch, "", false, 0, 1.2f, false);
        }
    } else if (step == 31 && getIsClickNode(ui("guo"), touch->getLocation())) {
        HeadManager::getInstance()->removeGuideHead();
        setClickNode(ui("guo"));
    }
    return true;
}

void ZhiLiaoJiTangView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (!zhiliao::dragLive(this)) return;
    const Ingredient* ingredient = ingredientFor(getDropNode());
    if (ingredient != nullptr) {
        const eng::Vec2 point = zhiliao::workingPoint(this, touch, ingredient->fx, ingredient->fy);
        if (getIsClickNode(ui(ingredient->target), point)) {
            getDropingView()->setVisible(false);
            deliver(this, *ingredient);
        }
    }
    onDropMove(touch);
}

void ZhiLiaoJiTangView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (eng::Node* node = getDropNode()) {
        // The task is the dragged ingredient's, whatever the step is by now: a pour may have
        // moved it on while the finger was still down.
        const Ingredient* ingredient = ingredientFor(node);
        if (ingredient != nullptr && getDropingView() != nullptr && !getDropingView()->isVisible()) {
            node->setOpacity(0);
            if (!pours(*ingredient)) changeStep(ingredient->step + 1);
        }
        onDropEnd(touch);
    }
    if (getClickNode() != nullptr && getClickNode() == ui("guo") && step == 31) changeStep(32);
}

}  // namespace game
