#pragma once
#include "sim/Element.h"

class Element_QRTZ : public Element
{
public:
    Element_QRTZ();
};
