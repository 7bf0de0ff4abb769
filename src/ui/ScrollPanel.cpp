/*
 * Keeps a scroll offset and turns wheel, drag and held presses into changes of it. The mouse
 * handlers mostly record state: velocity, flags and the press height. PanelTick applies velocity
 * and paging, and a drag moves the content at once. scrollPosition holds the offset with its
 * fraction, while viewOffset.y holds it negated in whole pixels. PanelTick also refreshes
 * maxScroll, on which the handle, the drag and Draw depend.
 */
#include "ui/ScrollPanel.h"

#include "graphics/Graphics.h"

#include <algorithm>

namespace ui
{
ScrollPanel::ScrollPanel(Point position_, Point size_) : Panel(position_, size_) {}

// Both are used only while there is something to scroll (inner height above 0, maximum scroll above 0).
float ScrollPanel::HandleHeight() const
{
    // The handle takes the share of the bar that the panel shows of its content: 100 of 400 pixels
    // gives 25.
    return innerSize.y > 0 ? float(size.y) / float(innerSize.y) * float(size.y) : 0.0f;
}

float ScrollPanel::HandleTop() const
{
    if (viewOffset.y >= 0 || maxScroll <= 0)
        return 0;
    // The handle travels only the bar's free part: at 150 of 300, with a handle of 25 in 100, its
    // top is at 37.5.
    return scrollPosition / float(maxScroll) * (float(size.y) - HandleHeight());
}

void ScrollPanel::ScrollTo(int y)
{
    // A value out of range lasts until PanelTick pulls it back between 0 and maxScroll.
    scrollPosition = float(y);
    viewOffset.y = -y;
}

int ScrollPanel::ScrollEdgeState() const
{
    if (viewOffset.y == 0)
        return -1;
    if (viewOffset.y == -maxScroll)
        return 1;
    return 0;
}

void ScrollPanel::PanelTick(float)
{
    // Decay alone would never reach zero, so slow glides are stopped here. A velocity of 2 ends
    // after about 69 ticks.
    if (velocity > -0.5f && velocity < 0.5f)
        velocity = 0;
    maxScroll = std::max(0, innerSize.y - size.y);
    const float max = float(maxScroll);
    const float next = scrollPosition + velocity;
    velocity *= 0.98f;
    // A step from 10.2 to 10.7 stays on the same pixel, so only the fraction is kept. An overshoot
    // to -0.3 also truncates to 0 and lands here, hence the bounds checks in both branches.
    if (int(next) == int(scrollPosition))
    {
        if (next < 0)
        {
            scrollPosition = 0;
            velocity = 0;
            viewOffset.y = 0;
        }
        else if (next > max)
        {
            // A glide that reaches the bottom without changing the whole pixel keeps its velocity.
            scrollPosition = max;
            viewOffset.y = -maxScroll;
        }
        else
            scrollPosition = next;
    }
    else
    {
        if (next < 0)
        {
            scrollPosition = 0;
            velocity = 0;
            viewOffset.y = 0;
        }
        else if (next > max)
        {
            scrollPosition = max;
            velocity = 0;
            viewOffset.y = -maxScroll;
        }
        else
        {
            scrollPosition = next;
            viewOffset.y = -int(next);
        }
    }

    if (mouseInside)
        barWidth = std::min(barWidth + 1, 6);
    else if (!dragging)
        barWidth = std::max(barWidth - 1, 0);

    if (overBar && pagingDirection != 0 && !dragging && maxScroll > 0 && innerSize.y > 0)
    {
        // Each tick moves by a tenth of the handle's height, 2.5 for a handle of 25, until the
        // handle lies under the press; direction 0 then ends paging until another press.
        const float top = HandleTop(), height = HandleHeight();
        float step = 0;
        if (float(pressY) <= top)
        {
            pagingDirection = -1;
            step = -0.1f * height;
        }
        else if (float(pressY) >= top + height)
        {
            pagingDirection = 1;
            step = 0.1f * height;
        }
        else
            pagingDirection = 0;
        scrollPosition += step;
        viewOffset.y = int(float(viewOffset.y) - step);
    }
}

void ScrollPanel::PanelMouseWheelInside(int, int, int delta)
{
    if (delta != 0)
        velocity -= 2.0f * float(delta);
}

void ScrollPanel::PanelMouseMoved(int x, int y, int, int)
{
    if (maxScroll <= 0 || innerSize.y <= 0)
        return;
    if (dragging)
    {
        if (x <= 0)
        {
            scrollPosition = float(dragStart);
            viewOffset.y = -dragStart;
        }
        else
        {
            // One pixel of pointer travel moves the content by innerSize.y / size.y: with 400 in
            // 100, dragging 10 down from 50 gives 90.
            const int moved = int(float(dragStart) + float(y - pressY) / float(size.y) * float(innerSize.y));
            scrollPosition = float(moved);
            viewOffset.y = -moved;
        }
    }
    // Both tests are strict, so a bar of width 0 is never hit.
    if (x > size.x - barWidth && x < size.x)
    {
        const float top = HandleTop();
        if (float(y) > top && float(y) < top + HandleHeight())
            overHandle = true;
        overBar = true;
    }
    else
        overHandle = false;
}

void ScrollPanel::PanelMousePressInside(int, int y, int)
{
    if (overHandle)
    {
        dragging = true;
        dragStart = int(scrollPosition);
    }
    // 100 only means "not decided yet"; PanelTick replaces it with -1, 1 or 0. During a drag it is
    // ignored.
    pagingDirection = 100;
    pressY = y;
}

void ScrollPanel::PanelMouseUp(int, int, int)
{
    dragging = false;
    overBar = false;
    pagingDirection = 0;
}

void ScrollPanel::Draw(Point screenPosition)
{
    Panel::Draw(screenPosition);
    if (maxScroll <= 0 || innerSize.y <= 0)
        return;
    Graphics *g = Surface();
    if (!g)
        return;
    const int x = screenPosition.x + size.x - barWidth;
    g->FillRect(x, screenPosition.y, barWidth, size.y, 125, 125, 125, 100);
    // The added 1 makes up for truncation and keeps even a tiny handle one pixel high.
    g->FillRect(x, int(float(screenPosition.y) + HandleTop()), barWidth, int(HandleHeight() + 1), 255, 255, 255, 255);
}
}
