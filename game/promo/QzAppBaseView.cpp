/*
 * Fills a group of cells with apps from QzAppManager and keeps trying until the data is there.
 * addApp waits for the list by calling itself through an action on the view, then gives each
 * chosen app a cell. addAppPng waits for one icon in the same way, through a tagged action on the
 * cell. The tag left on a filled cell is the app id that the derived views pass to clickApp.
 */
#include "game/promo/QzAppBaseView.h"

#include <algorithm>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/nodes/Label.h"
#include "engine/render/Image.h"
#include "engine/scene/NodePath.h"
#include "game/promo/PromoHttp.h"
#include "game/promo/QzADSlide.h"
#include "game/promo/QzAppManager.h"

namespace game {

namespace {

constexpr double kListPollTime = 1.0;
constexpr double kIconPollTime = 0.1;
constexpr int kIconPollTag = 7301;
constexpr float kIconWidth = 80;
constexpr float kNameFontSize = 19;

// The ids to show in a group of `cells` cells.
std::vector<int> chooseApps(const std::vector<QZAPP_TYPE>& apps, size_t cells, bool random, int start) {
    std::vector<int> ids;
    const size_t n = apps.size();
    // Clamped to 0..n, so a negative start counts as 0 and `n - from` below cannot wrap around.
    const size_t from = std::min(static_cast<size_t>(std::max(start, 0)), n);
    // With 10 apps, start 7 and 4 cells, only 3 apps are left, so indexes 7, 8 and 9 are used and
    // one cell stays hidden.
    if (cells >= n - from) {
        for (size_t i = from; i < n; ++i) ids.push_back(apps[i].id);
    } else if (random) {
        // Fewer cells than apps, so the draw ends.
        while (ids.size() < cells) {
            // The draw covers the whole list and ignores `start`. An id already chosen is drawn
            // again, so the list must hold at least `cells` different ids.
            const int id = apps[static_cast<size_t>(eng::Engine::getInstance().getRandom().next()) % n].id;
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        }
    } else {
        for (size_t i = from; i < from + cells; ++i) ids.push_back(apps[i].id);
    }
    return ids;
}

}  // namespace

void QzAppBaseView::addApp(eng::Node* group, bool random, int start) {
    if (group == nullptr) return;
    const std::vector<eng::Node*> cells = group->getChildren();
    for (eng::Node* cell : cells) cell->setVisible(false);

    QzAppManager* apps = QzAppManager::getInstance();
    if (!apps->loadIdle || apps->appList.empty()) {
        // A request goes out only when none is under way, so the retries do not pile up requests.
        if (apps->loadIdle) apps->onLoadAppHttp();
        runAction(eng::Sequence::create(eng::DelayTime::create(kListPollTime),
                                        eng::CallFunc::create([this, group] { addApp(group, true, 0); })));
        return;
    }

    const std::vector<int> ids = chooseApps(apps->appList, cells.size(), random, start);
    for (size_t k = 0; k < cells.size() && k < ids.size(); ++k) {
        eng::Node* cell = cells[k];
        cell->setVisible(true);
        if (auto* name = dynamic_cast<eng::Label*>(eng::requireNodeByPath(cell, "name"))) {
            name->setSystemFontSize(kNameFontSize);
            name->setString(apps->getApp(ids[k]).app_name);
        }
        // The old wait holds the previous app's id and would put that app's icon on the refilled
        // cell.
        cell->stopActionByTag(kIconPollTag);
        addAppPng(cell, ids[k]);
        cell->setTag(ids[k]);
    }
}

void QzAppBaseView::addAppPng(eng::Node* cell, int id) {
    QzAppManager* apps = QzAppManager::getInstance();
    eng::Node* icon = eng::requireNodeByPath(cell, "icon");
    if (icon == nullptr) return;
    // emplace keeps the first value stored for an icon, so the scale set further down never
    // replaces the layout's.
    const float layoutScale = iconScales.emplace(icon, icon->getScaleX()).first->second;
    const QZAPP_TYPE app = apps->getApp(id);
    if (app.image) {
        cell->removeChildByName("loader_view");
        icon->setLocalZOrder(-1);
        icon->setVisible(true);
        promo::setPicture(icon, *app.image);
        const float width = icon->getContentSize().width;
        // With a layout scale of 0.5, a picture 160 wide gets 0.5 * 80 / 160 = 0.25 and is drawn
        // 40 wide. The check avoids dividing by zero.
        if (width > 0) icon->setScale(layoutScale * kIconWidth / width);
        return;
    }
    // Every retry passes here, and the check keeps it from adding another spinner.
    if (cell->getChildByName("loader_view") == nullptr) {
        eng::Node* spinner = promo::createSpinner();
        spinner->setOpacity(100);
        spinner->setScale(0.5f);
        const eng::Size& size = cell->getContentSize();
        spinner->setPosition(size.width / 2, size.height / 2);
        cell->addChild(spinner);
    }
    icon->setVisible(false);
    apps->onDownAppHttp(id);
    eng::Action* poll = eng::Sequence::create(eng::DelayTime::create(kIconPollTime),
                                              eng::CallFunc::create([this, cell, id] { addAppPng(cell, id); }));
    poll->setTag(kIconPollTag);
    cell->runAction(poll);
}

// Calls BaseView directly to pass over SUIADView's handling; onExit passes over it as well, and
// the two must stay matched.
void QzAppBaseNoSUIView::onEnter() { BaseView::onEnter(); }

void QzAppBaseNoSUIView::onExit() { eng::Node::onExit(); }

}  // namespace game
