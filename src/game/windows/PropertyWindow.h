#pragma once
// The property tool's window: a field chosen from a list and a value typed for it. OK reads the value
// by the field's kind and arms the tool; a refused value shows why and leaves the tool as it was.
#include <vector>

#include "client/Client.h"
#include "records/Particle.h"
#include "ui/Window.h"

class PropertyTool;
class Simulation;
namespace ui
{
class DropDown;
class Textbox;
}

class PropertyWindow : public ui::Window
{
public:
    // Shown and made current at once.
    PropertyWindow(PropertyTool *tool, Simulation *sim, Client &client = Client::Instance());

    void PropertyChanged();
    void OkayAction();
    // Empty on success (or when nothing was chosen), else the message shown.
    String SetPropertyValue();

    ui::DropDown *FieldChoice() const { return property; }
    ui::Textbox *ValueBox() const { return textField; }

protected:
    void OnDraw() override;
    void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
    void OnCancelRequest(int source) override;

private:
    PropertyTool *tool;
    Simulation *sim;
    Client &client;
    std::vector<FieldInfo> properties;
    ui::DropDown *property = nullptr;
    ui::Textbox *textField = nullptr;
};
