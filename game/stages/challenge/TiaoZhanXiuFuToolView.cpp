/*
 * Turns drags of the level's tools into repair work through a table: a row pairs a tool with its
 * step and with functions for the start, moves and release of its drag. A touch finds its row by
 * node name, packs strip, level and ghost into a Drag and hands it on. Progress is kept as opacity
 * or visibility on the level's nodes, except for the seeds and the can, which share `count`. A
 * release that finds its task done calls the level's changeStep; the level passes the step back,
 * and the strip ticks the finished tool and enables the next.
 */
#include "game/stages/challenge/TiaoZhanXiuFuToolView.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/NodePath.h"
#include "engine/widgets/ProgressBar.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/stages/challenge/TiaoZhanXiuFuBoLiView.h"
#include "game/stages/challenge/TiaoZhanXiuFuListView.h"
#include "game/stages/challenge/TiaoZhanXiuFuView.h"
#include "game/stages/challenge/TiaoZhanXiuFuZhuanTouView.h"
#include "game/toolkit/HeadManager.h"

namespace game {

namespace {

constexpr float kPage = 768;  // one page of the strip, in its layout's units
constexpr double kPageTime = 0.5;
constexpr float kSpotReach = 100;  // side of the square that finds a broken spot
constexpr uint8_t kLying = 255;
// Marks swept glass, or a spot whose puzzle is open. At one below kLying the change is invisible,
// yet tests for kLying already fail. For spots the value must stay equal to kOpen in
// TiaoZhanXiuFuView.cpp, since mendSpots only mends spots at that opacity.
constexpr uint8_t kHandled = 254;
// A stone on the shovel is almost transparent but still visible; a stone in the bin is hidden.
// endShovel relies on that difference.
constexpr uint8_t kCarried = 1;
// Dust at 255 takes 51 moves over it: 50 bring it down to 5, and the next one clears it.
constexpr uint8_t kDustStep = 5;
const eng::Vec2 kLoadPlace(42, 38);  // where a lifted stone sits on the shovel
constexpr float kBinDrop = 180;      // the height in the bin where a load lands

// One drag as the tools' work sees it.
struct Drag {
    TiaoZhanXiuFuToolView* strip;
    TiaoZhanXiuFuView* level;
    eng::Sprite* ghost;
    // Shifted by the tool's reach during moves only; begin and release get the plain finger
    // position.
    eng::Vec2 point;  // the working point
};

using Work = void (*)(Drag&);

// A tool of the strip: the step it drags at, its drag picture ("" a copy of the tool), the
// working point in ghost sizes from the finger, the sound looping while it is held ("" none),
// and its work when the drag begins, at each move and at the release. A decoration tool only
// opens its list when released.
struct GardenTool {
    const char* name;
    GAME_STEP step;
    const char* picture;
    eng::Vec2 reach;
    const char* loop;
    // Rows that open a list leave all three null. Every other row needs a begin, which is called
    // without a null check, while move and release may be null.
    Work begin, move, release;
    bool opensList;
};

// --- helpers ---

// Every direct child of `parent` named `name`.
template <typename F>
void forNamed(eng::Node* parent, const char* name, F&& work) {
    for (eng::Node* child : parent->getChildren())
        if (child->getName() == name) work(child);
}

template <typename F>
void guideEvery(eng::Node* group, F&& wanted) {
    for (eng::Node* child : BaseView::childrenOf(group))
        if (wanted(child)) HeadManager::getInstance()->addGuideHead(child, HEAD_BOTTOM_LEFT);
}

// Also true for a group without children, so a task with nothing to do counts as done at the first
// release.
template <typename F>
bool noneOf(eng::Node* group, F&& still) {
    for (eng::Node* child : BaseView::childrenOf(group))
        if (still(child)) return false;
    return true;
}

bool under(eng::Node* node, const eng::Vec2& point) { return BaseView::getIsClickNode(node, point); }

// The cast to float comes before the division, which would otherwise be an integer one and stay at
// 0 until the end. A count of 51 gives 51 / 255 * 100 = 20 percent.
void setBar(TiaoZhanXiuFuView* level, int count) {
    if (auto* bar = dynamic_cast<eng::ProgressBar*>(level->ui("jindutiao/bar")))
        bar->setPercent(static_cast<float>(count) / TiaoZhanXiuFuToolView::kFull * 100.f);
}

// --- the water gun: dust ---

void beginWaterGun(Drag& d) {
    ParManager::getInstance()->addNodeParticle("particle/huazhuang/pentou.plist", d.ghost, 0, 0.72f);
    forNamed(d.level->getUINode(), "hui", [](eng::Node* dust) {
        if (dust->getOpacity() > 0) HeadManager::getInstance()->addGuideHead(dust, HEAD_BOTTOM_LEFT);
    });
}

void washDust(Drag& d) {
    forNamed(d.level->getUINode(), "hui", [&d](eng::Node* dust) {
        if (!under(dust, d.point)) return;
        // Comparing before subtracting keeps the unsigned opacity from wrapping round below 0, and
        // lets the last wash write exactly 0, the value endWaterGun tests for.
        if (dust->getOpacity() > kDustStep) {
            dust->setOpacity(dust->getOpacity() - kDustStep);
            return;
        }
        HeadManager::getInstance()->removeGuideHead(dust);
        dust->setOpacity(0);
        ParManager::getInstance()->addWanChengXiaoParticle(dust, true);
    });
}

void endWaterGun(Drag& d) {
    bool clean = true;
    forNamed(d.level->getUINode(), "hui",
             [&clean](eng::Node* dust) { clean = clean && dust->getOpacity() == 0; });
    if (clean) d.level->changeStep(67);
}

// --- the broom: broken glass ---

void beginBroom(Drag& d) {
    d.ghost->setAnchorPoint(eng::Vec2(0.78f, 0.69f));
    ParManager::getInstance()->addNodeParticle("cvb_3_3/particle_huichen.plist", d.ghost, 0.5f, 0.5f);
    EffectManager::getInstance()->playShake(d.ghost);
    guideEvery(d.level->ui("suiboli"), [](eng::Node* piece) { return piece->getOpacity() == kLying; });
}

void sweepGlass(Drag& d) {
    for (eng::Node* piece : BaseView::childrenOf(d.level->ui("suiboli"))) {
        // Each piece is swept once: the mark set below takes it out of this test while it is still
        // sliding and fading.
        if (piece->getOpacity() != kLying || !under(piece, d.point)) continue;
        SoundManager::getInstance()->playEffect("cvb_3_3/saodi.mp3");
        HeadManager::getInstance()->removeGuideHead(piece);
        piece->setOpacity(kHandled);
        // Pieces fly towards the nearer side, 384 being half the layout's width of 768: one at x
        // 500 ends at 700, one at x 100 at -100.
        const float away = piece->getPositionX() >= 384 ? 200.f : -200.f;
        piece->runAction(
            eng::Spawn::create(eng::MoveTo::create(0.5, piece->getPosition() + eng::Vec2(away, 0)),
                               eng::FadeTo::create(0.5, 0)));
    }
}

void endBroom(Drag& d) {
    // Only pieces still at 255 count as unswept, so a release in the middle of a fade can already
    // finish the task.
    if (noneOf(d.level->ui("suiboli"), [](eng::Node* piece) { return piece->getOpacity() == kLying; }))
        d.level->changeStep(68);
}

// --- the shovel: stones into the bin ---

void beginShovel(Drag& d) {
    d.strip->leaveForDrag();
    d.level->addLaJiTong();
    guideEvery(d.level->ui("shitou"), [](eng::Node* stone) { return stone->isVisible(); });
}

void carryStones(Drag& d) {
    eng::Node* stones = d.level->ui("shitou");
    // The ghost's children are the load, so an empty ghost means a free shovel. Anything else
    // added to this ghost, such as the particles other tools hang on theirs, would count as a load
    // and block lifting.
    if (d.ghost->getChildren().empty()) {
        for (eng::Node* stone : BaseView::childrenOf(stones)) {
            if (!under(stone, d.point)) continue;
            SoundManager::getInstance()->playEffect("cvb_3_3/jiashitou.mp3");
            stone->setOpacity(kCarried);
            HeadManager::getInstance()->removeGuideHead(stone);
            // A stone that is not a Sprite still puts an empty sprite on the shovel, because the
            // load's tag is needed at the bin to clear the stone.
            auto* picture = dynamic_cast<eng::Sprite*>(stone);
            eng::Sprite* load = picture != nullptr ? eng::Sprite::createWithTexture(picture->getTexture())
                                                   : eng::Sprite::create();
            load->setPosition(kLoadPlace);
            load->setTag(stone->getTag());
            d.ghost->addChild(load);
        }
    }
    eng::Node* bin = d.level->ui("lajitong/lajitong");
    if (d.ghost->getChildren().empty() || !under(bin, d.point)) return;
    SoundManager::getInstance()->playEffect("cvb_3_3/renglajitong.mp3");
    auto* first = dynamic_cast<eng::Sprite*>(d.ghost->getChildren().front());
    // The bin gets a sprite of its own, as the one on the shovel is removed below. The jump has no
    // offset, so the stone hops 100 up and lands where it started, shrinking on the way.
    eng::Sprite* dumped =
        first != nullptr ? eng::Sprite::createWithTexture(first->getTexture()) : eng::Sprite::create();
    dumped->setPosition(bin->getContentSize().width / 2, kBinDrop);
    bin->addChild(dumped);
    dumped->runAction(
        eng::Spawn::create(eng::JumpBy::create(0.5, eng::Vec2(), 100, 1), eng::ScaleTo::create(0.5, 0.6f)));
    // The tag has to be read before the load is removed. It stands for the stones of the layout to
    // hide: all those sharing the first load's tag go together.
    const int kind = d.ghost->getChildren().front()->getTag();
    for (eng::Node* stone : BaseView::childrenOf(stones))
        if (stone->getTag() == kind) stone->setVisible(false);
    d.ghost->removeAllChildren();
}

void endShovel(Drag& d) {
    // The slide back starts before changeStep: a slide stops the strip's actions, and the pass
    // that enables the next tool, queued by changeStep, would be stopped with them. The seeds and
    // the can keep the same order.
    d.strip->addComeAction(TOOL_COME_DOWN, false);
    d.level->removeLaJiTong();
    eng::Node* stones = d.level->ui("shitou");
    // Stones lifted but never dropped in the bin return to full opacity, so they can be lifted
    // again. They are still visible, so the test below keeps the step from ending.
    for (eng::Node* stone : BaseView::childrenOf(stones))
        if (stone->isVisible() && stone->getOpacity() <= kCarried) stone->setOpacity(kLying);
    if (noneOf(stones, [](eng::Node* stone) { return stone->isVisible(); })) d.level->changeStep(69);
}

// --- the brick and the pane: broken spots, one puzzle each ---

template <typename Puzzle>
void openSpot(Drag& d, const char* group) {
    for (eng::Node* spot : BaseView::childrenOf(d.level->ui(group))) {
        if (!BaseView::getIsClickNodeRect(spot, d.point, kSpotReach)) continue;
        HeadManager::getInstance()->removeGuideHead(spot);
        // Hiding the ghost also ends the work of this drag: onToolDropMoved returns early for an
        // invisible ghost, so further moves cannot open a second puzzle.
        d.ghost->setVisible(false);
        spot->setOpacity(kHandled);
        d.level->addSUINode(eng::create<Puzzle>(), ADD_UI_WHOLE);
        // One puzzle at a time: spots that lie close together are mended one drag each.
        return;
    }
}

void beginBrick(Drag& d) {
    guideEvery(d.level->ui("zhuantou"), [](eng::Node* spot) { return spot->getOpacity() == kLying; });
}

void mendWall(Drag& d) { openSpot<TiaoZhanXiuFuZhuanTouView>(d, "zhuantou"); }

void beginPane(Drag& d) {
    guideEvery(d.level->ui("boli"), [](eng::Node* spot) { return spot->getOpacity() == kLying; });
}

void mendWindow(Drag& d) { openSpot<TiaoZhanXiuFuBoLiView>(d, "boli"); }

// --- the seeds and the watering can ---

void beginSeeds(Drag& d) {
    // Runs the waiting decodeStep before the first move is counted. Left pending, its reset of
    // `count` could fall in the middle of the drag.
    d.strip->leaveForDrag();
    ParManager::getInstance()->addNodeParticle("cvb_3_3/particle_sazz.plist", d.ghost, 0.5f, 0.5f);
    d.level->addJinDu();
}

// The position plays no part: each move event of the drag counts one, wherever the finger is. The
// count survives a release, so a drag stopped at 100 is continued from 101.
void sow(Drag& d) {
    d.strip->count += 1;
    setBar(d.level, d.strip->count);
}

void endSeeds(Drag& d) {
    d.strip->addComeAction(TOOL_COME_DOWN, false);
    d.level->removeJinDu();
    if (d.strip->count >= TiaoZhanXiuFuToolView::kFull) d.level->changeStep(72);
}

void beginCan(Drag& d) {
    d.strip->leaveForDrag();
    eng::ParticleSystem* water =
        ParManager::getInstance()->addNodeParticle("cvb_3_3/particle_jiaoshui.plist", d.ghost, 0.5f, 0.5f);
    if (water != nullptr) water->setPosition(6.8f, 61.6f);
    d.level->addJinDu();
}

void water(Drag& d) {
    sow(d);
    const int count = d.strip->count;
    // Mud and dirty trees fade as the clean trees appear: at count 100 they stand at 155 and 100.
    // Moves go on counting past 255 until the release, so both values are capped before the cast
    // to uint8_t, which would wrap.
    const auto dirt = static_cast<uint8_t>(count >= TiaoZhanXiuFuToolView::kFull ? 0 : 255 - count);
    const auto leaves = static_cast<uint8_t>(std::min(count, 255));
    if (eng::Node* mud = eng::requireNodeByPath(d.level->getUIBgNode(), "zang")) mud->setOpacity(dirt);
    forNamed(d.level->getUINode(), "shu_zang", [dirt](eng::Node* tree) { tree->setOpacity(dirt); });
    forNamed(d.level->getUINode(), "shu_xin", [leaves](eng::Node* tree) { tree->setOpacity(leaves); });
}

void endCan(Drag& d) {
    d.strip->addComeAction(TOOL_COME_DOWN, false);
    d.level->removeJinDu();
    if (d.strip->count >= TiaoZhanXiuFuToolView::kFull) d.level->changeStep(73);
}

// clang-format off
const GardenTool kTools[] = {
    {"shuiqiang", 66, "cvb_3_3/sy/cvb_shuiqiang.png", {-0.7f, 0.52f},   "pentou.mp3",
     beginWaterGun, washDust, endWaterGun, false},
    {"saoba",     67, "cvb_3_3/sy/cvb_saoba.png",     {-0.31f, -0.58f}, "",
     beginBroom, sweepGlass, endBroom, false},
    {"chanzi",    68, "cvb_3_3/sy/cvb_chanzi.png",    {-0.64f, 0},      "",
     beginShovel, carryStones, endShovel, false},
    {"zhuantou",  69, "",                             {-0.3f, 0.3f},    "",
     beginBrick, mendWall, nullptr, false},
    {"boli",      70, "cvb_3_3/sy/cvb_boli.png",      {-0.3f, 0.3f},    "",
     beginPane, mendWindow, nullptr, false},
    {"zhongzi",   71, "cvb_3_3/sy/cvb_zhongzi1.png",  {},               "cvb_3_3/zhongzi.mp3",
     beginSeeds, sow, endSeeds, false},
    {"shuihu",    72, "cvb_3_3/sy/cvb_hu.png",        {},               "cvb_3_3/jiaoshui.mp3",
     beginCan, water, endCan, false},
    {"youqi",     73, "", {}, "", nullptr, nullptr, nullptr, true},
    {"zhuangshi", 73, "", {}, "", nullptr, nullptr, nullptr, true},
    {"diaosu",    73, "", {}, "", nullptr, nullptr, nullptr, true},
    {"penquan",   73, "", {}, "", nullptr, nullptr, nullptr, true},
    {"huashu",    73, "", {}, "", nullptr, nullptr, nullptr, true},
};
// clang-format on

const GardenTool* toolFor(const eng::Node* node) {
    if (node == nullptr) return nullptr;
    for (const GardenTool& tool : kTools)
        if (node->getName() == tool.name) return &tool;
    return nullptr;
}

// The step that finishes a tool's task ticks it; steps 71 and 73 also bring the next page in.
struct Tick {
    GAME_STEP step;
    const char* tool;
    int page;  // 0 for no page move
};

// A tick comes one step after the tool's step in kTools: the water gun drags at 66 and is ticked
// at 67. Adding or moving a tool means changing both tables.
const Tick kTicks[] = {{67, "shuiqiang", 0}, {68, "saoba", 0},   {69, "chanzi", 0}, {70, "zhuantou", 0},
                       {71, "boli", 2},      {72, "zhongzi", 0}, {73, "shuihu", 3}};

}  // namespace

void TiaoZhanXiuFuToolView::onRun() {
    eng::Node* layout =
        ReaderManager::getNodeFromStudio("cvb_csb/3_xiufu_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_FULL_X,
                                         TiaoZhanXiuFuView::kDesignWidth, TiaoZhanXiuFuView::kDesignHeight);
    setUINode(layout);
    addChild(layout);
    for (eng::Node* group : toolGroups())
        for (eng::Node* tool : group->getChildren()) tool->setColor(eng::Color3B::black());
}

eng::Node* TiaoZhanXiuFuToolView::getTool(const std::string& name) {
    for (eng::Node* group : toolGroups())
        if (eng::Node* tool = group->getChildByName(name)) return tool;
    return nullptr;
}

TiaoZhanXiuFuView* TiaoZhanXiuFuToolView::getLevel() { return dynamic_cast<TiaoZhanXiuFuView*>(getParent()); }

// --- following the level's step ---

bool TiaoZhanXiuFuToolView::decodeStep_DuiGou() {
    for (const Tick& tick : kTicks) {
        if (tick.step != step) continue;
        if (tick.page != 0) {
            // The target is absolute, not relative to the current page: page 2 puts the strip at x
            // -768, page 3 at -1536.
            if (eng::Node* pages = uiNode("tool"))
                pages->runAction(eng::MoveTo::create(kPageTime, eng::Vec2(-kPage * (tick.page - 1), 0)));
        }
        if (eng::Node* tool = getTool(tick.tool)) EffectManager::getInstance()->addDuiGou(tool);
        return true;
    }
    // Steps such as 66 or 74 finish no tool and have no row.
    return false;
}

void TiaoZhanXiuFuToolView::decodeStep() {
    if (step == 71 || step == 72) count = 0;
    // No early exit here, because several rows can share a step: at 73 all five decoration tools
    // turn white.
    for (const GardenTool& entry : kTools) {
        if (entry.step != step) continue;
        if (eng::Node* tool = getTool(entry.name)) {
            tool->setColor(eng::Color3B::white());
            ParManager::getInstance()->addChuXianParticle(tool);
        }
    }
    // "next" has no row in kTools, as it is tapped and never dragged, so it is coloured
    // separately.
    if (step == 73)
        if (eng::Node* next = getTool("next")) next->setColor(eng::Color3B::white());
}

void TiaoZhanXiuFuToolView::leaveForDrag() {
    runPendingStep();
    addExitAction(TOOL_EXIT_DOWN, false);
}

// --- dragging ---

bool TiaoZhanXiuFuToolView::onToolDropBegan(eng::Touch* touch) {
    eng::Node* node = getClickNode();
    const GardenTool* tool = toolFor(node);
    TiaoZhanXiuFuView* level = getLevel();
    // Refuses a node that is no tool, a tool whose step is not the current one, and a strip that
    // is not on its level.
    if (tool == nullptr || tool->step != step || level == nullptr) return false;
    if (tool->opensList) return TiaoZhanListView::beginToolDrag(this, touch, level->listView);
    // Moves and the release find their row through the drop node, not through the step, so it has
    // to be set before the drag goes on.
    setDropNode(node);
    onDropBegin(touch, tool->picture, false, 0, 1.2f, false);
    if (eng::Sprite* ghost = getDropingView()) {
        Drag drag{this, level, ghost, touch->getLocation()};
        tool->begin(drag);
    }
    if (*tool->loop != '\0') SoundManager::getInstance()->playLoopEffect(tool->loop);
    return true;
}

void TiaoZhanXiuFuToolView::onToolDropMoved(eng::Touch* touch) {
    const GardenTool* tool = toolFor(getDropNode());
    eng::Sprite* ghost = getDropingView();
    TiaoZhanXiuFuView* level = getLevel();
    if (tool == nullptr || ghost == nullptr || !ghost->isVisible()) return;
    if (tool->move != nullptr && level != nullptr) {
        const eng::Size& size = ghost->getContentSize();
        // With a ghost of 200 by 100 at scale 1, the water gun's reach of (-0.7, 0.52) puts the
        // working point 140 left of the finger and 52 above it.
        const eng::Vec2 point =
            touch->getLocation() + eng::Vec2(tool->reach.x * size.width * ghost->getScaleX(),
                                             tool->reach.y * size.height * ghost->getScaleY());
        Drag drag{this, level, ghost, point};
        tool->move(drag);
    }
    onDropMove(touch);
}

void TiaoZhanXiuFuToolView::onToolDropEnded(eng::Touch* touch) {
    eng::Node* node = getDropNode();
    if (node == nullptr) return;
    HeadManager::getInstance()->removeGuideHead();
    const GardenTool* tool = toolFor(node);
    TiaoZhanXiuFuView* level = getLevel();
    if (tool != nullptr && tool->opensList) {
        TiaoZhanListView::endToolDrag(this, touch, level != nullptr ? level->listView : nullptr);
        return;
    }
    // Stopped apart from the release work, so the sound ends even when the level or the ghost is
    // gone.
    if (tool != nullptr && *tool->loop != '\0') SoundManager::getInstance()->stopLoopEffect(tool->loop);
    // The release work needs the ghost, so it runs before onDropEnd finishes the drag. The brick
    // and the pane have none: the level sets their steps when the last puzzle closes.
    if (tool != nullptr && tool->release != nullptr && level != nullptr && getDropingView() != nullptr) {
        Drag drag{this, level, getDropingView(), touch->getLocation()};
        tool->release(drag);
    }
    onDropEnd(touch);
}

void TiaoZhanXiuFuToolView::onExit() {
    // Taken away with a tool still held (its level removed): its loop stops with the ghost.
    const GardenTool* tool = toolFor(getDropNode());
    if (tool != nullptr && *tool->loop != '\0' && getDropingView() != nullptr)
        SoundManager::getInstance()->stopLoopEffect(tool->loop);
    StepToolView::onExit();
}

void TiaoZhanXiuFuToolView::onToolClick(eng::Touch*) {
    // Fetched before initTool, so the test for "next" does not depend on what the reset does to
    // the clicked node.
    eng::Node* tool = getClickNode();
    initTool();
    onToolClickShake();
    if (tool == nullptr || tool->getName() != "next") return;
    if (TiaoZhanXiuFuView* level = getLevel()) level->changeStep(74);
}

}  // namespace game
