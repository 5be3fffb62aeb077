#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace eng {

// One button of a Menu. The menu selects it while a finger that began on it is over it and
// activates it when that finger is released over it. A bare MenuItem draws nothing: give it a
// content size and it is an invisible hit area. Anchor (0.5, 0.5).
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(Callback callback);

    MenuItem();
    bool init() override;

    void setCallback(Callback callback) { _callback = std::move(callback); }
    // Calls the callback (when enabled); the item stays alive until it returns.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return _selected; }
    // A disabled item is not hit by touches and does not activate.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

protected:
    Callback _callback;
    bool _selected = false;
    bool _enabled = true;
};

// A button showing one of three pictures: normal, selected (while pressed) and disabled.
// A missing selected or disabled picture falls back to the normal one. The content size is
// that of the normal picture.
class MenuItemImage : public MenuItem {
public:
    // Pictures by file name ("" for none); missing files show the sprite placeholder.
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Callback callback = {});
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 Callback callback = {});
    // Pictures given as nodes (usually sprites); each must be a distinct node without a parent.
    static MenuItemImage* createWithSprites(Node* normal, Node* selected, Node* disabled = nullptr,
                                            Callback callback = {});

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }
    // The picture on show for the current state.
    Node* getShownImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void replaceImage(Node*& slot, Node* image);
    void updateImages();

    // Children of the item (the item holds them through its child list).
    Node* _normal = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
};

}  // namespace eng
