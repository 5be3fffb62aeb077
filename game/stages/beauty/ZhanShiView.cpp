// The photo show, with no steps:
//   build    background layer, the couple drawn from the shared data, the bar, background 1
//   touches  a figure is dragged, and mirrored when released within 10 px of its press; the
//            camera node opens the photo overlay
//   bar      background buttons change the background, its camera opens the overlay
#include "game/stages/beauty/ZhanShiView.h"

#include <cstdlib>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/NodePath.h"
#include "game/frame/DataManager.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/stages/beauty/ZhanShiToolView.h"
#include "game/stages/beauty/ZhanShiZhaoXiangView.h"

namespace game {

namespace {

bool isFigure(const eng::Node* node) {
    return node != nullptr && (node->getName() == "nv" || node->getName() == "nan");
}

}  // namespace

void ZhanShiView::onRun() {
    addUIBgNode("cvb_csb/6_bj.csb");
    eng::Node* layout = ReaderManager::getNodeFromStudio("cvb_csb/6.csb", ALIGN_CENTER, SCALE_SMALL,
                                                         kDesignWidth, kDesignHeight);
    setUINode(layout);
    addChild(layout);

    toolView = eng::create<ZhanShiToolView>();
    addChild(toolView);

    // A dress chosen in the dress-up stage is worn in place of the bridal gown.
    if (DataManager::getInstance()->getZhuangBanYiFu() > 0)
        if (eng::Node* gown = uiNode("nv/hunsha")) gown->setVisible(false);
    addZhuangBanCouple(true);

    uiHome = layout->getPosition();
    addBj(1);
}

void ZhanShiView::addBj(int n) {
    eng::Node* holder = eng::requireNodeByPath(getUIBgNode(), "bj");
    if (holder == nullptr) return;
    for (eng::Node* old : holder->getChildren()) {
        old->stopAllActions();
        old->runAction(eng::Sequence::create(eng::MoveTo::create(kSlideTime, eng::Vec2(-kSlide, 0)),
                                             eng::RemoveSelf::create()));
    }
    eng::Sprite* picture = eng::Sprite::create("cvb_5/cvb_changjing" + std::to_string(n) + ".jpg");
    holder->addChild(picture);
    picture->setPosition(kSlide, 0);
    picture->runAction(eng::MoveTo::create(kSlideTime, eng::Vec2(0, 0)));
    if (eng::ParticleSystem* particle = ParManager::getInstance()->addNodeParticle(
            "cvb_5_huanzhuang/particle_bj" + std::to_string(n) + ".plist", picture, 0.5f, 0.5f))
        particle->setPosition(picture->getContentSize().width * 0.5f, 0);
}

// --- touches ---

bool ZhanShiView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    pressPoint = touch->getLocation();
    lastTouch = pressPoint;
    setClickNode(nullptr);
    for (const char* name : {"zhaoxiang", "nv", "nan"}) {
        eng::Node* node = uiNode(name);
        if (getIsClickNode(node, pressPoint)) {
            setClickNode(node);
            return true;
        }
    }
    return false;
}

void ZhanShiView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    eng::Node* figure = getClickNode();
    if (!isFigure(figure)) return;
    eng::Node* parent = figure->getParent();
    const eng::Vec2 from = parent->convertToNodeSpace(lastTouch);
    const eng::Vec2 to = parent->convertToNodeSpace(touch->getLocation());
    figure->setPosition(figure->getPosition() + (to - from));
    lastTouch = touch->getLocation();
}

void ZhanShiView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    eng::Node* clicked = getClickNode();
    setClickNode(nullptr);
    if (isFigure(clicked)) {
        const eng::Vec2 moved = touch->getLocation() - pressPoint;
        // Whole pixels, truncated towards zero.
        if (std::abs(static_cast<int>(moved.x)) <= kTapSlop &&
            std::abs(static_cast<int>(moved.y)) <= kTapSlop)
            clicked->setScaleX(-clicked->getScaleX());
    } else if (clicked != nullptr && clicked->getName() == "zhaoxiang") {
        toolView->setVisible(false);
        clicked->setVisible(false);
        addChild(eng::create<ZhanShiZhaoXiangView>());
    }
}

}  // namespace game
