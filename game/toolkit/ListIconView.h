#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "game/frame/BaseView.h"

namespace game {

// One item of an item list: its picture "icon", its identity and its selection mark
// "list_yes". The icon name and number together key the item's rewarded-video lock. The item
// classes of the stages supply onClick().
class ListIconView : public BaseView {
public:
    // Called with the point where the tapping touch was released; nothing in the base.
    virtual void onClick(const eng::Vec2& point);
    // The item was chosen; nothing in the base.
    virtual void onClick();

    virtual int getIconNum() { return iconNum; }
    virtual void setIconNum(int num) { iconNum = num; }
    virtual int getIconStyle() { return iconStyle; }
    virtual void setIconStyle(int style) { iconStyle = style; }
    virtual eng::Node* getListView() { return listView; }
    virtual void setListView(eng::Node* list) { listView = list; }
    // The selection mark: 1 a turning halo, 2 a mark at the foot, anything else none.
    virtual int getIsClickFlag() { return isClickFlag; }
    virtual void setIsClickFlag(int flag) { isClickFlag = flag; }
    virtual std::string getFileName() { return fileName; }
    virtual void setFileName(const std::string& file) { fileName = file; }
    virtual std::string getIconName() { return iconName; }
    virtual void setIconName(const std::string& name) { iconName = name; }

    // Adds the picture `file` scaled by `scale` at the item's centre. The first picture sizes
    // the item (1.28 x the picture x scale) and becomes "icon". A locked item gets its padlock.
    void addFile(const std::string& file, float scale);
    // A background picture "icon_bg" that sizes the item.
    void addBgFile(const std::string& file);
    // Two nodes side by side, "icon1" and "icon2", in an item of size (w, h).
    void addMoreNode(eng::Node* a, eng::Node* b, float w, float h);
    // Removes the selection mark; `chosen` puts the mark of isClickFlag back.
    void onClickEffect(bool chosen);

protected:
    int iconNum = 0;
    int iconStyle = 0;
    eng::Node* listView = nullptr;  // not owned
    int isClickFlag = 0;
    std::string fileName;
    std::string iconName;
};

}  // namespace game
