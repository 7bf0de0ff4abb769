#pragma once
// What a screen's controller runs when its window closes for good, so that the opener can refresh what
// it shows. The controller that holds one owns it or not as its own header says.
class ControllerCallback
{
public:
    virtual void ControllerExit() {}
    virtual ~ControllerCallback() = default;
};
