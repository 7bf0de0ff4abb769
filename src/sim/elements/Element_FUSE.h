#pragma once
#include "sim/Element.h"

class Element_FUSE : public Element
{
public:
    Element_FUSE();
};
