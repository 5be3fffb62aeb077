/*
 * Runs a tray of tools grouped under the UI node's "tool". A press picks a tool as click node; it
 * then becomes either a tap, reported by onToolClick, or a drag, reported by the onToolDrop hooks.
 * A null click node during a touch is the mark of a running drag, and the move and end handlers
 * branch on it. onEnter records where each tool stands, and initTool and the feedback methods use
 * those records to bring tools home. Each tool's "yingzi" siblings with the same tag are hidden or
 * shown along with its movements.
 */
#include "game/toolkit/ToolView.h"

#include <cmath>
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "game/frame/CollectionManager.h"
#include "game/frame/ScreenManager.h"
#include "game/frame/SoundManager.h"
#include "game/promo/RewardVideoManager.h"

namespace game {

namespace {

constexpr double kJumpTime = 0.5;
constexpr float kJumpHeight = 50;

float fitScale() { return ScreenManager::getInstance()->getScreenSmallScale(768, 1024); }

bool endsWith(const std::string& text, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap for a text shorter
    // than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Every sibling "yingzi" with the tool's tag.
std::vector<eng::Node*> shadowsOf(eng::Node* tool) {
    std::vector<eng::Node*> shadows;
    // A tool outside any parent has no siblings to search, so the list is empty and the callers'
    // loops do nothing.
    if (tool == nullptr || tool->getParent() == nullptr) return shadows;
    for (eng::Node* sibling : tool->getParent()->getChildren())
        if (sibling->getName() == "yingzi" && sibling->getTag() == tool->getTag()) shadows.push_back(sibling);
    return shadows;
}

eng::FiniteTimeAction* hopInPlace() { return eng::JumpBy::create(kJumpTime, eng::Vec2(), kJumpHeight, 1); }

// The card album hears of every touched tool; no card is won that way.
void openCollect() { CollectionManager::getInstance()->openCollect(); }

}  // namespace

// --- entering the scene ---

void ToolView::onEnter() {
    // This is the default; a subclass that wants another drop type sets it after calling this
    // method, as MoveToolView does.
    setDropType(TOOL_DROP_TOUCH);
    BaseView::onEnter();
    RewardVideoManager* locks = RewardVideoManager::getInstance();
    for (eng::Node* group : toolGroups()) {
        for (eng::Node* tool : group->getChildren()) {
            // The record's key is group name plus tool name, together with the tag: "tool1" and
            // "he_kai" give "tool1he_kai". Records are added at every entry and not cleared here,
            // so one tool can have several.
            toolPositions.push_back({group->getName() + tool->getName(), tool->getTag(), tool->getPosition(),
                                     tool->getRotation()});
            locks->addNodeLock(tool);
        }
    }
}

std::vector<eng::Node*> ToolView::toolGroups() {
    eng::Node* tools = uiNode("tool");
    if (tools == nullptr) return {};
    return tools->getChildren();
}

// --- touches ---

eng::Node* ToolView::hitTool(const eng::Vec2& location) {
    for (eng::Node* group : toolGroups()) {
        const std::vector<eng::Node*>& tools = group->getChildren();
        // Walks backwards because later siblings are drawn over earlier ones, so the topmost tool
        // under the finger wins within its group. Groups themselves are tried in their own order.
        for (auto it = tools.rbegin(); it != tools.rend(); ++it) {
            eng::Node* tool = *it;
            if (tool->getName() == "noclick" || tool->getName() == "yingzi") continue;
            if (getIsClickNode(tool, location)) return tool;
        }
    }
    return nullptr;
}

bool ToolView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // A touch off the tools leaves the tap candidate of the touch before it alone.
    eng::Node* tool = hitTool(touch->getLocation());
    if (tool == nullptr) return false;
    touchBegin = touch->getLocation();
    setClickNode(tool);
    if (getDropType() != TOOL_DROP_TOUCH) return true;
    // A locked tool stays the click node, so that its release can still count as a tap and reach
    // the lock.
    if (RewardVideoManager::getInstance()->getNodeIsLock(tool)) return true;
    // True from the hook means that a drag has started; clearing the click node sends later moves
    // and the release to the drop hooks.
    if (onToolDropBegan(touch)) setClickNode(nullptr);
    return true;
}

void ToolView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    eng::Node* tool = getClickNode();
    if (tool == nullptr) {
        onToolDropMoved(touch);
        return;
    }
    // "bg" is the backing that MoveToolView sets as click node for page swipes; it can never be
    // pulled out. With the touch drop type the drag was already decided at the press.
    if (tool->getName() == "bg" || getDropType() != TOOL_DROP_SWIPE) return;
    const eng::Vec2& at = touch->getLocation();
    const float pull = kPullOut * fitScale();
    // The pull runs across the tray: leftwards when getIsVertical holds, upwards otherwise. With a
    // threshold of 40, a press at y 100 becomes a drag at y 140.
    const bool pulledOut = getIsVertical() ? touchBegin.x - at.x >= pull : at.y - touchBegin.y >= pull;
    if (!pulledOut) return;
    if (RewardVideoManager::getInstance()->getNodeIsLock(tool)) return;
    if (onToolDropBegan(touch)) setClickNode(nullptr);
}

void ToolView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    eng::Node* tool = getClickNode();
    if (tool == nullptr) {
        openCollect();
        onToolDropEnded(touch);
        return;
    }
    const eng::Vec2 moved = touch->getLocation() - touchBegin;
    // Truncation widens the slop by a fraction of a pixel: with a limit of 10, a move of 10.9
    // still counts as a tap and 11 does not.
    const int dx = static_cast<int>(moved.x);  // truncated towards zero
    const int dy = static_cast<int>(moved.y);
    // The click node is left set on this path; MoveToolView reads it afterwards to tell a page
    // swipe from a finished drag.
    if (std::abs(dx) > kTapSlop || std::abs(dy) > kTapSlop) return;
    if (tool->getName() == "bg") return;
    // The lock's click or onToolClick may take the tool out of the tray, so it is held until this
    // method returns.
    eng::RefGuard keep(tool);
    SoundManager::getInstance()->playEffect("click_btn.mp3");
    RewardVideoManager* locks = RewardVideoManager::getInstance();
    // A tap on a locked tool ends with the lock: neither the album nor onToolClick hears of it.
    if (locks->getNodeIsLock(tool)) {
        locks->onClickNodeLock(tool, true);
        return;
    }
    openCollect();
    onToolClick(touch);
}

bool ToolView::onToolDropBegan(eng::Touch*) { return false; }
void ToolView::onToolDropMoved(eng::Touch*) {}
void ToolView::onToolDropEnded(eng::Touch*) {}
void ToolView::onToolClick(eng::Touch*) {}
void ToolView::onCloseHeZi(std::string) {}

// --- slides ---

void ToolView::addComeAction(TOOL_COME_ROTAION kind, bool lock) {
    if (lock) clearEvent(true);
    setVisible(true);
    // Ends a slide still running, which would otherwise fight over the position. It stops every
    // other action of the tray as well, including a StepToolView's delayed pass.
    stopAllActions();
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    if (kind == TOOL_COME_RIGHT)
        setPositionX(400 * (window.width / 768));
    else if (kind == TOOL_COME_DOWN)
        setPositionY(-400 * (window.height / 1024));
    else
        return;
    runAction(eng::Sequence::create(eng::EaseBackOut::create(eng::MoveTo::create(kSlideTime, eng::Vec2())),
                                    eng::CallFunc::create([this, lock] {
                                        if (lock) clearEvent(false);
                                    })));
}

void ToolView::addExitAction(TOOL_COME_ROTAION kind, bool hide) {
    if (hide) clearEvent(true);
    stopAllActions();
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    eng::Vec2 away;
    if (kind == TOOL_EXIT_RIGHT)
        away = eng::Vec2(400 * window.width / 768, 0);
    else if (kind == TOOL_EXIT_DOWN)
        away = eng::Vec2(0, -400 * window.height / 1024);
    else
        return;
    // Starts from the resting place, so an exit that interrupts another slide covers the full
    // distance.
    setPosition(0, 0);
    runAction(eng::Sequence::create(eng::EaseBackIn::create(eng::MoveTo::create(kSlideTime, away)),
                                    eng::CallFunc::create([this, hide] {
                                        // Hidden after the slide, since hiding it earlier would
                                        // make the movement invisible.
                                        if (hide) setVisible(false);
                                    })));
}

// --- homes and boxes ---

const TOOLPOSITION* ToolView::findPosition(const eng::Node* group, const eng::Node* tool) const {
    const std::string name = group->getName() + tool->getName();
    // Returns the first record that matches, whereas initTool lets the last one win. The pointer
    // goes into toolPositions and holds until that vector next grows.
    for (const TOOLPOSITION& home : toolPositions)
        if (home.name == name && home.tag == tool->getTag()) return &home;
    return nullptr;
}

void ToolView::initTool() {
    for (eng::Node* group : toolGroups()) {
        for (eng::Node* tool : group->getChildren()) {
            // Endless hops and swings must end before the home is restored, or they would move the
            // tool away again. The shadows are children of the groups too, so this loop also
            // brings back the opacity that onForeverJumpTool took from them.
            tool->stopAllActions();
            tool->setVisible(true);
            tool->setOpacity(255);
            // Every matching record in order: a tray that entered twice ends on its later homes.
            const std::string name = group->getName() + tool->getName();
            for (const TOOLPOSITION& home : toolPositions) {
                if (home.name != name || home.tag != tool->getTag()) continue;
                tool->setPosition(home.position);
                tool->setRotation(home.rotation);
            }
        }
    }
    // With no node given, every box goes back to its closed picture, and the shadows follow their
    // tools after the loop above has shown everything.
    onDecodeHeZiState(nullptr);
}

// Switches boxes that consist of an open picture, ending in "kai", and a closed one, ending in
// "guan". The given node is the picture that was touched: a closed one opens its box and an open
// one closes it. All boxes with another base name end up closed, and so does everything when the
// node is null or neither kind.
void ToolView::onDecodeHeZiState(eng::Node* node) {
    std::optional<std::string> chosen;
    bool chosenOpen = false;    // the given node is the open picture
    bool chosenClosed = false;  // the given node is the closed picture
    if (node != nullptr && node->getName().size() > 4) {
        const std::string& name = node->getName();
        if (endsWith(name, "kai")) {
            // Cuts the ending and one separator before it, so "he_kai" loses 4 characters and
            // "he_guan" 5; both leave "he", which links the two pictures.
            chosen = name.substr(0, name.size() - 4);
            chosenOpen = true;
        } else if (endsWith(name, "guan")) {
            chosen = name.substr(0, name.size() - 5);
            chosenClosed = true;
            openBox = *chosen;
        }
    }
    for (eng::Node* group : toolGroups()) {
        for (eng::Node* tool : group->getChildren()) {
            const std::string& name = tool->getName();
            // Keeps the subtraction below from wrapping: a tool named just "kai" has 3 characters,
            // and 4 are to be cut.
            if (name.size() <= 3) continue;
            if (endsWith(name, "kai")) {
                const bool isChosen = chosen && name.substr(0, name.size() - 4) == *chosen;
                // After a touch on "he_guan", "he_kai" is shown here and "he_guan" hidden below;
                // after a touch on "he_kai" it is the other way round.
                tool->setVisible(isChosen && !chosenOpen);
            } else if (endsWith(name, "guan") && name.size() >= 5) {
                const bool isChosen = chosen && name.substr(0, name.size() - 5) == *chosen;
                tool->setVisible(!isChosen || !chosenClosed);
            }
            if (eng::Node* shadow = getYingZi(tool)) shadow->setVisible(tool->isVisible());
        }
    }
}

// --- click feedbacks ---

void ToolView::onToolClickJump() {
    eng::Node* tool = getClickNode();
    if (tool == nullptr) return;
    tool->runAction(hopInPlace());
    for (eng::Node* shadow : shadowsOf(tool)) {
        shadow->setVisible(false);
        // The shadow returns after kJumpTime, exactly when the hop lands.
        shadow->runAction(eng::Sequence::create(eng::DelayTime::create(kJumpTime), eng::Show::create()));
    }
}

void ToolView::onToolClickShake() {
    eng::Node* tool = getClickNode();
    if (tool == nullptr) return;
    // Swings between -15 and 15 degrees until the tool's actions are stopped; initTool does that
    // and restores the recorded rotation.
    tool->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateTo::create(0.5, -15), eng::RotateTo::create(0.5, 15))));
}

void ToolView::onForeverJumpTool(const std::string& name, bool reset) {
    if (reset) initTool();
    for (eng::Node* group : toolGroups()) {
        for (eng::Node* tool : group->getChildren()) {
            if (tool->getName() != name) continue;
            // Stops earlier actions first, so that repeated calls do not stack several hops on one
            // tool.
            tool->stopAllActions();
            tool->runAction(eng::RepeatForever::create(hopInPlace()));
            // Opacity is used instead of visibility because onDecodeHeZiState rewrites visibility;
            // initTool sets the opacity back to 255.
            for (eng::Node* shadow : shadowsOf(tool)) shadow->setOpacity(0);
            return;
        }
    }
}

void ToolView::onToolClickMove() {
    eng::Node* tool = getClickNode();
    if (tool == nullptr) return;
    // The target is fixed at the call from the position of that moment: a tool at y 100 goes to
    // 130.
    tool->runAction(eng::MoveTo::create(0.2, tool->getPosition() + eng::Vec2(0, 30)));
    for (eng::Node* shadow : shadowsOf(tool)) shadow->setVisible(false);
}

void ToolView::onToolClickGray() {
    eng::Node* tool = getClickNode();
    if (tool == nullptr) return;
    tool->setColor(eng::Color3B(100, 100, 100));
    for (eng::Node* shadow : shadowsOf(tool)) shadow->setVisible(false);
}

void ToolView::onToolClickDropMove() {
    // Works on the drop node, because the click node has been cleared once a drag is running.
    eng::Node* tool = getDropNode();
    if (tool == nullptr) return;
    tool->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateTo::create(0.5, -20), eng::RotateTo::create(0.5, 20))));
    tool->runAction(eng::MoveTo::create(0.2, tool->getPosition() + eng::Vec2(0, 30)));
    for (eng::Node* shadow : shadowsOf(tool)) shadow->setVisible(false);
}

void ToolView::onToolClickDropMoveEnd() {
    eng::Node* tool = getDropNode();
    if (tool == nullptr) {
        // With no dragged tool to bring home, the whole tray is reset.
        initTool();
        return;
    }
    // The endless swing started by onToolClickDropMove must stop before the rotation is set, or it
    // would turn the tool again.
    tool->stopAllActions();
    if (tool->getParent() != nullptr) {
        if (const TOOLPOSITION* home = findPosition(tool->getParent(), tool)) {
            tool->setRotation(home->rotation);
            tool->setPosition(home->position);
        }
    }
    // A tool hidden in the meantime keeps its shadows hidden.
    if (tool->isVisible())
        for (eng::Node* shadow : shadowsOf(tool)) shadow->setVisible(true);
}

void ToolView::addTanChuBtn(eng::Node* node) {
    if (node == nullptr) return;
    // A copy, so the indexes that set the delays stay fixed while the actions are attached.
    const std::vector<eng::Node*> children = node->getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        eng::Node* child = children[i];
        const eng::Vec2 place = child->getPosition();
        child->setVisible(false);
        // Child i appears after 0.1 + 0.2 * i seconds, 200 units to the right of its place, and
        // eases back in 0.5 s. The action belongs to the child itself, and its place was read
        // before anything moved it.
        child->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.1 + 0.2 * static_cast<double>(i)), eng::CallFunc::create([child, place] {
                child->setVisible(true);
                child->setPosition(place + eng::Vec2(200, 0));
            }),
            eng::EaseBackOut::create(eng::MoveTo::create(0.5, place))));
    }
    clearEvent(true);
    runAction(eng::Sequence::create(
        eng::DelayTime::create(0.1 + 0.2 * static_cast<double>(children.size()) + 0.5),
        eng::CallFunc::create([this] { clearEvent(false); })));
}

}  // namespace game
