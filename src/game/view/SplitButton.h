#pragma once
// A button with two click zones split at a fixed x: the save button (overwrite on the left, the save
// window on the right) and the login button (sign in on the left, the profile on the right). Each zone
// has its own tool tip; the line between them is drawn only while the split is shown.
#include <memory>

#include "core/String.h"
#include "ui/Button.h"

class SplitButton;

class SplitButtonAction
{
public:
    virtual void OnLeftAction(SplitButton *sender) = 0;
    virtual void OnRightAction(SplitButton *sender) = 0;
    virtual ~SplitButtonAction() = default;
};

class SplitButton : public ui::Button
{
public:
    SplitButton(ui::Point position, ui::Point size, String text, String toolTip, String toolTip2, int split);

    void OnMousePressInside(int x, int y, int button) override;
    void OnMouseReleaseInside(int x, int y, int button) override;
    void OnMouseEnter(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void Draw(ui::Point screenPosition) override;
    void LayoutText(const String &text) override;

    // Shows the tool tip of the zone under x (relative to the button), when it has one.
    void ShowZoneToolTip(int x);

    // Takes ownership; the previous one is deleted. Null allowed.
    void SetSplitActionCallback(SplitButtonAction *callback) { splitActionCallback.reset(callback); }
    void SetShowSplit(bool show) { showSplit = show; }
    bool GetShowSplit() const { return showSplit; }
    int GetSplitPosition() const { return splitPosition; }
    // The button's own tool tip is the left zone's.
    void SetToolTip2(String right) { toolTip2 = std::move(right); }
    const String &GetToolTip2() const { return toolTip2; }

private:
    bool rightDown = false;
    bool leftDown = false;
    bool showSplit = true;
    int splitPosition;
    String toolTip2;
    std::unique_ptr<SplitButtonAction> splitActionCallback;
};
