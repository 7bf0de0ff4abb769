/*
 * Lays out the options window and links each control to one controller setter by a pointer to that
 * method. A change travels from the control's action through the controller to the model, whose
 * notification comes back as RefreshControls and sets all the controls again. The constructor
 * places everything at fixed positions with three small helpers, one for each kind of row. OK and
 * a cancel request both end in the controller's Exit, because changes are applied as they are made
 * and there is nothing to take back.
 */
#include "screens/local/OptionsView.h"

#include "core/Platform.h"
#include "graphics/Graphics.h"
#include "screens/local/OptionsController.h"
#include "screens/local/OptionsModel.h"
#include "ui/Button.h"
#include "ui/Checkbox.h"
#include "ui/DesktopOpener.h"
#include "ui/DropDown.h"
#include "ui/Engine.h"
#include "ui/Label.h"

#include <filesystem>
#include <memory>

// The returned text describes how starting the program went, and the data folder button hands it
// on to be shown.
ByteString OpenFolderInDesktop(const ByteString &folder)
{
    // The opener may stay until the file manager exits; the main loop must not wait for it.
    return Platform::DescribeFailure("xdg-open", Platform::StartProgram({ "xdg-open", folder }));
}

namespace
{
// Returns an owned label that is not yet in any window; the caller passes it to Add, which takes
// it over.
std::unique_ptr<ui::Label> MakeLabel(ui::Point position, ui::Point size, const char *text)
{
    auto label = std::make_unique<ui::Label>(position, size, String(text));
    label->style.horizontalAlign = 0;
    label->style.verticalAlign = 1;
    return label;
}
}

OptionsView::OptionsView() : ui::Window(ui::Point(-1, -1), ui::Point(300, 369))
{
    const int W = size.x, H = size.y;

    // One class serves all the checkboxes, since the setter to call is stored as a member pointer.
    // Without an attached controller a toggle is dropped.
    struct CheckAction : ui::CheckboxAction
    {
        OptionsView *view;
        void (OptionsController::*setter)(bool);
        CheckAction(OptionsView *view_, void (OptionsController::*setter_)(bool)) : view(view_), setter(setter_) {}
        void OnToggled(ui::Checkbox *sender) override
        {
            if (view->GetController())
                (view->GetController()->*setter)(sender->checked);
        }
    };
    struct DropAction : ui::DropDownAction
    {
        OptionsView *view;
        void (OptionsController::*setter)(int);
        DropAction(OptionsView *view_, void (OptionsController::*setter_)(int)) : view(view_), setter(setter_) {}
        void OnOptionChanged(ui::DropDown *, ui::DropDownOption option) override
        {
            // An option pairs its text with a number, and only the number goes to the setter.
            if (view->GetController())
                (view->GetController()->*setter)(option.second);
        }
    };
    struct DataFolderAction : ui::ButtonAction
    {
        void OnAction(ui::Button *) override
        {
            std::error_code error;
            // This form of the call reports failure through the error code instead of throwing, so
            // the button can show the reason as a message.
            auto folder = std::filesystem::current_path(error);
            ByteString problem = error ? "the data folder could not be found (" + ByteString(error.message()) + ")"
                                       : OpenFolderInDesktop(ByteString(folder.string()));
            ui::ShowDesktopProblem("Could not open the data folder", problem);
        }
    };
    struct CloseAction : ui::ButtonAction
    {
        OptionsView *view;
        explicit CloseAction(OptionsView *view_) : view(view_) {}
        void OnAction(ui::Button *) override
        {
            // Closing goes through the controller and not straight to the window, so that its
            // callback hears of it.
            if (view->GetController())
                view->GetController()->Exit();
        }
    };

    auto &title = Add(MakeLabel(ui::Point(4, 5), ui::Point(W - 8, 14), "Simulation Options"));
    title.textColour = ui::Colour(140, 140, 255, 255);

    // Places a checkbox with its help text 14 lower. The rows are 30 apart: the help of the box at
    // 23 runs from 37 to 53, where the next box begins.
    auto simulationBox = [&](int y, const char *text, const char *help, void (OptionsController::*setter)(bool)) {
        auto *box = &Add<ui::Checkbox>(ui::Point(8, y), ui::Point(W - 6, 16), String(text));
        box->SetAction(new CheckAction(this, setter));
        Add(MakeLabel(ui::Point(24, y + 14), ui::Point(W - 28, 16), help));
        return box;
    };
    heatSimulation = simulationBox(23, "Heat simulation \bgIntroduced in version 34",
                                   "\bgCan cause odd behaviour when disabled", &OptionsController::SetHeatSimulation);
    ambientHeatSimulation = simulationBox(53, "Ambient heat simulation \bgIntroduced in version 50",
                                          "\bgCan cause odd / broken behaviour with many saves",
                                          &OptionsController::SetAmbientHeatSimulation);
    newtonianGravity = simulationBox(83, "Newtonian gravity \bgIntroduced in version 48",
                                     "\bgMay cause poor performance on older computers",
                                     &OptionsController::SetNewtonianGravity);
    waterEqualisation = simulationBox(113, "Water equalisation \bgIntroduced in version 61",
                                      "\bgMay cause poor performance with a lot of water",
                                      &OptionsController::SetWaterEqualisation);

    // Places a list at the right edge with its caption on the left. With a width of 300 the list
    // runs from 212 to 292, and the caption from 8 to 212, so they meet without overlapping.
    auto modeDropDown = [&](int y, const char *text, std::vector<ui::DropDownOption> options,
                            void (OptionsController::*setter)(int)) {
        auto *dropDown = &Add<ui::DropDown>(ui::Point(W - 88, y), ui::Point(80, 16));
        dropDown->SetOptions(std::move(options));
        dropDown->SetAction(new DropAction(this, setter));
        Add(MakeLabel(ui::Point(8, y), ui::Point(W - 96, 16), text));
        return dropDown;
    };
    // The numbers are what the setter receives and what RefreshControls selects by. Entries may
    // change their order or text, but each number has to stay with its meaning in the simulation.
    airMode = modeDropDown(146, "Air Simulation Mode",
                           { { "On", 0 }, { "Pressure off", 1 }, { "Velocity off", 2 }, { "Off", 3 }, { "No Update", 4 } },
                           &OptionsController::SetAirMode);
    gravityMode = modeDropDown(166, "Gravity Simulation Mode", { { "Vertical", 0 }, { "Off", 1 }, { "Radial", 2 } },
                               &OptionsController::SetGravityMode);
    edgeMode = modeDropDown(186, "Edge Mode", { { "Void", 0 }, { "Solid", 1 }, { "Loop", 2 } },
                            &OptionsController::SetEdgeMode);

    scale = &Add<ui::DropDown>(ui::Point(8, 210), ui::Point(40, 16));
    {
        ui::Engine &engine = ui::Engine::Instance();
        int current = engine.GetScale();
        // Remembers whether the scale in use will be among the entries; 1 is listed without a size
        // test.
        bool currentListed = current == 1;
        scale->AddOption({ String("1"), 1 });
        // Both directions have to fit. For a size of 600 by 400 and a maximum of 1920 by 1080, 2
        // is listed (1200 by 800), but 3 is not, since 1200 is too high.
        for (int s = 2; engine.GetWidth() * s <= engine.GetMaxWidth() && engine.GetHeight() * s <= engine.GetMaxHeight(); s++)
        {
            scale->AddOption({ String(std::to_string(s).c_str()), s });
            currentListed = currentListed || s == current;
        }
        // A scale in use that no longer fits gets an entry of its own, so that RefreshControls
        // still finds a value to select.
        if (!currentListed)
            scale->AddOption({ String("current"), current });
    }
    // Attached once the list is complete, so nothing done while filling it can reach the
    // controller.
    scale->SetAction(new DropAction(this, &OptionsController::SetScale));
    Add(MakeLabel(ui::Point(scale->position.x + scale->size.x + 3, scale->position.y), ui::Point(W - 28, 16),
                  "\bg- Window scale factor for larger screens"));

    auto windowBox = [&](int x, int y, const char *text, const char *help, void (OptionsController::*setter)(bool)) {
        // The help goes into the list before its box.
        auto box = std::make_unique<ui::Checkbox>(ui::Point(x, y), ui::Point(W - 6, 16), String(text));
        box->SetAction(new CheckAction(this, setter));
        // The help starts behind the box's text, so the text has to be measured first: 50 pixels
        // of text at x 8 put the help at 78.
        int tw = Graphics::TextWidth(box->GetText());
        Add(MakeLabel(ui::Point(x + tw + 20, y), ui::Point(W - 28, 16), help));
        // Moving the pointer hands over ownership but leaves the checkbox where it is in memory,
        // so the returned address stays good for the view's members.
        return &Add(std::move(box));
    };
    // The five rows start at 230 and are 20 apart. The last begins at 310 and ends at 326, which
    // leaves 5 pixels before the folder button at 331; a further row would need a taller window.
    int y = scale->position.y + 20;
    resizable = windowBox(8, y, "Resizable", "\bg- Allow resizing and maximizing window", &OptionsController::SetResizable);
    y += 20;
    fullscreen = windowBox(8, y, "Fullscreen", "\bg- Fill the entire screen", &OptionsController::SetFullscreen);
    y += 20;
    // Set 15 further in than its neighbours, which places it visibly under Fullscreen.
    altFullscreen = windowBox(23, y, "Change Resolution", "\bg- Set optimial screen resolution",
                              &OptionsController::SetAltFullscreen);
    y += 20;
    fastQuit = windowBox(8, y, "Fast Quit", "\bg- Always exit completely when hitting close", &OptionsController::SetFastQuit);
    y += 20;
    showAvatars = windowBox(8, y, "Show Avatars", "\bg- Disable if you have a slow connection",
                            &OptionsController::SetShowAvatars);

    auto *dataFolder = &Add<ui::Button>(ui::Point(8, H - 38), ui::Point(90, 16), String("Open Data Folder"));
    dataFolder->SetAction(new DataFolderAction());
    Add(MakeLabel(ui::Point(dataFolder->position.x + dataFolder->size.x + 3, dataFolder->position.y),
                  ui::Point(W - 28, 16), "\bg- Open the data and preferences folder"));

    auto *ok = &Add<ui::Button>(ui::Point(0, H - 16), ui::Point(W, 16), String("OK"));
    ok->SetAction(new CloseAction(this));
    SetOkayButton(ok);
    // The same button answers for both okay and cancel, so either way of leaving keeps the
    // settings.
    SetCancelButton(ok);
}

OptionsView::~OptionsView() = default;

void OptionsView::AttachController(OptionsController *controller_) { controller = controller_; }

void OptionsView::RefreshControls(OptionsModel *model)
{
    // Setting the plain field runs no CheckAction, so a refresh that follows a setter does not
    // call that setter again.
    heatSimulation->checked = model->GetHeatSimulation();
    ambientHeatSimulation->checked = model->GetAmbientHeatSimulation();
    newtonianGravity->checked = model->GetNewtonianGravity();
    waterEqualisation->checked = model->GetWaterEqualisation();
    airMode->SelectByValue(model->GetAirMode());
    gravityMode->SelectByValue(model->GetGravityMode());
    edgeMode->SelectByValue(model->GetEdgeMode());
    // Relies on the constructor having listed the scale that was in use when the window was made.
    scale->SelectByValue(model->GetScale());
    resizable->checked = model->GetResizable();
    fullscreen->checked = model->GetFullscreen();
    altFullscreen->checked = model->GetAltFullscreen();
    fastQuit->checked = model->GetFastQuit();
    showAvatars->checked = model->GetShowAvatars();
}

void OptionsView::OnDraw()
{
    Graphics *g = Surface();
    if (!g)
        return;
    // The cleared area reaches just past the frame, 2 pixels at the left and top and 1 at the
    // right and bottom, which sets the window off from what lies behind.
    g->ClearRect(position.x - 2, position.y - 2, size.x + 3, size.y + 3);
    g->DrawRect(position.x, position.y, size.x, size.y, 255, 255, 255, 255);
    // The dividing line is placed from the scale list, 4 above it: at 206, between the edge mode
    // list that ends at 202 and the scale list at 210. It moves along if the scale list is moved.
    int lineY = position.y + scale->position.y - 4;
    g->DrawLine(position.x + 1, lineY, position.x + size.x - 1, lineY, 255, 255, 255, 180);
}

void OptionsView::OnCancelRequest(int)
{
    // Takes the same way out as the OK button, so the callback is told here too.
    if (controller)
        controller->Exit();
}
