/*
 * The radioactive waste element, whose constructor fills in its settings.
 */
#pragma once
#include "sim/Element.h"

class Element_RWASTE : public Element
{
public:
    Element_RWASTE();
};
