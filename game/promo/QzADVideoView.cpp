/*
 * Plays the first advert's video over a hidden end card and swaps the two when the video
 * completes. onRun builds both and registers the listener; the completed event slides the video
 * away, and the end of that slide starts the card's entrance through addComeAction. The steps find
 * their nodes by the names given in onRun, so those names must stay in step with the lookups.
 */
#include "game/promo/QzADVideoView.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/promo/QzADManager.h"
#include "game/promo/QzADSlide.h"

namespace game {

namespace {

eng::Vec2 windowCentre() { return eng::Vec2(promo::window().width / 2, promo::window().height / 2); }
// Off the right edge, at mid height.
eng::Vec2 offRight() { return eng::Vec2(1.5f * promo::window().width, 0.5f * promo::window().height); }

}  // namespace

void QzADVideoView::onRun() {
    addGrayLayer();
    const eng::Size window = promo::window();

    // The end card, hidden until the video has played.
    eng::Sprite* card = eng::Sprite::create("qzad/bg.png");
    card->setPosition(windowCentre());
    const eng::Size& size = card->getContentSize();
    // The smaller ratio keeps the whole picture inside the window. A 600 x 800 picture in a 680 x
    // 1024 window gets 0.8 * min(1.133, 1.28) = 0.907 and is 544 wide. The test keeps an empty
    // size out of the division.
    if (size.width > 0 && size.height > 0)
        card->setScale(0.8f * std::min(window.width / size.width, window.height / size.height));
    card->setName("ad");
    card->setVisible(false);
    addChild(card);
    eng::Sprite* close = eng::Sprite::create("qzad/X.png");
    close->setName("close");
    // Both buttons are children of the card, so these are points in the card's own space, and they
    // move and scale with it.
    close->setPosition(653.8f, 1010.3f);
    card->addChild(close);
    eng::Sprite* play = eng::Sprite::create("qzad/play.png");
    play->setName("play");
    play->setPosition(351.5f, 63.9f);
    card->addChild(play);

    const std::vector<QZAD_TYPE>& adverts = QzADManager::getInstance()->getAdverts();
    eng::VideoPlayer* video = eng::VideoPlayer::create();
    // front() must not be called on an empty list, so the list is tested first.
    video->setURL(adverts.empty() ? std::string() : adverts.front().videoUrl);
    addChild(video);
    video->setContentSize(window);
    video->setPosition(windowCentre());
    video->addEventListener(
        [this](eng::VideoPlayer* sender, eng::VideoPlayer::EventType event) { addVideoCallback(sender, event); });
    video->play();
    video->setName("video");
}

void QzADVideoView::addVideoCallback(eng::VideoPlayer*, eng::VideoPlayer::EventType event) {
    if (event != eng::VideoPlayer::EventType::Completed) return;
    eng::Node* video = getChildByName("video");
    // An event that comes after the played video was removed finds no node and ends here.
    if (video == nullptr) return;
    video->runAction(eng::Sequence::create(eng::MoveTo::create(promo::kSlideTime, offRight()),
                                           eng::CallFuncN::create([this](eng::Node* played) {
                                               // The card starts to come in before the video node
                                               // goes. The removal stays last because its cleanup
                                               // also ends the actions of the node this callback
                                               // runs on.
                                               addComeAction();
                                               played->removeFromParentAndCleanup(true);
                                           })));
}

void QzADVideoView::addComeAction() {
    eng::Node* card = getChildByName("ad");
    // The card starts centred half a window left of the edge: in a 680 wide window it goes from x
    // -340 to 340. Being at most 0.8 of the window wide, it is out of sight at the start.
    card->setVisible(true);
    promo::slideIn(this, card, eng::Vec2(-0.5f * promo::window().width, windowCentre().y), windowCentre());
}

void QzADVideoView::addExitAction() { promo::slideOut(this, getChildByName("ad"), offRight()); }

bool QzADVideoView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Clearing the node first keeps an earlier tap's target from being used again when this touch
    // hits nothing.
    setClickNode(nullptr);
    if (getOpacity() == promo::kResting) {
        const eng::Vec2 at = touch->getLocation();
        eng::Node* card = getChildByName("ad");
        // The close button is tested before the card it sits on, or a tap on it could count as a
        // tap on the card. The play badge has no test of its own.
        if (getIsClickNode(card->getChildByName("close"), at))
            setClickNode(card->getChildByName("close"));
        else if (getIsClickNode(card, at))
            setClickNode(card);
    }
    return true;
}

}  // namespace game
