// The right-hand column of quick options, the decoration menu's colour presets with the colour picker
// button, and the pictures of the decoration tools, which show the colour they will paint with.
#include <memory>

#include "core/ImageBuffer.h"
#include "game/tools/DecorationTool.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "game/model/QuickOption.h"
#include "game/view/ToolButton.h"
#include "graphics/Font.h"
#include "ui/Button.h"

// Update comes after Perform, so it works on the state the option has just been put into.
class GameView::OptionAction : public ui::ButtonAction
{
public:
    explicit OptionAction(QuickOption *option_) : option(option_) {}
    void OnAction(ui::Button *) override
    {
        option->Perform();
        option->Update();
    }

private:
    QuickOption *option;
};

// Owned by the option, which may outlive the button: a rebuild of the column marks the buttons gone.
class GameView::OptionListener : public QuickOptionListener
{
public:
    // Sharing the flag by value keeps it readable after the view, and with it the button, has been
    // deleted.
    OptionListener(ui::Button *button_, std::shared_ptr<bool> alive_) : button(button_), alive(std::move(alive_)) {}
    void OnValueChanged(QuickOption *option) override
    {
        // The flag is tested before the button is touched, as the pointer may dangle once it is
        // false. Options that are not toggles leave the button alone.
        if (!*alive || option->GetType() != QuickOption::Toggle)
            return;
        button->SetToggleMode(true);
        button->SetToggled(option->GetToggle());
    }

private:
    ui::Button *button;
    std::shared_ptr<bool> alive;
};

namespace
{
// The index is fixed when the button is made, the colour is read from its background at the click;
// NotifyColourPresetsChanged sets both from the same preset.
class ColourPresetAction : public ui::ButtonAction
{
public:
    ColourPresetAction(GameView *view_, int preset_) : view(view_), preset(preset_) {}
    void OnAction(ui::Button *sender) override { view->ColourPresetClicked(preset, sender->style.backgroundNormal); }

private:
    GameView *view;
    int preset;
};
}

void GameView::NotifyQuickOptionsChanged(GameModel *sender)
{
    *quickOptionsAlive = false;
    // A fresh flag instead of setting the old one back to true: listeners of the former column
    // keep the old one and stay silent for good.
    quickOptionsAlive = std::make_shared<bool>(true);
    ClearButtons(quickOptionButtons);
    const std::vector<QuickOption *> options = sender->GetQuickOptions();
    for (size_t i = 0; i < options.size(); i++)
    {
        QuickOption *option = options[i];
        // One button every 16 rows from row 1, so the third stands at row 33.
        auto *button = &Add<ui::Button>(ui::Point(613, 1 + 16 * int(i)), ui::Point(15, 15), option->GetIcon(),
            option->GetDescription());
        button->SetToggleMode(true);
        button->SetAction(new OptionAction(option));
        option->AddListener(new OptionListener(button, quickOptionsAlive));
        quickOptionButtons.push_back(button);
    }
}

// The colour comes by value, so it does not depend on the button that is replaced along the way.
void GameView::ColourPresetClicked(int preset, ui::Colour colour)
{
    if (!controller)
        return;
    // Setting the colour rebuilds the preset row, this button included; it is deleted after the event.
    controller->SetActiveColourPreset(preset);
    controller->SetColour(colour);
}

// An active preset of -1 matches no index and leaves the whole row unmarked.
void GameView::ShowColourPresetSelection(GameModel *sender)
{
    const int active = sender->GetActiveColourPreset();
    for (size_t i = 0; i < colourPresetButtons.size(); i++)
        colourPresetButtons[i]->SetSelectionState(int(i) == active ? 0 : -1);
}

void GameView::NotifyColourPresetsChanged(GameModel *sender)
{
    ClearPresetButtons();
    const std::vector<ui::Colour> presets = sender->GetColourPresets();
    for (size_t i = 0; i < presets.size(); i++)
    {
        // Presets run from the left at columns 5, 36, 67, on the same row as the tool buttons,
        // which start from the right.
        auto *button = new ToolButton(ui::Point(5 + 31 * int(i), 385), ui::Point(30, 18), ByteString(), ByteString(),
            String("Decoration Presets."));
        button->style.backgroundNormal = presets[i];
        button->SetAction(new ColourPresetAction(this, int(i)));
        // While the selector is hidden the buttons stay outside the window, and the view itself
        // has to delete them.
        if (sender->GetColourSelectorVisibility())
            AddComponent(button);
        colourPresetButtons.push_back(button);
    }
    ShowColourPresetSelection(sender);
}

void GameView::NotifyColourActivePresetChanged(GameModel *sender)
{
    ShowColourPresetSelection(sender);
}

void GameView::NotifyColourSelectorVisibilityChanged(GameModel *sender)
{
    // Detaching the widget makes its parent differ from this window, which is what
    // ClearPresetButtons and the destructor go by when they decide who deletes it.
    auto takeOut = [this](ui::Component *component) {
        if (component->GetParentWindow() == this)
        {
            RemoveComponent(component);
            component->AttachToWindow(nullptr);
        }
    };
    // Everything is taken out first even when the selector is to be shown, so a repeated
    // notification cannot add a widget twice.
    for (ToolButton *button : colourPresetButtons)
        takeOut(button);
    takeOut(colourPickerButton);
    if (!sender->GetColourSelectorVisibility())
        return;
    for (ToolButton *button : colourPresetButtons)
        AddComponent(button);
    AddComponent(colourPickerButton);
    if (controller)
        controller->SetActiveColourPreset(-1);
}

void GameView::NotifyColourSelectorColourChanged(GameModel *sender)
{
    const ui::Colour colour = sender->GetColourSelectorColour();
    colourPickerButton->style.backgroundNormal = colour;
    colourPickerButton->style.backgroundHover = colour;
    // The pictures of the decoration tools show the colour, so the tool bar is built again with
    // it.
    NotifyToolListChanged(sender);
}

void GameView::ClearPresetButtons()
{
    for (ToolButton *button : colourPresetButtons)
    {
        // Buttons outside the window skip the removal and go straight onto the list for deletion.
        if (button->GetParentWindow() == this)
            Retire(button);
        else
            retired.push_back(button);
    }
    colourPresetButtons.clear();
}

std::unique_ptr<ImageBuffer> GameView::DecorationIcon(int mode, int r, int g, int b, int a)
{
    constexpr int width = 26, height = 14;
    auto icon = std::make_unique<ImageBuffer>(width, height);
    // Nothing is masked, so each part has to lie within 0 to 255 or it would spill into its
    // neighbour.
    auto pack = [](int red, int green, int blue) { return uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue); };
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            uint32_t pixel;
            // The colour is scaled by its alpha; dividing by 256 makes 255 at full alpha come out
            // as 254. Mode 6 ignores the colour and runs from green 254, blue 0 at the left to
            // green 129, blue 124 at the right.
            if (mode == 0 || mode == 1)
                pixel = pack(r * a / 256, g * a / 256, b * a / 256);
            else if (mode == 6)
                pixel = pack(0, (65025 - 1275 * x) / 256, (1275 * x) / 256);
            else
                pixel = pack(49, 49, 49);
            icon->pixels[y * width + x] = pixel;
        }
    if (mode == 1)
    {
        // Moving each part by 127 round the 256 values keeps the cross apart from its background:
        // 0 becomes 126, 200 becomes 70 and 255 becomes 125.
        const uint32_t cross = pack((r + 127) % 256 * 255 / 256, (g + 127) % 256 * 255 / 256, (b + 127) % 256 * 255 / 256);
        // Draws two diagonals, each two pixels thick, over rows 3 to 10 and columns 9 to 17, well
        // inside the picture.
        for (int k = 9; k <= 16; k++)
        {
            const int y = k - 6;
            for (int x : { k, k + 1, 25 - k, 26 - k })
                icon->pixels[y * width + x] = cross;
        }
    }
    const char32_t glyphs[] = { U'+', U'-', U'x', U'/' };
    // Modes 2 to 5 pick their sign by mode - 2; the x of mode 4 sits one row higher than the
    // others.
    if (mode >= 2 && mode <= 5)
        AddGlyph(*icon, 11, mode == 4 ? 3 : 4, glyphs[mode - 2], r, g, b, 255);
    return icon;
}

std::unique_ptr<ImageBuffer> GameView::ToolIcon(GameModel *sender, Tool *tool)
{
    // The coloured picture is used just while the decoration menu is open; elsewhere a decoration
    // tool shows its own icon. Without one the caller falls back to the tool's name.
    if (sender->GetActiveMenu() == GameModel::DecorationMenu)
        if (auto *deco = dynamic_cast<DecorationTool *>(tool))
            return DecorationIcon(deco->id, deco->Red, deco->Green, deco->Blue, deco->Alpha);
    return tool->GetIcon(26, 14);
}
