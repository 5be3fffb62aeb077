#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/toolkit/ListView.h"

namespace eng {
struct Touch;
}

namespace game {

class ListIconView;
class ToolView;

// The item-list categories of the challenge levels; each value is also the icon style of the
// cells of its list.
enum TIAOZHAN_LIST : int32_t {
    TIAOZHAN_LIST_HUNSHA_YANSE = 1,  // bridal gown: the gown itself
    TIAOZHAN_LIST_HUNSHA_HUA = 2,
    TIAOZHAN_LIST_HUNSHA_BAOSHI = 3,
    TIAOZHAN_LIST_HUNSHA_SHOUTAO = 4,
    TIAOZHAN_LIST_HUNSHA_TOUSHA = 5,
    TIAOZHAN_LIST_XIUFU_YOUQI = 6,  // garden repair
    TIAOZHAN_LIST_XIUFU_ZHUANGSHI = 7,
    TIAOZHAN_LIST_XIUFU_DIAOSU = 8,
    TIAOZHAN_LIST_XIUFU_PENQUAN = 9,
    TIAOZHAN_LIST_XIUFU_HUASHU = 10,
    TIAOZHAN_LIST_QIANGDAO_ZUANSHI = 11,  // the robbers level's ring
    TIAOZHAN_LIST_QIANGDAO_ZHIHUAN = 12,
    TIAOZHAN_LIST_QIANGDAO_WENZHANG = 13,
    TIAOZHAN_LIST_QIANGDAO_BAOSHI = 14,
};

// One decoration list of a level: the tool that opens it and its items.
struct TIAOZHAN_LIST_TYPE {
    TIAOZHAN_LIST category;
    const char* tool;      // the decoration tool whose release opens the list
    const char* prefix;    // item k shows prefix + k + ".png"
    const char* iconName;  // the items' rewarded-video lock name
    int count;             // items 1 to count follow the clear cell
    int mark;              // the items' selection mark (ListIconView::setIsClickFlag)
};

// The decoration list the challenge levels share. The level that hosts the decoration adds its
// list (hidden) and its tool tray as its own children. Releasing a decoration tool of the tray
// rebuilds the list with that tool's category and slides it in; a tap on a cell reaches the
// cell's onClick(), which finds the host as the list's parent and applies the item there.
//
// A level's list class gives its table of lists and its cell class; its lists are told apart
// by category and by tool name. Tool trays call the three tool-drag operations below from
// their drag hooks.
class TiaoZhanListView : public ListView {
public:
    static constexpr const char* kClearPicture = "clear.png";

    // Loads "cvb_csb/list.csb" against 768 x 1024, right-centred and fitted, as the UI node.
    void onRun() override;
    // A new set of cells: the clear cell (number 0, no lock name, no mark), then items 1 to
    // count of the category's list, every cell styled with the category. They replace the
    // cells held before; the list slides in and glides from its end back to its start. A
    // category outside the level's table gives the clear cell alone.
    void addList(TIAOZHAN_LIST category);

    // The level's list for a category, or for the name of its tool; null when there is none.
    const TIAOZHAN_LIST_TYPE* findList(TIAOZHAN_LIST category) const;
    const TIAOZHAN_LIST_TYPE* findListByTool(const std::string& tool) const;

    // --- the decoration tools of a tool tray; the tool is the tray's click node ---
    // A touch on a tool that has a list of `list` starts dragging a copy of it (the tool
    // hidden, scale 1.2, no streak) at once; false for any other tool, which stays a tap.
    static bool beginToolDrag(ToolView* tray, eng::Touch* touch, TiaoZhanListView* list);
    // The copy follows the touch while a tool is dragged.
    static void moveToolDrag(ToolView* tray, eng::Touch* touch);
    // The release, wherever it is: the list of the dragged tool is built and slides in, then
    // the copy flies back to the tool. Nothing while no tool is dragged.
    static void endToolDrag(ToolView* tray, eng::Touch* touch, TiaoZhanListView* list);

protected:
    // The level's lists.
    virtual const std::vector<TIAOZHAN_LIST_TYPE>& getListTypes() const = 0;
    // A new cell of the level's cell class, autoreleased.
    virtual ListIconView* newIconView() = 0;
};

}  // namespace game
