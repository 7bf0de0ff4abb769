/*
 * Declares the wifi element, an Element configured by its constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_WIFI : public Element
{
public:
    Element_WIFI();
};
