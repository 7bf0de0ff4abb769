/*
 * Gives nitroglycerin a type that is configured entirely by its constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_NITR : public Element
{
public:
    Element_NITR();
};
