#pragma once
// The square button of one tool on the tool bar and in the element search. Its border tells which mouse
// button holds the tool (red left, blue right, green middle, cyan the replace slot); a click records the
// button used before the action runs, so the action knows which slot to fill.
#include "core/String.h"
#include "ui/Button.h"

class ToolButton : public ui::Button
{
public:
    ToolButton(ui::Point position, ui::Point size, ByteString text, ByteString toolIdentifier, String toolTip);

    void Draw(ui::Point screenPosition) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnMousePressInside(int x, int y, int button) override;
    void OnMouseReleaseInside(int x, int y, int button) override;

    void SetSelectionState(int state);
    int GetSelectionState() const { return selectionState; }
    const ByteString &GetToolIdentifier() const { return toolIdentifier; }

    // The border colour of a selection state; black for none or an unknown state.
    static ui::Colour SelectionColour(int state);

    ui::Colour favouriteColour { 255, 255, 0, 255 };

private:
    int selectionState = -1;
    ByteString toolIdentifier;
};
