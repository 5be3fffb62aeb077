/*
 * Builds the cells of one make-up category from a table and slides the list in or out.
 * HuaZhuangToolView calls addList on a tap and again at the start of a drag, so repeated requests
 * are normal and currentList filters them. Each cell gets its category, its number and a way back
 * to this list, which is what HuaZhuangListIconView needs to act on a tap.
 */
#include "game/stages/beauty/HuaZhuangListView.h"

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "game/frame/ReaderManager.h"
#include "game/stages/beauty/HuaZhuangListIconView.h"

namespace game {

namespace {

struct Category {
    HUAZHUANG_LIST list;
    // Pictures are numbered from 1 to this count without gaps, so raising it needs a picture for
    // each new number.
    int items;
    const char* picture;  // + item number + ".png"
    const char* iconName;
    int mark;
};

const Category kCategories[] = {
    {HUAZHUANG_LIST_YANJING, 8, "cvb_4/cvb_ui/cvb_tongkong_ui", "icon_huazhuang_yanjing", 1},
    {HUAZHUANG_LIST_MEIMAO, 8, "cvb_4/cvb_ui/cvb_meimao_ui", "icon_huazhuang_meimao", 1},
    {HUAZHUANG_LIST_SAIHONG, 8, "cvb_4/cvb_ui/cvb_saihong_ui", "icon_huazhuang_saihong", 1},
    {HUAZHUANG_LIST_KOUHONG, 8, "cvb_4/cvb_ui/cvb_kouhong_ui", "icon_huazhuang_kouhong", 1},
    {HUAZHUANG_LIST_JIEMAO, 8, "cvb_4/cvb_ui/cvb_jiemao_ui", "icon_huazhuang_jiemao", 1},
    {HUAZHUANG_LIST_TOUFA, 12, "cvb_4/cvb_ui/cvb_toufa_ui", "icon_zhuangban_toufa", 2},
};

// Null for a category without a row, which leaves addList with the clear cell alone.
const Category* categoryOf(HUAZHUANG_LIST list) {
    for (const Category& category : kCategories)
        if (category.list == list) return &category;
    return nullptr;
}

}  // namespace

HuaZhuangListView* HuaZhuangListView::create() { return eng::create<HuaZhuangListView>(); }

void HuaZhuangListView::onRun() {
    eng::Node* layout = ReaderManager::getNodeFromStudio("cvb_csb/list.csb", ALIGN_RIGHT_CENTER, SCALE_SMALL, 768, 1024);
    setUINode(layout);
    addChild(layout);
}

void HuaZhuangListView::addList(HUAZHUANG_LIST list) {
    if (list == currentList) return;
    // Noted before it is known whether the category has items. An empty category therefore counts
    // as shown too, and going back to the earlier one rebuilds its cells and slides the list in
    // again.
    currentList = list;

    auto cell = [this, list](int number, const std::string& picture, const std::string& iconName, int mark) {
        auto* item = eng::create<HuaZhuangListIconView>();
        item->setName("item" + std::to_string(number));  // found by path in play-throughs
        item->setIconName(iconName);
        item->setIconNum(number);
        // The style selects the row of kChoices when the cell is tapped.
        item->setIconStyle(list);
        // The cell finds the stage through this pointer; without it a tap does nothing.
        item->setListView(this);
        item->addFile(picture, 1.0f);
        item->setIsClickFlag(mark);
        return static_cast<ListIconView*>(item);
    };
    // The clear cell is there in every case, so a size above 1 below means that the category has
    // items. Eyes give 1 + 8 = 9 cells and hair 1 + 12 = 13, the last one with picture
    // "cvb_4/cvb_ui/cvb_toufa_ui12.png".
    std::vector<ListIconView*> cells{cell(0, "clear.png", "", 0)};
    if (const Category* category = categoryOf(list))
        for (int k = 1; k <= category->items; ++k)
            cells.push_back(cell(k, category->picture + std::to_string(k) + ".png", category->iconName, category->mark));

    if (cells.size() > 1) {
        addIconView(cells, LIST_VERTICAL);
        setListVisible(true);
        playEndSlideStart();
        return;
    }
    setListVisible(false);
}

}  // namespace game
