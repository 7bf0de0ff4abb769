#pragma once
// A percentage as a filled bar with a centred status text; the progress -1 shows a 40-pixel block
// travelling along the bar instead.
#include "ui/Component.h"

namespace ui
{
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
