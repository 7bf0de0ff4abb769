/*
 * Lets the user pick a particle field and type a value, then hands the parsed result to the
 * property tool. The constructor builds the controls and restores the stored choice from the
 * preferences. OK leads through OkayAction to SetPropertyValue, where a value has to parse before
 * it reaches the tool and the preferences. The value of each list option is an index into
 * properties, which ties the list, the arrow keys and the stored field choice together.
 */
#include "game/windows/PropertyWindow.h"

#include <algorithm>

#include "game/tools/PropertyTool.h"
#include "graphics/Graphics.h"
#include "ui/Button.h"
#include "ui/Colour.h"
#include "ui/DropDown.h"
#include "ui/ErrorMessage.h"
#include "ui/Keys.h"
#include "ui/Label.h"
#include "ui/Textbox.h"

namespace
{
class OkayButtonAction : public ui::ButtonAction
{
public:
    explicit OkayButtonAction(PropertyWindow *window_) : window(window_) {}
    void OnAction(ui::Button *) override { window->OkayAction(); }

private:
    PropertyWindow *window;
};

class FieldChanged : public ui::DropDownAction
{
public:
    explicit FieldChanged(PropertyWindow *window_) : window(window_) {}
    void OnOptionChanged(ui::DropDown *, ui::DropDownOption) override { window->PropertyChanged(); }

private:
    PropertyWindow *window;
};
}

PropertyWindow::PropertyWindow(PropertyTool *tool_, Simulation *sim_, Client &client_)
    : ui::Window({-1, -1}, {200, 87}), tool(tool_), sim(sim_), client(client_), properties(Particle::FieldList())
{
    auto *title = &Add<ui::Label>({4, 5}, {size.x - 8, 14}, "Edit property");
    title->textColour = ui::InfoTitleColour;
    title->style.horizontalAlign = 0;
    title->style.verticalAlign = 0;

    property = &Add<ui::DropDown>({8, 25}, {size.x - 16, 17});
    for (size_t i = 0; i < properties.size(); i++)
        property->AddOption({properties[i].name.FromUtf8(), int(i)});
    property->SelectByValue(client.GetPrefInteger("Prop.Type", 0));
    // Attached after the stored choice is selected, so that first selection cannot reach
    // PropertyChanged while textField is still null.
    property->SetAction(new FieldChanged(this));

    textField = &Add<ui::Textbox>({8, 46}, {size.x - 16, 16}, client.GetPrefString("Prop.Value", ""), "[value]");
    textField->style.horizontalAlign = 0;
    textField->style.verticalAlign = 1;
    SetFocus(textField);

    auto *okay = &Add<ui::Button>({0, size.y - 17}, {size.x, 17}, "OK");
    okay->style.horizontalAlign = 0;
    okay->style.verticalAlign = 1;
    okay->style.borderNormal = ui::Colour(200, 200, 200);
    okay->SetAction(new OkayButtonAction(this));
    SetOkayButton(okay);

    MakeCurrent();
}

void PropertyWindow::PropertyChanged()
{
    SetFocus(textField);
}

void PropertyWindow::OkayAction()
{
    CloseIfCurrent();
    if (!textField->GetText().empty())
    {
        String error = SetPropertyValue();
        if (!error.empty())
            ErrorMessage::Show("Could not set property", error);
    }
    // Reached for an empty box and after a refused value too, so OK ends the window in each case.
    MarkForDeletion();
}

String PropertyWindow::SetPropertyValue()
{
    ui::DropDownOption option = property->SelectedOption();
    String text = textField->GetText();
    // A negative value or an index past the list counts as nothing chosen and gives no error; the
    // check also keeps the indexing below in range.
    if (option.second < 0 || option.second >= int(properties.size()) || text.empty())
        return String();
    const FieldInfo &field = properties[size_t(option.second)];
    uint32_t value = 0;
    String error = PropertyTool::ParseValue(sim, field, text, value);
    if (!error.empty())
        return error;
    // Nothing is stored until parsing has succeeded, so a refused text does not replace the
    // remembered one.
    tool->SetChoice(field, value);
    client.SetPref("Prop.Type", option.second);
    client.SetPref("Prop.Value", text.ToUtf8());
    return String();
}

void PropertyWindow::OnDraw()
{
    Graphics *g = Surface();
    g->ClearRect(position.x - 2, position.y - 2, size.x + 3, size.y + 3);
    g->DrawRect(position.x, position.y, size.x, size.y, 200, 200, 200, 255);
}

void PropertyWindow::OnKeyPress(int key, int, bool, bool, bool, bool)
{
    // The selection stops at both ends instead of wrapping: with 5 fields, Down at index 4 and Up
    // at index 0 do nothing.
    int current = property->SelectedOption().second;
    if (key == ui::KeyUp && current > 0)
        property->SelectByValue(current - 1);
    else if (key == ui::KeyDown && current + 1 < int(properties.size()))
        property->SelectByValue(current + 1);
}

void PropertyWindow::OnCancelRequest(int)
{
    CloseIfCurrent();
    MarkForDeletion();
}
