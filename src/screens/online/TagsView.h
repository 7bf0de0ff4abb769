#pragma once
// The tag editor's window: one row per tag (with a delete button for the save's owner and the service's
// moderators), a box for a new tag, "Add" and "Close".
#include <memory>
#include <vector>

#include "ui/Window.h"

class TagsController;
class TagsModel;

#include "ui/Component.h"

namespace ui
{
class Button;
class Label;
class Textbox;
class Component;
}

class TagsView : public ui::Window
{
public:
    TagsView();

    void NotifyTagsChanged(TagsModel *sender);
    // Refuses a tag of fewer than 4 characters; the box is emptied after every attempt that was sent.
    void AddTag();

    TagsController *controller = nullptr;
    ui::Button *addButton;
    ui::Button *closeButton;
    ui::Label *titleLabel;
    ui::Textbox *tagInput;
    // The rows' labels and delete buttons, owned through the window.
    std::vector<ui::Component *> tags;

private:
    std::vector<std::unique_ptr<ui::Component>> retired;

protected:
    void OnTick(float dt) override;
    void OnDraw() override;
    void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
};
