#pragma once
#include "sim/Element.h"

class Element_NONE : public Element
{
public:
    Element_NONE();

    // The eraser's menu icon: a red cross on black at fixed positions; the tool id is not used.
    static std::unique_ptr<ImageBuffer> MakeIcon(int toolId, int width, int height);
};
