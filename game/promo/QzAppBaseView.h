#pragma once

#include <map>

#include "game/frame/SUIADView.h"

namespace game {

// The base of the promoted-app views, an advertising pop-up (listener at -1000 - n). It fills
// a cell group (a layout node whose children are the cells; a cell has a label "name", a
// sprite "icon" and, while its icon loads, the spinner "loader_view") from QzAppManager's
// list, waiting for the list and the icons. A filled cell's tag is the id of its app. Never
// made by itself.
class QzAppBaseView : public SUIADView {
public:
    // Hides every cell, then shows as many as there are apps to show, each with its app's name
    // (font size 19) and icon. With at least as many cells as apps from `start` on, those apps
    // in list order; with fewer cells, apps drawn at random (each once) when `random` is true,
    // else the apps from `start` on. While the list is loading, or empty (then it is asked
    // for), the group is filled again 1 s later with apps at random.
    void addApp(eng::Node* group, bool random, int start);
    // Shows the app's icon on the cell, 80 units wide at the icon's layout scale; until it is
    // there, a spinner turns on the cell, the icon is hidden and the download is asked for
    // again every 0.1 s (a new fill of the cell stops the old wait).
    void addAppPng(eng::Node* cell, int id);

private:
    // The icons' scales as the layout has them, so that filling a cell again sizes its icon
    // from its layout scale, not from the scale of the app before.
    std::map<const eng::Node*, float> iconScales;
};

// The promoted-app views that sit in a scene or in the button bar: their listener is an
// ordinary view's, served by its place in the scene graph, not an advertising pop-up's, and
// they leave the pop-up count alone.
class QzAppBaseNoSUIView : public QzAppBaseView {
public:
    void onEnter() override;
    void onExit() override;
};

}  // namespace game
