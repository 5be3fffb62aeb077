#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace eng {

class Sprite;

// A bar that shows part of its picture: `percent` (0..100) of the width, from the left or
// from the right. Anchor (0.5, 0.5); content size is the picture's.
class ProgressBar : public Node {
public:
    enum class Direction { LeftToRight, RightToLeft };

    static ProgressBar* create();
    static ProgressBar* create(const std::string& file, float percent = 0.f);

    ProgressBar();
    ~ProgressBar() override;
    bool init() override;

    void loadTexture(const std::string& file);
    const std::string& getFile() const { return _file; }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction d) { _direction = d; }
    Direction getDirection() const { return _direction; }

    void draw(Renderer& renderer, const DrawContext& context) override;

protected:
    std::string _file;
    float _percent = 0.f;
    Direction _direction = Direction::LeftToRight;
    Sprite* _sprite = nullptr;  // retained; supplies the picture, drawn partially
};

}  // namespace eng
