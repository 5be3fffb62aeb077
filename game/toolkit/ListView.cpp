/*
 * Shows item nodes in a table view, turns touches into a scroll, a tap or a drag, and slides the
 * panel on and off the screen. addIconView builds the table, which then calls back for the count,
 * sizes and cells. A touch goes to the table until it pulls an item far enough across the list;
 * from then on the drop node is set and the drag gets the rest. A tap returns as tableCellTouched,
 * whose handlers may replace table and items, hence the guards. Leaving the scene empties
 * iconViews, so addIconView is needed again.
 */
#include "game/toolkit/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/core/Engine.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/NodePath.h"
#include "game/frame/CollectionManager.h"
#include "game/frame/EffectManager.h"
#include "game/frame/SoundManager.h"
#include "game/frame/TouchBinding.h"
#include "game/promo/RewardVideoManager.h"
#include "game/toolkit/ListIconView.h"

namespace game {

namespace {

// A node of the list's layout: a missing one warns, naming the layout.
eng::Node* child(eng::Node* parent, const char* name) {
    return parent != nullptr ? eng::requireNodeByPath(parent, name) : nullptr;
}

// An item whose picture has been faded out completely is not there for the player.
bool isIconHidden(ListIconView* item) {
    // An item without an "icon" child, such as one built from "icon1" and "icon2", counts as
    // visible.
    eng::Node* icon = item->getChildByName("icon");
    return icon != nullptr && icon->getOpacity() == 0;
}

}  // namespace

ListView::~ListView() {
    releaseIconViews();
    // The table holds plain pointers back to the list and may be kept alive by its parent, so they
    // are cleared before the list is gone.
    if (tableView != nullptr) {
        tableView->setDataSource(nullptr);
        tableView->setDelegate(nullptr);
    }
}

void ListView::releaseIconViews() {
    iconViews.clear();
    // This plain pointer refers to an item held by iconViews and must not outlast the references
    // just dropped.
    touchIconView = nullptr;
}

void ListView::onEnter() {
    // The list takes touches before every view served by its place in the scene graph.
    dropTouchListener(touchListener);
    // onExit drops the listener, so each entry into the scene makes a new one.
    touchListener = createTouchListener();
    eng::Engine::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(touchListener, kTouchPriority);
    eng::Node::onEnter();
}

void ListView::onExit() {
    dropTouchListener(touchListener);
    releaseIconViews();
    DropView::onExit();
}

// --- touches ---

bool ListView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // A touch the table refuses is not claimed, so it can go on to the views below.
    if (tableView == nullptr || !tableView->onTouchBegan(touch, nullptr)) return false;
    touchBegin = touch->getLocation();
    touchIconView = nullptr;
    if (eng::TableViewCell* cell = tableView->getTouchedCell()) {
        ssize_t idx = cell->getIdx();
        // The bounds are checked because a cell can outlive its item's entry: onExit empties
        // iconViews but leaves the table in place.
        if (idx >= 0 && idx < static_cast<ssize_t>(iconViews.size())) touchIconView = iconViews[idx];
    }
    return true;
}

void ListView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    // Once a drag has begun, the table gets no more of this touch.
    if (getDropNode() != nullptr) {
        onListDropMoved(touch);
        return;
    }
    // An item with a negative number cannot be dragged, nor can a faded-out one; the touch then
    // just scrolls.
    if (isDroped && touchIconView != nullptr && !isIconHidden(touchIconView) && touchIconView->getIconNum() >= 0) {
        const float scale = getUINode() != nullptr ? getUINode()->getScale() : 1.f;
        const eng::Vec2 pull = touch->getLocation() - touchBegin;
        // Only the pull across the scrolling direction counts, measured from where the touch
        // began, so scrolling along the list never starts a drag. With a UI scale of 1.5 the limit
        // is 60 * 1.5 = 90: a sideways pull of 80 in a column still scrolls, 91 takes the item
        // out.
        const float across = direction == LIST_VERTICAL ? std::fabs(pull.x) : std::fabs(pull.y);
        if (across > kPullOut * scale && !getIconIsLock(touchIconView)) {
            eng::RefGuard keep(tableView);
            // The table is told the touch is cancelled before the drag takes over, so it is not
            // left waiting for an end that will go to the drag instead.
            tableView->onTouchCancelled(touch, nullptr);
            onListDropBegan(touch);
            return;
        }
    }
    if (tableView != nullptr) tableView->onTouchMoved(touch, nullptr);
}

void ListView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (getDropNode() != nullptr) {
        onListDropEnded(touch);
        return;
    }
    touchIconView = nullptr;
    // Stored before the table gets the end of the touch, because tableCellTouched runs inside that
    // call and hands this point to the item.
    touchBegin = touch->getLocation();
    if (tableView == nullptr) return;
    // A tap may make the stage rebuild the list, which lets go of this table.
    eng::RefGuard keep(tableView);
    tableView->onTouchEnded(touch, nullptr);
}

void ListView::onTouchCancelled(eng::Touch* touch, eng::Event*) {
    if (getDropNode() != nullptr) {
        onListDropEnded(touch);
        return;
    }
    touchIconView = nullptr;
    if (tableView != nullptr) tableView->onTouchCancelled(touch, nullptr);
}

bool ListView::getIconIsLock(ListIconView* item) { return RewardVideoManager::getInstance()->getIconIsLock(item); }

void ListView::onClickIconLock(ListIconView* item) { RewardVideoManager::getInstance()->onClickIconLock(item); }

// --- dragging an item out ---

void ListView::onListDropBegan(eng::Touch* touch) {
    // The drop node doubles as the drag flag: while it is set, the touch methods send moves and
    // the end to the drag. With no touched item it is set to null and no drag begins.
    setDropNode(touchIconView);
    if (touchIconView == nullptr) return;
    const std::string file = touchIconView->getChildByName("icon_bg") != nullptr ? touchIconView->getFileName() : "";
    onDropBegin(touch, file, false, 0.f, 1.2f, false);
}

void ListView::onListDropMoved(eng::Touch* touch) { onDropMove(touch); }

void ListView::onListDropEnded(eng::Touch* touch) {
    if (getDropingView() != nullptr) getDropingView()->setVisible(false);
    onDropEnd(touch);
}

// --- the table ---

void ListView::scrollViewDidScroll(eng::ScrollView*) {}
void ListView::scrollViewDidZoom(eng::ScrollView*) {}

eng::Size ListView::getIconSize(ssize_t idx) {
    // An index outside the list gives an empty cell size.
    if (idx < 0 || idx >= static_cast<ssize_t>(iconViews.size())) return eng::Size(0, 0);
    const eng::Size& item = iconViews[idx]->getContentSize();
    eng::Node* quyu = child(getUINode(), "quyu");
    if (tableView == nullptr || quyu == nullptr) return item;
    const eng::Size& region = quyu->getContentSize();
    // A cell spans the region across the list and takes the item's size along it, but at least
    // 100. In a column 200 wide, an item of 150 x 80 gets a cell of 200 x 100.
    if (direction == LIST_VERTICAL) return eng::Size(region.width, std::max(item.height, kMinCellSide));
    return eng::Size(std::max(item.width, kMinCellSide), region.height);
}

eng::Size ListView::tableCellSizeForIndex(eng::TableView*, ssize_t idx) { return getIconSize(idx); }

eng::TableViewCell* ListView::tableCellAtIndex(eng::TableView* table, ssize_t idx) {
    if (table != nullptr) {
        // A node has one parent, so a second cell for the same index would pull the item out of
        // the one on show.
        if (eng::TableViewCell* shown = table->cellAtIndex(idx)) return shown;
    }
    eng::TableViewCell* cell = eng::TableViewCell::create();
    const eng::Size size = getIconSize(idx);
    cell->setContentSize(size);
    if (idx >= 0 && idx < static_cast<ssize_t>(iconViews.size())) {
        ListIconView* item = iconViews[idx];
        eng::RefGuard keep(item);
        // Moving between cells keeps the item's own actions (a turning selection halo).
        if (item->getParent() != nullptr) item->removeFromParentAndCleanup(false);
        item->setPosition(size.width / 2, size.height / 2);
        cell->addChild(item);
    }
    return cell;
}

ssize_t ListView::numberOfCellsInTableView(eng::TableView*) { return static_cast<ssize_t>(iconViews.size()); }

void ListView::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    if (cell == nullptr) return;
    const ssize_t idx = cell->getIdx();
    if (idx < 0 || idx >= static_cast<ssize_t>(iconViews.size())) return;
    ListIconView* item = iconViews[idx];
    // Tested before the lock, so a tap where a faded-out item lies does not start the unlock flow.
    if (isIconHidden(item)) return;
    if (getIconIsLock(item)) {
        onClickIconLock(item);
        return;
    }
    // The stage's handler may rebuild the list and let go of this item.
    eng::RefGuard keep(item);
    CollectionManager::getInstance()->openCollect();
    // Both forms are called on each tap, the one with the release point first; an item class can
    // override either.
    item->onClick(touchBegin);
    item->onClick();
    SoundManager::getInstance()->playEffect("doudou.mp3");
    EffectManager::getInstance()->playToFlatToInit(item, 1.f, 1.f);
    // Taken after the handlers, so it is the list as they left it, and the copy holds the items
    // while the marks change. The tapped item gets its mark and the others lose theirs; if a
    // rebuild dropped the tapped item, none is marked.
    const std::vector<eng::RefPtr<ListIconView>> items = iconViews;
    for (ListIconView* each : items) each->onClickEffect(each == item);
}

// --- building and sliding ---

void ListView::addIconView(const std::vector<ListIconView*>& items, LIST_DIRECTION dir) {
    if (tableView != nullptr) {
        // The old table is cut off from the list before it is removed, so it cannot ask for items
        // that are about to go.
        tableView->setDataSource(nullptr);
        tableView->setDelegate(nullptr);
        tableView->removeFromParent();
        tableView = nullptr;
    }
    // The old references go before the new ones are taken, so an item carried over from the
    // previous list must be held elsewhere during this call.
    releaseIconViews();
    iconViews.assign(items.begin(), items.end());
    direction = dir;

    eng::Node* ui = getUINode();
    eng::Node* quyu = child(ui, "quyu");
    if (quyu == nullptr) return;  // a layout without its region shows no table
    // Created without a data source, so nothing is asked for until tableView and the direction are
    // set. getIconSize needs both: without tableView it returns the bare item size.
    eng::TableView* table = eng::TableView::create(nullptr, quyu->getContentSize());
    tableView = table;
    table->setTouchEnabled(false);  // the list forwards its own touches
    table->setDirection(direction == LIST_VERTICAL ? eng::ScrollView::Direction::Vertical
                                                   : eng::ScrollView::Direction::Horizontal);
    table->setPosition(0, 0);
    table->setDelegate(this);
    table->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TopDown);
    table->setDataSource(this);
    table->reloadData();
    quyu->addChild(table);
    const float scale = ui->getScale();
    // The region's scale cancels the UI node's and the table then takes that scale itself. At 0.5
    // the region gets 2 and the table 0.5, so the table ends at 0.5 * 2 * 0.5 = 0.5. A zero scale
    // is left out to avoid dividing by it.
    if (scale != 0) quyu->setScale(1.f / scale);
    table->setScale(scale);
}

eng::Vec2 ListView::offScreenPoint() {
    eng::Node* ui = getUINode();
    eng::Node* bg = child(ui, "bg");
    if (bg == nullptr) return eng::Vec2(0, 0);
    // A "bg" that was found proves ui is not null. A panel 200 wide at scale 1.5 gives (300, 0); a
    // row goes down by its scaled height instead.
    if (direction == LIST_VERTICAL) return eng::Vec2(bg->getContentSize().width * ui->getScaleX(), 0);
    return eng::Vec2(0, -(bg->getContentSize().height * ui->getScaleY()));
}

void ListView::setListVisible(bool show) {
    if (tableView == nullptr) return;
    eng::Node* ui = getUINode();
    if (show) {
        setVisible(true);
        if (ui != nullptr) ui->stopAllActions();
        // Only the first showing jumps to the edge. Later ones start from wherever the list is, so
        // showing it halfway through a slide out turns it back without a jump.
        if (!isPlaced) {
            setPosition(offScreenPoint());
            isPlaced = true;
        }
        // This also drops the Hide still waiting at the end of a slide out, which would otherwise
        // hide the list just shown.
        stopAllActions();
        runAction(eng::Sequence::create(eng::MoveTo::create(kSlideTime, eng::Vec2(0, 0)),
                                        eng::CallFunc::create([this] { clearEvent(false); })));
    } else {
        clearEvent(true);
        if (ui != nullptr) ui->stopAllActions();
        stopAllActions();
        // Hide comes last, so the list stays visible while it moves and is gone 0.6 s after the
        // call.
        runAction(eng::Sequence::create(eng::DelayTime::create(kHideDelay),
                                        eng::MoveTo::create(kSlideTime, offScreenPoint()), eng::Hide::create()));
    }
}

void ListView::playEndSlideStart() {
    if (tableView == nullptr) return;
    // Reloading first makes the container offsets below fit the current items.
    tableView->reloadData();
    // The two directions run opposite ways: a column filled from the top has its first item at the
    // minimum offset, a row at the maximum.
    if (direction == LIST_VERTICAL) {
        tableView->setContentOffset(tableView->maxContainerOffset());
        tableView->setContentOffsetInDuration(tableView->minContainerOffset(), static_cast<float>(kGlideTime));
    } else {
        tableView->setContentOffset(tableView->minContainerOffset());
        tableView->setContentOffsetInDuration(tableView->maxContainerOffset(), static_cast<float>(kGlideTime));
    }
}

void ListView::playStartSlideEnd() {
    if (tableView == nullptr) return;
    tableView->reloadData();
    // Setting the offset at once makes the glide start there however far the list was scrolled.
    tableView->setContentOffset(tableView->minContainerOffset());
    tableView->setContentOffsetInDuration(tableView->maxContainerOffset(), static_cast<float>(kGlideTime));
}

eng::Vec2 ListView::getListMinContentOffset() {
    return tableView != nullptr ? tableView->minContainerOffset() : eng::Vec2(0, 0);
}

}  // namespace game
