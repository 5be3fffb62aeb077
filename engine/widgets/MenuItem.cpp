/*
 * Keeps a button's state and runs its callback; a picture button adds up to three child nodes, of
 * which at most one is visible. A state change sets a flag in the base class, then the picture
 * class works out the visible child from the flags, and replacing a picture ends with the same
 * step. The picture pointers hold no references of their own, so slots are changed through
 * replaceImage, which keeps pointer and child list in step.
 */
#include "engine/widgets/MenuItem.h"

#include "engine/base/Create.h"
#include "engine/nodes/Sprite.h"

namespace eng {

MenuItem* MenuItem::create() { return eng::create<MenuItem>(); }

MenuItem* MenuItem::create(Callback callback) {
    MenuItem* item = create();
    if (item != nullptr) item->setCallback(std::move(callback));
    return item;
}

MenuItem::MenuItem() = default;

bool MenuItem::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    RefGuard keep(this);
    Callback callback = _callback;  // the callback may replace itself
    callback(this);
}

void MenuItem::selected() { _selected = true; }
void MenuItem::unselected() { _selected = false; }
void MenuItem::setEnabled(bool enabled) { _enabled = enabled; }

// --- MenuItemImage ---

namespace {

Node* spriteOrNull(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Callback callback) {
    return create(normal, selected, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    return createWithSprites(spriteOrNull(normal), spriteOrNull(selected), spriteOrNull(disabled),
                             std::move(callback));
}

MenuItemImage* MenuItemImage::createWithSprites(Node* normal, Node* selected, Node* disabled, Callback callback) {
    MenuItemImage* item = eng::create<MenuItemImage>();
    if (item == nullptr) return nullptr;
    item->setCallback(std::move(callback));
    // The normal picture goes in first, so it wins when the same node is passed twice: given as
    // selected too, it stays normal and the selected slot remains null.
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    return item;
}

void MenuItemImage::replaceImage(Node*& slot, Node* image) {
    // Setting the same node again must stop here, or the duplicate test below would turn it into
    // null and remove it.
    if (slot == image) return;
    // A node already showing another state is not taken twice: that state falls back to normal.
    if (image != nullptr && (image == _normal || image == _selectedImage || image == _disabled)) image = nullptr;
    if (slot != nullptr) removeChild(slot, true);
    slot = image;
    if (image != nullptr) {
        if (image->getParent() != nullptr) image->removeFromParentAndCleanup(false);
        // With the anchor and position at zero, the picture's corner lies on the item's origin and
        // a normal picture covers the content size exactly.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image);
    }
}

void MenuItemImage::setNormalImage(Node* image) {
    replaceImage(_normal, image);
    // Clearing the normal picture keeps the last content size, so the hit area does not collapse.
    if (_normal != nullptr) setContentSize(_normal->getContentSize());
    updateImages();
}

void MenuItemImage::setSelectedImage(Node* image) {
    replaceImage(_selectedImage, image);
    updateImages();
}

void MenuItemImage::setDisabledImage(Node* image) {
    replaceImage(_disabled, image);
    updateImages();
}

Node* MenuItemImage::getShownImage() const {
    // Disabled outranks selected: an item disabled while pressed shows its disabled picture, or
    // the normal one if it has none.
    if (!_enabled) return _disabled != nullptr ? _disabled : _normal;
    if (_selected) return _selectedImage != nullptr ? _selectedImage : _normal;
    return _normal;
}

void MenuItemImage::updateImages() {
    Node* shown = getShownImage();
    for (Node* image : {_normal, _selectedImage, _disabled})
        if (image != nullptr) image->setVisible(image == shown);
}

void MenuItemImage::selected() {
    // The base call comes first because updateImages reads the flag it sets.
    MenuItem::selected();
    updateImages();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

}  // namespace eng
