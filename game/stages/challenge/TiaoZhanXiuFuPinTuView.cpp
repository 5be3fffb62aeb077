/*
 * Runs the drag of a puzzle piece from touch to close, while the subclasses say which piece was
 * touched, which places it fits and what follows the close. Success is not kept in a field:
 * placing a piece hides the ghost, and the release reads that hidden ghost as the sign to close.
 */
#include "game/stages/challenge/TiaoZhanXiuFuPinTuView.h"

#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/frame/EffectManager.h"
#include "game/frame/ParManager.h"
#include "game/frame/ReaderManager.h"
#include "game/stages/challenge/TiaoZhanXiuFuView.h"

namespace game {

namespace {

const eng::Vec2 kPieceReach(-0.3f, 0.3f);  // the point that must land on the place, in ghost sizes

}  // namespace

void TiaoZhanXiuFuPinTuView::buildPinTu(const std::string& file) {
    addGrayLayer();
    eng::Node* layout = ReaderManager::getNodeFromStudio(
        file, ALIGN_CENTER, SCALE_SMALL, TiaoZhanXiuFuView::kDesignWidth, TiaoZhanXiuFuView::kDesignHeight);
    setUINode(layout);
    addChild(layout);
}

bool TiaoZhanXiuFuPinTuView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (eng::Node* piece = pieceAt(touch->getLocation())) {
        setDropNode(piece);
        onDropBegin(touch, "", false, 0, 1.2f, false);
    }
    // Claims the touch even when no piece was hit, which keeps it from the level underneath.
    return true;
}

void TiaoZhanXiuFuPinTuView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    eng::Node* piece = getDropNode();
    eng::Sprite* ghost = getDropingView();
    // A hidden ghost means the piece is already placed, so the rest of the drag is ignored.
    if (piece == nullptr || ghost == nullptr || !ghost->isVisible()) return;
    const eng::Size& size = ghost->getContentSize();
    // Scaled with the ghost: at 100 by 200 and scale 1.2 the tested point lies 36 left of the
    // finger and 72 above it.
    const eng::Vec2 point =
        touch->getLocation() + eng::Vec2(kPieceReach.x * size.width * ghost->getScaleX(),
                                         kPieceReach.y * size.height * ghost->getScaleY());
    for (eng::Node* place : placesFor(piece)) {
        // A place above kEmpty is already filled and cannot take a second piece.
        if (place->getOpacity() > kEmpty || !getIsClickNode(place, point)) continue;
        ghost->setVisible(false);
        place->setOpacity(kFilled);
        ParManager::getInstance()->addWanChengXiaoParticle(place, true);
        EffectManager::getInstance()->addPinTu(place);
    }
    onDropMove(touch);
}

void TiaoZhanXiuFuPinTuView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (getDropNode() == nullptr) return;
    eng::Sprite* ghost = getDropingView();
    if (ghost != nullptr && !ghost->isVisible()) {
        if (auto* level = dynamic_cast<TiaoZhanXiuFuView*>(getParent())) {
            level->removeSUINode(this, ADD_UI_WHOLE, [this] {
                // The parent is looked up again after the close, and onClosed is skipped if it is
                // no longer a garden level.
                if (auto* opener = dynamic_cast<TiaoZhanXiuFuView*>(getParent())) onClosed(opener);
            });
        }
    }
    onDropEnd(touch);
}

}  // namespace game
