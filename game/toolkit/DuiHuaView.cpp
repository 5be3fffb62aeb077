/*
 * Runs a spoken dialogue as a chain of sliding bubbles. buildDuiHua loads the layout and hides its
 * parts; after that each bubble goes through slideBubbleIn, a rest, a touch, slideBubbleOut and
 * handBack, which either ends the chain through onDuiHuaEnd or slides in the bubble with the next
 * tag. The static helpers keep no state of their own: the bubble's visibility and opacity tell
 * onTouchBegan whether there is something to dismiss.
 */
#include "game/toolkit/DuiHuaView.h"

#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Label.h"
#include "engine/scene/NodePath.h"
#include "game/frame/LanguageManager.h"
#include "game/frame/SoundManager.h"

namespace game {

// --- bubbles ---

eng::Node* DuiHuaView::getBubbles(eng::Node* ui) {
    return ui != nullptr ? eng::requireNodeByPath(ui, "duihua") : nullptr;
}

eng::Node* DuiHuaView::getBubble(eng::Node* ui, int tag) {
    eng::Node* bubbles = getBubbles(ui);
    if (bubbles == nullptr) return nullptr;
    eng::Node* found = nullptr;
    for (eng::Node* bubble : bubbles->getChildren())
        if (bubble->getTag() == tag) found = bubble;
    return found;
}

void DuiHuaView::setBubbleTexts(eng::Node* ui, const std::map<int, std::string>& ids) {
    eng::Node* bubbles = getBubbles(ui);
    if (bubbles == nullptr) return;
    LanguageManager* languages = LanguageManager::getInstance();
    for (eng::Node* bubble : bubbles->getChildren()) {
        // front() on an empty child list is undefined, so bubbles without children are passed over
        // first.
        if (bubble->getChildren().empty()) continue;
        auto* label = dynamic_cast<eng::Label*>(bubble->getChildren().front());
        if (label == nullptr) continue;
        auto id = ids.find(bubble->getTag());
        label->setString(languages->getInfo(id != ids.end() ? id->second : std::string()));
    }
}

void DuiHuaView::hideBubbles(eng::Node* ui) {
    if (eng::Node* bubbles = getBubbles(ui))
        for (eng::Node* bubble : bubbles->getChildren()) bubble->setVisible(false);
}

void DuiHuaView::slideBubbleIn(eng::Node* ui, int tag) {
    SoundManager::getInstance()->playAddTool();
    eng::Node* bubble = getBubble(ui, tag);
    if (bubble == nullptr) return;
    bubble->setVisible(true);
    bubble->setOpacity(kSliding);
    // The resting place is read before the shift, as it is where the glide must end: a bubble at x
    // 300 jumps to -468 and comes back to 300.
    const eng::Vec2 home = bubble->getPosition();
    bubble->setPositionX(home.x - kSlide);
    // Opacity 255 is set as the last step, so a touch during the slide finds no resting bubble and
    // cannot dismiss this one early.
    bubble->runAction(eng::Sequence::create(eng::EaseBackOut::create(eng::MoveTo::create(kSlideTime, home)),
                                            eng::CallFunc::create([bubble] { bubble->setOpacity(kResting); })));
}

void DuiHuaView::slideBubbleOut(eng::Node* ui, int tag, std::function<void()> then) {
    SoundManager::getInstance()->playAddTool();
    eng::Node* bubble = getBubble(ui, tag);
    // Without the bubble `then` is never called, so the chain stops here.
    if (bubble == nullptr) return;
    // Leaving 255 before the slide starts keeps a second touch from sliding the same bubble out
    // again and handing back twice.
    bubble->setOpacity(kSliding);
    bubble->runAction(eng::Sequence::create(
        eng::EaseBackIn::create(eng::MoveTo::create(kSlideTime, bubble->getPosition() + eng::Vec2(kSlide, 0))),
        eng::Hide::create(), eng::CallFunc::create(std::move(then))));
}

eng::Node* DuiHuaView::getRestingBubble(eng::Node* ui) {
    eng::Node* bubbles = getBubbles(ui);
    if (bubbles == nullptr) return nullptr;
    for (eng::Node* bubble : bubbles->getChildren())
        if (bubble->isVisible() && bubble->getOpacity() == kResting) return bubble;
    return nullptr;
}

// --- the overlay ---

void DuiHuaView::buildDuiHua(const std::string& file, ALIGNTYPE align, SCALETYPE scale,
                             const std::map<int, std::string>& ids) {
    eng::Node* ui = ReaderManager::getNodeFromStudio(file, align, scale, 768, 1024);
    setUINode(ui);
    addChild(ui);
    // The qualified name matters: a virtual call would enter the subclass's onRun, and recurse if
    // that is where buildDuiHua was called. It reads the UI node, so setUINode comes first.
    DuiHuaView::onRun();
    setBubbleTexts(ui, ids);
}

void DuiHuaView::onRun() {
    eng::Node* ui = getUINode();
    if (ui == nullptr) return;
    for (eng::Node* child : ui->getChildren())
        if (child->getName() != "duihua") child->setVisible(false);
    hideBubbles(ui);
}

bool DuiHuaView::onTouchBegan(eng::Touch*, eng::Event*) {
    setClickNode(nullptr);
    if (eng::Node* bubble = getRestingBubble(getUINode())) removeDuiHua(bubble->getTag());
    return true;
}

void DuiHuaView::addDuiHua(int tag) { slideBubbleIn(getUINode(), tag); }

void DuiHuaView::removeDuiHua(int tag) {
    slideBubbleOut(getUINode(), tag, [this, tag] {
        // onDuiHuaEnd may take the overlay off its stage; the guard keeps the object alive until
        // the callback has returned.
        eng::RefGuard keep(this);
        handBack(tag);
    });
}

bool DuiHuaView::onDuiHuaEnd(int) { return false; }

void DuiHuaView::handBack(int tag) {
    // True means the class has dealt with the end of this bubble. On false the chain goes on:
    // after bubble 1, bubble 2 slides in.
    if (!onDuiHuaEnd(tag)) addDuiHua(tag + 1);
}

// --- the king ---

void DuiHuaView::kingComesIn(int tag) {
    eng::Node* king = uiNode("guowang");
    if (king == nullptr) return;
    // onRun has hidden him along with the other children beside "duihua".
    king->setVisible(true);
    const eng::Vec2 home = king->getPosition();
    king->setPositionX(-kSlide);
    // The first bubble starts only once he has arrived.
    king->runAction(eng::Sequence::create(eng::EaseBackOut::create(eng::MoveTo::create(kKingTime, home)),
                                          eng::CallFunc::create([this, tag] { addDuiHua(tag); })));
}

void DuiHuaView::kingLeaves(std::function<void()> then) {
    eng::Node* king = uiNode("guowang");
    if (king == nullptr) return;
    // `then` is copied into the callback and runs after the walk; without a king it is not called
    // at all.
    king->runAction(eng::Sequence::create(
        eng::EaseBackIn::create(eng::MoveTo::create(kKingTime, eng::Vec2(-kSlide, king->getPositionY()))),
        eng::CallFunc::create([this, then] {
            eng::RefGuard keep(this);
            then();
        })));
}

void DuiHuaView::removeSelf() { removeFromParentAndCleanup(true); }

}  // namespace game
