#pragma once
#include "sim/Element.h"

class Element_PLEX : public Element
{
public:
    Element_PLEX();
};
