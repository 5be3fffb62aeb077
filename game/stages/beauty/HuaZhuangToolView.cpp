/*
 * Runs the make-up tool strip: a tap opens a tool's list, and a drag paints a part of the face
 * with a ghost of the tool. Three tables drive it: kLists and kDrags are searched by the touched
 * tool's name, kPaints by the name of the node being dragged. A drag goes through onToolDropBegan,
 * onToolDropMoved and onToolDropEnded, which share the drop node and the ghost. The colour comes
 * from DataManager, where the list cells store it, and the strokes go to DrawManager's named
 * canvases.
 */
#include "game/stages/beauty/HuaZhuangToolView.h"

#include <cmath>
#include <string>

#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/NodePath.h"
#include "game/frame/DataManager.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/frame/SoundManager.h"
#include "game/stages/beauty/HuaZhuangListView.h"
#include "game/stages/beauty/HuaZhuangView.h"
#include "game/toolkit/DrawManager.h"

namespace game {

namespace {

// Passed to onDropBegin as the ghost's scale. tipOf multiplies by the scale it finds on the ghost,
// so the painting point follows a change here.
constexpr float kGhostScale = 1.2f;
constexpr double kBrushSoundGate = 0.3;
const char* const kBlushBrush = "tool/tool1/saihong";
const char* const kLipstick = "tool/tool1/kouhong";

// The list each tool opens, on a tap or at the start of its drag.
struct ToolList {
    const char* tool;
    HUAZHUANG_LIST list;
};

// "saihong" and "saihong_ping" open the same list. A tool without a row still jumps on a tap but
// opens nothing.
const ToolList kLists[] = {
    {"yanjing", HUAZHUANG_LIST_YANJING}, {"meimao", HUAZHUANG_LIST_MEIMAO},
    {"jiemao", HUAZHUANG_LIST_JIEMAO},   {"saihong", HUAZHUANG_LIST_SAIHONG},
    {"saihong_ping", HUAZHUANG_LIST_SAIHONG}, {"kouhong", HUAZHUANG_LIST_KOUHONG},
    {"toufa", HUAZHUANG_LIST_TOUFA},
};

// What a touch on a paint tool drags.
struct DragTool {
    const char* tool;
    // Lets one tool be touched and another dragged: touching "saihong_ping" picks up the node at
    // kBlushBrush.
    const char* dragNode;  // path in the strip's layout; "" for the touched tool
    const char* ghost;     // "" for a copy of the drag node
    float rotation;
    bool ownAnchor;
    // Read only when ownAnchor is true; otherwise the ghost keeps the anchor it was made with.
    eng::Vec2 anchor;
    const char* particle;  // added to the ghost at (px, py) of its size, at z-order pz
    float px, py;
    // 0 leaves the particle's z-order as addNodeParticle set it.
    int pz;
};

// "yanjing" and "toufa" have no row, so a drag on them is refused and they only open their lists.
const DragTool kDrags[] = {
    {"meimao", "", "", 0, false, {}, "particle/huazhuang/particle_bi.plist", 0.05f, 0.97f, 0},
    {"jiemao", "", "cvb_4/cvb_gj/cvb_jms.png", 0, false, {}, nullptr, 0, 0, 0},
    {"saihong", kBlushBrush, "", 0, false, {}, "particle/huazhuang/particle_kouhong.plist", 0.5f, 0.5f, -1},
    {"saihong_ping", kBlushBrush, "", 0, false, {}, "particle/huazhuang/particle_kouhong.plist", 0.5f, 0.5f, -1},
    {"kouhong", "", "", -30, true, {0.5f, 0.2f}, "particle/huazhuang/particle_kouhong.plist", 0.5f, 1.2f, 0},
};

// How a dragged tool paints; the drag node's name picks the row. The tip lies at the touch
// plus (tipX x w x sx, tipY x h x sy) of the ghost, or, for the lipstick, both factors on its
// scaled height (h x sy), worked out in double precision.
struct PaintTool {
    const char* part;  // the drag node's name and the face part's
    double tipX, tipY;
    bool tipOnHeight;
    const char* brush;  // + colour number + ".png"
    int32_t (DataManager::*colour)() const;
    const char* canvas;
    int radius;
};

// Must stay above kPaints: both are initialized at run time in the order they are written, and the
// lipstick row multiplies by this value.
const double kPi = std::acos(-1.0);

// The lipstick factors work out at about -0.5285 and 1.0878 of the ghost's scaled height.
const PaintTool kPaints[] = {
    {"meimao", -0.8, 0.8, false, "cvb_4/cvb_zhuangban/cvb_meimao", &DataManager::getHuaZhuangMeiMao,
     HuaZhuangToolView::kCanvasMeiMao, 25},
    {"jiemao", -0.8, 0.8, false, "cvb_4/cvb_zhuangban/cvb_jiemao", &DataManager::getHuaZhuangJieMao,
     HuaZhuangToolView::kCanvasJieMao, 25},
    {"saihong", -0.3, 0.3, false, "cvb_4/cvb_zhuangban/cvb_saihong", &DataManager::getHuaZhuangSaiHong,
     HuaZhuangToolView::kCanvasSaiHong, 40},
    {"kouhong", -0.16822723 * kPi, 0.34625357 * kPi, true, "cvb_4/cvb_zhuangban/cvb_kouhong",
     &DataManager::getHuaZhuangKouHong, HuaZhuangToolView::kCanvasKouHong, 25},
};

// Serves any table whose rows have a `tool` field; the array length is deduced from the argument.
// The comparison is on the characters of the name, and null means no tool or no row.
template <typename Row, size_t N>
const Row* rowFor(const Row (&table)[N], const eng::Node* tool) {
    if (tool == nullptr) return nullptr;
    for (const Row& row : table)
        if (tool->getName() == row.tool) return &row;
    return nullptr;
}

// Takes the drag node, not the touched tool, so a drag begun on "saihong_ping" paints with the
// "saihong" row.
const PaintTool* paintFor(const eng::Node* node) {
    if (node == nullptr) return nullptr;
    for (const PaintTool& row : kPaints)
        if (node->getName() == row.part) return &row;
    return nullptr;
}

eng::Vec2 tipOf(const PaintTool& row, eng::Sprite* ghost, const eng::Vec2& touch) {
    const eng::Size& size = ghost->getContentSize();
    const float sx = ghost->getScaleX();
    const float sy = ghost->getScaleY();
    if (row.tipOnHeight) {
        const double height = size.height * sy;
        return touch + eng::Vec2(static_cast<float>(row.tipX * height), static_cast<float>(row.tipY * height));
    }
    return touch + eng::Vec2(static_cast<float>(row.tipX) * size.width * sx,
                             static_cast<float>(row.tipY) * size.height * sy);
}

// Swaps the picture of the tool's child "tou": blush colour 3 gives
// "cvb_4/cvb_gj/cvb_saihongse3.png". A missing tool or child leaves everything as it is.
void recolourTip(eng::Node* ui, const char* tool, const std::string& prefix, int colour) {
    eng::Node* node = eng::requireNodeByPath(ui, tool);
    if (node == nullptr) return;
    if (auto* tip = dynamic_cast<eng::Sprite*>(eng::requireNodeByPath(node, "tou")))
        tip->setTexture(prefix + std::to_string(colour) + ".png");
}

}  // namespace

void HuaZhuangToolView::onRun() {
    eng::Node* layout = ReaderManager::getNodeFromStudio("cvb_csb/4_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_FULL_X,
                                                         HuaZhuangView::kDesignWidth, HuaZhuangView::kDesignHeight);
    setUINode(layout);
    addChild(layout);
}

void HuaZhuangToolView::onExit() {
    // The canvases belong to the shared DrawManager rather than to this strip, so they are cleared
    // by name when the strip leaves.
    DrawManager* canvases = DrawManager::getInstance();
    for (const char* canvas : {kCanvasJieMao, kCanvasKouHong, kCanvasMeiMao, kCanvasSaiHong})
        canvases->clearDrawImage(canvas);
    ToolView::onExit();
}

// --- taps ---

void HuaZhuangToolView::onToolClick(eng::Touch*) {
    initTool();
    onToolClickJump();
    auto* stage = dynamic_cast<HuaZhuangView*>(getParent());
    if (const ToolList* entry = rowFor(kLists, getClickNode()); entry != nullptr && stage != nullptr)
        stage->listView->addList(entry->list);
}

// --- painting drags ---

bool HuaZhuangToolView::onToolDropBegan(eng::Touch* touch) {
    const DragTool* tool = rowFor(kDrags, getClickNode());
    auto* stage = dynamic_cast<HuaZhuangView*>(getParent());
    // Refused before anything changes: no list opens and no ghost is made.
    if (tool == nullptr || stage == nullptr) return false;
    // Opens the tool's list as a tap would, so its colours can be chosen without a separate tap.
    if (const ToolList* entry = rowFor(kLists, getClickNode())) stage->listView->addList(entry->list);
    initTool();
    eng::Node* dragged = *tool->dragNode != '\0' ? uiNode(tool->dragNode) : getClickNode();
    if (dragged == nullptr) return false;
    // Set before onDropBegin, which is not handed the node. The move and end handlers read it too,
    // and do nothing when it is null.
    setDropNode(dragged);
    onDropBegin(touch, tool->ghost, false, tool->rotation, kGhostScale, false);
    eng::Sprite* ghost = getDropingView();
    if (ghost != nullptr) {
        if (tool->ownAnchor) ghost->setAnchorPoint(tool->anchor);
        if (tool->particle != nullptr) {
            // Added to the ghost, not to the strip, so it travels with the drag.
            eng::ParticleSystem* glitter =
                ParManager::getInstance()->addNodeParticle(tool->particle, ghost, tool->px, tool->py);
            if (glitter != nullptr && tool->pz != 0) glitter->setLocalZOrder(tool->pz);
        }
    }
    // Starts the stroke that onDrawEnd closes in onToolDropEnded.
    DrawManager::getInstance()->onDrawBegan(touch->getLocation());
    return true;
}

void HuaZhuangToolView::onToolDropMoved(eng::Touch* touch) {
    eng::Node* dragged = getDropNode();
    if (dragged == nullptr) return;
    auto* stage = dynamic_cast<HuaZhuangView*>(getParent());
    eng::Sprite* ghost = getDropingView();
    if (const PaintTool* paint = paintFor(dragged); paint != nullptr && stage != nullptr && ghost != nullptr) {
        // Painting happens at the tool's tip, not under the finger.
        const eng::Vec2 tip = tipOf(*paint, ghost, touch->getLocation());
        // Read on every move, so the brush picture follows the stored number: lips at 4 paint with
        // "cvb_4/cvb_zhuangban/cvb_kouhong4.png".
        const int colour = (DataManager::getInstance()->*paint->colour)();
        const std::string brush = paint->brush + std::to_string(colour) + ".png";
        // Found anew on every move, as the clear cell may have re-pictured it.
        auto* part = dynamic_cast<eng::Sprite*>(stage->uiNode(std::string("face/") + paint->part));
        DrawManager::getInstance()->drawImage(part, tip, paint->canvas, brush, DRAWTYPE_COPY, paint->radius, true);
        // The brush sound depends on the tip being over the part, while drawImage is called
        // wherever the tip is.
        if (getIsClickNode(part, tip))
            SoundManager::getInstance()->playTimeEffect("shua.mp3", static_cast<float>(kBrushSoundGate));
    }
    // Outside the painting branch, so the ghost follows the finger even when nothing can be
    // painted.
    onDropMove(touch);
}

void HuaZhuangToolView::onToolDropEnded(eng::Touch* touch) {
    eng::Node* dragged = getDropNode();
    if (dragged == nullptr) return;
    // Closes the stroke before onDropEnd finishes the drag.
    if (paintFor(dragged) != nullptr) DrawManager::getInstance()->onDrawEnd();
    onDropEnd(touch);
}

// --- coloured tips ---

void HuaZhuangToolView::addSaiHong() {
    // Reads the stored number, so the list cell stores its choice before it calls this.
    recolourTip(getUINode(), kBlushBrush, "cvb_4/cvb_gj/cvb_saihongse", DataManager::getInstance()->getHuaZhuangSaiHong());
}

void HuaZhuangToolView::addKouHong() {
    recolourTip(getUINode(), kLipstick, "cvb_4/cvb_gj/cvb_kouhongse", DataManager::getInstance()->getHuaZhuangKouHong());
}

}  // namespace game
