#include "game/stages/challenge/TiaoZhanQiangDaoView.h"

// Steps of the robbers level:
//   76 dialogue, bubble 1 (robbers already pop out)   -> the bubble sets 77
//   77 the guide hand from the quiver to the bow; the crossbow fight
//                                                     -> the fight sets 78 after the last robber
//   78 under the cover the fight makes way for the plasters
//                                                     -> the plaster view sets 79 after the ring reveal
//   79 under the cover the plasters make way for the ring decoration
//                                                     -> the ring view's "sure" sets 80
//   80 the king comes in and speaks; the ring steps aside
//                                                     -> the dialogue sets 81 when the king has left
//   81 the ring comes back; stage end at 1 s; addWanCheng 2 s later

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "game/frame/EffectManager.h"
#include "game/stages/challenge/TiaoZhanGuanKaView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoDuiHuaView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoSheJianView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoZhiLiaoView.h"
#include "game/stages/challenge/TiaoZhanQiangDaoZhuangShiView.h"
#include "game/toolkit/HeadManager.h"
#include "game/toolkit/StepEndView.h"

namespace game {

namespace {

constexpr double kUnderCover = 1.0;  // the transition effect is black from 0.5 s to 1.5 s
constexpr double kRingMove = 1.0;
const eng::Vec2 kRingAside(600, 471);  // in the ring layout's units
const eng::Vec2 kRingHome(386, 471);
constexpr float kRingAsideScale = 0.5f;
constexpr double kEndDelay = 1.0;
constexpr double kReportDelay = 2.0;

}  // namespace

void TiaoZhanQiangDaoView::runAfter(double seconds, std::function<void()> work) {
    runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(work))));
}

void TiaoZhanQiangDaoView::replaceChildrenLater(std::function<eng::Node*()> next) {
    EffectManager::getInstance()->addZhuanChang();
    runAfter(kUnderCover, [this, next = std::move(next)] {
        removeAllChildrenWithCleanup(true);
        if (eng::Node* view = next()) addChild(view);
    });
}

eng::Node* TiaoZhanQiangDaoView::ring() {
    auto* view = dynamic_cast<BaseView*>(getChildByName("zhuangshi"));
    return view != nullptr ? view->uiNode("jiezhi") : nullptr;
}

// --- build ---

void TiaoZhanQiangDaoView::onRun() {
    auto* fight = eng::create<TiaoZhanQiangDaoSheJianView>();
    if (fight != nullptr) {
        fight->setName("shejian");
        addChild(fight);
    }
    runAfter(1.0, [this] { changeStep(76); });
}

// --- steps ---

void TiaoZhanQiangDaoView::decodeStep() {
    switch (step) {
        case 76: {
            auto* dialogue = eng::create<TiaoZhanQiangDaoDuiHuaView>();
            addChild(dialogue);
            dialogue->addDuiHua(1);
            break;
        }
        case 77: {
            auto* fight = dynamic_cast<BaseView*>(getChildByName("shejian"));
            if (fight == nullptr) break;
            eng::Node* quiver = fight->uiNode("nudai/jian");
            eng::Node* bow = fight->uiNode("nu");
            if (quiver != nullptr && !quiver->getChildren().empty() && bow != nullptr)
                HeadManager::getInstance()->addMoveHead(quiver->getChildren().front(), bow);
            break;
        }
        case 78:
            replaceChildrenLater([]() -> eng::Node* { return eng::create<TiaoZhanQiangDaoZhiLiaoView>(); });
            break;
        case 79:
            replaceChildrenLater([]() -> eng::Node* {
                auto* view = eng::create<TiaoZhanQiangDaoZhuangShiView>();
                if (view != nullptr) view->setName("zhuangshi");
                return view;
            });
            break;
        case 80: {
            auto* king = eng::create<TiaoZhanQiangDaoDuiHuaView>();
            addChild(king);
            king->addGuoWang();
            if (eng::Node* jewel = ring())
                jewel->runAction(eng::Spawn::create(eng::ScaleTo::create(kRingMove, kRingAsideScale),
                                                    eng::MoveTo::create(kRingMove, kRingAside)));
            break;
        }
        case 81:
            if (eng::Node* jewel = ring())
                jewel->runAction(
                    eng::Spawn::create(eng::ScaleTo::create(kRingMove, 1.f), eng::MoveTo::create(kRingMove, kRingHome)));
            runAfter(kEndDelay, [this] {
                addChild(eng::create<StepEndView>());
                runAfter(kReportDelay, [this] {
                    if (auto* select = dynamic_cast<TiaoZhanGuanKaView*>(getParent())) select->addWanCheng("qiangdao");
                });
            });
            break;
        default:
            break;
    }
}

}  // namespace game
