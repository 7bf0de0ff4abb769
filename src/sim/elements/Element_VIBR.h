/*
 * Declares the vibranium element's class and its constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_VIBR : public Element
{
public:
    Element_VIBR();
};
