#pragma once

#include <cstdint>

#include "game/toolkit/ListView.h"

namespace game {

class DataManager;
class SaveFaceView;

// The dress-up list's categories; each value is also the icon style of its cells. Values 2, 5,
// 6 and 8 have no items.
enum ZHUANGBAN_LIST : int32_t {
    ZHUANGBAN_LIST_NV_TOUSHI = 1,     // bride's headwear
    ZHUANGBAN_LIST_NV_XIEZI = 3,      // bride's shoes
    ZHUANGBAN_LIST_NV_SHOUCHI = 4,    // bouquet
    ZHUANGBAN_LIST_NV_LIANYIQUN = 7,  // bride's dress
    ZHUANGBAN_LIST_NV_XIANGLIAN = 9,  // necklace
    ZHUANGBAN_LIST_NAN_TOUFA = 10,    // groom's hair
    ZHUANGBAN_LIST_NAN_YIFU = 11,     // groom's clothes
    ZHUANGBAN_LIST_NAN_XIEZI = 12,    // groom's shoes
    ZHUANGBAN_LIST_NAN_TOUSHI = 13,   // groom's headwear
};

// One category: its items, their lock key and mark, and what a choice does. Item k shows
// "cvb_5_huanzhuang/" + folder + "/ui/cvb_" + stem + "_ui" + k + ".png"; a choice stores its
// number in the shared game data and repaints the part through the painter.
struct ZHUANGBAN_CATEGORY {
    ZHUANGBAN_LIST list;
    const char* folder;  // "nv" or "nan"
    const char* stem;
    int items;             // 1 to items
    const char* iconName;  // the lock key, with the item number
    int mark;              // the selection mark of the item cells
    void (DataManager::*store)(int32_t);
    int32_t clearNumber;  // what the clear cell stores
    void (SaveFaceView::*paint)(bool);
};

// The dress-up category, or null for a value without items.
const ZHUANGBAN_CATEGORY* findZhuangBanCategory(int list);

// The dress-up stage's item list at the right edge of the screen. Every request rebuilds it
// from a clear cell and the category's items, slides it in and glides it back to its start;
// it keeps no category of its own. Created once by ZhuangBanView, hidden until asked.
class ZhuangBanListView : public ListView {
public:
    static ZhuangBanListView* create();
    void onRun() override;
    void addList(ZHUANGBAN_LIST list);
};

}  // namespace game
