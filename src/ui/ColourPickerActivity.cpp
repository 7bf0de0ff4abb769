/*
 * Keeps one colour in two forms: hue, saturation and value for the field and strip, and red,
 * green, blue and alpha in the number boxes. Dragging changes the first form and ShowCurrent
 * writes the boxes from it; typing goes the other way through OnBoxesChanged. OnDraw paints from
 * the hue, saturation, value and alpha fields, so those must be set for the picture to follow.
 * Pick reads the three colour channels back from the boxes.
 */
#include "ui/ColourPickerActivity.h"

#include "core/Colour.h"
#include "core/Numeric.h"
#include "core/StringBuilder.h"
#include "graphics/Graphics.h"
#include "ui/Button.h"
#include "ui/Keys.h"
#include "ui/Label.h"
#include "ui/Textbox.h"

#include <algorithm>

ColourPickedCallback::~ColourPickedCallback() = default;
void ColourPickedCallback::OnColourPicked(ui::Colour) {}

namespace
{
// 359 / 255 in single precision: the field's 256 columns spread over the 360 hues.
constexpr float HuePerColumn = 1.4078432f;

// Holds a plain pointer to the picker, so it must not be run after the picker is gone.
class ColourChange : public ui::TextboxAction
{
public:
    explicit ColourChange(ColourPickerActivity *picker_) : picker(picker_) {}
    void OnTextChanged(ui::Textbox *) override { picker->OnBoxesChanged(); }

private:
    ColourPickerActivity *picker;
};

int HueAt(int column)
{
    // Column 128 gives 180.2, hence hue 180, and column 255 gives 359; the clamp serves drags that
    // leave the field.
    return std::clamp(int(float(column) * HuePerColumn), 0, 359);
}
}

ColourPickerActivity::ColourPickerActivity(ui::Colour initial, ColourPickedCallback *callback_)
    : WindowActivity({ -1, -1 }, { 266, 175 }), callback(callback_)
{
    const int boxX[4] = { 5, 40, 75, 110 };
    for (int i = 0; i < 4; ++i)
    {
        auto *box = &Add<ui::Textbox>({ boxX[i], size.y - 23 }, { 30, 17 }, "255");
        box->SetTextChangedAction(new ColourChange(this));
        box->SetInputFilter(ui::Textbox::DigitsOnly);
        box->SetMaxLength(3);
        boxes[i] = box;
    }
    hexLabel = &Add<ui::Label>({ 150, size.y - 23 }, { 53, 17 });

    auto *done = &Add<ui::Button>({ size.x - 45, size.y - 23 }, { 40, 17 }, "Done");
    done->SetAction(new ui::CallAction([this] { Pick(); }));
    SetOkayButton(done);

    // ShowColour fills only the boxes and the label, so the fields behind the field and strip are
    // set here.
    RGBToHSV(initial.red, initial.green, initial.blue, &hue, &saturation, &value);
    alpha = initial.alpha;
    ShowColour(initial.red, initial.green, initial.blue, initial.alpha);
}

void ColourPickerActivity::ShowColour(int red, int green, int blue, int alphaValue)
{
    const int channels[4] = { red, green, blue, alphaValue };
    for (int i = 0; i < 4; ++i)
        boxes[i]->SetText(String::FromParts(channels[i]));
    // Eight digits and the terminator; the masks hold each channel to two digits. Red 255, green
    // 128, blue 0 at alpha 255 reads FFFF8000.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", unsigned(alphaValue) & 0xFF, unsigned(red) & 0xFF,
                  unsigned(green) & 0xFF, unsigned(blue) & 0xFF);
    hexLabel->SetText(String(hex));
}

int ColourPickerActivity::BoxValue(int index) const
{
    return boxes[index]->GetText().ToNumber<int>(true);
}

void ColourPickerActivity::OnBoxesChanged()
{
    int channels[4];
    for (int i = 0; i < 4; ++i)
        channels[i] = std::min(BoxValue(i), 255);
    RGBToHSV(channels[0], channels[1], channels[2], &hue, &saturation, &value);
    alpha = channels[3];
    ShowColour(channels[0], channels[1], channels[2], channels[3]);
}

void ColourPickerActivity::Pick()
{
    // Taking the channels from the boxes hands over typed numbers exactly, without the rounding of
    // a trip through hue, saturation and value.
    if (callback)
        callback->OnColourPicked(ui::Colour(BoxValue(0) & 0xFF, BoxValue(1) & 0xFF, BoxValue(2) & 0xFF, alpha & 0xFF));
    Exit();
}

void ColourPickerActivity::ShowCurrent()
{
    int red = 0, green = 0, blue = 0;
    HSVToRGB(hue, saturation, value, &red, &green, &blue);
    ShowColour(red, green, blue, alpha);
}

void ColourPickerActivity::FieldFromPointer(int x, int y)
{
    hue = HueAt(x - (position.x + 5));
    // The same as 255 - 2 * row with the field starting 5 below the window's top: an offset of 5
    // gives 255, 69 gives 127 and 140 gives -15, clamped to 0.
    saturation = std::clamp(265 - 2 * (y - position.y), 0, 255);
}

void ColourPickerActivity::StripFromPointer(int x)
{
    value = std::clamp(x - (position.x + 5), 0, 255);
}

void ColourPickerActivity::OnCancelRequest(int)
{
    Exit();
}

void ColourPickerActivity::OnMouseDown(int x, int y, int)
{
    const int dx = x - (position.x + 5);
    const bool inColumns = dx >= 0 && dx <= 255;
    if (inColumns && y - (position.y + 5) >= 0 && y - (position.y + 5) <= 128)
    {
        fieldDrag = true;
        // Each row is worth 2 steps. Row 127 gives 1, and row 128, still accepted above, gives -1,
        // which the next check raises to 0.
        saturation = 255 - 2 * (y - (position.y + 5));
        if (saturation == -1)
            saturation = 0;
        hue = HueAt(dx);
    }
    else if (inColumns && y - (position.y + 137) >= 0 && y - (position.y + 137) <= 10)
    {
        stripDrag = true;
        // No clamp is needed, as inColumns has already limited dx to 0 to 255.
        value = dx;
    }
    else if (!fieldDrag && !stripDrag)
        return;
    ShowCurrent();
}

void ColourPickerActivity::OnMouseMove(int x, int y, int, int)
{
    if (fieldDrag)
        FieldFromPointer(x, y);
    if (stripDrag)
        StripFromPointer(x);
    if (fieldDrag || stripDrag)
        ShowCurrent();
}

void ColourPickerActivity::OnMouseUp(int x, int y, int)
{
    if (!fieldDrag && !stripDrag)
        return;
    ShowCurrent();
    if (fieldDrag)
    {
        fieldDrag = false;
        FieldFromPointer(x, y);
    }
    if (stripDrag)
    {
        stripDrag = false;
        StripFromPointer(x);
    }
}

void ColourPickerActivity::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
    if (key != ui::KeyTab || repeat)
        return;
    for (int i = 0; i < 4; ++i)
        if (IsFocused(boxes[i]))
        {
            // The remainder wraps the focus from the alpha box back to red.
            boxes[(i + 1) % 4]->FocusAndSelectAll();
            return;
        }
}

void ColourPickerActivity::OnDraw()
{
    Graphics *g = Surface();
    const int X = position.x, Y = position.y;
    g->FillRect(X - 2, Y - 2, size.x + 3, size.y + 3, 0, 0, 0, alpha);
    g->DrawRect(X, Y, size.x, size.y, 255, 255, 255, 255);
    g->DrawRect(X + 4, Y + 4, 258, 130, 180, 180, 180, 255);
    g->DrawRect(X + 4, Y + 136, 258, 12, 180, 180, 180, 255);

    int red = 0, green = 0, blue = 0;
    // Odd saturations from 255 down to 1 fill 128 rows: 255 lands on row 0 and 1 on row 127.
    for (int s = 255; s >= 1; s -= 2)
    {
        const int row = (255 - s) / 2;
        int lastColumn = -1;
        for (int h = 0; h <= 359; ++h)
        {
            const int column = ScaleToByte(float(h), 0, 359);
            // The 360 hues share 256 columns, so neighbours can meet on one; drawing just the
            // first avoids laying a second translucent pixel over it.
            if (column == lastColumn)
                continue;
            lastColumn = column;
            HSVToRGB(h, s, value, &red, &green, &blue);
            g->DrawPixel(X + 5 + column, Y + 5 + row, red, green, blue, alpha);
        }
    }
    for (int i = 0; i < 256; ++i)
    {
        // The strip shows the current hue and saturation at all 256 brightness values, one column
        // each.
        HSVToRGB(hue, saturation, i, &red, &green, &blue);
        g->FillRect(X + 5 + i, Y + 137, 1, 10, red, green, blue, alpha);
    }

    const int cx = X + 5 + ScaleToByte(float(hue), 0, 359);
    const int cy = Y + 5 + (255 - saturation) / 2;
    // Four short arms leave the centre pixel free, so the chosen colour stays visible; inverting
    // keeps the cross visible on light and dark colours.
    g->XorLine(cx, cy - 5, cx, cy - 1);
    g->XorLine(cx, cy + 1, cx, cy + 5);
    g->XorLine(cx - 5, cy, cx - 1, cy);
    g->XorLine(cx + 1, cy, cx + 5, cy);
    // The marker is two columns wide, so its left one stops at 254 to keep the right one inside
    // the strip.
    const int vx = X + 5 + std::clamp(value, 0, 254);
    g->XorLine(vx, Y + 137, vx, Y + 146);
    g->XorLine(vx + 1, Y + 137, vx + 1, Y + 146);
}
