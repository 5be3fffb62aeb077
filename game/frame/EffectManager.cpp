/*
 * Builds short animations from engine actions and starts them on the caller's node, then returns
 * while the engine plays them. The tool entrance chains into the rocking loop, the tick reuses the
 * squash, and the two window effects share addWindowSprite and remove their own sprite at the end.
 * No state is kept here, so what already runs on a node matters: only the squash and the two BigUI
 * calls stop earlier actions, the others run beside them.
 */
#include "game/frame/EffectManager.h"

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/EffectLayer.h"
#include "game/frame/ParManager.h"
#include "game/frame/Singletons.h"
#include "game/frame/SoundManager.h"

namespace game {

namespace {

// Half the slide is the dividing line: a node at x 500 counts as right and travels to or from
// 1268, one at x 100 counts as left and uses -668.
constexpr float kToolSlide = 768.f;
constexpr float kToolSide = 384.f;
constexpr int kFullWindowZ = 200;

// A sprite on the effect layer above everything else there, stretched over the window.
eng::Sprite* addWindowSprite(const char* file, uint8_t opacity) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    EffectLayer::getInstance()->addChild(sprite, kFullWindowZ);
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    sprite->setPosition(window.width / 2, window.height / 2);
    const eng::Size& picture = sprite->getContentSize();
    // Each axis is stretched on its own, so the picture's proportions may change. A picture
    // without a size keeps its own scale, which avoids a division by zero.
    if (picture.width > 0 && picture.height > 0)
        sprite->setScale(window.width / picture.width, window.height / picture.height);
    sprite->setOpacity(opacity);
    return sprite;
}

// The targets are absolute scales, so the node ends at exactly (sx, sy) whatever scale it had at
// the start.
eng::FiniteTimeAction* squash(float sx, float sy) {
    return eng::Sequence::create(eng::ScaleTo::create(0.1, 1.1f * sx, 0.7f * sy),
                                 eng::ScaleTo::create(0.1, 0.9f * sx, 1.1f * sy), eng::ScaleTo::create(0.1, sx, sy));
}

}  // namespace

EffectManager* EffectManager::getInstance() { return Singleton<EffectManager>::get(); }

void EffectManager::playShake(eng::Node* node) {
    node->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateTo::create(0.5, -15.f), eng::RotateTo::create(0.5, 15.f))));
}

void EffectManager::playToFlatToInit(eng::Node* node, float sx, float sy) {
    // A scale loop left running would compete with the squash for the node's scale. The stop also
    // cancels delays and callbacks waiting on the node, so start those after this call.
    node->stopAllActions();
    node->runAction(squash(sx, sy));
}

void EffectManager::addToolEffect(eng::Node* node) {
    SoundManager::getInstance()->playEffect("daojuchuxian.mp3");
    // The position at the time of the call is taken as the resting place, so the node must already
    // stand there, not be halfway through a slide.
    const eng::Vec2 home = node->getPosition();
    node->setVisible(true);
    node->setPositionX(home.x >= kToolSide ? home.x + kToolSlide : home.x - kToolSlide);
    node->runAction(eng::Sequence::create(eng::EaseBackOut::create(eng::MoveTo::create(0.6, home)),
                                          eng::CallFuncN::create([](eng::Node* tool) {
                                              EffectManager::getInstance()->playShake(tool);
                                          })));
}

// The rocking is not stopped, so the tool keeps rocking as it leaves. It ends hidden at the outer
// position, and its place must be set again before addToolEffect can take it as home.
void EffectManager::removeToolEffect(eng::Node* node) {
    const eng::Vec2 from = node->getPosition();
    const eng::Vec2 to(from.x >= kToolSide ? from.x + kToolSlide : from.x - kToolSlide, from.y);
    node->runAction(eng::Sequence::create(eng::EaseBackOut::create(eng::MoveTo::create(1.0, to)), eng::Hide::create()));
}

void EffectManager::addDuiGou(eng::Node* node) {
    eng::Sprite* tick = eng::Sprite::create("duigou.png");
    tick->setName("duigou");
    node->addChild(tick);
    // With the anchor at the bottom middle the squash scales from the base, so the tick stays on
    // the edge.
    tick->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    tick->setPosition(node->getContentSize().width / 2, 0);
    playToFlatToInit(tick, 1.f, 1.f);
    ParManager::getInstance()->addWanChengXiaoParticle(node, false);
}

void EffectManager::addPrintScreen() {
    SoundManager::getInstance()->playEffect("printscreen/xiangji.mp3");
    eng::Sprite* flash = addWindowSprite("printscreen/effect.png", 100);
    flash->runAction(eng::Sequence::create(eng::FadeTo::create(0.05, 255), eng::FadeTo::create(0.05, 100),
                                           eng::FadeTo::create(0.05, 255), eng::FadeTo::create(0.05, 100),
                                           eng::RemoveSelf::create()));
}

void EffectManager::addZhuanChang() {
    eng::Sprite* black = addWindowSprite("hei.png", 0);
    black->runAction(eng::Sequence::create(eng::FadeTo::create(0.5, 255), eng::DelayTime::create(1.0),
                                           eng::FadeTo::create(0.5, 0), eng::RemoveSelf::create()));
}

void EffectManager::addZhaYan(eng::Node* node) {
    // Remainders 0, 1 and 2 give 1.5, 1.6 and 1.7. The draw happens before the loop is built, so
    // one node keeps its rhythm while several nodes may differ.
    const double closed = 1.5 + (eng::Engine::getInstance().getRandom().next() % 3) / 10.0;
    node->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::Hide::create(), eng::DelayTime::create(closed), eng::Show::create(), eng::DelayTime::create(0.1))));
}

void EffectManager::addPinTu(eng::Node* node) {
    // The two half turns of 0.3 s last as long as the 0.6 s shrink beside them, so both end
    // together.
    node->runAction(eng::Sequence::create(
        eng::ScaleTo::create(0.5, 1.2f), eng::DelayTime::create(0.2),
        eng::Spawn::create(eng::ScaleTo::create(0.6, 1.f),
                           eng::Sequence::create(eng::RotateTo::create(0.3, 180.f), eng::RotateTo::create(0.3, 360.f)))));
}

void EffectManager::addXuanZhuanLoading(eng::Node* node) {
    // Setting 360 back to 0 looks the same on screen and lets the next round start from the same
    // angle as the first.
    node->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::RotateTo::create(0.8, 180.f), eng::RotateTo::create(0.8, 360.f),
        eng::CallFuncN::create([](eng::Node* spinner) { spinner->setRotation(0.f); }))));
}

void EffectManager::playBySmallToBig(eng::Node* node, float sx, float sy) {
    node->setScale(0.f);
    node->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(0.5, sx, sy)));
}

void EffectManager::playByBigToSmall(eng::Node* node, float sx, float sy) {
    node->setScale(sx, sy);
    node->runAction(eng::EaseBackIn::create(eng::ScaleTo::create(0.5, 0.f)));
}

void EffectManager::playJump(eng::Node* node) {
    // The landing spot is read once, so a node moved while jumping is brought back to where it
    // stood at the call.
    node->runAction(eng::RepeatForever::create(eng::JumpTo::create(0.5, node->getPosition(), 50.f, 1)));
}

void EffectManager::addToBigUI(eng::Node* node) {
    // Stopping first lets this interrupt a shrink from removeToBigUI that is still running.
    node->stopAllActions();
    node->setVisible(true);
    node->setScale(0.f);
    node->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(0.5, 1.f)));
}

void EffectManager::removeToBigUI(eng::Node* node) {
    // The shrink starts from the current scale, so a panel caught half open closes from there.
    node->stopAllActions();
    node->runAction(eng::EaseBackIn::create(eng::ScaleTo::create(0.5, 0.f)));
}

}  // namespace game
