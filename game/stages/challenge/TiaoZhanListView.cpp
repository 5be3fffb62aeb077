/*
 * Builds the decoration list's cells from a table supplied by the level's subclass, and gives tool
 * trays the drag steps that open the list. A tray calls beginToolDrag, moveToolDrag and
 * endToolDrag in that order; the drop node set by the first tells the other two that a drag is on.
 * On release the tool's name finds a table row, and that row's category goes to addList, which
 * fills and shows the list.
 */
#include "game/stages/challenge/TiaoZhanListView.h"

#include "game/frame/ReaderManager.h"
#include "game/toolkit/ListIconView.h"
#include "game/toolkit/ToolView.h"

namespace game {

void TiaoZhanListView::onRun() {
    eng::Node* layout =
        ReaderManager::getNodeFromStudio("cvb_csb/list.csb", ALIGN_RIGHT_CENTER, SCALE_SMALL, 768, 1024);
    setUINode(layout);
    addChild(layout);
}

// The pointer leads into the table behind getListTypes(), so it holds only while that table stays
// unchanged. Of duplicate rows the first wins.
const TIAOZHAN_LIST_TYPE* TiaoZhanListView::findList(TIAOZHAN_LIST category) const {
    for (const TIAOZHAN_LIST_TYPE& type : getListTypes())
        if (type.category == category) return &type;
    return nullptr;
}

const TIAOZHAN_LIST_TYPE* TiaoZhanListView::findListByTool(const std::string& tool) const {
    for (const TIAOZHAN_LIST_TYPE& type : getListTypes())
        if (tool == type.tool) return &type;
    return nullptr;
}

void TiaoZhanListView::addList(TIAOZHAN_LIST category) {
    std::vector<ListIconView*> cells;
    auto addCell = [&](int number, const std::string& iconName, const std::string& picture, int mark) {
        ListIconView* cell = newIconView();
        if (cell == nullptr) return;
        cell->setName("item" + std::to_string(number));  // found by path in play-throughs
        cell->setIconName(iconName);
        cell->setIconNum(number);
        cell->setIconStyle(category);
        cell->setListView(this);
        cell->setIsClickFlag(mark);
        cell->addFile(picture, 1.f);
        cells.push_back(cell);
    };
    addCell(0, "", kClearPicture, 0);
    // A row with prefix "hua" and count 3 gives hua1.png to hua3.png, numbered 1 to 3 after the
    // clear cell.
    if (const TIAOZHAN_LIST_TYPE* type = findList(category))
        for (int k = 1; k <= type->count; ++k)
            addCell(k, type->iconName, type->prefix + std::to_string(k) + ".png", type->mark);
    addIconView(cells, LIST_VERTICAL);
    setListVisible(true);
    playEndSlideStart();
}

// --- the decoration tools ---

bool TiaoZhanListView::beginToolDrag(ToolView* tray, eng::Touch* touch, TiaoZhanListView* list) {
    eng::Node* tool = tray->getClickNode();
    // Tested before the drop node is set, so a refused touch sets up no drag.
    if (tool == nullptr || list == nullptr || list->findListByTool(tool->getName()) == nullptr) return false;
    tray->setDropNode(tool);
    tray->onDropBegin(touch, "", false, 0, 1.2f, false);
    return true;
}

void TiaoZhanListView::moveToolDrag(ToolView* tray, eng::Touch* touch) {
    if (tray->getDropNode() != nullptr) tray->onDropMove(touch);
}

void TiaoZhanListView::endToolDrag(ToolView* tray, eng::Touch* touch, TiaoZhanListView* list) {
    eng::Node* tool = tray->getDropNode();
    if (tool == nullptr) return;
    if (list != nullptr)
        if (const TIAOZHAN_LIST_TYPE* type = list->findListByTool(tool->getName())) list->addList(type->category);
    // Runs even when no list was found, since the drag has begun and must be ended.
    tray->onDropEnd(touch);
}

}  // namespace game
