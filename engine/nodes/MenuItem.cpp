// Read first: menu items (see MenuItem.h).
#include "engine/nodes/MenuItem.h"

#include "engine/nodes/Sprite.h"

namespace engine {

namespace {
// The first three only label the pictures of a sprite item, which are reached through member
// pointers. kToggleItemTag is looked up as well: setSelectedIndex finds the sub-item on show by
// it.
enum { kNormalTag = 1, kSelectedTag = 2, kDisabledTag = 3, kToggleItemTag = 0x7ff0 };
}

// ---- MenuItem -----------------------------------------------------------------

MenuItem* MenuItem::create() { return create(nullptr); }

MenuItem* MenuItem::create(Callback cb) {
    auto* m = new MenuItem();
    m->setCallback(std::move(cb));
    m->autorelease();
    return m;
}

MenuItem::MenuItem() {
    _anchorPoint = Vec2(0.5f, 0.5f);
    _cascadeOpacity = true;
}

void MenuItem::activate() {
    // A disabled item, or one without a callback, ignores the activation silently.
    if (!_enabled || !_callback) return;
    // The callback may close the menu (freeing this item) or replace itself.
    Ptr<MenuItem> keep(this);
    // Calls go through a copy because setCallback inside the callback would otherwise destroy the
    // closure that is still running.
    Callback cb = _callback;
    cb(this);
}

Rect MenuItem::rect() const {
    // The position marks the anchor, so the box starts a share of the size before it: position
    // (100, 50), size 40 x 20 and anchor (0.5, 0.5) give the box (80, 40, 40, 20).
    return Rect(_position.x - _contentSize.width * _anchorPoint.x, _position.y - _contentSize.height * _anchorPoint.y,
                _contentSize.width, _contentSize.height);
}

// ---- MenuItemSprite ---------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback cb) {
    return create(normal, selected, nullptr, std::move(cb));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback cb) {
    auto* m = new MenuItemSprite();
    m->setNormalImage(normal);
    m->setSelectedImage(selected);
    m->setDisabledImage(disabled);
    m->setCallback(std::move(cb));
    m->autorelease();
    return m;
}

// Pictures sit with their lower-left corner at their own position (which
// callers may set, e.g. a shrunk pressed picture nudged to the centre).
void MenuItemSprite::setNormalImage(Node* image) {
    // Setting the same picture again must stop here, or the code below would remove the child it
    // is about to add.
    if (image == _normal) return;
    if (_normal) removeChild(_normal, true);
    _normal = image;
    if (image) {
        addChild(image, 0, kNormalTag);
        image->setAnchorPoint(Vec2(0, 0));
        // Only the normal picture sets the content size, so a larger pressed or disabled picture
        // does not widen the hit box that rect() reports.
        setContentSize(image->getContentSize());
    }
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    if (image == _selectedImage) return;
    if (_selectedImage) removeChild(_selectedImage, true);
    _selectedImage = image;
    if (image) {
        addChild(image, 0, kSelectedTag);
        image->setAnchorPoint(Vec2(0, 0));
    }
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    if (image == _disabled) return;
    if (_disabled) removeChild(_disabled, true);
    _disabled = image;
    if (image) {
        addChild(image, 0, kDisabledTag);
        image->setAnchorPoint(Vec2(0, 0));
    }
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // At most one of the two flags can be true, since they need opposite values of _enabled. When
    // both are false the normal picture shows, which also covers a state whose own picture is
    // null: a disabled item without a disabled picture keeps its normal look.
    bool showSelected = _enabled && _selected && _selectedImage;
    bool showDisabled = !_enabled && _disabled;
    if (_normal) _normal->setVisible(!showSelected && !showDisabled);
    if (_selectedImage) _selectedImage->setVisible(showSelected);
    if (_disabled) _disabled->setVisible(showDisabled);
}

void MenuItemSprite::selected() {
    // The base call has to come first, because updateImagesVisibility reads the _selected flag it
    // sets.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    // _selected is left alone, so an item disabled while pressed shows its pressed picture again
    // if it is enabled before unselected() arrives.
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// ---- MenuItemImage ---------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile, Callback cb) {
    return create(normalFile, selectedFile, "", std::move(cb));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback cb) {
    auto* m = new MenuItemImage();
    m->setNormalImage(Sprite::create(normalFile));
    // An empty name leaves the picture null, and the normal one then stands in for that state.
    if (!selectedFile.empty()) m->setSelectedImage(Sprite::create(selectedFile));
    if (!disabledFile.empty()) m->setDisabledImage(Sprite::create(disabledFile));
    m->setCallback(std::move(cb));
    m->autorelease();
    return m;
}

// ---- MenuItemToggle -------------------------------------------------------------------

MenuItemToggle* MenuItemToggle::createWithCallback(Callback cb, const std::vector<MenuItem*>& items) {
    auto* t = new MenuItemToggle();
    t->setCallback(std::move(cb));
    for (MenuItem* i : items) t->addSubItem(i);
    t->setSelectedIndex(0);
    t->autorelease();
    return t;
}

MenuItemToggle::~MenuItemToggle() {
    // Balances the retain in addSubItem.
    for (MenuItem* i : _items) i->release();
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    // Only the sub-item on show is a child of the toggle. The others are held by this reference
    // alone, so without it they could be freed while waiting their turn.
    item->retain();
    _items.push_back(item);
    if (_items.size() == 1) setSelectedIndex(0);
}

MenuItem* MenuItemToggle::selectedItem() const { return _index < _items.size() ? _items[_index] : nullptr; }

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= _items.size()) return;
    // The old sub-item goes first because both use the same tag, and because index may name the
    // one already attached. It is detached without cleanup, unlike a replaced picture, since it
    // may be shown again.
    if (Node* shown = getChildByTag(kToggleItemTag)) removeChild(shown, false);
    _index = index;
    MenuItem* item = _items[index];
    addChild(item, 0, kToggleItemTag);
    Size s = item->getContentSize();
    setContentSize(s);
    // Sub-items have a centred anchor by default, so placing them at half the size makes them fill
    // the toggle's box exactly.
    item->setPosition(Vec2(s.width / 2, s.height / 2));
}

void MenuItemToggle::activate() {
    // The step comes before the callback, so the callback already sees the new index. With three
    // sub-items, index 2 moves to (2 + 1) % 3 = 0. The empty check also prevents a modulo by zero.
    // The sub-items' own callbacks are not called; only the toggle's is.
    if (_enabled && !_items.empty()) setSelectedIndex((_index + 1) % _items.size());
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* i = selectedItem()) i->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* i = selectedItem()) i->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden sub-items are told too, so that one shown later has the right state.
    for (MenuItem* i : _items) i->setEnabled(enabled);
}

}  // namespace engine
