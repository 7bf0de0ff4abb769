#pragma once
// What a screen controller runs when its window closes; the opener reads the controller's result from
// inside ControllerExit. The controller owns the callback it is given (which may be null).
class ControllerCallback
{
public:
    virtual void ControllerExit() {}
    virtual ~ControllerCallback() = default;
};
