#pragma once
// The "Simulation Options" window: check boxes and drop-downs that show and change the settings.
#include "ui/Window.h"

class OptionsController;
class OptionsModel;
namespace ui
{
class Checkbox;
class DropDown;
}

class OptionsView : public ui::Window
{
public:
    OptionsView();
    ~OptionsView() override;

    void AttachController(OptionsController *controller);
    // Sets every control from the model without running any action.
    void RefreshControls(OptionsModel *model);

    OptionsController *GetController() const { return controller; }

    ui::Checkbox *heatSimulation;
    ui::Checkbox *ambientHeatSimulation;
    ui::Checkbox *newtonianGravity;
    ui::Checkbox *waterEqualisation;
    ui::DropDown *airMode;
    ui::DropDown *gravityMode;
    ui::DropDown *edgeMode;
    ui::DropDown *scale;
    ui::Checkbox *resizable;
    ui::Checkbox *fullscreen;
    ui::Checkbox *altFullscreen;
    ui::Checkbox *fastQuit;
    ui::Checkbox *showAvatars;

protected:
    void OnDraw() override;
    void OnCancelRequest(int source) override;

private:
    OptionsController *controller = nullptr;
};

// Starts the desktop's opener on the folder as a child without a shell; the child is reaped in the
// background, so the caller never waits for it. Why it could not be started (Platform::DescribeFailure),
// or empty when it was.
ByteString OpenFolderInDesktop(const ByteString &folder);
