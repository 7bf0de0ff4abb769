/*
 * Edits one sign in the simulation's list, or collects the text and pointer for a new one that OK
 * appends. The window keeps the sign's index and looks the sign up through Edited before each use.
 * Typing and moving write straight into the sign, and DispatchDraw paints the whole sign list on
 * each draw, so changes show at once. While moving is set, the window is hidden and its input held
 * back: mouse motion drags the sign and the next mouse press drops it.
 */
#include "game/windows/SignWindow.h"

#include "game/model/GameModel.h"
#include "game/tools/SignTool.h"
#include "graphics/Graphics.h"
#include "rendering/SignBox.h"
#include "sim/Simulation.h"
#include "sim/SignText.h"
#include "sim/SimulationConfig.h"
#include "ui/Button.h"
#include "ui/Colour.h"
#include "ui/DropDown.h"
#include "ui/Label.h"
#include "ui/Textbox.h"

namespace
{
template<class F>
class ButtonCall : public ui::ButtonAction
{
public:
    explicit ButtonCall(F call_) : call(call_) {}
    void OnAction(ui::Button *) override { call(); }

private:
    F call;
};
// Deduces the type of the callable, which a lambda has no name for, so the buttons below can be
// given lambdas directly.
template<class F>
ui::ButtonAction *OnPress(F call)
{
    return new ButtonCall<F>(call);
}

class TextChanged : public ui::TextboxAction
{
public:
    explicit TextChanged(SignWindow *window_) : window(window_) {}
    void OnTextChanged(ui::Textbox *) override { window->SignTextAction(); }

private:
    SignWindow *window;
};
}

SignWindow::SignWindow(SignTool *tool_, Simulation *sim_, int signID_, ui::Point position_)
    : ui::Window({-1, -1}, {250, 87}), tool(tool_), sim(sim_), signID(signID_), signPosition(position_)
{
    Sign *sign = Edited();
    // An index that names no sign becomes -1, which is what makes OkayAction append a new sign;
    // with the old index kept, OK would change nothing.
    if (!sign)
        signID = -1;
    auto *title = &Add<ui::Label>({4, 5}, {size.x - 8, 15}, sign ? "Edit sign" : "New sign");
    title->textColour = ui::InfoTitleColour;
    title->style.horizontalAlign = 0;
    title->style.verticalAlign = 1;

    auto *okay = &Add<ui::Button>({0, size.y - 16}, {size.x, 16}, "OK");
    okay->style.horizontalAlign = 0;
    okay->style.verticalAlign = 1;
    okay->style.borderNormal = ui::Colour(200, 200, 200);
    okay->SetAction(OnPress([this] { OkayAction(); }));
    SetOkayButton(okay);

    auto *pointer = &Add<ui::Label>({8, 48}, {40, 15}, "Pointer:");
    pointer->style.horizontalAlign = 0;
    pointer->style.verticalAlign = 1;

    justification = &Add<ui::DropDown>({52, 48}, {50, 16});
    justification->AddOption({" Left", 0});
    justification->AddOption({" Middle", 1});
    justification->AddOption({" Right", 2});
    justification->AddOption({" None", 3});
    justification->SelectByValue(sign ? sign->justification : 1);

    textField = &Add<ui::Textbox>({8, 25}, {size.x - 16, 17}, sign ? sign->text : String(), "[message]");
    textField->SetMaxLength(MaxTextLength);
    textField->style.horizontalAlign = 0;
    textField->style.verticalAlign = 1;
    textField->SetTextChangedAction(new TextChanged(this));
    SetFocus(textField);

    if (sign)
    {
        // The sign's own position replaces the one passed in, because OkayAction writes
        // signPosition back and would otherwise shift the sign.
        signPosition = ui::Point(sign->x, sign->y);
        const int listRight = justification->position.x + justification->size.x;
        // Shares the space right of the list between two buttons. The list ends at 52 + 50 = 102,
        // so Move is (250 - 102 - 11) / 2 - 2 = 66 wide from x 105, and Delete runs from 177 to
        // 241.
        const int moveWidth = (size.x - listRight - 11) / 2 - 2;
        auto *move = &Add<ui::Button>({listRight + 3, 48}, {moveWidth, 16}, "Move");
        move->SetAction(OnPress([this] { MoveAction(); }));
        const int deleteX = listRight + 3 + moveWidth + 6;
        auto *remove = &Add<ui::Button>({deleteX, 48}, {size.x - 9 - deleteX, 16}, "Delete");
        remove->SetAction(OnPress([this] { DeleteAction(); }));
    }
    MakeCurrent();
}

// Gives null for a new sign and for an index past the end. The pointer goes into a vector, so it
// must not be kept across an insertion or removal.
Sign *SignWindow::Edited() const
{
    if (signID < 0 || size_t(signID) >= sim->signs.size())
        return nullptr;
    return &sim->signs[size_t(signID)];
}

void SignWindow::SignTextAction()
{
    if (Sign *sign = Edited())
    {
        sign->text = textField->GetText();
        sign->justification = justification->SelectedOption().second;
    }
}

void SignWindow::MoveAction()
{
    if (Sign *sign = Edited())
    {
        sign->justification = justification->SelectedOption().second;
        // From here on the window is neither drawn nor given input, until DispatchMouseDown clears
        // the flag.
        moving = true;
    }
}

void SignWindow::DeleteAction()
{
    CloseIfCurrent();
    // Erasing shifts the later signs down by one, so signID may then name a different sign and
    // must not be used again.
    if (Edited())
        sim->signs.erase(sim->signs.begin() + signID);
    MarkForDeletion();
}

void SignWindow::OkayAction()
{
    CloseIfCurrent();
    String text = textField->GetText();
    int ju = justification->SelectedOption().second;
    // With no valid selection the pointer falls back to 1, the middle, as the constructor does for
    // a new sign.
    if (ju < 0)
        ju = 1;
    // An empty text adds no sign, and leaves an existing one as it is.
    if (!text.empty())
    {
        if (Sign *sign = Edited())
        {
            sign->text = text;
            sign->x = signPosition.x;
            sign->y = signPosition.y;
            // Appending needs a negative signID, so an existing sign that has since gone from the
            // list is not created again.
            sign->justification = ju;
        }
        else if (signID < 0)
            sim->signs.emplace_back(text, signPosition.x, signPosition.y, ju);
    }
    MarkForDeletion();
}

void SignWindow::OnCancelRequest(int)
{
    CloseIfCurrent();
    MarkForDeletion();
}

void SignWindow::OnDraw()
{
    Graphics *g = Surface();
    g->ClearRect(position.x - 2, position.y - 2, size.x + 3, size.y + 3);
    g->DrawRect(position.x, position.y, size.x, size.y, 200, 200, 200, 255);
}

void SignWindow::DispatchDraw()
{
    Graphics *g = Surface();
    for (const Sign &sign : sim->signs)
    {
        String shown = DisplayText(sign, *sim);
        int x0, y0, w, h;
        ScreenBox(sign, shown, &x0, &y0, &w, &h);
        g->ClearRect(x0, y0, w + 1, h);
        g->DrawRect(x0, y0, w, h, 192, 192, 192, 255);
        char32_t kind = 0;
        if (!Sign::ParseLinkSyntax(sign.text, &kind))
            g->DrawText(x0 + 3, y0 + 3, shown, 255, 255, 255, 255);
        else if (kind == 'b')
            g->DrawText(x0 + 3, y0 + 3, shown, 211, 211, 40, 255);
        else
            g->DrawText(x0 + 3, y0 + 3, shown, 0, 191, 255, 255);
        // The pointer is four pixels running diagonally or straight from the sign's point: dx is
        // 1, 0 or -1 for left, middle and right. It goes up, or down when the sign is within 19
        // pixels of the top. A left sign at (100, 50) gives (100, 50), (101, 49), (102, 48) and
        // (103, 47).
        if (sign.justification != 3)
        {
            const int dx = 1 - sign.justification, dy = sign.y < 19 ? 1 : -1;
            for (int j = 0; j < 4; j++)
                g->DrawPixel(sign.x + j * dx, sign.y + j * dy, 192, 192, 192, 255);
        }
    }
    if (!moving)
        ui::Window::DispatchDraw();
}

void SignWindow::DispatchMouseMove(int x, int y, int dx, int dy)
{
    if (!moving)
    {
        ui::Window::DispatchMouseMove(x, y, dx, dy);
        return;
    }
    // Window coordinates are turned into field coordinates through the zoom; without a model they
    // are used unchanged.
    ui::Point field = tool->GetModel() ? tool->GetModel()->AdjustZoomCoords(ui::Point(x, y)) : ui::Point(x, y);
    Sign *sign = Edited();
    // Positions outside the field are ignored, so the sign waits at its last valid place.
    if (sign && field.x >= 0 && field.y >= 0 && field.x < XRES && field.y < YRES)
    {
        sign->x = field.x;
        sign->y = field.y;
        // Kept in step with the sign, so a later OK writes back the moved position.
        signPosition = field;
    }
}

void SignWindow::DispatchMouseDown(int x, int y, int button)
{
    // The press that drops the sign is not passed on, whichever button it was. Its release is,
    // since moving is already false by then.
    if (moving)
        moving = false;
    else
        ui::Window::DispatchMouseDown(x, y, button);
}

void SignWindow::DispatchMouseUp(int x, int y, int button)
{
    if (!moving)
        ui::Window::DispatchMouseUp(x, y, button);
}

void SignWindow::DispatchMouseWheel(int x, int y, int delta)
{
    if (!moving)
        ui::Window::DispatchMouseWheel(x, y, delta);
}

void SignWindow::DispatchKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
    if (!moving)
        ui::Window::DispatchKeyPress(key, scan, repeat, shift, ctrl, alt);
}

void SignWindow::DispatchKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
    if (!moving)
        ui::Window::DispatchKeyRelease(key, scan, repeat, shift, ctrl, alt);
}
