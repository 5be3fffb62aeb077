/*
 * Shows the daily records as flags and captions and closes on its button. onRun installs the
 * layout before calling initFlag, which looks up its nodes there by name and tag. The records are
 * only read here, so a grant made while the panel is open shows after another initFlag call.
 */
#include "game/frame/DailyView.h"

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "game/frame/DailyManager.h"
#include "game/frame/ReaderManager.h"

namespace game {

namespace {

// The first child of `parent` with that name and tag, or null.
eng::Node* childTagged(eng::Node* parent, const char* name, int tag) {
    // Day panels share one name and flags another, so it takes the tag, the day number, to tell
    // them apart.
    for (eng::Node* child : parent->getChildren())
        if (child->getName() == name && child->getTag() == tag) return child;
    return nullptr;
}

void setChildVisible(eng::Node* parent, const char* name, bool visible) {
    if (eng::Node* child = parent->getChildByName(name)) child->setVisible(visible);
}

}  // namespace

void DailyView::onRun() {
    addGrayLayer();
    eng::Node* ui = ReaderManager::getNodeFromStudio("daily/daily.csb", ALIGN_CENTER, SCALE_SMALL, 768, 1024);
    setUINode(ui);
    addChild(ui);
    initFlag();
}

void DailyView::initFlag() {
    eng::Node* week = uiNode("daily");
    if (week == nullptr) return;
    for (eng::Node* panel : week->getChildren()) {
        if (panel->getName() != "daily") continue;
        setChildVisible(panel, "day", true);
        setChildVisible(panel, "today", false);
    }
    const std::vector<DAILY_TYPE>& days = DailyManager::getInstance()->dailys;
    for (const DAILY_TYPE& day : days)
        if (eng::Node* flag = childTagged(week, "flag", day.day)) flag->setVisible(day.open);

    // Searches from day 7 down for the latest open day: with days 1 to 3 open it stops at 3; with
    // none open, nothing is marked as today.
    auto last = days.rbegin();
    while (last != days.rend() && !last->open) ++last;
    if (last == days.rend()) return;
    if (eng::Node* panel = childTagged(week, "daily", last->day)) {
        setChildVisible(panel, "day", false);
        setChildVisible(panel, "today", true);
    }
    if (eng::Node* flag = childTagged(week, "flag", last->day)) {
        // The flag is already set visible; zero scale and opacity hide it until the stamp starts
        // after 0.5 s.
        flag->setScale(0.f);
        flag->setOpacity(0);
        flag->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.5),
            eng::Spawn::create(eng::ScaleTo::create(0.3, 1.f), eng::FadeTo::create(0.3, 255))));
    }
}

bool DailyView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    setClickNode(nullptr);
    eng::Node* close = uiNode("daily/close");
    if (getIsClickNode(close, touch->getLocation())) setClickNode(close);
    return true;
}

void DailyView::onTouchEnded(eng::Touch*, eng::Event*) {
    eng::Node* clicked = getClickNode();
    if (clicked == nullptr || clicked->getName() != "close") return;
    setClickNode(nullptr);
    // Stays the last statement, as removal can release the last reference to the view.
    removeFromParentAndCleanup(true);
}

}  // namespace game
