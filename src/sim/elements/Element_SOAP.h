#pragma once
#include "sim/Element.h"

class Element_SOAP : public Element
{
public:
    Element_SOAP();
};
