/*
 * Declares RBDM, which adds only a constructor to Element.
 */
#pragma once
#include "sim/Element.h"

class Element_RBDM : public Element
{
public:
    Element_RBDM();
};
