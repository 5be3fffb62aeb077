/*
 * Turns a layout file into a node sized and placed for the current window. The node is loaded,
 * then scaled, then positioned; the position is computed from the scaled size, so that order must
 * stay. The animated variant builds on the plain one and starts the timeline of the same file on
 * the finished root. Nothing is kept between calls.
 */
#include "game/frame/ReaderManager.h"

#include "engine/core/Engine.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/scene/Node.h"
#include "game/frame/ScreenManager.h"

namespace game {

namespace {

// The two-argument setScale stretches each axis on its own; the other cases keep the proportions.
// An unlisted code leaves the scale the file gave.
void scaleRoot(eng::Node* root, SCALETYPE scale, float w, float h) {
    ScreenManager* screen = ScreenManager::getInstance();
    switch (scale) {
        case SCALE_BIG: root->setScale(screen->getScreenBigScale(w, h)); break;
        case SCALE_SMALL: root->setScale(screen->getScreenSmallScale(w, h)); break;
        case SCALE_FULL:
            root->setScale(screen->getScreenFullScaleX(w), screen->getScreenFullScaleY(h));
            break;
        case SCALE_FULL_X: root->setScale(screen->getScreenFullScaleX(w)); break;
        case SCALE_FULL_Y: root->setScale(screen->getScreenFullScaleY(h)); break;
        default: break;
    }
}

// Places the design box, as it now lies on screen (w' x h'), by the alignment code.
void placeRoot(eng::Node* root, ALIGNTYPE align, float w, float h) {
    // Needs the root's final scale. With a window 1000 wide and a design width of 800 at scale
    // 0.5, boxW is 400, so right alignment gives x = 600 and top centre gives x = 300.
    const eng::Size& window = eng::Engine::getInstance().getWinSize();
    const float W = window.width, H = window.height;
    const float boxW = root->getScaleX() * w, boxH = root->getScaleY() * h;
    root->setPosition(0, 0);
    switch (align) {
        case ALIGN_CENTER:
            root->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            root->setPosition(W / 2, H / 2);
            break;
        case ALIGN_BOTTOM_LEFT: break;
        case ALIGN_TOP_LEFT: root->setPosition(0, H - boxH); break;
        case ALIGN_LEFT_CENTER: root->setPosition(0, (H - boxH) / 2); break;
        case ALIGN_TOP_CENTER: root->setPosition((W - boxW) / 2, H - boxH); break;
        case ALIGN_BOTTOM_RIGHT: root->setPosition(W - boxW, 0); break;
        case ALIGN_TOP_RIGHT: root->setPosition(W - boxW, H - boxH); break;
        case ALIGN_RIGHT_CENTER: root->setPosition(W - boxW, (H - boxH) / 2); break;
        case ALIGN_BOTTOM_CENTER:
            root->setAnchorPoint(eng::Vec2(0.5f, 0.f));
            root->setPosition(W / 2, 0);
            break;
        default: break;
    }
}

// With a null root the timeline is started but runs on no node, so the caller has to run it. The
// tag lets a caller find the timeline among the node's actions.
eng::LayoutTimeline* startTimeline(const std::string& fileName, bool loop, eng::Node* root) {
    eng::LayoutTimeline* timeline = eng::LayoutLoader::createTimeline(fileName);
    timeline->setTag(ReaderManager::kTimelineTag);
    if (root != nullptr) root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, loop);
    return timeline;
}

}  // namespace

eng::Node* ReaderManager::getNodeFromStudio(const std::string& fileName, ALIGNTYPE align, SCALETYPE scale,
                                            float designWidth, float designHeight) {
    eng::Node* root = eng::LayoutLoader::createNode(fileName);
    scaleRoot(root, scale, designWidth, designHeight);
    placeRoot(root, align, designWidth, designHeight);
    return root;
}

eng::Node* ReaderManager::getActionNodeFromStudio(const std::string& fileName, ALIGNTYPE align,
                                                  SCALETYPE scale, bool loop, float designWidth,
                                                  float designHeight) {
    // The timeline comes from the same file as the node and starts only after scaling and placing
    // are done.
    eng::Node* root = getNodeFromStudio(fileName, align, scale, designWidth, designHeight);
    startTimeline(fileName, loop, root);
    return root;
}

eng::LayoutTimeline* ReaderManager::getActionFromStudio(const std::string& fileName, bool loop) {
    return startTimeline(fileName, loop, nullptr);
}

}  // namespace game
