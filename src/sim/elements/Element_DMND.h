#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   ConvertLegacyParticle (save/GameSaveLegacy.cpp)
class Element_DMND : public Element
{
public:
    Element_DMND();
};
