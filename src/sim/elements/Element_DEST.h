/*
 * Keeps no state beyond Element; particles carry their own life.
 */
#pragma once
#include "sim/Element.h"

class Element_DEST : public Element
{
public:
    Element_DEST();
};
