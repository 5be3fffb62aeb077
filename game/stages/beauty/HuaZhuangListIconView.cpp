/*
 * Turns a tap on a make-up cell into a stored number, a change on the face and a hint on the tool
 * strip. The cell's icon style picks a row of kChoices, and a null field in that row skips its
 * step. The stage is reached as the parent of the cell's list view, and the strip through the
 * stage.
 */
#include "game/stages/beauty/HuaZhuangListIconView.h"

#include "engine/nodes/Sprite.h"
#include "game/frame/DataManager.h"
#include "game/stages/beauty/HuaZhuangListView.h"
#include "game/stages/beauty/HuaZhuangToolView.h"
#include "game/stages/beauty/HuaZhuangView.h"
#include "game/toolkit/DrawManager.h"

namespace game {

namespace {

// What a choice in each category does. The clear cell writes `clearNumber`; for a painted
// part it also shows `resetPicture` on the part and wipes its canvas.
struct Choice {
    HUAZHUANG_LIST list;
    void (DataManager::*store)(int32_t);
    // Stored in place of the clear cell's own number 0: 2 for eyebrows and lips, 1 for the others.
    int clearNumber;
    void (SaveFaceView::*redraw)(bool);  // eyes and hair: redrawn, with the sparkle for an item
    // When this is set, resetPicture and canvas must be set too, since onClick tests only this
    // field before using all three.
    const char* part;                    // the painted part under "face"
    const char* resetPicture;
    const char* canvas;
    const char* hopTool;  // the tool that paints with the choice
    void (HuaZhuangToolView::*recolour)();
};

// Eyes and hair carry a redraw and no part; the four painted categories carry a part, a canvas and
// a tool to hop. Only blush and lips also have a tool tip to recolour.
const Choice kChoices[] = {
    {HUAZHUANG_LIST_YANJING, &DataManager::setZhuangBanYanJing, 1, &SaveFaceView::addHuaZhuangYanJing, nullptr,
     nullptr, nullptr, nullptr, nullptr},
    {HUAZHUANG_LIST_MEIMAO, &DataManager::setHuaZhuangMeiMao, 2, nullptr, "meimao",
     "kzt_6/kzt_huazhuang/kzt_meimao1.png", HuaZhuangToolView::kCanvasMeiMao, "meimao", nullptr},
    {HUAZHUANG_LIST_SAIHONG, &DataManager::setHuaZhuangSaiHong, 1, nullptr, "saihong",
     "kzt_6/kzt_huazhuang/kzt_saihong0.png", HuaZhuangToolView::kCanvasSaiHong, "saihong",
     &HuaZhuangToolView::addSaiHong},
    {HUAZHUANG_LIST_KOUHONG, &DataManager::setHuaZhuangKouHong, 2, nullptr, "kouhong",
     "kzt_6/kzt_huazhuang/kzt_kouhong1.png", HuaZhuangToolView::kCanvasKouHong, "kouhong",
     &HuaZhuangToolView::addKouHong},
    {HUAZHUANG_LIST_JIEMAO, &DataManager::setHuaZhuangJieMao, 1, nullptr, "jiemao",
     "kzt_6/kzt_huazhuang/kzt_jiemao1.png", HuaZhuangToolView::kCanvasJieMao, "jiemao", nullptr},
    {HUAZHUANG_LIST_TOUFA, &DataManager::setZhuangBanTouFa, 1, &SaveFaceView::addHuaZhuangTouFa, nullptr, nullptr,
     nullptr, nullptr, nullptr},
};

}  // namespace

// Nothing is stored or shown when the style has no row or the list does not sit on a
// HuaZhuangView.
void HuaZhuangListIconView::onClick() {
    const Choice* choice = nullptr;
    for (const Choice& row : kChoices)
        if (row.list == getIconStyle()) choice = &row;
    eng::Node* list = getListView();
    auto* stage = list != nullptr ? dynamic_cast<HuaZhuangView*>(list->getParent()) : nullptr;
    if (choice == nullptr || stage == nullptr) return;

    const int number = getIconNum();
    // In the lips category, cell 0 stores 2 and cell 5 stores 5.
    const bool clear = number == 0;
    (DataManager::getInstance()->*choice->store)(clear ? choice->clearNumber : number);
    // The redraw takes no number, so the choice is stored first; the flag is false for the clear
    // cell, which gets no sparkle.
    if (choice->redraw != nullptr) (stage->*choice->redraw)(!clear);
    if (clear && choice->part != nullptr) {
        if (auto* part = dynamic_cast<eng::Sprite*>(stage->uiNode(std::string("face/") + choice->part)))
            part->setTexture(choice->resetPicture);
        // Runs even when the part's sprite was not found, so the canvas is wiped either way.
        DrawManager::getInstance()->clearDrawImage(choice->canvas);
    }
    HuaZhuangToolView* strip = stage->toolView;
    if (strip == nullptr) return;
    if (choice->hopTool != nullptr) strip->onForeverJumpTool(choice->hopTool, true);
    // Must follow the store above: addSaiHong and addKouHong read the number back from
    // DataManager. After clearing the lips, the lipstick tip therefore takes colour 2.
    if (choice->recolour != nullptr) (strip->*choice->recolour)();
}

}  // namespace game
