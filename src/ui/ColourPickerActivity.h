#pragma once
// The modal colour picker: hue and saturation on a 256 x 128 field, brightness on a strip below it, the
// red, green, blue and alpha values in four number boxes and the colour as eight hexadecimal digits.
// "Done" (or Enter) hands the colour to the callback; Escape or a click outside closes it without.
// Openers create it with new and keep no pointer.
#include "ui/Colour.h"
#include "ui/WindowActivity.h"

#include <memory>

namespace ui
{
class Label;
class Textbox;
}

class ColourPickedCallback
{
public:
    virtual ~ColourPickedCallback();
    virtual void OnColourPicked(ui::Colour colour);
};

class ColourPickerActivity : public WindowActivity
{
public:
    // Takes ownership of the callback, which may be null.
    ColourPickerActivity(ui::Colour initial, ColourPickedCallback *callback);

    // Writes the boxes and the hex label (alpha, red, green, blue); the picker's own fields stay.
    void ShowColour(int red, int green, int blue, int alpha);

    // What the number boxes' edits and "Done" run.
    void OnBoxesChanged();
    void Pick();

    int Hue() const { return hue; }
    int Saturation() const { return saturation; }
    int Value() const { return value; }
    int Alpha() const { return alpha; }
    ui::Textbox *Box(int index) const { return boxes[index]; }
    ui::Label *HexLabel() const { return hexLabel; }

protected:
    void OnDraw() override;
    void OnCancelRequest(int source) override;
    void OnMouseMove(int x, int y, int dx, int dy) override;
    void OnMouseDown(int x, int y, int button) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

private:
    // The value of a box: 0 for a text that is not a number.
    int BoxValue(int index) const;
    // Hue and saturation, or the value, from a pointer position while dragging.
    void FieldFromPointer(int x, int y);
    void StripFromPointer(int x);
    void ShowCurrent();

    int hue = 0;
    int saturation = 0;
    int value = 0;
    int alpha = 0;
    bool fieldDrag = false;
    bool stripDrag = false;
    // Red, green, blue, alpha.
    ui::Textbox *boxes[4] {};
    ui::Label *hexLabel = nullptr;
    std::unique_ptr<ColourPickedCallback> callback;
};
