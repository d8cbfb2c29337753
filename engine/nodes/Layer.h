// Read first: a full-screen node that can take touches and the Back key.
// Registration with the touch and keypad dispatchers happens while the layer
// is on the stage; the layer's position names its lower-left corner.
// Defaults: touch priority 0, swallows (once it claims a touch), and
// onTouchBegan claims nothing until a subclass says otherwise.
#pragma once
#include "engine/core/Node.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

class Layer : public Node, public TouchHandler, public KeypadHandler {
public:
    static Layer* create();
    Layer();
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return _touchPriority; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return _swallowsTouches; }

    bool onTouchBegan(Touch* touch) override { return false; }
    void onTouchMoved(Touch* touch) override {}
    void onTouchEnded(Touch* touch) override {}
    void onTouchCancelled(Touch* touch) override {}

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return _keypadEnabled; }
    void keyBackClicked() override {}
    void keyMenuClicked() override {}

    void onEnter() override;
    void onExit() override;

protected:
    // Subclasses that register in their own way override this.
    virtual void registerWithTouchDispatcher();
    void unregisterFromTouchDispatcher();

    bool _touchEnabled = false;
    bool _keypadEnabled = false;
    bool _swallowsTouches = true;
    int _touchPriority = 0;
    bool _touchRegistered = false;
};

}  // namespace engine
