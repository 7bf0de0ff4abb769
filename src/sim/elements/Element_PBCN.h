/*
 * Gives the powered breakable clone a type configured at construction.
 */
#pragma once
#include "sim/Element.h"

class Element_PBCN : public Element
{
public:
    Element_PBCN();
};
