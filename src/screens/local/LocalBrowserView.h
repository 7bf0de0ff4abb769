#pragma once
// The stamps browser's window: the grid of stamp buttons and the page, rescan and delete controls.
#include "ui/Window.h"

#include <cstdint>
#include <vector>

class LocalBrowserController;
class LocalBrowserModel;
namespace ui
{
class Button;
class Label;
class SaveButton;
class Textbox;
}

class LocalBrowserView : public ui::Window
{
public:
    LocalBrowserView();
    ~LocalBrowserView() override;

    void AttachController(LocalBrowserController *controller_) { controller = controller_; }
    LocalBrowserController *GetController() const { return controller; }

    void NotifySavesListChanged(LocalBrowserModel *model);
    void NotifyPageChanged(LocalBrowserModel *model);
    void NotifySelectedChanged(LocalBrowserModel *model);

    // The typed page number, as the page box's action and the tick read it.
    int TypedPage() const;
    void PageNumberEdited();

    std::vector<ui::SaveButton *> pageButtons;
    ui::Button *rescanButton;
    ui::Button *previousButton;
    ui::Button *nextButton;
    ui::Label *pageCaption;
    ui::Label *pageCountCaption;
    ui::Textbox *pageNumberBox;
    ui::Button *deleteButton;

protected:
    void OnTick(float dt) override;
    void OnMouseWheel(int x, int y, int delta) override;
    void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
    void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

private:
    LocalBrowserController *controller = nullptr;
    bool pageEditPending = false;
    uint32_t pageEditDeadline = 0;
    int shownPageCount = 0;
};
