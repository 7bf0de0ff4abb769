#pragma once
// An overlay drawn on top of the finished game frame while its bit is set in the controller's debug
// overlay mask; it may also take keys.
#include "ui/Point.h"

class DebugInfo
{
public:
    explicit DebugInfo(unsigned int id) : ID(id) {}
    virtual ~DebugInfo() = default;
    virtual void Draw() {}
    // False swallows the key.
    virtual bool KeyPress(int, int, bool, bool, bool, ui::Point) { return true; }

    const unsigned int ID;
};
