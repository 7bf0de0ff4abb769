/*
 * Declares the broken electronics element that heats under pressure.
 */
#pragma once
#include "sim/Element.h"

class Element_BREC : public Element
{
public:
    Element_BREC();
};
