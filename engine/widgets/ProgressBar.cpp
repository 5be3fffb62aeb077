/*
 * Draws a horizontal slice of a picture in proportion to a percentage. The picture comes from a
 * sprite that is never added as a child; it only supplies texture, source rectangle and blend
 * mode, and draw issues the quad itself. Without a texture, or at zero percent, nothing is drawn.
 */
#include "engine/widgets/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

ProgressBar* ProgressBar::create() { return eng::create<ProgressBar>(); }

ProgressBar* ProgressBar::create(const std::string& file, float percent) {
    ProgressBar* bar = create();
    if (bar) {
        bar->loadTexture(file);
        bar->setPercent(percent);
    }
    return bar;
}

ProgressBar::ProgressBar() = default;

ProgressBar::~ProgressBar() {
    if (_sprite) _sprite->release();
}

bool ProgressBar::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void ProgressBar::loadTexture(const std::string& file) {
    Sprite* sprite = Sprite::create(file);
    // A failed load leaves the old picture, file name and size in place.
    if (sprite == nullptr) return;
    // The sprite has no parent to hold it, so this reference keeps it alive until the next load or
    // the destructor.
    sprite->retain();
    if (_sprite) _sprite->release();
    _sprite = sprite;
    _file = file;
    setContentSize(sprite->getContentSize());
}

void ProgressBar::setPercent(float percent) {
    // NaN is handled first because clamp would pass it through: its comparisons with both limits
    // are false.
    _percent = std::isnan(percent) ? 0.f : std::clamp(percent, 0.f, 100.f);
}

void ProgressBar::draw(Renderer& renderer, const DrawContext& context) {
    if (_sprite == nullptr || _sprite->getTexture() == nullptr || _percent <= 0.f) return;
    const float part = _percent / 100.f;
    const Rect& source = _sprite->getTextureRect();
    const Size& size = getContentSize();
    // Source and destination are cut by the same fraction, so the picture is uncovered and not
    // squeezed: at 25 percent, a 200 wide source gives 50.
    const float sourceWidth = source.size.width * part;
    const float destWidth = size.width * part;
    Rect from(source.origin.x, source.origin.y, sourceWidth, source.size.height);
    Rect to(0.f, 0.f, destWidth, size.height);
    if (_direction == Direction::RightToLeft) {
        // Both rectangles move to the right end: 200 wide at 25 percent, the slice starts 150 in
        // and is drawn at 150.
        from.origin.x += source.size.width - sourceWidth;
        to.origin.x = size.width - destWidth;
    }
    QuadStyle style;
    style.blend = _sprite->getBlendFunc();
    renderer.drawTexture(_sprite->getTexture(), from, to, context, style);
}

}  // namespace eng
