// Read first: the buttons a Menu holds.
//   MenuItem        an invisible hit area of its content size (anchor at the centre)
//   MenuItemSprite  normal / pressed / disabled pictures (any nodes)
//   MenuItemToggle  flips through sub-items on each activation
// activate() calls the callback with the item itself when the item is enabled.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create();
    static MenuItem* create(Callback cb);
    MenuItem();

    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    void setCallback(Callback cb) { _callback = std::move(cb); }
    // The item's box in its parent's (the menu's) space, ignoring scale.
    Rect rect() const;

protected:
    Callback _callback;
    bool _enabled = true;
    bool _selected = false;
};

class MenuItemSprite : public MenuItem {
public:
    // `selected` and `disabled` may be null (the normal picture stands in).
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback cb);
    static MenuItemSprite* create(Node* normal, Node* selected, Callback cb);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void updateImagesVisibility();
    Node* _normal = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
};

// A sprite item whose pictures are loaded by file name (a missing file shows
// the placeholder picture, as sprites do).
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, Callback cb);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback cb);
};

class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* createWithCallback(Callback cb, const std::vector<MenuItem*>& items);
    template <class... I>
    static MenuItemToggle* createWithCallback(Callback cb, MenuItem* first, I*... rest) {
        return createWithCallback(std::move(cb), std::vector<MenuItem*>{first, rest...});
    }
    ~MenuItemToggle() override;

    void addSubItem(MenuItem* item);
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return _index; }
    MenuItem* selectedItem() const;
    const std::vector<MenuItem*>& getSubItems() const { return _items; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    std::vector<MenuItem*> _items;
    unsigned _index = 0;
};

}  // namespace engine
