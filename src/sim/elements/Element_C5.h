/*
 * Declares the cold-triggered explosive that can hold a photon.
 */
#pragma once
#include "sim/Element.h"

class Element_C5 : public Element
{
public:
    Element_C5();
};
