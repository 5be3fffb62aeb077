/*
 * Loads the button layout, starts its entrance and ticker, and turns a tap on the button into a
 * request for the more-apps page. After onRun the motion is driven by actions on the layout's own
 * nodes; each ticker step schedules the next one. gunDongIndex is the ticker's only state, and
 * onTouchBegan leaves its target for onTouchEnded in the click node.
 */
#include "game/promo/QzAppHomeView.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/promo/QzAppManager.h"
#include "game/promo/QzSDKManager.h"

namespace game {

namespace {

constexpr int kTickerLength = 4;
constexpr double kTickerStep = 0.5;

// One swing lasts 4 * quarter seconds, 1.6 s for a quarter of 0.4, and ends upright so that the
// next starts without a jump. It never finishes, so it has to be the last step of a sequence.
eng::ActionInterval* wobble(float first, float second, double quarter) {
    return eng::RepeatForever::create(eng::Sequence::create(eng::RotateTo::create(quarter, first),
                                                            eng::RotateTo::create(2 * quarter, second),
                                                            eng::RotateTo::create(quarter, 0.f)));
}

}  // namespace

void QzAppHomeView::onRun() {
    eng::Node* ui = ReaderManager::getNodeFromStudio("qzad/qzad_shuping/qzad_app_home.csb", ALIGN_BOTTOM_LEFT,
                                                     SCALE_SMALL, 680, 1024);
    setUINode(ui);
    if (QzAppManager::getInstance()->getCountry() == "zh-CN") {
        if (auto* button = dynamic_cast<eng::Sprite*>(uiNode("app_btn")))
            button->setTexture("qzad/qzad_shuping/app_home1_z.png");
    }
    addChild(ui);

    // The icon group is flattened to zero height, which keeps it out of sight.
    if (eng::Node* apps = uiNode("app")) apps->setScaleY(0.f);
    addComeAction(uiNode("app_btn"));
    if (eng::Node* ticker = uiNode("gundong")) {
        const std::vector<eng::Node*> pictures = ticker->getChildren();
        for (eng::Node* picture : pictures) addComeAction(picture);
    }
    addGunDongAction();
}

void QzAppHomeView::addComeAction(eng::Node* node) {
    eng::Node* button = uiNode("app_btn");
    if (node == nullptr || button == nullptr) return;
    // The button's height sets the distance for the pictures too, so they rise in step with it.
    // With h = 150 a node starts 300 below home, climbs to 20 above it and settles. Home is read
    // from the current position, so call this once per node, while it is at rest.
    const float h = button->getContentSize().height;
    const eng::Vec2 home = node->getPosition();
    node->setPosition(home.x, home.y - 2 * h);
    node->runAction(eng::Sequence::create(eng::DelayTime::create(0.3),
                                          eng::MoveTo::create(2.0, eng::Vec2(home.x, home.y + 2 * h / 15)),
                                          eng::MoveTo::create(0.2, home), wobble(10.f, -10.f, 0.4)));
}

void QzAppHomeView::addGunDongAction() {
    eng::Node* ticker = uiNode("gundong");
    if (ticker == nullptr) return;
    // Starting from 0, the first call shows picture 1, then 2, 3, 0 and so on. The layout needs at
    // least four pictures: an index without one shows nothing and schedules no next step.
    gunDongIndex = gunDongIndex > kTickerLength - 2 ? 0 : gunDongIndex + 1;

    const std::vector<eng::Node*> pictures = ticker->getChildren();
    for (size_t i = 0; i < pictures.size(); ++i) {
        eng::Node* picture = pictures[i];
        if (static_cast<int>(i) != gunDongIndex) {
            picture->setVisible(false);
            continue;
        }
        picture->setVisible(true);
        // The next step runs on the picture shown, so it goes with the view.
        picture->runAction(eng::Sequence::create(eng::DelayTime::create(kTickerStep),
                                                 eng::CallFunc::create([this] { addGunDongAction(); })));
    }
}

void QzAppHomeView::addAction() {
    eng::Node* apps = uiNode("app");
    if (apps == nullptr || apps->getChildrenCount() == 0) return;
    // The count is nonzero here, so the modulo is defined. The same icon may be picked twice
    // running; a round takes 1.8 s, pause included.
    const size_t pick = eng::Engine::getInstance().getRandom().next() % apps->getChildrenCount();
    apps->getChildren()[pick]->runAction(eng::Sequence::create(
        eng::RotateTo::create(0.1, 10.f), eng::RotateTo::create(0.3, -10.f), eng::RotateTo::create(0.3, 10.f),
        eng::RotateTo::create(0.1, 0.f), eng::DelayTime::create(1.0), eng::CallFunc::create([this] { addAction(); })));
}

bool QzAppHomeView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    eng::Node* button = uiNode("app_btn");
    if (getIsClickNode(button, touch->getLocation())) {
        setClickNode(button);
        return true;
    }
    // A miss also clears the old target and leaves the touch to other listeners.
    setClickNode(nullptr);
    return false;
}

// The tap counts wherever the finger is lifted.
void QzAppHomeView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* clicked = getClickNode();
    if (clicked == nullptr) return;
    SoundManager::getInstance()->playClickToolDouDou();
    if (clicked->getName() == "app_btn") QzSDKManager::getInstance()->showInterstitialMoreApp();
}

}  // namespace game
