// Read first: a layer of menu items that handles the touch for them.
// A touch that lands on an enabled, visible item is claimed (the menu swallows
// it) and highlights the item; moving the finger highlights whatever item is
// under it; lifting it activates the highlighted item. Default touch priority
// -128. A menu may take taps only (setTapSlop): then a touch activates the item it
// began on, and only when it never travelled further than the slop (a drag or a
// scroll across the items activates nothing). The menu sits at the centre of the visible area until moved (its
// position names its lower-left corner, its items are placed relative to it).
#pragma once
#include <vector>

#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuItem.h"

namespace engine {

constexpr int kMenuHandlerPriority = -128;

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(const std::vector<MenuItem*>& items);
    template <class... I>
    static Menu* create(MenuItem* first, I*... rest) {
        return create(std::vector<MenuItem*>{first, rest...});
    }
    Menu();
    bool initWithItems(const std::vector<MenuItem*>& items);

    void setHandlerPriority(int priority) { setTouchPriority(priority); }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Taps only: a touch that travels further than `slop` points from where it began
    // activates nothing; a negative slop (the default) lets the item under the finger
    // at the lift activate, wherever the touch began.
    void setTapSlop(float slop) { _tapSlop = slop; }
    float getTapSlop() const { return _tapSlop; }

    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

    enum State { Waiting, TrackingTouch };
    State getState() const { return _state; }

protected:
    MenuItem* itemForTouch(Touch* touch) const;

    MenuItem* _selectedItem = nullptr;
    State _state = Waiting;
    bool _enabled = true;
    float _tapSlop = -1;
    Vec2 _touchStart;
    bool _travelled = false;  // this touch went past the tap slop
};

}  // namespace engine
