#pragma once
// A percentage as a filled bar with a centred status text; the progress -1 shows a 40-pixel block
// travelling along the bar instead.
#include "ui/Component.h"

class Graphics;

namespace ui
{
// The fill of a bar whose inner part starts at (left, top) and is span wide: progress / 100 of it for a
// progress above 0 (at most the whole span), the block at sweep (0 to 100) for -1, nothing otherwise.
// The task window draws its bar with it too.
void DrawProgressFill(Graphics *g, int left, int top, int span, int height, int progress, float sweep);

class ProgressBar : public Component
{
public:
    ProgressBar(Point position, Point size, int progress, String status);

    void Tick(float dt) override;
    void Draw(Point screenPosition) override;

    // At most 100; values below 0 are kept as they are (-1 is indeterminate).
    virtual void SetProgress(int value);
    virtual int GetProgress() const { return progress; }
    virtual void SetStatus(String value) { status = std::move(value); }
    virtual String GetStatus() const { return status; }

private:
    int progress;
    float animation = 0;
    String status;
};
}
