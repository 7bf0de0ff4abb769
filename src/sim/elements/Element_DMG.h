/*
 * Adds no fields to Element; a blast leaves nothing stored here.
 */
#pragma once
#include "sim/Element.h"

class Element_DMG : public Element
{
public:
    Element_DMG();
};
