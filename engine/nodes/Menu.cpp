// Read first: a layer that turns touches into menu-item activations (see Menu.h).
#include "engine/nodes/Menu.h"

#include "engine/core/Director.h"

namespace engine {

// Follows one touch at a time through a two-state machine: onTouchBegan() picks an item and enters
// TrackingTouch, onTouchMoved() updates the highlight, and the end, a cancel or onExit() returns
// to Waiting. _selectedItem is the highlighted item and may be null during tracking.
// itemForTouch() does the hit test for these steps.
Menu* Menu::create() { return create(std::vector<MenuItem*>{}); }

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    auto* m = new Menu();
    m->initWithItems(items);
    m->autorelease();
    return m;
}

Menu::Menu() {
    _touchEnabled = true;
    _touchPriority = kMenuHandlerPriority;
    _swallowsTouches = true;
    _cascadeOpacity = true;
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    Layer::init();
    Size s = Director::shared().getWinSize();
    setPosition(Vec2(s.width / 2, s.height / 2));
    for (MenuItem* i : items)
        if (i) addChild(i);
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    Vec2 location = touch->getLocation();
    // Topmost first: children are kept in drawing order.
    for (size_t k = _children.size(); k-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(_children[k]);
        // Hidden or disabled items are passed over, so an item beneath them can still be hit.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(location);
        Size cs = item->getContentSize();
        if (Rect(0, 0, cs.width, cs.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // The state check refuses a second finger while the first is tracked.
    if (_state != Waiting || !_visible || !_enabled) return false;
    for (Node* p = _parent; p; p = p->getParent())
        if (!p->isVisible()) return false;
    _selectedItem = itemForTouch(touch);
    if (!_selectedItem) return false;
    _state = TrackingTouch;
    _touchStart = touch->getLocation();
    _travelled = false;
    _selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (_state != TrackingTouch) return;
    if (_tapSlop >= 0) {
        // Taps only: the item the touch began on, until the touch travels too far.
        if (!_travelled && touch->getLocation().distance(_touchStart) > _tapSlop) {
            // Stays set for the rest of the touch: with a slop of 10, moving 12 points away and
            // back does not select the item again.
            _travelled = true;
            if (_selectedItem) _selectedItem->unselected();
            _selectedItem = nullptr;
        }
        return;
    }
    // Null when the finger is off the items; tracking goes on, so sliding back highlights again.
    MenuItem* item = itemForTouch(touch);
    if (item == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = item;
    if (_selectedItem) _selectedItem->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (_state != TrackingTouch) return;
    // State and selection are cleared before activate(), so code run by it finds the menu ready
    // for a new touch.
    _state = Waiting;
    MenuItem* item = _selectedItem;
    _selectedItem = nullptr;
    if (item && _tapSlop >= 0 &&
        (touch->getLocation().distance(_touchStart) > _tapSlop || itemForTouch(touch) != item)) {
        item->unselected();
        item = nullptr;
    }
    if (item) {
        // Activation may remove the menu from the stage (and free it).
        Ptr<Menu> keep(this);
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch* touch) {
    if (_state != TrackingTouch) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = nullptr;
    _state = Waiting;
}

void Menu::onExit() {
    // Leaving in mid-touch must reset the state, or onTouchBegan() would refuse touches after the
    // menu returns.
    if (_state == TrackingTouch) {
        if (_selectedItem) _selectedItem->unselected();
        _selectedItem = nullptr;
        _state = Waiting;
    }
    Layer::onExit();
}

void Menu::alignItemsVertically(float padding) {
    // Starting at -padding cancels the surplus gap after the last item. Heights 20 and 30 with
    // padding 5 total 55, so y starts at 27.5 and the items land at 17.5 and -12.5, the first
    // child on top.
    float height = -padding;
    for (Node* c : _children) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (Node* c : _children) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* c : _children) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (Node* c : _children) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

}  // namespace engine
