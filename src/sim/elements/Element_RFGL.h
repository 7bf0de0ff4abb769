#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   GameView::SampleText (game/view/GameViewDraw.cpp)
class Element_RFGL : public Element
{
public:
    Element_RFGL();
};
