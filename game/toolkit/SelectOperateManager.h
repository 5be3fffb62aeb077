#pragma once

namespace game {

template <typename T>
class Singleton;

// The sticker frame: moves, scales, rotates and deletes a sticker placed on a picture. The
// frame itself comes with the toolkit; until then no frame is ever open and closing one does
// nothing.
class SelectOperateManager {
public:
    static SelectOperateManager* getInstance();

    // Closes any open frame; the scene manager calls it at every scene change.
    void removeSelectOperate();

private:
    friend class Singleton<SelectOperateManager>;
    SelectOperateManager() = default;
};

}  // namespace game
