#pragma once
// A panel whose content scrolls vertically: the wheel starts a glide that slows by 0.98 per tick, the
// bar's handle can be dragged, and holding a press beside the handle (after the pointer has visited the
// bar column) pages towards the press. The bar widens while the pointer is over the panel.
#include "ui/Panel.h"

namespace ui
{
class ScrollPanel : public Panel
{
public:
    ScrollPanel(Point position, Point size);

    void Draw(Point screenPosition) override;

    // At once, without clamping and without touching the velocity.
    void ScrollTo(int y);
    // -1 at the top (also with nothing to scroll), 1 at the bottom, else 0.
    int ScrollEdgeState() const;

    float ScrollPosition() const { return scrollPosition; }
    float Velocity() const { return velocity; }
    int MaxScroll() const { return maxScroll; }
    int BarWidth() const { return barWidth; }

protected:
    void PanelTick(float dt) override;
    void PanelMouseMoved(int x, int y, int dx, int dy) override;
    void PanelMouseUp(int x, int y, int button) override;
    void PanelMousePressInside(int x, int y, int button) override;
    void PanelMouseWheelInside(int x, int y, int delta) override;

private:
    float HandleHeight() const;
    float HandleTop() const;

    int barWidth = 0;
    int maxScroll = 0;
    float scrollPosition = 0;
    float velocity = 0;
    bool overHandle = false;
    bool overBar = false;
    bool dragging = false;
    int dragStart = 0;
    int pressY = 0;
    int pagingDirection = 0;
};
}
