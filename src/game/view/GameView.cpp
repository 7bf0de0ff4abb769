/*
 * Builds the view and takes it apart, makes the menu and tool buttons, and turns the model's
 * notifications into the state the view keeps. A notification reads the model through its getters
 * and replaces buttons or flags; a click or hover runs the button's action, which asks the
 * controller for the change or leaves a menu number for the move handler. Replaced buttons are
 * taken out of the window at once but wait in a shared list for deletion, since one of them may
 * still be running its action. The tool list handler matches menus to the buttons made by the menu
 * list handler, so the menu list has to be announced first.
 */
#include "game/view/GameView.h"

#include "core/ImageBuffer.h"
#include "game/brushes/Brush.h"
#include "game/model/Favorite.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/model/Menu.h"
#include "game/tools/Tool.h"
#include "game/view/ToolButton.h"
#include "graphics/Graphics.h"
#include "rendering/Renderer.h"
#include "rendering/SaveRenderer.h"
#include "ui/ConfirmPrompt.h"
#include "ui/Button.h"

namespace
{
// The window is 17 columns wider than the 612 wide field and 40 rows higher than the 384 high one;
// ShowHint places its tips by these edges.
constexpr int WindowWidth = 629;
constexpr int WindowHeight = 424;
}

// A menu button: the decoration menu opens on a click, the others as the mouse passes over them. The pass
// only notes the menu; the view's move handler switches it once the widgets have had the move, so the tool
// bar is not rebuilt in the middle of the walk over the very widgets it replaces.
class GameView::MenuAction : public ui::ButtonAction
{
public:
    MenuAction(GameView *view_, int menu_, bool needsClick_) : view(view_), menu(menu_), needsClick(needsClick_) {}
    void OnAction(ui::Button *sender) override
    {
        // Clicking a hover menu takes the same delayed path as passing over it, so the tool bar is
        // not rebuilt inside the click either.
        if (!needsClick)
            OnMouseEnter(sender);
        else if (view->controller)
            view->controller->SetActiveMenu(menu);
    }
    void OnMouseEnter(ui::Button *) override
    {
        // With a mouse button held the pass is ignored, so a stroke dragged off the field does not
        // change the menu. A later pass overwrites an earlier note.
        if (!needsClick && !view->isMouseDown)
            view->delayedActiveMenu = menu;
    }

private:
    GameView *view;
    int menu;
    bool needsClick;
};

// The cast in OnAction relies on this action being set on a ToolButton, as NotifyToolListChanged
// does. The tool is a bare pointer, so the buttons have to go before the model's tools do.
class GameView::ToolAction : public ui::ButtonAction
{
public:
    ToolAction(GameView *view_, Tool *tool_) : view(view_), tool(tool_) {}
    void OnAction(ui::Button *sender) override { view->ToolClicked(static_cast<ToolButton *>(sender), tool); }

private:
    GameView *view;
    Tool *tool;
};

GameView::GameView() : ui::Window(ui::Point(0, 0), ui::Point(Graphics::Width, Graphics::Height))
{
    sample.insideField = true;
    scrollBar = &Add<ui::Button>(ui::Point(0, 405), ui::Point(FieldWidth, 2));
    // Hover and press keep the normal border, because the strip merely shows the scroll position
    // that UpdateToolButtonScroll works out.
    scrollBar->style.borderHover = scrollBar->style.borderNormal;
    scrollBar->style.borderActive = scrollBar->style.borderNormal;
    BuildBottomBar();
    const char *intro[] = {
        "\blSablix - Version 93.3 - sablix.example, #sablix on the chat",
        "\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\n",
        "\bgControl+C/V/X are Copy, Paste and cut respectively.",
        "\bgTo choose a material, hover over one of the icons on the right, it will show a selection of elements in that group.",
        "\bgPick your material from the menu using mouse left/right buttons.",
        "Draw freeform lines by dragging your mouse left/right button across the drawing area.",
        "Shift+drag will create straight lines of particles.",
        "Ctrl+drag will result in filled rectangles.",
        "Ctrl+Shift+click will flood-fill a closed area.",
        "Use the mouse scroll wheel, or '[' and ']', to change the tool size for particles.",
        "Middle click or Alt+Click to \"sample\" the particles.",
        "Ctrl+Z will act as Undo.\n",
        "\boUse 'Z' for a zoom tool. Click to make the drawable zoom window stay around. Use the wheel to change the zoom strength.",
        "The spacebar can be used to pause physics. Use 'F' to step ahead by one frame.",
        "Use 'S' to save parts of the window as 'stamps'. 'L' loads the most recent stamp, 'K' shows a library of stamps you saved.",
        "Use 'P' to take a screenshot and save it into the current directory.",
        "Use 'H' to toggle the HUD. Use 'D' to toggle debug mode in the HUD.\n",
        "\bgThe physics engine, the element set and the interface were written by the Sablix developers.",
        "\bgThanks to everyone who sent elements, fixes and saves.",
        "\bgSee the online service for the full list of contributors.\n",
        "\bgTo use online features such as saving, you need to register at: \brsablix.example/Register\n",
        "\bt93.3.340 LIN32 MODVER 1 X86 X86_SSE X86_SSE2 LUACONSOLE GRAVFFT ",
    };
    ByteString text;
    // A line that already ends in a newline gets a second one, which leaves a blank row between
    // the groups.
    for (const char *line : intro)
        text += ByteString(line) + "\n";
    introTextMessage = text.WidenToString();
    confirmRecording = [] {
        return ConfirmPrompt::Blocking(String("Recording"),
            String("You're about to start recording all drawn frames. This will use a load of disk space."),
            String("Confirm"));
    };
}

// The base window deletes its widgets after this body has run, so what is deleted here is just
// what lies outside it. The shared flag is cleared because the options own their listeners and may
// call them after the view is gone.
GameView::~GameView()
{
    DeleteRetired();
    // The window deletes what it holds; the decoration widgets are out of it while the selector is hidden.
    if (colourPickerButton->GetParentWindow() != this)
        delete colourPickerButton;
    for (ToolButton *button : colourPresetButtons)
        if (button->GetParentWindow() != this)
            delete button;
    *quickOptionsAlive = false;
}

// A new model is merely stored; renderer, brush and buttons arrive with its notifications. With
// null, each pointer into the old model is dropped here, before anything can use it again.
void GameView::SetModel(GameModel *model_)
{
    model = model_;
    if (model)
        return;
    ren = nullptr;
    activeBrush = nullptr;
    ClearToolButtons();
    ClearButtons(menuButtons);
    *quickOptionsAlive = false;
    // The flag goes down before the buttons do, because the listeners hold bare pointers to them.
    // It stays down until NotifyQuickOptionsChanged makes a new one.
    ClearButtons(quickOptionButtons);
    ClearButtons(notificationComponents);
    ClearPresetButtons();
}

// Expects a widget that is in the window. The caller has to forget its own pointer too, as the
// widget is deleted at the next DeleteRetired.
void GameView::Retire(ui::Component *component)
{
    RemoveComponent(component);
    retired.push_back(component);
}

// Must not run while an action of a retired button is still on the call stack, or that action
// would go on in a deleted object.
void GameView::DeleteRetired()
{
    for (ui::Component *component : retired)
        delete component;
    retired.clear();
}

void GameView::ClearButtons(std::vector<ui::Button *> &buttons)
{
    for (ui::Button *button : buttons)
        Retire(button);
    buttons.clear();
}

// The two lists share their index: toolButtonTools[i] is the tool of toolButtons[i], so they are
// filled and emptied together.
void GameView::ClearToolButtons()
{
    for (ToolButton *button : toolButtons)
        Retire(button);
    toolButtons.clear();
    toolButtonTools.clear();
}

void GameView::SetDebugHUD(bool mode)
{
    showDebug = mode;
    // Before the first renderer notification the view has no renderer of its own and goes through
    // the model's.
    if (ren)
        ren->ShowDebugLines = mode;
    else if (model)
        model->GetRenderer()->ShowDebugLines = mode;
}

void GameView::BeginStampSelection()
{
    EnterRegionMode(SelectStamp);
}

void GameView::NotifySimulationChanged(GameModel *) {}

void GameView::NotifyRendererChanged(GameModel *sender)
{
    ren = sender->GetRenderer();
}

void GameView::NotifyBrushChanged(GameModel *sender)
{
    activeBrush = sender->GetBrush();
}

void GameView::NotifyMenuListChanged(GameModel *sender)
{
    ClearButtons(menuButtons);
    // The tool buttons belong to a menu of the old list, so they go too; NotifyToolListChanged
    // makes the new ones.
    ClearToolButtons();
    const std::vector<Menu *> menus = sender->GetMenuList();
    int y = 376;
    // The column grows upwards from row 376 in steps of 16, the last menu lowest. Hidden menus
    // take no room: three visible ones stand at 376, 360 and 344. The action gets n, the index in
    // the full menu list, because the button's own index differs from it.
    for (int n = int(menus.size()) - 1; n >= 0; n--)
    {
        Menu *menu = menus[size_t(n)];
        if (!menu->GetVisible())
            continue;
        String tip = menu->GetDescription();
        if (n == GameModel::FavouritesMenu && !Favorite::Ref().AnyFavorites())
            tip += String(" (Use ctrl+shift+click to toggle the favorite status of an element)");
        auto button = std::make_unique<ui::Button>(ui::Point(613, y), ui::Point(15, 15),
                                                   String(1, char32_t(menu->GetIcon())), tip);
        button->style.paddingTop = 0;
        button->style.paddingRight = 2;
        button->style.paddingBottom = 3;
        button->style.paddingLeft = 2;
        // Toggle mode lets NotifyToolListChanged show the open menu as a pressed button.
        button->SetToggleMode(true);
        // Set before adoption: a button added under the mouse tells its action at once.
        button->SetAction(new MenuAction(this, n, n == GameModel::DecorationMenu));
        menuButtons.push_back(&Add(std::move(button)));
        y -= 16;
    }
}

void GameView::NotifyToolListChanged(GameModel *sender)
{
    const std::vector<Menu *> menus = sender->GetMenuList();
    // Buttons were made from the last menu to the first, visible ones only.
    size_t buttonIndex = 0;
    // Walks the menus in the order the buttons were made. With menus 0 to 3 and menu 2 hidden,
    // buttons 0, 1 and 2 stand for menus 3, 1 and 0. The second bound stops the walk if there are
    // fewer buttons than visible menus.
    for (int n = int(menus.size()) - 1; n >= 0 && buttonIndex < menuButtons.size(); n--)
    {
        if (!menus[size_t(n)]->GetVisible())
            continue;
        menuButtons[buttonIndex++]->SetToggled(n == sender->GetActiveMenu());
    }
    ClearToolButtons();
    const std::vector<Tool *> tools = sender->GetToolList();
    for (size_t i = 0; i < tools.size(); i++)
    {
        Tool *tool = tools[i];
        std::unique_ptr<ImageBuffer> icon = ToolIcon(sender, tool);
        // The x given here is provisional, as the scroll update at the end sets the real one; the
        // row, 385, stays. The tool's name is the label just when there is no icon.
        auto *button = &Add<ToolButton>(ui::Point(-31 * int(i), 385), ui::Point(30, 18),
            icon ? ByteString() : tool->GetName(), tool->GetIdentifier(), tool->GetDescription());
        if (icon)
            button->style.SetIconImage(icon.get());
        button->SetAction(new ToolAction(this, tool));
        button->style.backgroundNormal = ui::Colour(tool->colRed, tool->colGreen, tool->colBlue, 255);
        // A tool held in several slots shows the lowest: one in slots 0 and 2 is marked 0.
        for (int slot = 0; slot < 4; slot++)
            if (sender->GetActiveTool(slot) == tool)
            {
                button->SetSelectionState(slot);
                break;
            }
        toolButtons.push_back(button);
        toolButtonTools.push_back(tool);
    }
    if (sender->GetActiveMenu() != GameModel::DecorationMenu)
        lastMenu = sender->GetActiveMenu();
    // Has to come last: until now the buttons stand at 0, -31, -62 and so on, mostly off the left
    // edge.
    UpdateToolButtonScroll();
}

// Lays the buttons from right to left and, when they do not fit, slides the row with the cursor's
// x. It runs from the current mouse position alone, so it can be called again at any time without
// drift.
void GameView::UpdateToolButtonScroll()
{
    if (toolButtons.empty())
        return;
    const int width = toolButtons[0]->size.x;
    const int total = int(toolButtons.size()) * (width + 1);
    const int mx = currentMouse.x;
    // 354025 is 595 squared, so the bar shrinks as the row grows. Twenty buttons of width 30 make
    // a total of 620 and a bar of 571; ten make 310, where 1142 is capped to 611.
    const int barWidth = std::min(int(354025.0 / total), 611);
    int offset = 573;
    scrollBar->size.x = barWidth;
    // Nineteen buttons take 589 pixels and stay put; twenty take 620 and scroll.
    if (total > 597)
    {
        const int m = std::clamp(mx, 0, 612);
        scrollBar->position.x = int(float(612 - barWidth) * (float(m) * 0.0016339869f));
        // The factor is 1/609. With a total of 620 the offset runs from 598 with the cursor at
        // column 0, where the last button starts at 9, to 573 at column 610, where the first
        // button comes into full view.
        offset = int(float(610 - m) * 0.0016420361f * float(total - 595) + 573);
    }
    else
        scrollBar->position.x = 1;
    for (size_t i = 0; i < toolButtons.size(); i++)
    {
        ToolButton *button = toolButtons[i];
        button->position.x = offset - 31 * int(i);
        const int right = button->position.x + button->size.x - 1;
        // Hides a button whose right edge passes column 609, which keeps it clear of the menu
        // column at 613. One cut by the left edge stays visible.
        button->visible = right >= 0 && right <= 609;
    }
    const int top = toolButtons[0]->position.y;
    // The row may have slid under the cursor, so the buttons are told of entering and leaving
    // here. The one under the cursor hears it on every call, even if it was there before.
    if (currentMouse.y > top && currentMouse.y < top + toolButtons[0]->size.y)
        for (ToolButton *button : toolButtons)
        {
            if (mx > button->position.x && mx < button->position.x + button->size.x)
                button->OnMouseEnter(mx, currentMouse.y);
            else
                button->OnMouseLeave(mx, currentMouse.y);
        }
}

void GameView::ToolClicked(ToolButton *button, Tool *tool)
{
    int slot = button->GetSelectionState();
    // Ctrl+Shift edits the favourites and selects nothing: slot 0 toggles the tool, slot 1 can
    // just remove it, other slots do nothing.
    if (shiftBehaviour && ctrlBehaviour && !altBehaviour)
    {
        Favorite &favourites = Favorite::Ref();
        const ByteString identifier = tool->GetIdentifier();
        if (slot == 0)
        {
            if (favourites.IsFavorite(identifier))
                favourites.RemoveFavorite(identifier);
            else
                favourites.AddFavorite(identifier);
        }
        else if (slot == 1)
            favourites.RemoveFavorite(identifier);
        else
            return;
        // Rebuilding the bar retires this very button; it is deleted once the event is over.
        if (controller)
            controller->RebuildFavoritesMenu();
        return;
    }
    // Ctrl+Alt puts an element into slot 3 whichever mouse button was used. Searching backwards
    // from position 0 is a test for the prefix. The local slot changes along with the button,
    // since the call below passes it on.
    if (ctrlBehaviour && altBehaviour && !shiftBehaviour && tool->GetIdentifier().rfind("DEFAULT_PT_", 0) == 0)
    {
        button->SetSelectionState(3);
        slot = 3;
    }
    // The controller arms what the choice needs: the property window, the replace element, the zones.
    if (slot >= 0 && slot <= 3 && controller)
        controller->SetActiveTool(slot, tool);
}

void GameView::NotifyActiveToolsChanged(GameModel *sender)
{
    // Recomputed from the buttons on show, so a decoration tool in slot 0 or 1 counts while its
    // button is in the bar.
    decoBrush = false;
    for (size_t i = 0; i < toolButtons.size(); i++)
    {
        Tool *tool = toolButtonTools[i];
        const ByteString identifier = tool->GetIdentifier();
        const bool deco = identifier.rfind("DEFAULT_DECOR_", 0) == 0;
        if (tool == sender->GetActiveTool(0))
        {
            toolButtons[i]->SetSelectionState(0);
            windTool = identifier == "DEFAULT_UI_WIND";
            decoBrush = decoBrush || deco;
        }
        else if (tool == sender->GetActiveTool(1))
        {
            toolButtons[i]->SetSelectionState(1);
            decoBrush = decoBrush || deco;
        }
        else if (tool == sender->GetActiveTool(2))
            toolButtons[i]->SetSelectionState(2);
        else if (tool == sender->GetActiveTool(3))
            toolButtons[i]->SetSelectionState(3);
        else
            toolButtons[i]->SetSelectionState(-1);
    }
    // The tool in slot 0 may belong to a menu that is not open and then has no button above, so
    // the wind flag is read from the tool itself.
    if (Tool *first = sender->GetActiveTool(0))
        windTool = first->GetIdentifier() == "DEFAULT_UI_WIND";
    if (!controller)
        return;
    controller->ActiveToolChanged(0, sender->GetActiveTool(0));
    // A search that is on follows the new tool in slot 0; a tool without "_PT_" in its identifier
    // sets it to 0. Zero also means off here, so choosing an element afterwards does not bring the
    // search back.
    if (ren && ren->SearchedElement)
    {
        Tool *active = sender->GetActiveTool(0);
        ren->SearchedElement =
            active && active->GetIdentifier().find("_PT_") != ByteString::npos ? active->id % 256 : 0;
    }
    for (int selection = 1; selection < 4; selection++)
        controller->ActiveToolChanged(selection, sender->GetActiveTool(selection));
}

void GameView::NotifyLastToolChanged(GameModel *sender)
{
    // Without a last tool both flags keep their values.
    if (Tool *tool = sender->GetLastTool())
    {
        wallBrush = tool->blocky;
        toolBrush = tool->GetIdentifier().rfind("DEFAULT_TOOL_", 0) == 0;
    }
}

void GameView::NotifyZoomChanged(GameModel *sender)
{
    zoomEnabled = sender->GetZoomEnabled();
}

void GameView::NotifyPlaceSaveChanged(GameModel *sender)
{
    // NudgePlacement sums its moves in this offset, so each new save starts from zero.
    placeSaveOffset = ui::Point(0, 0);
    if (GameSave *save = sender->GetPlaceSave())
    {
        placeSaveThumb = SaveRenderer::Ref().Render(save, true, true);
        selectMode = SelectPlace;
        // Puts the picture at the cursor at once, without waiting for a mouse move.
        selectPoint2 = mousePosition;
    }
    else
    {
        placeSaveThumb.reset();
        // Losing the save ends whatever selection mode was on, stamp, copy and cut included.
        selectMode = SelectNone;
    }
}


void GameView::NotifyLogChanged(GameModel *, String entry)
{
    // The newest entry is in front, so the one dropped from the back is the oldest. One entry
    // comes in per call, so dropping one is enough to hold the limit.
    logEntries.emplace_front(std::move(entry), 600);
    if (logEntries.size() > size_t(MaxLogEntries))
        logEntries.pop_back();
}

void GameView::NotifyInfoTipChanged(GameModel *sender)
{
    infoTip = sender->GetInfoTip();
    infoTipPresence = 120;
}

void GameView::NotifyToolTipChanged(GameModel *sender)
{
    buttonTip = sender->GetToolTip();
}

void GameView::ShowHint(ui::Point where, String text)
{
    // Hints above row 408 become the button tip, those from there down the tool tip of the bottom
    // bar.
    if (where.y < WindowHeight - 16)
    {
        buttonTip = text;
        isButtonTipFadingIn = true;
        // Right-aligned: whatever its width, the text ends at column 602, so one of 100 pixels
        // starts at 502.
        const int x = WindowWidth - 27 - Graphics::TextWidth(text);
        // Beside the menu column the tip stands level with its button: a hint at (613, 360) goes
        // to row 363. At (613, 376) the text would reach row 388, past the field's 384, so it
        // takes the fixed row 374, as do hints left of column 613.
        if (where.x < WindowWidth - 16 || where.y + 3 + 9 >= WindowHeight - 40)
            buttonTipPosition = ui::Point(x, WindowHeight - 50);
        else
            buttonTipPosition = ui::Point(x, where.y + 3);
    }
    else if (selectMode == SelectNone || selectMode == SelectPlace)
    {
        // While a region is being picked for a stamp, copy or cut, the bottom tip is left as it
        // is.
        toolTip = text;
        isToolTipFadingIn = true;
    }
}
